// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/levelstats.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "solver/solver.h"
#include "tests/support/levelbuilder.h"

using Rows = std::vector<std::string>;

namespace {
// Levels small enough to count every measure by hand; -1 where there is no solution to measure.
struct TMeasureCase {
  const char* Name;
  Rows Grid;
  std::string Solution;
  int32_t Boxes, Room, DeadSquares;
  int64_t LoneMatching;
  int32_t Pushes, Moves, BoxChanges, ExtraBoxChanges, Lines, UnusedFloor;
};

const TMeasureCase MeasureCases[] = {
    // Every cell is used: the pusher stands on the first, the box ends on the third.
    {"OnePush", {"#####", "#@$.#", "#####"}, "R", 1, 3, 1, 1, 1, 1, 1, 0, 1, 0},
    // Two boxes, one run each; the bottom row is never entered, and only the four cells that
    // can be pulled to from a target are alive.
    {"TwoRows",
     {"#####", "#@$.#", "# $.#", "#   #", "#####"},
     "RldR",
     2,
     9,
     5,
     2,
     2,
     4,
     2,
     0,
     2,
     3},
    // One box round a corner: one run, two lines.
    {"Corner", {"#####", "#   #", "#@$ #", "#  .#", "#####"}, "RurD", 1, 9, 5, 2, 2, 4, 1, 0, 2, 3},
    // The same two boxes pushed straight home, and taken up twice each.
    {"Straight",
     {"#######", "#@$  .#", "# $  .#", "#######"},
     "RRRllldRRR",
     2,
     10,
     2,
     6,
     6,
     10,
     2,
     0,
     2,
     0},
    {"TakenUpAgain",
     {"#######", "#@$  .#", "# $  .#", "#######"},
     "RldRuRRlldRR",
     2,
     10,
     2,
     6,
     6,
     12,
     4,
     2,
     4,
     0},
    // The board's push distances would say two pushes bring the box home; alone, with the
    // pusher on its left in a corridor, it never gets there.
    {"PusherOnTheWrongSide",
     {"######", "#.@$ #", "######"},
     "",
     1,
     4,
     1,
     -1,
     -1,
     -1,
     -1,
     -1,
     -1,
     -1},
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const TMeasureCase& c, std::ostream* out) { *out << c.Name; }

class LevelStatsMeasures : public ::testing::TestWithParam<TMeasureCase> {};

TEST_P(LevelStatsMeasures, MatchTheHandCount) {
  const TMeasureCase& c = GetParam();
  const TLevelStats stats = MeasureLevel(MakeLevel(c.Grid), c.Solution);
  EXPECT_EQ(stats.Problem, "");
  EXPECT_EQ(stats.Boxes, c.Boxes);
  EXPECT_EQ(stats.Room, c.Room);
  EXPECT_EQ(stats.DeadSquares, c.DeadSquares);
  EXPECT_EQ(stats.LoneMatching, c.LoneMatching);
  EXPECT_EQ(stats.Pushes, c.Pushes);
  EXPECT_EQ(stats.Moves, c.Moves);
  EXPECT_EQ(stats.BoxChanges, c.BoxChanges);
  EXPECT_EQ(stats.ExtraBoxChanges(), c.ExtraBoxChanges);
  EXPECT_EQ(stats.Lines, c.Lines);
  EXPECT_EQ(stats.UnusedFloor, c.UnusedFloor);
  EXPECT_DOUBLE_EQ(stats.Density(), double(c.Boxes) / c.Room);
  EXPECT_DOUBLE_EQ(stats.DeadShare(), double(c.DeadSquares) / c.Room);
  if (c.Pushes >= 0) {
    EXPECT_EQ(stats.DetourPushes(), c.Pushes - c.LoneMatching);
    EXPECT_DOUBLE_EQ(stats.UnusedShare(), double(c.UnusedFloor) / c.Room);
    EXPECT_DOUBLE_EQ(stats.PushesPerLine(), double(c.Pushes) / c.Lines);
  } else {
    EXPECT_EQ(stats.DetourPushes(), -1);
  }
}

INSTANTIATE_TEST_SUITE_P(HandCounted, LevelStatsMeasures, ::testing::ValuesIn(MeasureCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The box on the middle target stands in the way of the other box, and pushes come in the
// parity of the distances left to go, so the best solution needs 4 pushes where each box alone
// needs 1: for example the right box steps up, the left one goes two right, the right one comes
// back down.
TEST(LevelStats, DetourOfTheOptimalSolution) {
  const TLevel level =
      MakeLevel({"#######", "#     #", "#     #", "#@$*. #", "#     #", "#     #", "#######"});
  const TSolveResult result = SolveLevel(level, TSolveMode::optimal, TSolveLimits{});
  ASSERT_EQ(result.Status, TSolveStatus::solved);
  const TLevelStats stats = MeasureLevel(level, result.Solution);
  EXPECT_EQ(stats.Problem, "");
  EXPECT_EQ(stats.LoneMatching, 2);
  EXPECT_EQ(stats.Pushes, 4);
  EXPECT_EQ(stats.DetourPushes(), 2);
}

TEST(LevelStats, SolutionThatDoesNotSolveIsRefused) {
  const Rows rows{"######", "#@$ .#", "######"};
  EXPECT_EQ(MeasureLevel(MakeLevel(rows), "R").Problem, "the solution leaves a target empty");
  EXPECT_EQ(MeasureLevel(MakeLevel(rows), "RRR").Problem, "step 3 pushes a box that cannot move");
  EXPECT_EQ(MeasureLevel(MakeLevel(rows), "Rx").Problem, "letter 2 is no move");
  const TLevelStats stats = MeasureLevel(MakeLevel(rows), "R");
  EXPECT_EQ(stats.Room, 4);
  EXPECT_EQ(stats.Pushes, -1);
}

TEST(LevelStats, LevelWithoutPusherIsNotMeasured) {
  EXPECT_EQ(MeasureLevel(MakeLevel({"#####", "# $.#", "#####"}), "").Problem,
            "the level has no pusher");
}

struct TSearchCase {
  const char* Name;
  Rows Grid;
  uint64_t Cap;
  TBreadthFirstEnd End;
  uint64_t States;
};

const TSearchCase SearchCases[] = {
    {"AlreadySolved", {"####", "#@*#", "####"}, 100, TBreadthFirstEnd::solved, 1},
    {"OnePush", {"#####", "#@$.#", "#####"}, 100, TBreadthFirstEnd::solved, 2},
    {"ThreePushes", {"#######", "#@$  .#", "#######"}, 100, TBreadthFirstEnd::solved, 4},
    // The cap counts stored states; the solved one would have been the fourth.
    {"CappedAtTheStart", {"#######", "#@$  .#", "#######"}, 1, TBreadthFirstEnd::capped, 1},
    {"CappedBeforeTheEnd", {"#######", "#@$  .#", "#######"}, 3, TBreadthFirstEnd::capped, 3},
    // The push into the corner is stored too: nothing is pruned as a deadlock.
    {"NoSolution", {"######", "#.@$ #", "######"}, 100, TBreadthFirstEnd::exhausted, 2},
    // The pusher's area names a state. The box on the top row can only slide along it, to each
    // of its five cells once, and never down to the target: pushing it back where it was is the
    // start again, with the pusher anywhere round it.
    {"AlongTheTopRow",
     {"#######", "# $@  #", "#  .  #", "#######"},
     100,
     TBreadthFirstEnd::exhausted,
     5},
};

void PrintTo(const TSearchCase& c, std::ostream* out) { *out << c.Name; }

class LevelStatsBreadthFirst : public ::testing::TestWithParam<TSearchCase> {};

TEST_P(LevelStatsBreadthFirst, CountsStoredStates) {
  const TSearchCase& c = GetParam();
  const TBreadthFirstCount count = CountBreadthFirstStates(MakeLevel(c.Grid), c.Cap, 0);
  EXPECT_EQ(count.End, c.End);
  EXPECT_EQ(count.States, c.States);
}

INSTANTIATE_TEST_SUITE_P(HandCounted, LevelStatsBreadthFirst, ::testing::ValuesIn(SearchCases),
                         [](const auto& info) { return std::string(info.param.Name); });
}  // namespace
