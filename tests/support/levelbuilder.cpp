#include "tests/support/levelbuilder.h"

#include <algorithm>

TLevel MakeLevel(const std::vector<std::string>& rows) {
  TLevel level;
  std::size_t width = 0;
  for (const std::string& row : rows) width = std::max(width, row.size());
  level.Width = static_cast<int32_t>(width);
  level.Height = static_cast<int32_t>(rows.size());
  level.Cells.assign(width, std::vector<char>(rows.size(), ' '));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) level.Cells[x][y] = rows[y][x];
  }
  return level;
}

std::vector<std::string> RowsOf(const TLevel& level) {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < level.Height; ++y) {
    std::string row(static_cast<std::size_t>(std::max(level.Width, 0)), ' ');
    for (int32_t x = 0; x < level.Width; ++x) row[x] = level.Cells[x][y];
    rows.push_back(row);
  }
  return rows;
}

void SetDatabase(std::vector<TLevel> levels) {
  Levels = std::move(levels);
  LevelCount = static_cast<int32_t>(Levels.size());
  CurrentLevel = LevelCount > 0 ? 0 : -1;
}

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
