// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Goal rooms, for the fast search: targets side by side, or one cell apart, form a group, and a
// group of three or more is a goal room made of its targets and the floor beside them. Such
// targets are filled in the order that PackingOrder works out: a box that comes into the room
// goes straight on to the group's next empty target, and the boxes that fill a group's first
// targets in order stay where they are. Guidance only: the search that uses it proves nothing
// when it runs out of positions.

#include <chrono>
#include <cstdint>
#include <vector>

#include "solver/board.h"

class TGoalRooms {
 public:
  // Works out the filling order (within the deadline and maxBytes), the groups and the rooms.
  void Plan(const TBoard& board, std::chrono::steady_clock::time_point deadline, uint64_t maxBytes);

  // How many targets at the head of the filling order hold boxes.
  int Packed(const uint16_t* boxes, int count) const;
  // The goal room the cell lies in, or -1.
  int32_t RoomOf(TCell cell) const { return roomOf_[cell]; }
  // The first target of the room, in the filling order, that holds no box; NoCell when all do.
  TCell NextTarget(int32_t room, const std::vector<uint8_t>& occupied) const;
  // Marks the boxes that fill their group's first targets in order, for Placed.
  void MarkPlaced(const std::vector<uint8_t>& occupied);
  bool Placed(TCell cell) const { return placed_[cell] == round_; }

  std::size_t MemoryBytes() const;

 private:
  std::vector<TCell> order_;
  std::vector<int16_t> place_;  // per cell: its target's place in order_, or -1
  std::vector<int32_t> group_;  // per cell: its target's group, or -1
  std::vector<int32_t> groupSize_;
  std::vector<int32_t> roomOf_;            // per cell: the group whose room it lies in, or -1
  std::vector<uint32_t> placed_, broken_;  // stamps: in place; a group whose order has a gap
  uint32_t round_ = 0;
};
