#include "play/playboard.h"

#include <cstring>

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
  // The pusher that moves is the last '@' or '+' in row-major order: the lowest row holding one,
  // and in that row the right-most. The cells are stored by column, so each column is searched
  // along its own memory (memchr), and only from the lowest row found so far downwards.
  SokobanX = -1;
  SokobanY = -1;
  if (Board.Width <= 0 || Board.Height <= 0) return;
  const auto height = static_cast<std::size_t>(Board.Height);
  for (int32_t x = 0; x < Board.Width; ++x) {
    const char* column = Board.Cells[x].data();
    const std::size_t from = SokobanY < 0 ? 0 : static_cast<std::size_t>(SokobanY);
    for (const char pusher : {'@', '+'}) {
      for (std::size_t y = from; y < height;) {
        const void* hit = std::memchr(column + y, pusher, height - y);
        if (!hit) break;
        y = static_cast<std::size_t>(static_cast<const char*>(hit) - column);
        // A later column wins a tie: it comes later in its row.
        if (static_cast<int32_t>(y) >= SokobanY) {
          SokobanX = x;
          SokobanY = static_cast<int32_t>(y);
        }
        ++y;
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
  // The hook is whatever the window handed over; a board without a window redraws nothing.
  if (const std::function<void(int32_t, int32_t)>& redraw = DrawCell) {
    if (p1 != 'X') redraw(x0, y0);
    if (n1 != 'X') redraw(x1, y1);
    if (b1 != 'X') redraw(x2, y2);
  }
  FindSokoban();
  CheckWin();
}

void TPlayBoard::CheckWin() {
  // Any box off a target or any free target means not won, so the scan stops at the first one;
  // memchr searches each column along its own memory.
  if (Board.Width <= 0 || Board.Height <= 0) return;  // no cell: nothing placed
  const auto height = static_cast<std::size_t>(Board.Height);
  bool anyPlacedBox = false;
  for (int32_t x = 0; x < Board.Width; ++x) {
    const char* column = Board.Cells[x].data();
    if (std::memchr(column, '$', height) || std::memchr(column, '.', height)) return;
    if (!anyPlacedBox) anyPlacedBox = std::memchr(column, '*', height) != nullptr;
  }
  if (!anyPlacedBox) return;
  Playing = false;
  Platform().ShowMessage("CONGRATULATIONS !");
}
