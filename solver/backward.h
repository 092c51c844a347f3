// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The fast search's second front: from the solved positions back towards the start, by pulls.
// Some levels are far easier taken apart than put together (a store room filled from its far end
// is emptied from its door), and a position this search reaches is one the forward search need
// only touch: from it the pulls, played back as pushes, solve the level.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/assignment.h"
#include "solver/board.h"
#include "solver/chunkedvector.h"
#include "solver/featurequeue.h"
#include "solver/searchsteps.h"
#include "solver/statestore.h"

class TBackwardSearch {
 public:
  explicit TBackwardSearch(const TBoard& board);

  // Adds the solved positions, one for each area of free floor the pusher may end in.
  void Start(const TStateStore& forward);
  // Expands the next waiting position; false when none waits.
  bool Step(const TStateStore& forward);
  // The position's number here, or UINT32_MAX when this search has not reached it.
  uint32_t Find(const uint16_t* state) const { return store_.Find(state); }
  // A position both searches hold, once one is found: its numbers in the forward store and here.
  bool Met() const { return metBackward_ != UINT32_MAX; }
  uint32_t MetForward() const { return metForward_; }
  uint32_t MetBackward() const { return metBackward_; }
  void Meet(uint32_t forward, uint32_t backward) {
    metForward_ = forward;
    metBackward_ = backward;
  }
  // The positions from index on to the solved one it was pulled from, index first.
  std::vector<const uint16_t*> ToGoal(uint32_t index) const;
  uint32_t Size() const { return store_.Size(); }
  void HoldIndex() { store_.HoldIndex(); }
  bool Waiting() const { return !heap_.Empty(); }
  std::size_t MemoryBytes() const;
  std::size_t GrowthBytes() const;

 private:
  // Minimum pushes that take the boxes to distinct start cells, each alone.
  uint32_t Bound(const uint16_t* boxes);
  void Add(const TStateStore& forward, uint32_t parent, const uint16_t* state, uint32_t pulls,
           uint32_t bound);

  const TBoard& board_;
  int boxCount_;
  // FromStart[s][c]: pushes that take a lone box from start box s to cell c. A cell no start box
  // reaches is no place to pull a box to.
  std::vector<std::vector<uint16_t>> fromStart_;
  std::vector<uint8_t> useless_;
  TStateStore store_;
  TChunkedVector<uint32_t> parent_, pulls_;
  TEntryHeap heap_;
  TReach reach_, childReach_;
  TAssignment assignment_;
  std::vector<int64_t> costs_, rowCost_;
  std::vector<uint8_t> occupied_;
  std::vector<uint16_t> current_, child_;  // the position expanded and its child
  uint32_t metForward_ = UINT32_MAX, metBackward_ = UINT32_MAX;
};
