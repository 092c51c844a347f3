// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/generate.h"

#include <algorithm>

namespace {
// A small generator with a fixed algorithm: the standard distributions may differ between
// library versions, and the data must not.
class TRandom {
 public:
  // Seed 0 gives state 1. A state of 0 would stay 0 through every shift and xor, and Next would
  // return 0 forever.
  explicit TRandom(uint32_t seed) : State(seed * 2654435761u + 1) {}
  // Xorshift on 32 bits: left shifts drop the high bits, and the order of the three steps fixes
  // the sequence and so all the generated data.
  uint32_t Next() {
    State ^= State << 13;
    State ^= State >> 17;
    State ^= State << 5;
    return State;
  }
  // Returns 0 .. n-1 and needs n > 0. The remainder is taken unsigned, so a large state cannot
  // turn negative.
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t State;
};

// One draw per call, against cumulative limits: 62% floor, 20% wall, 7% box, 7% target and 4% box
// on target. A roll of 85 passes 62 and 82 and gives a box.
char InnerCell(TRandom& random) {
  const int32_t roll = random.Below(100);
  if (roll < 62) return ' ';
  if (roll < 82) return '#';
  if (roll < 89) return '$';
  if (roll < 96) return '.';
  return '*';
}

void AppendLine(std::string& text, std::string_view line) {
  text += line;
  text += "\r\n";
}
}  // namespace

std::string GenerateDatabaseText(int32_t levels, uint32_t seed) {
  TRandom random(seed);
  std::string text;
  text.reserve(static_cast<std::size_t>(levels) * 300);
  std::string row;
  for (int32_t i = 0; i < levels; ++i) {
    const int32_t width = 7 + random.Below(9);   // 7 .. 15
    const int32_t height = 6 + random.Below(5);  // 6 .. 10
    // Both positions stay off the outer rows and columns: a height of 6 draws 0 .. 3 and gives y 1
    // .. 4.
    const int32_t pusherY = 1 + random.Below(height - 2);
    const int32_t pusherX = 1 + random.Below(width - 2);
    AppendLine(text, "[LEVEL]");
    for (int32_t y = 0; y < height; ++y) {
      // Like hand-made levels, many rows start with floor outside the walls or stop short of
      // the level's width.
      const int32_t indent = y == 0 || y == height - 1 ? 0 : random.Below(3) == 0;
      // The second draw happens only for about one row in four, so the number of draws varies.
      // Reordering or adding a draw changes every byte after it.
      const int32_t length = width - (random.Below(4) == 0 ? random.Below(3) : 0);
      row.assign(static_cast<std::size_t>(indent), ' ');
      for (int32_t x = indent; x < length; ++x) {
        const bool edge = x == indent || x == length - 1 || y == 0 || y == height - 1;
        // Edge cells draw nothing. The pusher's cell still draws before it is overwritten, so
        // placing the pusher does not shift the sequence.
        char cell = edge ? '#' : InnerCell(random);
        if (x == pusherX && y == pusherY && !edge) cell = '@';
        row += cell;
      }
      AppendLine(text, row);
    }
    // Ten levels share a collection. Days stop at 28 to exist in every month: i = 27 gives
    // collection 3 and the date 2026-3-28.
    const int32_t collection = i / 10;
    AppendLine(text, "Title=LEVEL " + std::to_string(i + 1));
    AppendLine(text, "Collection=GENERATED " + std::to_string(collection + 1));
    AppendLine(text, "Date=2026-" + std::to_string(1 + collection % 12) + "-" +
                         std::to_string(1 + i % 28));
    AppendLine(text, "Author=Cratefold Bench");
    AppendLine(text, "AuthorMail=bench@cratefold.invalid");
    AppendLine(text, "AuthorPage=https://cratefold.invalid/");
    AppendLine(text, "[/LEVEL]");
  }
  return text;
}

std::string GenerateBigLevelText(int32_t width, int32_t height, uint32_t seed) {
  TRandom random(seed);
  std::string text;
  // Two extra bytes per row hold its CR LF, and 64 cover the three other lines, which take 30.
  text.reserve(static_cast<std::size_t>(width + 2) * static_cast<std::size_t>(height) + 64);
  AppendLine(text, "[LEVEL]");
  std::string row(static_cast<std::size_t>(width), '#');
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      const bool edge = x == 0 || x == width - 1 || y == 0 || y == height - 1;
      row[static_cast<std::size_t>(x)] = edge ? '#' : InnerCell(random);
    }
    // The row buffer is reused, but the next pass rewrites each of its cells, so the pusher
    // appears once.
    if (y == height / 2) row[static_cast<std::size_t>(width / 2)] = '@';
    AppendLine(text, row);
  }
  AppendLine(text, "Title=BIG");
  AppendLine(text, "[/LEVEL]");
  return text;
}

namespace {
// Cells are indexed column first, [x][y]. The border is written over the floor fill, so callers
// change only the inside.
TLevel EmptyBoard(int32_t width, int32_t height) {
  TLevel level;
  level.Width = width;
  level.Height = height;
  level.Cells.Resize(width, height, ' ');
  for (int32_t x = 0; x < width; ++x) {
    level.Cells[x][0] = '#';
    level.Cells[x][height - 1] = '#';
  }
  for (int32_t y = 0; y < height; ++y) {
    level.Cells[0][y] = '#';
    level.Cells[width - 1][y] = '#';
  }
  level.Title = "BOARD";
  return level;
}

// Floor on the pusher's row for a few cells either side, with one box to push.
void ClearPusherRow(TLevel& level) {
  const int32_t px = level.Width / 2, py = level.Height / 2;
  // The bounds are clamped to keep the side walls. A width of 2000 clears x 997 .. 1004, with the
  // pusher at 1000 and the box at 1002.
  for (int32_t x = std::max(1, px - 3); x <= std::min(level.Width - 2, px + 4); ++x)
    level.Cells[x][py] = ' ';
  level.Cells[px][py] = '@';
  // The box is placed only where at least one floor cell remains between it and the right wall.
  if (px + 2 < level.Width - 2) level.Cells[px + 2][py] = '$';
}
}  // namespace

TLevel GenerateBoard(int32_t width, int32_t height, uint32_t seed) {
  TRandom random(seed);
  TLevel level = EmptyBoard(width, height);
  for (int32_t x = 1; x < width - 1; ++x)
    for (int32_t y = 1; y < height - 1; ++y) level.Cells[x][y] = InnerCell(random);
  // Must follow the random fill, which would otherwise overwrite the pusher and its floor.
  ClearPusherRow(level);
  return level;
}

TLevel GenerateNearlySolvedBoard(int32_t width, int32_t height) {
  TLevel level = EmptyBoard(width, height);
  for (int32_t x = 1; x < width - 1; ++x)
    for (int32_t y = 1; y < height - 1; ++y) level.Cells[x][y] = (x + y) % 7 == 0 ? '*' : ' ';
  ClearPusherRow(level);
  level.Cells[width / 2 + 2][height / 2] = '*';  // pushed onto floor it leaves a free target
  // Set last, so that neither the diagonal pattern nor the cleared row can replace the loose box.
  level.Cells[width - 2][height - 2] = '$';
  return level;
}

TLevel GenerateRoom(int32_t width, int32_t height) {
  TLevel level = EmptyBoard(width, height);
  level.Cells[width / 2][height / 2] = '@';
  level.Cells[1][1] = '$';
  level.Cells[width - 2][height - 2] = '.';
  return level;
}

// Built without EmptyBoard, whose top and bottom walls would fill the only row.
TLevel GenerateRowBoard(int32_t width) {
  TLevel level;
  level.Width = width;
  level.Height = 1;
  level.Cells.Resize(width, 1, ' ');
  level.Cells[0][0] = '#';
  level.Cells[1][0] = '$';
  level.Cells[width / 2][0] = '@';
  level.Cells[width - 2][0] = '.';
  level.Cells[width - 1][0] = '#';
  level.Title = "ROW";
  return level;
}
