// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes one large, hard level for the players' --expert mode. The room is drawn rather than
// assembled: random walks carve floor out of rock, with broad strokes for halls and narrow ones
// for passages, and a smoothing pass takes off the notches and lone wall stubs. Targets go into a
// patch or two of it. The boxes are then pulled away from the targets by a beam search over pull
// sequences, which can go hundreds of pulls deep where a breadth-first search drowns after a
// few; it favours arrangements whose way back turns often from box to box and that crowd the
// boxes together. Floor that the way back never enters becomes wall, the solver solves the
// result, and what the level's solution shows decides whether it is kept.

#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "solver/levelstats.h"
#include "store/uglobal.h"

struct TExpertParams {
  int Boxes = 10;
  int MaxWidth = 27, MaxHeight = 18;         // the whole level, its outer wall included
  int MinRoom = 60, MaxRoom = 130;           // floor cells of the finished level
  int DrawnPerBox = 7, DrawnPerBoxMost = 9;  // cells of floor drawn to a box, before walling up
  int MinPushes = 60;                        // pushes of the solution kept
  int BeamWidth = 48;                // arrangements the reverse search carries at each depth
  int MaxPulls = 260;                // how deep it goes
  int Candidates = 16;               // arrangements laid out and solved, the best kept
  uint64_t ProofStates = 2'000'000;  // states the optimal solver may store
  uint64_t FastStates = 100'000;     // states the fast solver may store
  // When set and true, the work is no longer wanted: the level gives up between its steps,
  // with no level made.
  const std::atomic<bool>* Cancel = nullptr;
};

struct TExpertLevel {
  bool Made = false;
  std::string Why;  // why no level came out, for the log
  TLevel Level;     // cells only; the texts are left to the caller
  std::string Solution;
  bool Proven = false;  // the solution has the fewest pushes; otherwise it is the fast solver's
  uint64_t SolverStates = 0;
  double SolverSeconds = 0;  // for the log only: nothing depends on time
  TLevelStats Stats;         // of the level and its solution
  int64_t Score = 0;         // how hard the level looks by its solution's measures
};

// Fits a level's walls to a solution that solves it: floor the solution never uses becomes wall,
// a lone stub (a pillar, or a bump of one cell on a wall) that no box of the solution ever
// stands beside becomes floor, and dead ends that the solution never enters become wall. The
// rows are the level's, '#' for wall, with a wall all round; the solution stays a solution.
void FitWalls(std::vector<std::string>& rows, std::string_view solution);

// Everything follows from the seed and the parameters, never from the clock: the same input
// gives the same level on any machine.
TExpertLevel GenerateExpertLevel(uint64_t seed, const TExpertParams& params);
