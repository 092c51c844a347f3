// The grid of the selected level: reading and painting one cell, and reshaping it. Every routine
// keeps Cells at exactly Width columns of Height cells, and none touches a cell that a grid with
// one dimension 0 does not have.

#include <algorithm>

#include "store/ufunctions.h"
#include "store/uglobal.h"

namespace {
TLevel* Selected() { return IsLevelSelected() ? &Levels[CurrentLevel] : nullptr; }

bool HasCells(const TLevel& level) { return level.Width > 0 && level.Height > 0; }

// Width and Height are the authority on the grid; the vector sizes are checked as well so that
// a cell outside the grid is never read or written whatever state the level is in.
bool HasCell(const TLevel& level, int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && x < level.Width && y < level.Height &&
         static_cast<std::size_t>(x) < level.Cells.size() &&
         static_cast<std::size_t>(y) < level.Cells[x].size();
}

bool ColumnEmpty(const TLevel& level, int32_t x) {
  if (!HasCells(level)) return true;
  const std::vector<char>& column = level.Cells[x];
  return std::all_of(column.begin(), column.begin() + level.Height,
                     [](char c) { return c == ' '; });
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

void AddRow() {
  TLevel* level = Selected();
  if (!level) return;
  ++level->Height;
  for (std::vector<char>& column : level->Cells) column.push_back(' ');
}

void AddColumn() {
  TLevel* level = Selected();
  if (!level) return;
  ++level->Width;
  level->Cells.emplace_back(static_cast<std::size_t>(level->Height), ' ');
}

void RemoveRow() {
  TLevel* level = Selected();
  if (!level || level->Height <= 1) return;
  --level->Height;
  for (std::vector<char>& column : level->Cells) column.pop_back();
}

void RemoveColumn() {
  TLevel* level = Selected();
  if (!level || level->Width <= 1) return;
  --level->Width;
  level->Cells.pop_back();
}

// Left and up only grow when their leading edge is taken; right and down grow and then move.
void ShiftLeft() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  if (!IsLeftColumnEmpty()) {
    AddColumn();
    return;
  }
  std::rotate(level->Cells.begin(), level->Cells.begin() + 1, level->Cells.end());
  std::fill(level->Cells.back().begin(), level->Cells.back().end(), ' ');
}

void ShiftRight() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  if (!IsRightColumnEmpty()) AddColumn();
  std::rotate(level->Cells.begin(), level->Cells.end() - 1, level->Cells.end());
  std::fill(level->Cells.front().begin(), level->Cells.front().end(), ' ');
}

void ShiftUp() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  if (!IsTopRowEmpty()) {
    AddRow();
    return;
  }
  for (std::vector<char>& column : level->Cells) {
    std::rotate(column.begin(), column.begin() + 1, column.end());
    column.back() = ' ';
  }
}

void ShiftDown() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  if (!IsBottomRowEmpty()) AddRow();
  for (std::vector<char>& column : level->Cells) {
    std::rotate(column.begin(), column.end() - 1, column.end());
    column.front() = ' ';
  }
}

// The shift-and-remove loops end in the smallest rectangle around the non-blank cells; that
// rectangle is cut out directly, which gives the same grid without moving every cell per step.
// A grid with nothing but floor has no such rectangle and is left alone.
void AutoAdjust() {
  TLevel* level = Selected();
  if (!level || !HasCells(*level)) return;
  int32_t minX = level->Width, maxX = -1, minY = level->Height, maxY = -1;
  for (int32_t x = 0; x < level->Width; ++x) {
    const std::vector<char>& column = level->Cells[x];
    for (int32_t y = 0; y < level->Height; ++y) {
      if (column[y] == ' ') continue;
      minX = std::min(minX, x);
      maxX = std::max(maxX, x);
      minY = std::min(minY, y);
      maxY = std::max(maxY, y);
    }
  }
  if (maxX < 0) return;
  std::vector<std::vector<char>> cells;
  cells.reserve(static_cast<std::size_t>(maxX - minX + 1));
  for (int32_t x = minX; x <= maxX; ++x) {
    const std::vector<char>& column = level->Cells[x];
    cells.emplace_back(column.begin() + minY, column.begin() + maxY + 1);
  }
  level->Cells = std::move(cells);
  level->Width = maxX - minX + 1;
  level->Height = maxY - minY + 1;
}
