// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The grid of the selected level: reading and painting one cell, and reshaping it. Every routine
// keeps Cells at exactly Width columns of Height cells, and none touches a cell that a grid with
// one dimension 0 does not have.

#include <algorithm>

#include "store/levelbudget.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"

namespace {
TLevel* Selected() { return IsLevelSelected() ? &Levels[CurrentLevel] : nullptr; }

bool HasCells(const TLevel& level) { return level.Width > 0 && level.Height > 0; }

// Width and Height are the authority on the grid; the grid's own size is checked as well so that
// a cell outside it is never read or written whatever state the level is in.
bool HasCell(const TLevel& level, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < level.Width && y < level.Height && x < level.Cells.Columns() &&
         y < level.Cells.Rows();
}

bool ColumnEmpty(const TLevel& level, int32_t x) {
  if (!HasCells(level)) return true;
  const std::span<const char> column = level.Cells[x];
  return std::all_of(column.begin(), column.end(), [](char c) { return c == ' '; });
}

// The one place where Width and Height change, so that the grid always has their size. A grid
// that would pass the cell limit of a level, or take the database past its budget, is refused and
// nothing changes: a level the program holds must always save into a file it opens again.
bool Reshape(TLevel& level, int32_t width, int32_t height) {
  const int64_t before = int64_t{level.Cells.Columns()} * level.Cells.Rows();
  const int64_t after = int64_t{std::max(width, 0)} * std::max(height, 0);
  if (after > before && (!FitsLevelCells(width, height) || !DatabaseCanGrow(after - before)))
    return false;
  level.Cells.Resize(width, height, ' ');
  level.Width = width;
  level.Height = height;
  return true;
}

bool RowEmpty(const TLevel& level, int32_t y) {
  if (!HasCells(level)) return true;
  for (int32_t x = 0; x < level.Width; ++x) {
    if (level.Cells[x][y] != ' ') return false;
  }
  return true;
}
}  // namespace

std::optional<char> SelectedCell(int32_t x, int32_t y) {
  const TLevel* level = Selected();
  if (!level || !HasCell(*level, x, y)) return std::nullopt;
  return level->Cells[x][y];
}

bool PutSelectedCell(int32_t x, int32_t y, char cell) {
  TLevel* level = Selected();
  if (!level || !HasCell(*level, x, y)) return false;
  level->Cells[x][y] = cell;
  return true;
}

bool IsLeftColumnEmpty() {
  const TLevel* level = Selected();
  return !level || ColumnEmpty(*level, 0);
}

bool IsTopRowEmpty() {
  const TLevel* level = Selected();
  return !level || RowEmpty(*level, 0);
}

bool IsRightColumnEmpty() {
  const TLevel* level = Selected();
  return !level || ColumnEmpty(*level, level->Width - 1);
}

bool IsBottomRowEmpty() {
  const TLevel* level = Selected();
  return !level || RowEmpty(*level, level->Height - 1);
}

namespace {
bool Grow(TLevel& level, int32_t columns, int32_t rows) {
  return Reshape(level, level.Width + columns, level.Height + rows);
}
}  // namespace

void AddRow() {
  if (TLevel* level = Selected()) Grow(*level, 0, 1);
}

void AddColumn() {
  if (TLevel* level = Selected()) Grow(*level, 1, 0);
}

void RemoveRow() {
  TLevel* level = Selected();
  if (level && level->Height > 1) Reshape(*level, level->Width, level->Height - 1);
}

void RemoveColumn() {
  TLevel* level = Selected();
  if (level && level->Width > 1) Reshape(*level, level->Width - 1, level->Height);
}

// Left and up only grow when their leading edge is taken; right and down grow and then move.
// The cells lie column after column in one block, so a move by a column is a move of the whole
// block by Height cells, and a move by a row one by a single cell, after which the one cell that
// crossed into the next column is cleared in each column.
void ShiftLeft() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  if (!IsLeftColumnEmpty()) {
    Grow(*level, 1, 0);
    return;
  }
  const std::span<char> cells = level->Cells.All();
  const auto height = static_cast<std::size_t>(level->Height);
  std::copy(cells.begin() + height, cells.end(), cells.begin());
  std::fill(cells.end() - height, cells.end(), ' ');
}

void ShiftRight() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  // Without room to grow, moving would push the right column off the grid: nothing moves.
  if (!IsRightColumnEmpty() && !Grow(*level, 1, 0)) return;
  const std::span<char> cells = level->Cells.All();
  const auto height = static_cast<std::size_t>(level->Height);
  std::copy_backward(cells.begin(), cells.end() - height, cells.end());
  std::fill(cells.begin(), cells.begin() + height, ' ');
}

void ShiftUp() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  if (!IsTopRowEmpty()) {
    Grow(*level, 0, 1);
    return;
  }
  const std::span<char> cells = level->Cells.All();
  std::copy(cells.begin() + 1, cells.end(), cells.begin());
  for (int32_t x = 0; x < level->Width; ++x) level->Cells[x].back() = ' ';
}

void ShiftDown() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  if (!IsBottomRowEmpty() && !Grow(*level, 0, 1)) return;
  const std::span<char> cells = level->Cells.All();
  std::copy_backward(cells.begin(), cells.end() - 1, cells.end());
  for (int32_t x = 0; x < level->Width; ++x) level->Cells[x].front() = ' ';
}

// The shift-and-remove loops end in the smallest rectangle around the non-blank cells; that
// rectangle is cut out directly, which gives the same grid without moving every cell per step.
// A grid with nothing but floor has no such rectangle and is left alone.
void AutoAdjust() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  int32_t minX = level->Width, maxX = -1, minY = level->Height, maxY = -1;
  for (int32_t x = 0; x < level->Width; ++x) {
    const std::span<const char> column = level->Cells[x];
    for (int32_t y = 0; y < level->Height; ++y) {
      if (column[y] == ' ') continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return;
  TGrid cut;
  cut.Resize(maxX - minX + 1, maxY - minY + 1, ' ');
  for (int32_t x = minX; x <= maxX; ++x) {
    const std::span<const char> column = level->Cells[x];
    std::copy(column.begin() + minY, column.begin() + maxY + 1, cut[x - minX].begin());
  }
  level->Cells = std::move(cut);
  level->Width = maxX - minX + 1;
  level->Height = maxY - minY + 1;
}
