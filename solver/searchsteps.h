// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The steps that the solver's forward search and the generator's reverse search take alike from
// one box arrangement to the next: where the pusher can walk, which box sides there are to try,
// how a moved box keeps the box list sorted, and which box went where between two arrangements.
// Kept in one place so that the two searches can never come to disagree about what a state is.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/board.h"

// Where the pusher can walk without pushing, with distances. Stamps spare clearing the arrays
// between the many floods of one level.
class TReach {
 public:
  explicit TReach(int cells);

  // Floods from start around the occupied cells; answers the smallest cell reached, which names
  // the pusher's area in a stored state.
  TCell Flood(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start);
  // As Flood, but stops once each of the count cells of goals that can be reached is: only for
  // those cells do Reached and Distance then hold. Most are a few steps away in a large area.
  void FloodUntil(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start,
                  const TCell* goals, int count);

  // Lays out a stored state (count boxes, then the pusher's cell) in occupied, floods the
  // pusher's area and offers each box j and direction d, in that order, to tryMove(j, box, d);
  // the order fixes the order of the children and so the searches' results. tryMove may change
  // occupied but must leave it as it found it; the boxes are taken off again at the end.
  template <class TTryMove>
  void ForEachBoxSide(const TBoard& board, std::vector<uint8_t>& occupied, const uint16_t* state,
                      int count, TTryMove tryMove) {
    for (int j = 0; j < count; ++j) occupied[state[j]] = 1;
    Flood(board, occupied, state[count]);
    for (int j = 0; j < count; ++j) {
      for (int d = 0; d < 4; ++d) tryMove(j, state[j], d);
    }
    for (int j = 0; j < count; ++j) occupied[state[j]] = 0;
  }

  bool Reached(TCell cell) const { return stamp_[cell] == current_; }
  uint32_t Distance(TCell cell) const { return distance_[cell]; }
  // The cells of the last flood, in the order it came to them.
  const std::vector<TCell>& Cells() const { return queue_; }

 private:
  // The flood of both: it stops once left of the goals are reached (never while left is
  // negative); answers the smallest cell reached.
  TCell Spread(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start,
               const TCell* goals, int count, int left);

  std::vector<uint32_t> stamp_;
  std::vector<uint32_t> distance_;
  std::vector<TCell> queue_;
  uint32_t current_ = 0;
};

// The pusher's area after the box on from went one cell on to to (direction d), the pusher
// following onto from, worked out from the area before the push where that is cheaper than a
// flood: in most positions it is the area before with to taken out and from put in, less the
// pockets (if any) that the box on to now shuts off.
class TPushedArea {
 public:
  explicit TPushedArea(int cells);

  // parent holds the area before the push, whose smallest cell is parentSmallest, and occupied
  // the position after it. Answers the smallest cell of the area after it, or NoCell when only a
  // flood can tell (floor beside from that the pusher could not reach joins in).
  TCell Push(const TBoard& board, const std::vector<uint8_t>& occupied, const TReach& parent,
             TCell from, TCell to, int d, TCell parentSmallest);
  // The area is the parent's as it is (no push).
  void Keep(const TReach& parent);

  // Whether cell lies in the area; valid after a Push that answered a cell, or a Keep.
  bool Contains(TCell cell) const {
    return cell == from_ || (cell != to_ && parent_->Reached(cell) && pocket_[cell] != round_);
  }
  // Whether to was in the area before the push: the floor outside the area is then the floor
  // outside it before, and the pockets shut off.
  bool Lost() const { return lost_; }
  int Pockets() const { return pockets_; }

 private:
  // Floods from start, a free cell beside the box, until it reaches from; when it cannot, the
  // cells it came to are a pocket the box shuts off.
  void ShutOff(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start, TCell from);

  const TReach* parent_ = nullptr;
  TCell from_ = NoCell, to_ = NoCell;
  bool lost_ = false;
  int pockets_ = 0;
  std::vector<uint32_t> pocket_, seen_;
  uint32_t round_ = 0, seenRound_ = 0;
  std::vector<TCell> queue_;
};

// Puts the box at boxes[index] on cell to and slides it into its place, so that the count boxes
// stay sorted; the others keep their order.
void MoveBoxSorted(uint16_t* boxes, int count, int index, TCell to);

// The stored state that follows when box j of state (count sorted boxes, then the pusher's
// area) goes to cell to and the pusher ends on cell pusher: the boxes sorted again and the area
// flooded by reach, written to child. occupied holds the boxes of state, and is left so.
void StepState(const TBoard& board, std::vector<uint8_t>& occupied, TReach& reach,
               const uint16_t* state, int count, int j, TCell to, TCell pusher, uint16_t* child);

// One box's way between two arrangements.
struct TBoxMove {
  TCell From = NoCell, To = NoCell;
  int Direction = 4;  // From's neighbour To lies in this direction; 4 when it is no neighbour
};

// The box that stands in before but not in after, and the cell it came to, for two sorted box
// lists of count boxes that differ by one push or pull.
TBoxMove MovedBox(const TBoard& board, const uint16_t* before, const uint16_t* after, int count);

// Walks the pusher from start to goal round the occupied cells by a shortest path, trying the
// directions in LURD order, and appends the steps to out; false when goal is out of reach.
bool AppendWalk(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start, TCell goal,
                std::string& out);

// The fewest pushes that take one box from its cell to goal, the other boxes (in occupied, which
// must not hold this box) standing still and the pusher starting on pusher; each push is its box
// cell before the push and the direction. False when there is no way.
struct TBoxPush {
  TCell From;
  uint8_t Direction;
};
bool BoxPushPath(const TBoard& board, std::vector<uint8_t>& occupied, TCell box, TCell pusher,
                 TCell goal, std::vector<TBoxPush>& path);
