// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "play/playboard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <span>
#include <utility>

#include "tests/support/fakeplatform.h"
#include "tests/support/levelbuilder.h"

using Lines = std::vector<std::string>;
using Cell = std::pair<int32_t, int32_t>;

namespace {
// A board loaded from rows, recording every cell it asks to have redrawn.
struct Game {
  TPlayBoard Board;
  std::vector<Cell> Drawn;
  explicit Game(const Lines& rows) {
    SetDatabase({MakeLevel(rows)});
    Board.DrawCell = [this](int32_t x, int32_t y) { Drawn.emplace_back(x, y); };
    Board.LoadBoard();
    Board.FindSokoban();
  }
  Lines Rows() const { return RowsOf(Board.Board); }
};

}  // namespace

// Every row of the transition table, stepping right from the pusher at x = 0.
TEST(MoveRules, TransitionTable) {
  struct Case {
    const char* before;
    const char* after;
  };
  const Case cases[] = {
      {"@ $", " @$"}, {"@.$", " +$"}, {"+ #", ".@#"}, {"+.#", ".+#"},  // walking
      {"@$ ", " @$"}, {"@$.", " @*"}, {"@* ", " +$"}, {"@*.", " +*"},  // pushing
      {"+$.", ".@*"}, {"+*.", ".+*"},                                  // leaving a target
      {"@$#", "@$#"}, {"@$$", "@$$"}, {"@$*", "@$*"}, {"@*$", "@*$"},  // box blocked
      {"@**", "@**"}, {"@$@", "@$@"}, {"@*+", "@*+"},                  // box blocked
      {"@# ", "@# "}, {"@@ ", "@@ "}, {"@+ ", "@+ "}, {"+# ", "+# "},  // walk blocked
  };
  for (const Case& c : cases) {
    Game game({c.before});
    // With two pushers the right one moves; keep the case about the left one.
    game.Board.SokobanX = 0;
    game.Board.SokobanY = 0;
    game.Board.MoveRight();
    EXPECT_EQ(game.Rows(), Lines{c.after}) << c.before;
    EXPECT_EQ(game.Drawn, (std::vector<Cell>{{0, 0}, {1, 0}, {2, 0}})) << c.before;
  }
}

TEST(MoveRules, TheGridEdgeBlocksAndIsNeverWritten) {
  struct Case {
    Lines rows;
    char direction;
    Lines after;
    std::vector<Cell> drawn;
  };
  const Case cases[] = {
      {{" @"}, 'r', {" @"}, {{1, 0}}},          // next cell is off the grid
      {{"@ "}, 'r', {" @"}, {{0, 0}, {1, 0}}},  // beyond cell off the grid, not drawn
      {{" $@"}, 'l', {"$@ "}, {{2, 0}, {1, 0}, {0, 0}}},
      {{"@$"}, 'r', {"@$"}, {{0, 0}, {1, 0}}},  // a box in the last column stays
      {{"@", "$"}, 'd', {"@", "$"}, {{0, 0}, {0, 1}}},
      {{"@"}, 'u', {"@"}, {{0, 0}}},
  };
  for (const Case& c : cases) {
    Game game(c.rows);
    StepBoard(game.Board, c.direction);
    EXPECT_EQ(game.Rows(), c.after) << c.rows[0] << c.direction;
    EXPECT_EQ(game.Drawn, c.drawn) << c.rows[0] << c.direction;
  }
}

TEST(MoveRules, WithoutAPusherNothingChangesButTheWinTestRuns) {
  Game game({"#*#"});  // already solved, and nobody to move
  TScopedFakePlatform platform;
  EXPECT_EQ(game.Board.SokobanX, -1);
  game.Board.MoveLeft();
  EXPECT_EQ(game.Rows(), Lines{"#*#"});
  EXPECT_TRUE(game.Drawn.empty());
  EXPECT_EQ(platform.Messages, Lines{"CONGRATULATIONS !"});
}

TEST(FindSokoban, TakesTheLastPusherInRowMajorOrder) {
  Game game({"@  @", "    ", " + @"});
  EXPECT_EQ(game.Board.SokobanX, 3);
  EXPECT_EQ(game.Board.SokobanY, 2);
  game.Board.MoveUp();  // the lower right one walks up into row 1 ...
  EXPECT_EQ(game.Rows(), (Lines{"@  @", "   @", " +  "}));
  EXPECT_EQ(game.Board.SokobanX, 1);  // ... and the one on the target in row 2 takes over
  EXPECT_EQ(game.Board.SokobanY, 2);
}

TEST(CheckWin, NeedsEveryBoxOnATargetAndNoFreeTarget) {
  struct Case {
    const char* what;
    Lines rows;
    char direction;
    bool won;
  };
  const Case cases[] = {
      {"last box pushed home", {"#@$.#"}, 'r', true},
      {"a box still off target", {"#@$.$.#"}, 'r', false},
      {"no boxes at all", {"#@ .#"}, 'r', false},
      {"surplus target covered by the pusher", {"#@$.  .#", "#*     #"}, 'r', false},
      {"surplus target under the pusher at the end", {"#*@.#"}, 'r', true},
      {"two surplus targets never win", {"#*@..#"}, 'r', false},
  };
  for (const Case& c : cases) {
    Game game(c.rows);
    TScopedFakePlatform platform;
    StepBoard(game.Board, c.direction);
    EXPECT_EQ(!game.Board.Playing, c.won) << c.what;
    EXPECT_EQ(platform.Messages.size(), c.won ? 1u : 0u) << c.what;
  }
}

TEST(CheckWin, AnnouncesOnceAfterStoppingPlay) {
  Game game({"#@$.#"});
  TScopedFakePlatform platform;
  bool playingWhenShown = true;
  struct Spy : TFakePlatform {
    TPlayBoard* Board = nullptr;
    bool* Seen = nullptr;
    void ShowMessage(const std::string& text) override {
      *Seen = Board->Playing;
      TFakePlatform::ShowMessage(text);
    }
  } spy;
  spy.Board = &game.Board;
  spy.Seen = &playingWhenShown;
  SetPlatform(&spy);
  game.Board.MoveRight();
  EXPECT_FALSE(playingWhenShown);
  ASSERT_EQ(spy.Messages, Lines{"CONGRATULATIONS !"});
  // A solved board takes no more steps: nothing is written, drawn or announced.
  game.Drawn.clear();
  game.Board.MoveLeft();
  EXPECT_EQ(game.Rows(), Lines{"# @*#"});
  EXPECT_TRUE(game.Drawn.empty());
  EXPECT_EQ(spy.Messages.size(), 1u);
  // Loading again starts from the stored level, which playing never changed.
  game.Board.LoadBoard();
  game.Board.FindSokoban();
  EXPECT_TRUE(game.Board.Playing);
  EXPECT_EQ(game.Rows(), Lines{"#@$.#"});
  EXPECT_EQ(RowsOf(Levels[0]), Lines{"#@$.#"});
}

TEST(CheckWin, ASolvedLevelIsAnnouncedOnlyAtTheFirstKey) {
  Game game({"#@*#"});
  TScopedFakePlatform platform;
  EXPECT_TRUE(game.Board.Playing);
  EXPECT_TRUE(platform.Messages.empty());
  game.Board.MoveLeft();  // blocked, yet the win test runs
  EXPECT_EQ(platform.Messages, Lines{"CONGRATULATIONS !"});
}

TEST(LoadBoard, CopiesOnlyTheGridTitleAndAuthor) {
  TLevel level = MakeLevel({"#@#"});
  level.Title = " T ";
  level.Author = "A";
  level.Collection = "C";
  SetDatabase({level});
  TPlayBoard board;
  EXPECT_FALSE(board.Playing);
  board.MoveLeft();  // before any load nothing happens
  board.LoadBoard();
  EXPECT_EQ(board.Board.Title, " T ");
  EXPECT_EQ(board.Board.Author, "A");
  EXPECT_TRUE(board.Board.Collection.empty());
  EXPECT_EQ(board.SokobanX, -1);  // the caller finds the pusher after drawing
  EXPECT_EQ(board.CellAt(1, 0), '@');
  EXPECT_EQ(board.CellAt(3, 0), 'X');
  EXPECT_EQ(board.CellAt(-1, 0), 'X');
  EXPECT_EQ(board.CellAt(0, 1), 'X');
}

// A step keeps its own account of the pusher and of the boxes and targets instead of reading the
// whole board; after every step, on random boards with any number of pushers, it must answer
// exactly what the full scans answer. Most steps follow the rules from the moving pusher; some
// start anywhere, as MoveSokoban allows, so that other pushers and the cells around them change.
TEST(MoveRules, StepsAnswerWhatTheFullScansAnswer) {
  TScopedFakePlatform platform;
  std::mt19937 random(20261216);
  auto below = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char cells[] = {' ', ' ', ' ', '#', '$', '*', '.', '@', '+'};
  const int dx[] = {0, 0, -1, 1}, dy[] = {-1, 1, 0, 0};
  int wins = 0;
  for (int round = 0; round < 3000; ++round) {
    const int width = round % 10 == 0 ? 1 + below(60) : 1 + below(8);
    const int height = round % 10 == 1 ? 1 + below(60) : 1 + below(8);
    Lines rows(static_cast<std::size_t>(height), std::string(static_cast<std::size_t>(width), ' '));
    for (std::string& row : rows)
      for (char& c : row) c = cells[below(static_cast<int>(sizeof cells))];
    SetDatabase({MakeLevel(rows)});
    TPlayBoard board;
    board.LoadBoard();
    board.FindSokoban();
    for (int step = 0; step < 40 && board.Playing; ++step) {
      const std::size_t messages = platform.Messages.size();
      const int d = below(4);
      if (step % 5 == 4) {
        const int x = below(width), y = below(height);
        board.MoveSokoban(x, y, x + dx[d], y + dy[d], x + 2 * dx[d], y + 2 * dy[d]);
      } else {
        (board.*(std::array{&TPlayBoard::MoveUp, &TPlayBoard::MoveDown, &TPlayBoard::MoveLeft,
                            &TPlayBoard::MoveRight}[d]))();
      }
      TPlayBoard scan;
      scan.Board = board.Board;
      scan.FindSokoban();
      ASSERT_EQ(std::pair(board.SokobanX, board.SokobanY), std::pair(scan.SokobanX, scan.SokobanY))
          << "round " << round << " step " << step;
      const std::span<const char> all = board.Board.Cells.All();
      const bool won = std::find(all.begin(), all.end(), '$') == all.end() &&
                       std::find(all.begin(), all.end(), '.') == all.end() &&
                       std::find(all.begin(), all.end(), '*') != all.end();
      ASSERT_EQ(board.Playing, !won) << "round " << round << " step " << step;
      const auto placed = std::count(all.begin(), all.end(), '*');
      ASSERT_EQ(board.BoxesOnTargets(), placed) << "round " << round << " step " << step;
      ASSERT_EQ(board.Boxes(), placed + std::count(all.begin(), all.end(), '$'))
          << "round " << round << " step " << step;
      ASSERT_EQ(platform.Messages.size(), messages + (won ? 1 : 0));
      wins += won;
    }
  }
  // The rounds must reach wins too, or the win test was never put to it.
  EXPECT_GT(wins, 50);
}
