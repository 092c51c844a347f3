// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one level database that every window and every file command works on.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

// The cells of a level in one block, column after column: Grid[x][y] is column x, row y. A level
// then costs its cells and a constant, however its cells are shaped; one vector per column had
// cost a one-row level some 56 bytes a cell.
class TGrid {
 public:
  // Column x, Rows() cells; 0 <= x < Columns().
  std::span<char> operator[](int32_t x) { return {Block.data() + Start(x), Height()}; }
  std::span<const char> operator[](int32_t x) const { return {Block.data() + Start(x), Height()}; }
  int32_t Columns() const { return ColumnCount; }
  int32_t Rows() const { return RowCount; }
  // Every cell, column after column: Columns() x Rows() of them.
  std::span<char> All() { return Block; }
  std::span<const char> All() const { return Block; }
  // New size (negative counts as 0); every cell inside both the old and the new size keeps its
  // (x, y), and new cells hold fill. The block is never larger than the cells it holds.
  void Resize(int32_t columns, int32_t rows, char fill);

  bool operator==(const TGrid&) const = default;

 private:
  std::size_t Height() const { return static_cast<std::size_t>(RowCount); }
  std::size_t Start(int32_t x) const { return static_cast<std::size_t>(x) * Height(); }
  std::vector<char> Block;
  int32_t ColumnCount = 0;
  int32_t RowCount = 0;
};

// One level. Cells[x][y] is column x, row y: Width columns of Height cells each, and
// Cells.Columns() == Width, Cells.Rows() == Height after every routine. Width and Height are the
// authority on the size: with Width 0 there are no cells whatever Height says.
// Every stored cell is one of ' ', '#', '$', '*', '+', '.', '@'.
struct TLevel {
  TGrid Cells;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Title, Collection, Date, Author, AuthorMail, AuthorPage;
};

// Levels in database order. LevelCount is always Levels.size(); CurrentLevel is -1 exactly while
// the database is empty and otherwise 0 .. LevelCount - 1 once the default database is loaded.
extern std::vector<TLevel> Levels;
extern int32_t LevelCount;
extern int32_t CurrentLevel;

// One of the seven characters a stored cell may hold.
bool IsCellCharacter(char c);

// True when some level is selected: LevelCount > 0 and 0 <= CurrentLevel < LevelCount.
bool IsLevelSelected();
