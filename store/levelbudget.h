// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What levels may cost in memory. One rule for every way a level comes in or grows (Open, Import,
// the command line, New, the grid routines, the texts), counted one way, so that whatever the
// database holds can be saved and opened again.

#include <cstdint>

#include "store/uglobal.h"

// No level may hold more cells than this.
// Fuzz builds set a lower ceiling: the same checks then run on inputs of a few kilobytes, and no
// input can make one execution build millions of cells, which had slowed the long fuzz runs to a
// few hundred executions a second.
#ifdef CRATEFOLD_FUZZ_MAX_LEVEL_CELLS
inline constexpr int64_t MaxLevelCells = CRATEFOLD_FUZZ_MAX_LEVEL_CELLS;
#else
inline constexpr int64_t MaxLevelCells = 16'777'216;
#endif
// What the whole database may cost: its levels' cells and texts, and a constant per level
// (LevelCost). A fixed bound, not one in proportion to a file, so that a database within it
// always opens again from the file it was saved to.
inline constexpr int64_t MaxDatabaseBytes = 64 * MaxLevelCells / 4;  // 2^28: a quarter gigabyte

// The level record itself, and what its grid and texts keep beside their bytes.
inline constexpr int64_t LevelCostConstant = static_cast<int64_t>(sizeof(TLevel));

// What a level costs the database, as MaxDatabaseBytes counts it.
int64_t LevelCost(const TLevel& level);
// What the texts alone cost.
int64_t LevelTextCost(const TLevel& level);
// The cost of every level of the database.
int64_t DatabaseCost();
// Whether a grid of columns x rows may be a level's.
bool FitsLevelCells(int64_t columns, int64_t rows);
// Whether the database can grow by `bytes` of cost and stay within MaxDatabaseBytes.
bool DatabaseCanGrow(int64_t bytes);
