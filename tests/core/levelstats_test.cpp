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

// The measures of what a solution asks of a person, counted by hand; -1 where there is no
// solution to measure.
struct TPuzzleCase {
  const char* Name;
  Rows Grid;
  std::string Solution;
  bool ForcedStart;
  int32_t CounterPushes, OffTargetPushes, Reparked, SubProblems, Errands;
};

const TPuzzleCase PuzzleCases[] = {
    // Walled in, the pusher has one push: the one that solves the level.
    {"OnePush", {"#####", "#@$.#", "#####"}, "R", true, 0, 0, 0, 1, 1},
    // Of the three boxes round the pusher only the top one can move, into the target above.
    {"HemmedIn", {"#####", "# . #", "#.$.#", "#$@$#", "#####"}, "", true, -1, -1, -1, -1, -1},
    // The only box the pusher reaches is stuck against the one behind it.
    {"NothingToPush", {"########", "#@$$ ..#", "########"}, "", false, -1, -1, -1, -1, -1},
    // The box starts one push from its target, goes one further away, then comes back: three
    // pushes in one run, the first of them counterintuitive. The pusher could push it four ways.
    {"PushedAwayAndBack",
     {"#######", "#     #", "# .$@ #", "#     #", "#######"},
     "ulldRurrdLL",
     false,
     1,
     0,
     0,
     1,
     1},
    // The box on the middle target goes up out of the way (off its target, away from both
    // targets), the other box slides across both targets, and the first comes back down: one
    // box parked and taken up again. Target to target is no push off a target.
    {"OffTargetAndReparked",
     {"#######", "#     #", "#     #", "#@$*. #", "#     #", "#     #", "#######"},
     "drrUdlluRRluurD",
     false,
     1,
     1,
     1,
     1,
     1},
    // Two boxes on neighbouring rows, pushed in turns: one tangled puzzle, both boxes taken up
    // twice.
    {"Tangled", {"#######", "#@$  .#", "# $  .#", "#######"}, "RldRuRRlldRR", false, 0, 0, 2, 1, 1},
    // Three boxes far apart, each pushed home in one go: three errands from the start.
    {"ThreeErrands",
     {"################", "#.$  @  $.   $.#", "#              #", "################"},
     "llLrrrrrRdrrrruR",
     false,
     0,
     0,
     0,
     3,
     3},
    // The left box is pushed once before and once after the right one, so the solution is one
    // piece at the start; from the right box's first push on the two never meet again.
    {"OnePieceThenTwo",
     {"###########", "#. $ @ $ .#", "###########"},
     "lLrrrRRlllllL",
     false,
     0,
     0,
     1,
     2,
     1},
};

void PrintTo(const TPuzzleCase& c, std::ostream* out) { *out << c.Name; }

class LevelStatsPuzzle : public ::testing::TestWithParam<TPuzzleCase> {};

TEST_P(LevelStatsPuzzle, MatchTheHandCount) {
  const TPuzzleCase& c = GetParam();
  const TLevel level = MakeLevel(c.Grid);
  const TLevelStats stats = MeasureLevel(level, c.Solution);
  EXPECT_EQ(stats.Problem, "");
  EXPECT_EQ(stats.ForcedStart, c.ForcedStart);
  EXPECT_EQ(stats.CounterPushes, c.CounterPushes);
  EXPECT_EQ(stats.OffTargetPushes, c.OffTargetPushes);
  EXPECT_EQ(stats.Reparked, c.Reparked);
  EXPECT_EQ(stats.SubProblems, c.SubProblems);
  EXPECT_EQ(stats.Errands, c.Errands);
  // What the generator will ask without the other measures.
  const TSolutionParts parts = SolutionParts(level, c.Solution);
  if (c.Solution.empty()) return;
  EXPECT_EQ(parts.SubProblems, c.SubProblems);
  EXPECT_EQ(parts.Errands, c.Errands);
  EXPECT_EQ(parts.SplitsIntoErrands(), c.Errands >= 2);
}

INSTANTIATE_TEST_SUITE_P(HandCounted, LevelStatsPuzzle, ::testing::ValuesIn(PuzzleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// The parts are those of the solution given. Two boxes on rows apart, each pushed home in one
// go, are two errands; the same pushes taken in turns make one piece at the start, which falls
// in two once each box has had its first push; a solution that does not solve the level, or a
// level that cannot be played, has no parts.
TEST(LevelStats, PartsFollowTheSolution) {
  const TLevel level = MakeLevel({"#######", "#@$  .#", "#     #", "# $  .#", "#######"});
  const TSolutionParts apart = SolutionParts(level, "RRRlllddRRR");
  EXPECT_EQ(apart.Errands, 2);
  EXPECT_EQ(apart.SubProblems, 2);
  EXPECT_TRUE(apart.SplitsIntoErrands());
  const TSolutionParts turns = SolutionParts(level, "RlddRuuRRllddRR");
  EXPECT_EQ(turns.Errands, 1);
  EXPECT_EQ(turns.SubProblems, 2);
  EXPECT_FALSE(turns.SplitsIntoErrands());
  EXPECT_EQ(SolutionParts(level, "RRR").Errands, -1);
  EXPECT_EQ(SolutionParts(level, "RRR").SubProblems, -1);
  EXPECT_EQ(SolutionParts(MakeLevel({"#####", "# $.#", "#####"}), "").Errands, -1);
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
