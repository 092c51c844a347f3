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
