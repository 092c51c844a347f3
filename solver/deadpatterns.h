// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Deadlocks of a few boxes that no fixed rule sees, found by searching them alone. When a push
// leaves a box among others, the cluster of boxes around it is taken out of the level with every
// other box removed: if no pushes can bring that cluster's boxes onto targets, the position is
// dead, and so is every later position that holds the same boxes with the pusher on the same side
// of them. Such patterns are learnt once and kept for the run.

#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "solver/board.h"
#include "solver/searchsteps.h"

class TDeadPatterns {
 public:
  explicit TDeadPatterns(const TBoard& board);

  // Whether the position in occupied, reached by pushing a box onto to, with the pusher in the
  // area whose smallest cell is pusher, is dead by a learnt pattern or by one found now. New
  // searches stop once they have made budget states in all; learnt patterns are still looked up
  // then.
  bool Dead(const std::vector<uint8_t>& occupied, TCell to, TCell pusher, uint64_t budget);

  std::size_t MemoryBytes() const;
  uint64_t SearchedStates() const { return searched_; }
  std::size_t Patterns() const { return patterns_.size(); }

 private:
  struct TPattern {
    std::vector<TCell> Boxes;
    std::vector<uint64_t> Region;  // bit per cell: where the pusher stands in a dead position
  };

  // Answers whether the boxes alone, the pusher at pusher, can reach targets: 1 yes, 0 no, -1
  // not found out within the search's cap.
  int Solvable(const std::vector<TCell>& boxes, TCell pusher);
  // The pusher's area among these boxes alone: its smallest cell, and its flood in areaReach_.
  TCell Area(const std::vector<TCell>& boxes, TCell pusher);
  void Learn(std::vector<TCell> boxes, TCell pusher);

  const TBoard& board_;
  TReach reach_, areaReach_;
  TPushedArea pushed_;
  std::vector<uint8_t> alone_;  // the cluster's boxes, without the others
  std::vector<TCell> cluster_;
  std::vector<TPattern> patterns_;
  std::vector<std::vector<uint32_t>> byCell_;  // the patterns holding a box on each cell
  std::unordered_set<uint64_t> known_;         // clusters searched already with the pusher's area
  uint64_t searched_ = 0;
  std::size_t learntBytes_ = 0;  // the patterns' own tables and the lists by cell
};
