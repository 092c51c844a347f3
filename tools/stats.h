// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// cratefold-solve --stats: the level measures of solver/levelstats.h, one line per level, then
// the medians by collection and over everything, with the levels whose pusher has one push to
// start with and those drawn on the floor of an earlier level.

#include <cstdint>
#include <string>
#include <vector>

#include "solver/solver.h"

struct TStatsOptions {
  std::vector<std::string> Files;  // any level files the tools read; none: the built-in database
  std::string SolutionsFile;       // "NUMBER SOLUTION" lines; empty: solve optimally instead
  bool FileSolutions = false;      // take the solutions the level files carry instead
  uint64_t BreadthFirstCap = 1'000'000;
  // For the optimal solver. The breadth-first search stops only at its cap, so that its count
  // never depends on how fast the machine is.
  TSolveLimits Limits;
};

// Prints the table; answers the exit status (1 when some file could not be read).
int PrintLevelStats(const TStatsOptions& options);
