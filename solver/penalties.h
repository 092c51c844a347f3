// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stronger lower bound for the optimal search. The matching bound lets every box go its own
// way as if the others were not there; a few boxes close together often cannot. Such a group is
// searched alone, on the level with every other box taken out and the pusher starting wherever it
// likes best, for the fewest pushes that bring its boxes onto targets. When that is more than the
// matching gives the group, the position's bound is the group's pushes plus the matching of the
// other boxes; when the group can never be brought home, the position is dead. Groups are learnt
// once and kept for the run.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "solver/board.h"
#include "solver/searchsteps.h"

class TPenalties {
 public:
  explicit TPenalties(const TBoard& board);

  // A lower bound of the pushes still to go for the count sorted boxes laid out in occupied, taken
  // from the group of boxes around the one just pushed onto to: 0 when the group says nothing
  // more than the matching, Unreachable when it can never be solved. New groups are searched
  // only while all the searches so far have made fewer than budget states; known ones are always
  // looked up.
  uint32_t Bound(const std::vector<uint8_t>& occupied, const uint16_t* boxes, int count, TCell to,
                 uint64_t budget);

  std::size_t MemoryBytes() const;
  uint64_t SearchedStates() const { return searched_; }

  // The largest group searched, and the most states one search may make: beyond these the
  // searches cost more than their bounds save.
  static constexpr int MaxGroupBoxes = 4;
  static constexpr uint32_t MaxGroupStates = 2000;

 private:
  // The fewest pushes that bring the group onto targets, at least; Unreachable when it never
  // gets there.
  uint32_t GroupPushes(const std::vector<TCell>& group);

  const TBoard& board_;
  TReach reach_;
  std::vector<uint8_t> alone_;  // the group's boxes, without the others
  std::vector<TCell> group_, rest_;
  std::vector<uint8_t> moves_;  // a group position's pushes: box times four plus direction
  // By the group's cells, four 16-bit cells in one word (unused ones NoCell): pushes the group
  // needs beyond its matching, or Dead.
  static constexpr uint16_t Dead = 0xFFFF;
  std::unordered_map<uint64_t, uint16_t> known_;
  uint64_t searched_ = 0;
};
