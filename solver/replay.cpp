// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/replay.h"

#include <cctype>
#include <vector>

namespace {
bool IsMoveLetter(char c) {
  switch (c) {
    case 'l':
    case 'u':
    case 'r':
    case 'd':
    case 'L':
    case 'U':
    case 'R':
    case 'D':
      return true;
    default:
      return false;
  }
}

// Reads moves from text at `at` until the end or a ')' (left for the caller).
bool ExpandFrom(std::string_view text, std::size_t& at, std::string& out, std::size_t limit,
                int depth) {
  // The top call has depth 0, so 64 nested groups pass and a 65th fails; this bounds the recursion
  // on a long run of opening brackets.
  if (depth > 64) return false;
  while (at < text.size() && text[at] != ')') {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
      continue;
    }
    std::size_t count = 1;
    if (c >= '0' && c <= '9') {
      count = 0;
      while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
        count = count * 10 + static_cast<std::size_t>(text[at] - '0');
        // Tested after every digit, so a long number is refused before it can grow far past limit.
        // A count of 0 is allowed and adds nothing.
        if (count > limit) return false;
        ++at;
      }
      // A count with nothing after it is refused, which also keeps the reads of text[at] below in
      // range.
      if (at >= text.size()) return false;
    }
    if (text[at] == '(') {
      ++at;
      std::string group;
      // The group gets a string of its own so that count repeats it alone. The call stops at ')'
      // or at the end of text; the latter means the bracket was never closed.
      if (!ExpandFrom(text, at, group, limit, depth + 1)) return false;
      if (at >= text.size() || text[at] != ')') return false;
      ++at;
      // Dividing avoids overflow in count * group.size(), and an empty group must not become the
      // divisor. With limit 10, 4 letters in out and a group of 3, 6 / 3 allows two copies and
      // refuses three.
      if (!group.empty() && count > (limit - out.size()) / group.size()) return false;
      for (std::size_t i = 0; i < count; ++i) out += group;
    } else if (IsMoveLetter(text[at])) {
      if (count > limit - out.size()) return false;
      out.append(count, text[at]);
      ++at;
    } else {
      return false;
    }
  }
  return true;
}
}  // namespace

bool ExpandMoves(std::string_view text, std::string& moves, std::size_t limit) {
  moves.clear();
  std::size_t at = 0;
  // A ')' without an opening bracket stops the top call early, so at falls short of the end. On
  // failure moves may hold a partial expansion.
  return ExpandFrom(text, at, moves, limit, 0) && at == text.size();
}

TReplay ReplaySolution(const TLevel& level, std::string_view moves) {
  TReplay replay;
  const int32_t width = level.Width, height = level.Height;
  if (width <= 0 || height <= 0) {
    replay.Fault = "the level has no grid";
    return replay;
  }
  std::vector<char> cells(static_cast<std::size_t>(width) * height);
  int32_t px = -1, py = -1;
  int64_t loose = 0, free = 0, placed = 0;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const char c = level.Cells[x][y];
      // The pusher lives in px and py only, so the cell under it reads as plain floor or target.
      cells[static_cast<std::size_t>(y) * width + x] = c == '@' ? ' ' : c == '+' ? '.' : c;
      if (c == '@' || c == '+') px = x, py = y;
      loose += c == '$';
      free += c == '.' || c == '+';
      placed += c == '*';
    }
  }
  if (px < 0) {
    replay.Fault = "the level has no pusher";
    return replay;
  }
  auto at = [&](int32_t x, int32_t y) -> char {
    // Beyond the edge counts as wall, so levels without a closed border stay within cells.
    if (x < 0 || y < 0 || x >= width || y >= height) return '#';
    return cells[static_cast<std::size_t>(y) * width + x];
  };
  auto put = [&](int32_t x, int32_t y, char c) {
    cells[static_cast<std::size_t>(y) * width + x] = c;
  };
  int32_t lastBoxX = -1, lastBoxY = -1, lastDirection = -1;
  bool lastWasPush = false;
  for (std::size_t i = 0; i < moves.size(); ++i) {
    // Tested before each move, so a level solved at the start takes none. Without placed > 0, a
    // grid with neither boxes nor targets would count as won.
    if (loose == 0 && free == 0 && placed > 0) break;
    const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(moves[i])));
    const int direction = letter == 'l' ? 0 : letter == 'u' ? 1 : letter == 'r' ? 2 : 3;
    static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, -1, 0, 1};
    const int32_t x1 = px + kDx[direction], y1 = py + kDy[direction];
    const int32_t x2 = x1 + kDx[direction], y2 = y1 + kDy[direction];
    const char next = at(x1, y1);
    if (next == '$' || next == '*') {
      const char beyond = at(x2, y2);
      if (beyond != ' ' && beyond != '.') {
        replay.Fault = "move " + std::to_string(i + 1) + " pushes a box that cannot move";
        return replay;
      }
      const bool fromTarget = next == '*', toTarget = beyond == '.';
      // From target to target, placed and free each go down and up again, leaving the counts as
      // they were.
      put(x1, y1, fromTarget ? '.' : ' ');
      put(x2, y2, toTarget ? '*' : '$');
      // A box off or onto a target moves one count each way.
      if (!fromTarget)
        --loose;
      else
        --placed, ++free;
      if (!toTarget)
        ++loose;
      else
        ++placed, --free;
      ++replay.Pushes;
      // The last box is remembered by the cell it landed on, so it is still recognised after a
      // walk. Two pushes right, a walk round and one push up give two BoxLines, two PushSessions
      // and no BoxChanges.
      const bool sameBox = lastBoxX == x1 && lastBoxY == y1;
      if (!(lastWasPush && sameBox && lastDirection == direction)) ++replay.BoxLines;
      // The first push matches no earlier box, so it is kept from counting as a change.
      if (replay.Pushes > 1 && !sameBox) ++replay.BoxChanges;
      if (!lastWasPush) ++replay.PushSessions;
      lastBoxX = x2, lastBoxY = y2, lastDirection = direction;
      lastWasPush = true;
    } else if (next == ' ' || next == '.') {
      // A step ends the session and the line but keeps the last box.
      lastWasPush = false;
    } else {
      replay.Fault = "move " + std::to_string(i + 1) + " walks into a wall";
      return replay;
    }
    px = x1, py = y1;
    ++replay.Moves;
  }
  // Tested again here because the last move may be the winning one, after which the loop makes no
  // further check.
  replay.Won = loose == 0 && free == 0 && placed > 0;
  if (!replay.Won) replay.Fault = "the moves end before every box is on a target";
  return replay;
}
