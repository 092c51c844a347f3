#include "play/playboard.h"

#include "platform/platform.h"

void TPlayBoard::LoadBoard() {
  if (!IsLevelSelected()) return;
  const TLevel& level = Levels[CurrentLevel];
  Board = TLevel{};
  Board.Width = level.Width;
  Board.Height = level.Height;
  Board.Cells = level.Cells;
  Board.Author = level.Author;
  Board.Title = level.Title;
  Playing = true;
}

char TPlayBoard::CellAt(int32_t x, int32_t y) const {
  if (x < 0 || x >= Board.Width || y < 0 || y >= Board.Height) return 'X';
  return Board.Cells[x][y];
}

void TPlayBoard::FindSokoban() {
  SokobanX = -1;
  SokobanY = -1;
  for (int32_t y = 0; y < Board.Height; ++y) {
    for (int32_t x = 0; x < Board.Width; ++x) {
      const char c = Board.Cells[x][y];
      if (c == '@' || c == '+') {
        SokobanX = x;
        SokobanY = y;
      }
    }
  }
}

void TPlayBoard::MoveUp() {
  MoveSokoban(SokobanX, SokobanY, SokobanX, SokobanY - 1, SokobanX, SokobanY - 2);
}

void TPlayBoard::MoveDown() {
  MoveSokoban(SokobanX, SokobanY, SokobanX, SokobanY + 1, SokobanX, SokobanY + 2);
}

void TPlayBoard::MoveLeft() {
  MoveSokoban(SokobanX, SokobanY, SokobanX - 1, SokobanY, SokobanX - 2, SokobanY);
}

void TPlayBoard::MoveRight() {
  MoveSokoban(SokobanX, SokobanY, SokobanX + 1, SokobanY, SokobanX + 2, SokobanY);
}

void TPlayBoard::MoveSokoban(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2,
                             int32_t y2) {
  if (!Playing) return;
  const char p = CellAt(x0, y0);
  const char n = CellAt(x1, y1);
  const char b = CellAt(x2, y2);
  char p1 = p, n1 = n, b1 = b;
  if (p == '@' || p == '+') {
    const char left = p == '@' ? ' ' : '.';
    const bool boxAhead = n == '$' || n == '*';
    const bool beyondFree = b == ' ' || b == '.';
    if (n == ' ' || n == '.') {
      p1 = left;
      n1 = n == ' ' ? '@' : '+';
    } else if (boxAhead && beyondFree) {
      p1 = left;
      n1 = n == '$' ? '@' : '+';
      b1 = b == ' ' ? '$' : '*';
    }
  }
  // Unchanged cells are written and redrawn as well; only cells off the grid are skipped.
  if (p1 != 'X') Board.Cells[x0][y0] = p1;
  if (n1 != 'X') Board.Cells[x1][y1] = n1;
  if (b1 != 'X') Board.Cells[x2][y2] = b1;
  if (DrawCell) {
    if (p1 != 'X') DrawCell(x0, y0);
    if (n1 != 'X') DrawCell(x1, y1);
    if (b1 != 'X') DrawCell(x2, y2);
  }
  FindSokoban();
  CheckWin();
}

void TPlayBoard::CheckWin() {
  bool anyLooseBox = false, anyFreeTarget = false, anyPlacedBox = false;
  for (int32_t x = 0; x < Board.Width; ++x) {
    for (int32_t y = 0; y < Board.Height; ++y) {
      switch (Board.Cells[x][y]) {
        case '$':
          anyLooseBox = true;
          break;
        case '.':
          anyFreeTarget = true;
          break;
        case '*':
          anyPlacedBox = true;
          break;
        default:
          break;
      }
    }
  }
  if (anyLooseBox || anyFreeTarget || !anyPlacedBox) return;
  Playing = false;
  Platform().ShowMessage("CONGRATULATIONS !");
}
