// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Playing a written solution through, by the rules of the play board, and what it took.

#include <cstdint>
#include <string>
#include <string_view>

#include "store/uglobal.h"

// Moves in LURD letters with the run-length forms expanded: "3r" is "rrr", "2(lu)" is "lulu".
// False for anything else, or when the moves would pass `limit` letters.
bool ExpandMoves(std::string_view text, std::string& moves, std::size_t limit = 100'000'000);

struct TReplay {
  bool Won = false;
  std::string Fault;  // why it does not win: a letter the board refuses, or the end reached
  int64_t Moves = 0, Pushes = 0;
  int64_t BoxLines = 0;      // pushes of one box in one direction without another move between
  int64_t BoxChanges = 0;    // pushes of another box than the one pushed before
  int64_t PushSessions = 0;  // runs of pushes with no step between them
};

// Plays the moves on the level as the play board would: a letter moves the pusher, pushing the box
// in its way; its case does not matter (solutions written all in lower case are common). It wins
// when every box stands on a target; moves after the win are not counted, as the board takes none.
TReplay ReplaySolution(const TLevel& level, std::string_view moves);
