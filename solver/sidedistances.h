// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Push distances that count where the pusher can walk. The board's table lets the pusher stand
// on any floor behind a box; here it has to walk there round the box, so that a box in a passage
// one cell wide can only be pushed on from the side the pusher is on. A lone box still, so every
// distance stays a lower bound of the pushes that box needs among others, and only ever larger
// than the board's: the optimal search's matching grows with it.

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/board.h"

class TSideDistances {
 public:
  // Builds the table unless it would take more than memoryBytes or run past deadline; false
  // then, and the board's table stands.
  bool Build(const TBoard& board, std::size_t memoryBytes,
             std::chrono::steady_clock::time_point deadline);

  // Distance[t][c]: the fewest pushes that bring a lone box on c to target t, the pusher
  // starting on whichever side of it is best; Unreachable when none does.
  const std::vector<std::vector<uint16_t>>& Distance() const { return distance_; }
  // Builds LiveSides alone, on the same terms as Build: one pass, whatever the targets.
  bool BuildLiveSides(const TBoard& board, std::size_t memoryBytes,
                      std::chrono::steady_clock::time_point deadline);
  // LiveSides[c], bit s: a lone box on c, the pusher on its side s (direction s from the box), can
  // still be pushed to some target. Other boxes only ever take ways away, so a box pushed where
  // the bit of the side the pusher stands on is clear is dead among any others.
  const std::vector<uint8_t>& LiveSides() const { return live_; }
  std::size_t MemoryBytes() const;

  // Beyond this many cells the table of sides costs more time than the search can spare.
  static constexpr int MaxCells = 4096;

 private:
  std::vector<std::vector<uint16_t>> distance_;
  std::vector<uint8_t> live_;
};
