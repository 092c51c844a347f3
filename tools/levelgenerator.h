// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Makes one level by reverse search: a compact room drawn for it, targets in it, then
// the boxes pulled away from the targets breadth-first. Among the arrangements found, the one
// whose best solution strays farthest from pushing each box straight home, and turns most often
// from one box to another, is chosen, with its solution of the fewest pushes and then the fewest
// moves, both read off the reverse search; floor that this solution never enters becomes wall.

#include <cstdint>
#include <string>

#include "solver/levelstats.h"
#include "store/uglobal.h"

struct TGenerateParams {
  int Boxes = 3;
  int MaxWidth = 27, MaxHeight = 18;    // the grid the room is drawn in, its outer wall included
  bool TargetsTogether = false;         // targets side by side in one store room, not strewn about
  int MinRoom = 0, MaxRoom = 40;        // floor cells of the room before any is walled up
  int MinPushes = 1, MaxPushes = 1000;  // the optimal push count the level must need
  // The pushes of the arrangement beyond the cheapest matching of boxes to targets by lone push
  // distance must reach this; that is never less than the level's detour, so a level below it
  // is turned down before it costs a proof.
  int MinDetour = 0;
  int MaxBoxesOnTarget = 1;       // boxes that may start on a target
  uint32_t PullStates = 200'000;  // cap on the arrangements the reverse search keeps
};

struct TGenerated {
  bool Made = false;
  std::string Why;  // why no level came out, for the log
  TLevel Level;     // cells only; the texts are left to the caller
  std::string Solution;
  int Pushes = 0, Moves = 0;
  TLevelStats Stats;  // of the level and its solution
};

// Everything follows from the seed and the parameters; the same input gives the same level.
TGenerated GenerateLevel(uint64_t seed, const TGenerateParams& params);

// The level with the pusher taken off, in the smallest of its eight rotations and mirror
// images: equal for two levels exactly when one is a turned or mirrored copy of the other.
std::string CanonicalShape(const TLevel& level);
