// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Measures of what makes a level a puzzle: its size and crowding, how far its best solution
// strays from pushing each box straight home, and how much searching a plain search needs. The
// README's "Level statistics" section defines each measure; cratefold-solve --stats prints them.

#include <cstdint>
#include <string>
#include <string_view>

#include "store/uglobal.h"

struct TLevelStats {
  // Why the level could not be measured, or empty. A solution that does not solve the level
  // leaves the board's measures filled and the solution's at -1.
  std::string Problem;

  // From the level alone.
  int32_t Boxes = 0;
  int32_t Room = 0;         // cells the pusher reaches from its start, boxes taken as floor
  int32_t DeadSquares = 0;  // room cells from which a lone box reaches no target
  // Pushes of the cheapest way to give each box its own target, each box pushed alone on the
  // board without the other boxes, the pusher starting where it stands; -1 when no such way.
  int64_t LoneMatching = -1;
  // The pusher, walled in by walls and boxes, can make exactly one push from its start.
  bool ForcedStart = false;

  // From the solution; -1 when there is none.
  int32_t Pushes = -1;
  int32_t Moves = -1;
  int32_t BoxChanges = -1;   // runs of consecutive pushes of one box
  int32_t MovedBoxes = -1;   // boxes pushed at least once
  int32_t Lines = -1;        // runs of consecutive pushes of one box in one direction
  int32_t UnusedFloor = -1;  // room cells that neither the pusher nor a box ever stands on
  // Pushes that take the box farther from every target it could still reach alone (by the
  // board's push distances), or out of their reach.
  int32_t CounterPushes = -1;
  int32_t OffTargetPushes = -1;  // pushes from a target onto a cell that is none
  int32_t Reparked = -1;         // boxes whose pushes fall into two runs or more
  // The parts the solution falls into; see TSolutionParts.
  int32_t SubProblems = -1;
  int32_t Errands = -1;

  double Density() const { return Room > 0 ? double(Boxes) / Room : 0; }
  double DeadShare() const { return Room > 0 ? double(DeadSquares) / Room : 0; }
  int64_t DetourPushes() const {
    return Pushes >= 0 && LoneMatching >= 0 ? Pushes - LoneMatching : -1;
  }
  int32_t ExtraBoxChanges() const { return BoxChanges >= 0 ? BoxChanges - MovedBoxes : -1; }
  double UnusedShare() const {
    return UnusedFloor >= 0 && Room > 0 ? double(UnusedFloor) / Room : -1;
  }
  double PushesPerLine() const { return Lines > 0 ? double(Pushes) / Lines : -1; }
};

// The measures of a level, and of a solution of it in LURD letters when one is given (empty:
// none). Never throws for any level.
TLevelStats MeasureLevel(const TLevel& level, std::string_view solution);

// How a solution falls apart into parts that have nothing to do with each other. At each push,
// the boxes that still have pushes to come (that one included) form groups: two boxes are in one
// group when their pushes from there on interleave (one box is pushed both before and after a
// push of the other) or when the cells those pushes use (where the box stands before and after
// each, and where the pusher stands to push) meet or share a side; groups chain. Going on
// through the solution, groups only ever lose boxes or split.
struct TSolutionParts {
  // The groups at the start plus one for each group that a later push splits in two (two more
  // for a split in three, ...): 1 for one tangled puzzle, 3 for three unrelated errands, 2 for a
  // puzzle that, once one box is out of the way, leaves two that no longer meet.
  int32_t SubProblems = -1;
  // The groups at the start: 1 when the solution is one puzzle, N when it is N independent
  // errands whose pushes never interleave and whose cells never meet.
  int32_t Errands = -1;
  bool SplitsIntoErrands() const { return Errands >= 2; }
};

// The parts of a solution in LURD letters; -1 in both when it does not solve the level.
TSolutionParts SolutionParts(const TLevel& level, std::string_view solution);

enum class TBreadthFirstEnd {
  solved,     // States counts the states stored up to the first solved arrangement
  capped,     // the cap was reached first
  timedOut,   // the time ran out first; States is what was stored by then
  exhausted,  // no arrangement reachable from the start is solved
  unsupported,
};
struct TBreadthFirstCount {
  TBreadthFirstEnd End = TBreadthFirstEnd::unsupported;
  uint64_t States = 0;
};

// Searches the level breadth first over pushes, with no deadlock pruning at all: a state is the
// boxes plus the area the pusher can walk in. Stops at the first solved arrangement, at cap
// stored states, or after seconds (0: no time limit).
TBreadthFirstCount CountBreadthFirstStates(const TLevel& level, uint64_t cap, double seconds);
