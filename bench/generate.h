// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Level data for the benchmarks, made in code from a fixed seed so that every run and every
// machine measures the same bytes (nothing large is kept in the repository).

#include <cstdint>
#include <string>

#include "store/uglobal.h"

// A database text of `levels` blocks in the writer's form (CR LF, map rows, then the six field
// lines), about 285 bytes per level: 30,000 levels make about 8.5 MB.
std::string GenerateDatabaseText(int32_t levels, uint32_t seed);

// A database text holding one level of width x height cells: walls around floor, boxes and
// targets scattered inside.
std::string GenerateBigLevelText(int32_t width, int32_t height, uint32_t seed);

// A playable board of width x height cells (width, height >= 8): walls around, boxes and targets
// scattered, a pusher in the middle with floor on its left and right and a box two cells to its
// right with floor behind, so that Right pushes it and Left walks back. Never solved.
TLevel GenerateBoard(int32_t width, int32_t height, uint32_t seed);

// The same board with every box on a target except one loose box in the bottom-right corner,
// the last place a scan of the board looks: the win test cannot stop early.
TLevel GenerateNearlySolvedBoard(int32_t width, int32_t height);

// A walled room of width x height (width >= 8, height >= 3) with nothing in it but the pusher in
// the middle, one box in the top-left corner and one target in the bottom-right one: both far
// from the pusher, so a step's own work is all that is measured.
TLevel GenerateRoom(int32_t width, int32_t height);

// One row of width cells (width >= 8): the pusher in the middle with floor on both sides, a box
// at the left end and a target at the right end, walls at both ends.
TLevel GenerateRowBoard(int32_t width);
