// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finds solutions to levels, as the play board plays them: LURD letters, lower case for a step,
// upper case for a push.

#include <cstdint>
#include <functional>
#include <string>

#include "store/uglobal.h"

enum class TSolveMode {
  // Fewest pushes, and among those the fewest moves. Proves what it finds.
  optimal,
  // Any solution, found greedily; for levels too large to search exhaustively.
  fast,
};

// How a search is getting on, for a progress line.
struct TSolveProgress {
  double Seconds = 0;
  uint64_t States = 0;
  uint32_t BestBound = 0;  // the smallest lower bound of pushes still to go of any state so far
};

// The fast search's prunings and macros, each on unless switched off to measure what it saves.
struct TFastTechniques {
  bool Corrals = true;    // only the pushes into a corral that must be opened first
  bool GoalRooms = true;  // targets close together filled in order, by macros
  bool Tunnels = true;    // a box pushed into a tunnel goes on through it in one macro
  // A second order of the same positions, taking turns with the first: by how many pushes on
  // the way made no progress on the features.
  bool Advised = true;
  // A third order of the same positions, taking turns with the other two: by the bound plus the
  // pushes so far, as A* weighs them, within the same features. Where the bound the first order
  // follows greedily leads astray, this one still widens the search from the start.
  bool Steady = true;
  uint32_t SteadyTurn = 4;  // the third order gives one position in every SteadyTurn
  bool Patterns = true;     // deadlocks of a few boxes, found by searching them alone
  // A box pushed where, alone on the floor with the pusher on the side it stands on, it could
  // never reach a target (see TSideDistances::LiveSides): dead.
  bool SideDeadlocks = true;
  // A box pushed into a dead-end passage one cell wide behind another, with a target still
  // empty behind that one, or that one off its target: dead.
  bool Pockets = true;
  // A second search, back from the solved positions by pulls, taking turns with the first
  // until the two meet.
  bool Backward = true;
  // When the search stops at its memory limit, or has had its share of a long time limit, two
  // more follow in what time is left, each from the start: one without the third order, one
  // with it every eighth turn. Which of the orders finds a level's solution soon differs from
  // level to level, by far more than the others lose in the time they give up.
  bool OtherOrders = true;
  // States of a first run without the goal macros; 0 for none.
  uint64_t Sprint = 50'000;
  // Positions after which the search with the goal macros gives way to one without them, when
  // all but a hundredth of them came after the most targets filled in order were first reached:
  // a filling order that cannot be kept holds that search back for good. 0 for never.
  uint64_t StallStates = 200'000;
};

// The optimal search's prunings. Each keeps the fewest pushes; each changes how many states a
// proof takes, which the level generator counts, so the generator keeps them off.
struct TOptimalTechniques {
  // Deadlocks of a few boxes, found by searching them alone. On Microban's larger levels they
  // save a fifth of the states for the same time in all, though some levels take longer.
  bool Patterns = true;
  // A position is not expanded when the same boxes stand where they do in another stored
  // position whose pusher could walk over to this one's: reached there by fewer pushes, or by as
  // many and moves that, with the walk, come to no more. Whatever follows from here follows from
  // there as cheaply.
  bool Dominance = true;
  // A position is dropped when a corral that still needs work is fenced in by boxes none of which
  // can ever be pushed: it has no solution. (Only the fast search restricts the pushes to those
  // into a corral: that keeps the pushes as few, but not the walking.) Off unless asked for: with
  // the patterns and the side distances on, it left out a hundredth of Microban's states and
  // cost a tenth more time.
  bool CorralDeadlocks = false;
  // The bound raised by the few boxes around each push, searched alone (see penalties.h), and
  // never by more than one below the parent's. Such a bound is no longer the same for every way
  // to a position, so a position expanded already is taken up again when a cheaper way to it
  // turns up, as A* needs to stay optimal with it.
  // Off unless asked for: on Microban it saved a few hundredths of the states and cost a third
  // more time, most of it in the matching of the other boxes.
  bool Penalties = false;
  // Push distances that count where the pusher can walk round a lone box (see sidedistances.h):
  // larger, and so a stronger matching, wherever boxes go through passages one cell wide. The
  // bound is not always consistent with them, so a position expanded already is taken up again
  // when a cheaper way to it turns up.
  bool SideDistances = true;
  // Dead-end passages sealed by a second box (as in the fast search): a dead position has no
  // solution at all.
  bool Pockets = true;
};

// Every optimal technique off: the search whose stored states the expert levels' proofs and the
// statistics count, so that a technique added later, even as the default, cannot change which
// expert levels are kept, and the statistics of one build compare with another's.
inline TOptimalTechniques PlainOptimalTechniques() {
  TOptimalTechniques plain;
  plain.Patterns = false;
  plain.Dominance = false;
  plain.CorralDeadlocks = false;
  plain.Penalties = false;
  plain.SideDistances = false;
  plain.Pockets = false;
  return plain;
}

struct TSolveLimits {
  double Seconds = 60;                // wall-clock time; 0 for no limit
  uint64_t MaxStates = 0;             // stored states; 0 for no limit
  uint64_t MemoryBytes = 1ull << 30;  // search memory, tables and queues together
  // Called a few times a second while the search runs, when set.
  std::function<void(const TSolveProgress&)> Progress;
  TFastTechniques Fast;
  TOptimalTechniques Optimal;
};

enum class TSolveStatus {
  solved,
  noSolution,    // the whole reachable space was searched: there is none
  limitReached,  // time, states or memory ran out first
  unsupported,   // the level is not one the solver handles (see Reason)
};

struct TSolveResult {
  TSolveStatus Status = TSolveStatus::unsupported;
  std::string Solution;  // LURD letters when solved
  int32_t Pushes = 0;
  int32_t Moves = 0;
  uint64_t States = 0;  // states stored by the search
  double Seconds = 0;
  std::string Reason;  // for the statuses other than solved
};

// Never throws for any level and always returns within the limits (checked as states are made).
// A solution it answers has been played through by the game's rules and wins.
TSolveResult SolveLevel(const TLevel& level, TSolveMode mode, const TSolveLimits& limits);
