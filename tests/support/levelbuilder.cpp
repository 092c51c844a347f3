// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/levelbuilder.h"

#include <algorithm>
#include <cctype>

#include "tests/support/fakeplatform.h"

TLevel MakeLevel(const std::vector<std::string>& rows) {
  TLevel level;
  std::size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, row.size());
  level.Width = static_cast<int32_t>(width);
  level.Height = static_cast<int32_t>(rows.size());
  level.Cells.Resize(level.Width, level.Height, ' ');
  for (std::size_t y = 0; y < rows.size(); ++y) {
    // Cells is indexed by column first, the text by row first, hence the swapped indices.
    for (std::size_t x = 0; x < rows[y].size(); ++x) level.Cells[x][y] = rows[y][x];
  }
  return level;
}

std::vector<std::string> RowsOf(const TLevel& level) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < level.Height; ++y) {
    // A negative width would turn into a huge size_t, so it is clamped to 0.
    std::string row(static_cast<std::size_t>(std::max(level.Width, 0)), ' ');
    for (int32_t x = 0; x < level.Width; ++x) row[x] = level.Cells[x][y];
    rows.push_back(row);
  }
  return rows;
}

std::string WallSquareText(int side) {
  std::string text;
  for (int i = 0; i < side; ++i) text += std::string(side, '#') + "\n";
  return text;
}

std::vector<std::vector<std::string>> RowsOfAll() {
  std::vector<std::vector<std::string>> all;
  for (const TLevel& level : Levels) all.push_back(RowsOf(level));
  return all;
}

void SetDatabase(std::vector<TLevel> levels) {
  Levels = std::move(levels);
  // Counted from Levels, because the parameter has been moved from.
  LevelCount = static_cast<int32_t>(Levels.size());
  CurrentLevel = LevelCount > 0 ? 0 : -1;
}

// True means only that the letter was known; a blocked step returns true as well.
bool StepBoard(TPlayBoard& board, char letter) {
  switch (letter) {
    case 'u':
    case 'U':
      board.MoveUp();
      return true;
    case 'd':
    case 'D':
      board.MoveDown();
      return true;
    case 'l':
    case 'L':
      board.MoveLeft();
      return true;
    case 'r':
    case 'R':
      board.MoveRight();
      return true;
    default:
      return false;
  }
}

int BoxesMoved(const TLevel& before, const TLevel& after) {
  int changed = 0;
  for (int32_t x = 0; x < before.Width; ++x) {
    for (int32_t y = 0; y < before.Height; ++y) {
      const bool boxBefore = before.Cells[x][y] == '$' || before.Cells[x][y] == '*';
      const bool boxAfter = after.Cells[x][y] == '$' || after.Cells[x][y] == '*';
      // A push changes two cells, not one: from "#@$ #" to "# @$#", column 2 loses the box and
      // column 3 gains it, giving 2.
      changed += boxBefore != boxAfter;
    }
  }
  return changed;
}

std::string ReplayFault(TPlayBoard& board, const std::string& solution) {
  for (std::size_t i = 0; i < solution.size(); ++i) {
    const std::string step = "step " + std::to_string(i + 1);
    // Checked before each letter, so letters left over after the win are a fault.
    if (!board.Playing) return "won before " + step;
    // A copy, since the step changes the board in place.
    const TLevel before = board.Board;
    const int32_t x = board.SokobanX, y = board.SokobanY;
    if (!StepBoard(board, solution[i])) return step + ": bad letter " + solution[i];
    if (board.SokobanX == x && board.SokobanY == y) return step + " is blocked";
    const bool pushed = BoxesMoved(before, board.Board) > 0;
    // A lower-case 'r' that shifts a box is a fault, and so is an 'R' that only walks.
    if (pushed != (std::isupper(static_cast<unsigned char>(solution[i])) != 0)) {
      return step + ": letter " + solution[i] + " misstates a push";
    }
  }
  return {};
}

std::string WinFault(const std::vector<std::string>& rows, const std::string& solution) {
  SetDatabase({MakeLevel(rows)});
  // Installed before the board is played, and declared first so that it outlives the board.
  TScopedFakePlatform platform;
  TPlayBoard board;
  board.LoadBoard();
  board.FindSokoban();
  const std::string fault = ReplayFault(board, solution);
  if (!fault.empty()) return fault;
  if (board.Playing) return "not won at the end";
  return {};
}

int TTestRandom::Below(std::size_t n) {
  // Unsigned overflow wraps, so a seed gives the same numbers everywhere. The shift leaves the
  // upper 31 bits, which fit an int; n must not be 0.
  state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
  return static_cast<int>((state_ >> 33) % n);
}

std::vector<std::string> RandomRoom(TTestRandom& random, int width, int height, int wallPercent,
                                    std::vector<std::pair<int, int>>& floor) {
  // The extra two rows and columns form the outer wall, so inside cells count from 1: a 3 by 2
  // room has four rows of five characters, open from (1, 1) to (3, 2).
  std::vector<std::string> rows(height + 2, std::string(width + 2, '#'));
  floor.clear();
  for (int y = 1; y <= height; ++y) {
    for (int x = 1; x <= width; ++x) {
      // Draws run from 0 to 99, so 0 walls no cell and 100 walls them all. Each cell takes one
      // draw either way.
      if (random.Below(100) < wallPercent) continue;
      rows[y][x] = ' ';
      floor.emplace_back(x, y);
    }
  }
  return rows;
}
