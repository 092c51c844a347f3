// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/levelbudget.h"

// Measures what levels cost in bytes and decides whether a grid or the database may grow. Totals
// are summed from Levels at every call, so there is no running count to keep in step.
int64_t LevelTextCost(const TLevel& level) {
  return static_cast<int64_t>(level.Title.size() + level.Collection.size() + level.Date.size() +
                              level.Author.size() + level.AuthorMail.size() +
                              level.AuthorPage.size());
}

int64_t LevelCost(const TLevel& level) {
  return LevelCostConstant + int64_t{level.Cells.Columns()} * level.Cells.Rows() +
         LevelTextCost(level);
}

int64_t DatabaseCost() {
  int64_t cost = 0;
  for (const TLevel& level : Levels) cost += LevelCost(level);
  return cost;
}

bool FitsLevelCells(int64_t columns, int64_t rows) {
  // Division cannot overflow as columns * rows could: with the limit 16,777,216, 4097 columns
  // leave room for 4095 rows.
  return columns <= 0 || rows <= 0 || (columns <= MaxLevelCells && rows <= MaxLevelCells / columns);
}

bool DatabaseCanGrow(int64_t bytes) {
  // A shrink passes without summing the levels.
  return bytes <= 0 || DatabaseCost() + bytes <= MaxDatabaseBytes;
}
