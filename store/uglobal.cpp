// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/uglobal.h"

#include <algorithm>

// Holds the level database and its selection, and resizes the grid of a level. LevelCount and
// CurrentLevel stand apart from Levels, so code that changes the vector must update them too.
std::vector<TLevel> Levels;
int32_t LevelCount = 0;
int32_t CurrentLevel = 0;

bool IsLevelSelected() { return LevelCount > 0 && CurrentLevel >= 0 && CurrentLevel < LevelCount; }

bool IsCellCharacter(char c) {
  switch (c) {
    case ' ':
    case '#':
    case '$':
    case '*':
    case '+':
    case '.':
    case '@':
      return true;
    default:
      return false;
  }
}

void TGrid::Resize(int32_t columns, int32_t rows, char fill) {
  columns = std::max(columns, 0);
  rows = std::max(rows, 0);
  // Both factors are widened first: 65536 x 65536 would overflow int32_t.
  const std::size_t size = static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows);
  if (rows == RowCount) {
    // Whole columns come or go at the end of the block, and every cell keeps its place.
    if (size > Block.capacity()) Block.reserve(size);
    Block.resize(size, fill);
    if (Block.capacity() > Block.size()) Block.shrink_to_fit();
  } else {
    // A new height moves the column starts: from 3 rows to 4, column 2 goes from index 6 to 8.
    std::vector<char> block(size, fill);
    const int32_t keptColumns = std::min(columns, ColumnCount);
    const auto keptRows = static_cast<std::size_t>(std::min(rows, RowCount));
    for (int32_t x = 0; x < keptColumns; ++x)
      std::copy_n(Block.begin() + static_cast<std::ptrdiff_t>(Start(x)), keptRows,
                  block.begin() + static_cast<std::ptrdiff_t>(x) * rows);
    Block = std::move(block);
  }
  // Set last, because Start(x) above needs the old RowCount.
  ColumnCount = columns;
  RowCount = rows;
}
