// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/expertgenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "solver/replay.h"
#include "tests/support/levelbuilder.h"

// The walls fitted to a solution: floor it never uses goes, a pillar it walks round but never
// pushes a box beside opens, and a one-cell bump that a box passes stays, as does everything the
// solution uses. The solution still wins on the fitted level.
TEST(ExpertGenerator, FitsTheWallsToTheSolution) {
  struct TCase {
    const char* Name;
    std::vector<std::string> Rows;
    std::string Solution;
    std::vector<std::string> Fitted;
  };
  const TCase cases[] = {
      {"pillar walked round, spare floor",
       {"#######", "#     #", "# # $.#", "#@    #", "#######"},
       "uurrddllrruR",
       {"#######", "#   ###", "#   $.#", "#@  ###", "#######"}},
      {"bump beside the box's way",
       {"#######", "# $  .#", "# @#  #", "#######"},
       "luRRRdr",
       {"#######", "# $  .#", "# @#  #", "#######"}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_TRUE(ReplaySolution(MakeLevel(c.Rows), c.Solution).Won);
    std::vector<std::string> rows = c.Rows;
    FitWalls(rows, c.Solution);
    EXPECT_EQ(rows, c.Fitted);
    EXPECT_TRUE(ReplaySolution(MakeLevel(rows), c.Solution).Won);
  }
}
