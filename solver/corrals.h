// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Corrals: floor the pusher cannot reach, fenced in by walls and boxes. When every push that
// could ever open such a fence leads into it and can be made at once (a PI-corral), some push
// into it has to come first in every solution, and the others can wait: the search need try no
// other push from that position. A fence no push can open while the corral still needs work is a
// deadlock.

#include <cstdint>
#include <vector>

#include "solver/board.h"
#include "solver/searchsteps.h"

class TCorralFinder {
 public:
  explicit TCorralFinder(int cells);

  enum class TVerdict {
    none,        // no corral restricts the pushes
    restricted,  // only the pushes Mask() allows need to be tried
    dead,        // a corral that still needs work can never be opened
  };

  // occupied holds the position's boxes and reach its pusher's flood.
  TVerdict Find(const TBoard& board, const std::vector<uint8_t>& occupied, const TReach& reach,
                const uint16_t* boxes, int count);

  // For the last restricted verdict: bit d of Mask(cell) is set when the box on cell may be
  // pushed in direction d.
  uint8_t Mask(TCell cell) const { return maskStamp_[cell] == round_ ? mask_[cell] : 0; }

 private:
  // Checks the corral made of the components for which inCorral answers true; false when it
  // is no PI-corral or needs no work. Counts its pushes into candidate_. Its cells are
  // queue_[begin, end).
  template <class TInCorral>
  bool Check(const TBoard& board, const std::vector<uint8_t>& occupied, const TReach& reach,
             const std::vector<TCell>& fence, TInCorral inCorral, std::size_t begin,
             std::size_t end, bool& dead);

  std::vector<int32_t> component_;  // corral component of a free cell the pusher cannot reach
  std::vector<uint32_t> stamp_;     // round in which component_ was set
  std::vector<uint32_t> fenceStamp_;
  std::vector<uint32_t> maskStamp_;
  std::vector<uint8_t> mask_;
  std::vector<TCell> queue_;
  std::vector<std::size_t> starts_;  // where each component begins in queue_
  std::vector<TCell> fence_, allFence_;
  std::vector<std::pair<TCell, uint8_t>> candidate_, best_;
  uint32_t round_ = 0, fenceRound_ = 0;
};
