// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Levels for tests, written as rows of text: MakeLevel({"#####", "#@$.#", "#####"}).

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "play/playboard.h"
#include "store/uglobal.h"

// Rows are used as they are (no '#' needed), padded with floor to the longest.
TLevel MakeLevel(const std::vector<std::string>& rows);
// The rows of a grid, each exactly Width characters.
std::vector<std::string> RowsOf(const TLevel& level);
// Rows of side walls each, side of them, every row ended by "\n": from a side of 4097 on, the
// text of a level too large to hold.
std::string WallSquareText(int side);
// The rows of every level in the database, in order.
std::vector<std::vector<std::string>> RowsOfAll();
// Replaces the database with these levels and selects the first (or none).
void SetDatabase(std::vector<TLevel> levels);
// One step of the pusher for a LURD letter, either case; false for any other letter.
bool StepBoard(TPlayBoard& board, char letter);

// How many cells gained or lost a box between two states of the same grid.
int BoxesMoved(const TLevel& before, const TLevel& after);
// Plays a solution in LURD letters on a loaded board, as a player would: before every letter the
// game is still running, and every letter takes a step that pushes a box exactly where the letter
// is upper case. Empty when all of that holds, otherwise the first thing that went wrong. The win
// after the last letter is left to the caller, which may want to look at more than that.
std::string ReplayFault(TPlayBoard& board, const std::string& solution);
// The same on these rows loaded as the only level (a silent fake platform takes the
// congratulations), and the last letter must win.
std::string WinFault(const std::vector<std::string>& rows, const std::string& solution);

// A fixed-seed source of small numbers, for tests that strew walls, boxes and targets.
class TTestRandom {
 public:
  explicit TTestRandom(uint64_t seed) : state_(seed) {}
  int Below(std::size_t n);  // from 0 to n - 1
 private:
  uint64_t state_;
};
// A room of width × height cells inside a wall, each inside cell walled with a chance of
// wallPercent in 100; floor gets the open cells in row order.
std::vector<std::string> RandomRoom(TTestRandom& random, int width, int height, int wallPercent,
                                    std::vector<std::pair<int, int>>& floor);
