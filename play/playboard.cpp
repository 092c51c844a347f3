// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/playboard.h"

#include <algorithm>
#include <array>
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
  Recount();
  LastPusher = LastPusherIndex();
}

namespace {
bool IsPusher(char c) { return c == '@' || c == '+'; }
}  // namespace

void TPlayBoard::Recount() {
  std::array<int64_t, 256> seen{};
  for (const char c : Board.Cells.All()) ++seen[static_cast<unsigned char>(c)];
  Tally.BoxesOff = seen['$'];
  Tally.FreeTargets = seen['.'];
  Tally.BoxesOn = seen['*'];
  Tally.Pushers = seen['@'] + seen['+'];
}

char TPlayBoard::CellAt(int32_t x, int32_t y) const {
  if (x < 0 || x >= Board.Width || y < 0 || y >= Board.Height) return 'X';
  return Board.Cells[x][y];
}

void TPlayBoard::FindSokoban() {
  Recount();
  LastPusher = LastPusherIndex();
  SokobanX = LastPusher < 0 ? -1 : static_cast<int32_t>(LastPusher % Board.Width);
  SokobanY = LastPusher < 0 ? -1 : static_cast<int32_t>(LastPusher / Board.Width);
}

int64_t TPlayBoard::LastPusherIndex() const {
  // The pusher that moves is the last '@' or '+' in row-major order: the lowest row holding one,
  // and in that row the right-most. The cells are stored by column, so each column is searched
  // along its own memory (memchr), and only from the lowest row found so far downwards.
  int32_t foundX = -1, foundY = -1;
  if (Board.Width <= 0 || Board.Height <= 0) return -1;
  const auto height = static_cast<std::size_t>(Board.Height);
  for (int32_t x = 0; x < Board.Width; ++x) {
    const char* column = Board.Cells[x].data();
    const std::size_t from = foundY < 0 ? 0 : static_cast<std::size_t>(foundY);
    for (const char pusher : {'@', '+'}) {
      for (std::size_t y = from; y < height;) {
        const void* hit = std::memchr(column + y, pusher, height - y);
        if (!hit) break;
        y = static_cast<std::size_t>(static_cast<const char*>(hit) - column);
        // A later column wins a tie: it comes later in its row.
        if (static_cast<int32_t>(y) >= foundY) {
          foundX = x;
          foundY = static_cast<int32_t>(y);
        }
        ++y;
      }
    }
  }
  return foundX < 0 ? -1 : int64_t{foundY} * Board.Width + foundX;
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
  if (p1 != 'X') Write(x0, y0, p1);
  if (n1 != 'X') Write(x1, y1, n1);
  if (b1 != 'X') Write(x2, y2, b1);
  // The hook is whatever the window handed over; a board without a window redraws nothing.
  if (const std::function<void(int32_t, int32_t)>& redraw = DrawCell) {
    if (p1 != 'X') redraw(x0, y0);
    if (n1 != 'X') redraw(x1, y1);
    if (b1 != 'X') redraw(x2, y2);
  }
  FollowSokoban();
  WinIfAllPlaced();
}

void TPlayBoard::Write(int32_t x, int32_t y, char cell) {
  char& here = Board.Cells[x][y];
  auto count = [this](char c, int64_t by) {
    switch (c) {
      case '$':
        Tally.BoxesOff += by;
        break;
      case '.':
        Tally.FreeTargets += by;
        break;
      case '*':
        Tally.BoxesOn += by;
        break;
      case '@':
      case '+':
        Tally.Pushers += by;
        break;
      default:
        break;
    }
  };
  count(here, -1);
  count(cell, +1);
  if (IsPusher(cell) && !IsPusher(here))
    LastPusher = std::max(LastPusher, int64_t{y} * Board.Width + x);
  here = cell;
}

void TPlayBoard::FollowSokoban() {
  const int64_t width = Board.Width;
  if (LastPusher >= width * Board.Height) LastPusher = -1;
  auto pusherAt = [this, width](int64_t index) {
    return IsPusher(
        Board.Cells[static_cast<int32_t>(index % width)][static_cast<int32_t>(index / width)]);
  };
  if (Tally.Pushers <= 0) {
    LastPusher = -1;
  } else if (LastPusher < 0 || !pusherAt(LastPusher)) {
    // The last pusher moved back in row order (left or up), so the next one back is at most a row
    // away; only a board changed by hand can make this walk longer.
    int64_t index = LastPusher < 0 ? width * Board.Height : LastPusher;
    while (--index >= 0 && !pusherAt(index)) {
    }
    LastPusher = index;
  }
  SokobanX = LastPusher < 0 ? -1 : static_cast<int32_t>(LastPusher % width);
  SokobanY = LastPusher < 0 ? -1 : static_cast<int32_t>(LastPusher / width);
}

void TPlayBoard::WinIfAllPlaced() {
  if (Tally.BoxesOff > 0 || Tally.FreeTargets > 0 || Tally.BoxesOn == 0) return;
  Playing = false;
  Platform().ShowMessage("CONGRATULATIONS !");
}

void TPlayBoard::CheckWin() {
  Recount();
  WinIfAllPlaced();
}
