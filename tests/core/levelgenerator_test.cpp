// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/levelgenerator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "solver/levelstats.h"
#include "solver/solver.h"
#include "tests/support/levelbuilder.h"

namespace {
// The level turned a quarter to the right, or mirrored left to right.
TLevel Turned(const TLevel& level) {
  std::vector<std::string> rows = RowsOf(level), out(level.Width, std::string(level.Height, ' '));
  for (int32_t y = 0; y < level.Height; ++y) {
    for (int32_t x = 0; x < level.Width; ++x) out[x][level.Height - 1 - y] = rows[y][x];
  }
  return MakeLevel(out);
}
TLevel Mirrored(const TLevel& level) {
  std::vector<std::string> rows = RowsOf(level);
  for (std::string& row : rows) std::reverse(row.begin(), row.end());
  return MakeLevel(rows);
}
}  // namespace

// A made level is what the generator says: the same for the same seed, solved by its solution
// with the fewest pushes and moves an independent search finds, crowded as asked, cut to its walls.
TEST(LevelGenerator, MadeLevelsAreReproducibleProvenAndCutToTheirWalls) {
  struct TCase {
    int Boxes, MinDetour, MaxPushes;
  };
  for (const TCase c : {TCase{2, 0, 12}, TCase{4, 4, 1000}, TCase{5, 8, 1000}}) {
    SCOPED_TRACE(c.Boxes);
    TGenerateParams params;
    params.Boxes = c.Boxes;
    params.MinDetour = c.MinDetour;
    params.MaxPushes = c.MaxPushes;
    params.MaxRoom = c.Boxes * 25 / 2;
    params.PullStates = 200'000;
    int made = 0;
    for (uint64_t seed = 1; seed <= 60 && made < 2; ++seed) {
      const TGenerated level = GenerateLevel(seed, params);
      if (!level.Made) continue;
      ++made;
      const TGenerated again = GenerateLevel(seed, params);
      ASSERT_TRUE(again.Made);
      EXPECT_EQ(RowsOf(again.Level), RowsOf(level.Level));
      EXPECT_EQ(again.Solution, level.Solution);

      const TSolveResult proof = SolveLevel(level.Level, TSolveMode::optimal, TSolveLimits{});
      ASSERT_EQ(proof.Status, TSolveStatus::solved);
      EXPECT_EQ(proof.Pushes, level.Pushes);
      EXPECT_EQ(proof.Moves, level.Moves);
      EXPECT_LE(level.Pushes, c.MaxPushes);
      EXPECT_EQ(WinFault(RowsOf(level.Level), level.Solution), "");

      const TLevelStats& stats = level.Stats;
      const std::vector<std::string> rows = RowsOf(level.Level);
      // Every box stands in the pusher's room: none is walled in.
      int boxes = 0;
      for (const std::string& row : rows)
        boxes += std::count_if(row.begin(), row.end(), [](char x) { return x == '$' || x == '*'; });
      EXPECT_EQ(stats.Boxes, boxes);
      EXPECT_LE(stats.Boxes, c.Boxes);
      EXPECT_GE(stats.MovedBoxes, 1);
      EXPECT_EQ(stats.Pushes, level.Pushes);
      EXPECT_EQ(stats.Moves, level.Moves);
      EXPECT_LE(stats.Room, params.MaxRoom);
      int onTarget = 0;
      for (const std::string& row : rows) onTarget += std::count(row.begin(), row.end(), '*');
      EXPECT_LE(onTarget, params.MaxBoxesOnTarget);
      // No blank border: the outer rows and columns each hold a wall.
      EXPECT_NE(rows.front().find('#'), std::string::npos);
      EXPECT_NE(rows.back().find('#'), std::string::npos);
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](auto& r) { return r.front() == '#'; }));
      EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](auto& r) { return r.back() == '#'; }));
    }
    EXPECT_EQ(made, 2) << "too few levels made";
  }
}

TEST(LevelGenerator, CanonicalShapeIsOneForAllTurnsAndMirrorImages) {
  const TLevel level = MakeLevel({"#####  ", "#@$ ###", "# .*  #", "#######"});
  TLevel turned = level;
  for (int turn = 0; turn < 4; ++turn) {
    EXPECT_EQ(CanonicalShape(turned), CanonicalShape(level)) << turn;
    EXPECT_EQ(CanonicalShape(Mirrored(turned)), CanonicalShape(level)) << turn;
    turned = Turned(turned);
  }
  // The pusher's place does not count; a box's does.
  EXPECT_EQ(CanonicalShape(MakeLevel({"#####  ", "# $@###", "# .*  #", "#######"})),
            CanonicalShape(level));
  EXPECT_NE(CanonicalShape(MakeLevel({"#####  ", "#@ $###", "# .*  #", "#######"})),
            CanonicalShape(level));
}
