// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/goalrooms.h"

#include <algorithm>
#include <bit>

#include "solver/packing.h"

namespace {
// Fewer targets than this close together are no goal room: they fill in any order.
constexpr int MinGroup = 3;
}  // namespace

// Every other method reads the tables filled here, so this runs first, and again for each new
// board. The filling order comes from PackingOrder; groups and rooms are flooded from the targets
// alone, so they do not depend on that order.
void TGoalRooms::Plan(const TBoard& board, std::chrono::steady_clock::time_point deadline,
                      uint64_t maxBytes) {
  order_ = PackingOrder(board, deadline, maxBytes);
  place_.assign(board.CellCount, -1);
  for (std::size_t k = 0; k < order_.size(); ++k) place_[order_[k]] = static_cast<int16_t>(k);

  group_.assign(board.CellCount, -1);
  groupSize_.clear();
  std::vector<TCell> queue;
  for (TCell start : board.Targets) {
    if (group_[start] >= 0) continue;
    const int32_t group = static_cast<int32_t>(groupSize_.size());
    groupSize_.push_back(0);
    queue.assign(1, start);
    group_[start] = group;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      ++groupSize_[group];
      for (int d = 0; d < 4; ++d) {
        const TCell near = board.Next[queue[i]][d];
        if (near == NoCell) continue;
        // e = -1 tries the neighbour itself, the rest the cells beyond it. A target across one
        // floor cell, straight or round a corner, thus joins, but none through a wall.
        for (int e = -1; e < 4; ++e) {
          const TCell t = e < 0 ? near : board.Next[near][e];
          if (t == NoCell || !board.IsTarget[t] || group_[t] >= 0) continue;
          group_[t] = group;
          queue.push_back(t);
        }
      }
    }
  }
  // A group's room: its targets and the floor next to them. (Two steps out measured worse: the
  // room then takes in the corridors that lead to it.)
  roomOf_.assign(board.CellCount, -1);
  for (TCell t : board.Targets) {
    const int32_t group = group_[t];
    if (groupSize_[group] < MinGroup) continue;
    roomOf_[t] = group;
    for (int d = 0; d < 4; ++d) {
      const TCell near = board.Next[t][d];
      // Targets that share a neighbour are already in one group, so two rooms never compete for a
      // cell.
      if (near != NoCell && roomOf_[near] < 0) roomOf_[near] = group;
    }
  }
  placed_.assign(board.CellCount, 0);
  broken_.assign(groupSize_.size(), 0);
  // Placed means something only after MarkPlaced: until then round_ equals the zeros in placed_.
  round_ = 0;
}

int TGoalRooms::Packed(const uint16_t* boxes, int count) const {
  uint64_t filled = 0;
  for (int j = 0; j < count; ++j) {
    const int16_t place = place_[boxes[j]];
    if (place >= 0 && place < 64) filled |= uint64_t{1} << place;
  }
  // Boxes on places 0, 1 and 3 give binary 1011, so the result is 2. Places from 64 up have no
  // bit, which caps the result at 64.
  return std::countr_one(filled);
}

TCell TGoalRooms::NextTarget(int32_t room, const std::vector<uint8_t>& occupied) const {
  for (TCell t : order_) {
    if (group_[t] == room && !occupied[t]) return t;
  }
  return NoCell;
}

void TGoalRooms::MarkPlaced(const std::vector<uint8_t>& occupied) {
  // A new round outdates all earlier stamps without clearing the arrays. Only when the counter
  // wraps to 0 could old stamps match again, hence the refill.
  if (++round_ == 0) {
    std::fill(placed_.begin(), placed_.end(), 0);
    std::fill(broken_.begin(), broken_.end(), 0);
    round_ = 1;
  }
  for (TCell t : order_) {
    const int32_t group = group_[t];
    if (groupSize_[group] < MinGroup || broken_[group] == round_) continue;
    if (occupied[t]) {
      placed_[t] = round_;
    } else {
      // The first gap ends its group for this round: with the first and third targets filled, only
      // the first is marked.
      broken_[group] = round_;
    }
  }
}

std::size_t TGoalRooms::MemoryBytes() const {
  // The factors are the element sizes in bytes and must follow the field types.
  return order_.capacity() * 2 + place_.capacity() * 2 + group_.capacity() * 4 +
         groupSize_.capacity() * 4 + roomOf_.capacity() * 4 + placed_.capacity() * 4 +
         broken_.capacity() * 4;
}
