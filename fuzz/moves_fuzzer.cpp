// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Random boards and random steps: the numbers of boxes, targets and pushers never change, no
// cell outside the grid is written or redrawn, every written cell is redrawn, and the level in
// the database stays as it was.

#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "platform/platform.h"
#include "play/playboard.h"

namespace {
struct TCounts {
  int boxes = 0, targets = 0, pushers = 0;
  bool operator==(const TCounts&) const = default;
};

TCounts CountsOf(const TLevel& board) {
  TCounts counts;
  for (char c : board.Cells.All()) {
    counts.boxes += c == '$' || c == '*';
    counts.targets += c == '.' || c == '*' || c == '+';
    counts.pushers += c == '@' || c == '+';
  }
  return counts;
}

// Counts the win announcements instead of showing them.
class TCountingPlatform final : public TPlatform {
 public:
  int Wins = 0;
  std::vector<std::string> ChooseFiles(TFileDialog) override { return {}; }
  bool Confirm(const std::string&) override { return false; }
  void ShowMessage(const std::string& text) override {
    FUZZ_CHECK(text == "CONGRATULATIONS !");
    ++Wins;
  }
  void ShowError(const std::string&) override { FuzzFail("an error box from a move"); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TByteReader input(data, size);
  ResetDatabase();
  Levels.push_back(GridFromBytes(input, 10));
  LevelCount = 1;
  CurrentLevel = 0;
  const TLevel stored = Levels[0];
  TCountingPlatform platform;
  SetPlatform(&platform);

  TPlayBoard board;
  std::vector<std::pair<int32_t, int32_t>> drawn;
  board.DrawCell = [&](int32_t x, int32_t y) {
    FUZZ_CHECK(x >= 0 && x < board.Board.Width && y >= 0 && y < board.Board.Height);
    drawn.emplace_back(x, y);
  };
  board.LoadBoard();
  board.FindSokoban();
  const TCounts counts = CountsOf(board.Board);

  for (int step = 0; step < 300 && !input.Empty(); ++step) {
    const TLevel previous = board.Board;
    const bool wasPlaying = board.Playing;
    const int winsBefore = platform.Wins;
    drawn.clear();
    switch (input.Below(6)) {
      case 0:
        board.MoveUp();
        break;
      case 1:
        board.MoveDown();
        break;
      case 2:
        board.MoveLeft();
        break;
      case 3:
        board.MoveRight();
        break;
      case 4: {
        // Any three cells at all, also far outside the grid.
        int32_t c[6];
        for (int32_t& v : c) v = static_cast<int8_t>(input.Next());
        board.MoveSokoban(c[0], c[1], c[2], c[3], c[4], c[5]);
        const bool distinct = (c[0] != c[2] || c[1] != c[3]) && (c[2] != c[4] || c[3] != c[5]) &&
                              (c[0] != c[4] || c[1] != c[5]);
        if (!distinct) {
          // Naming one cell twice is no step any key makes: the later write wins, so the counts
          // may change. Only the grid's bounds are checked, then the level starts again.
          CheckLevel(board.Board);
          board.LoadBoard();
          board.FindSokoban();
          continue;
        }
        break;
      }
      default:
        board.LoadBoard();  // Retry: the stored layout again
        board.FindSokoban();
        FUZZ_CHECK(board.Board.Cells == stored.Cells && board.Playing);
        continue;
    }
    CheckLevel(board.Board);
    FUZZ_CHECK(CountsOf(board.Board) == counts);
    FUZZ_CHECK(drawn.size() <= 3);
    // Every cell that changed was redrawn; nothing happens on a finished board.
    for (int32_t x = 0; x < board.Board.Width; ++x) {
      for (int32_t y = 0; y < board.Board.Height; ++y) {
        if (board.Board.Cells[x][y] == previous.Cells[x][y]) continue;
        FUZZ_CHECK(wasPlaying);
        bool redrawn = false;
        for (const auto& cell : drawn) redrawn |= cell == std::make_pair(x, y);
        FUZZ_CHECK(redrawn);
      }
    }
    if (!wasPlaying) FUZZ_CHECK(drawn.empty() && platform.Wins == winsBefore);
    // The pusher is the last '@' or '+' in row-major order.
    int32_t sx = -1, sy = -1;
    for (int32_t y = 0; y < board.Board.Height; ++y)
      for (int32_t x = 0; x < board.Board.Width; ++x)
        if (board.Board.Cells[x][y] == '@' || board.Board.Cells[x][y] == '+') sx = x, sy = y;
    if (wasPlaying) FUZZ_CHECK(board.SokobanX == sx && board.SokobanY == sy);
    // A win is announced once, and only on a solved board.
    if (platform.Wins != winsBefore) {
      FUZZ_CHECK(platform.Wins == winsBefore + 1 && !board.Playing);
      bool looseBox = false, freeTarget = false, placedBox = false;
      for (char c : board.Board.Cells.All()) {
        looseBox |= c == '$';
        freeTarget |= c == '.';
        placedBox |= c == '*';
      }
      FUZZ_CHECK(!looseBox && !freeTarget && placedBox);
    }
    FUZZ_CHECK(Levels[0].Cells == stored.Cells);
  }
  SetPlatform(nullptr);
  ResetDatabase();
  return 0;
}
