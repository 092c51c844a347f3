// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-generate in the players' mode, run as a player runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <set>
#include <string>

#include "files/levelformats.h"
#include "solver/solver.h"
#include "tests/support/files.h"
#include "tools/levelgenerator.h"

namespace {
// The tool's exit status for these arguments, its standard error in `errors`.
int Generate(const TempDir& dir, const std::string& arguments, std::string& errors) {
  const std::filesystem::path log = dir.Path / "errors.txt";
  const std::string command =
      std::string(CRATEFOLD_GENERATE_TOOL) + " " + arguments + " 2>'" + log.string() + "'";
  const int status = std::system(command.c_str());
  errors = ReadBytes(log);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int CountOf(const TLevel& level, const std::string& cells) {
  int count = 0;
  for (int32_t x = 0; x < level.Width; ++x) {
    for (int32_t y = 0; y < level.Height; ++y) count += cells.find(level.Cells[x][y]) != cells.npos;
  }
  return count;
}
}  // namespace

// Two levels of two boxes within 6 x 12 cells, each solvable, no two alike, titled, and the same
// file byte for byte whether one job or two made it.
TEST(GenerateTool, MakesTheLevelsAskedTheSameForAnyJobs) {
  TempDir dir;
  const std::string common = "--seed 1 --count 2 --boxes 2-2 --size 6x12 --date 2026-01-02";
  std::string errors;
  for (const char* jobs : {"1", "2"}) {
    ASSERT_EQ(Generate(dir,
                       common + " --jobs " + jobs + " -o '" +
                           (dir.Path / (std::string(jobs) + ".lvc")).string() + "'",
                       errors),
              0)
        << errors;
    // Off a terminal nothing is redrawn in place.
    EXPECT_EQ(errors.find('\r'), std::string::npos) << errors;
  }
  const std::string bytes = ReadBytes(dir.Path / "1.lvc");
  EXPECT_EQ(ReadBytes(dir.Path / "2.lvc"), bytes);

  const TReadLevels read = ParseDatabase(bytes);
  ASSERT_EQ(read.Error, TReadError::none);
  ASSERT_EQ(read.Levels.size(), 2u);
  std::set<std::string> shapes, titles;
  for (const TLevel& level : read.Levels) {
    SCOPED_TRACE(level.Title);
    EXPECT_LE(level.Width, 6);
    EXPECT_LE(level.Height, 12);
    EXPECT_EQ(CountOf(level, "$*"), 2);
    EXPECT_EQ(CountOf(level, ".*+"), 2);
    EXPECT_EQ(CountOf(level, "@+"), 1);
    EXPECT_EQ(level.Author, "Cratefold");
    EXPECT_EQ(level.Date, "2026-01-02");
    EXPECT_FALSE(level.Title.empty());
    titles.insert(level.Title);
    shapes.insert(CanonicalShape(level));
    const TSolveResult solved = SolveLevel(level, TSolveMode::optimal, TSolveLimits{});
    EXPECT_EQ(solved.Status, TSolveStatus::solved);
  }
  EXPECT_EQ(titles.size(), 2u);
  EXPECT_EQ(shapes.size(), 2u);
}

// A wrong command line is status 2 with the usage, and writes nothing.
TEST(GenerateTool, RefusesWrongCommandLines) {
  TempDir dir;
  const std::string out = " -o '" + (dir.Path / "out.lvc").string() + "'";
  for (const std::string& arguments : std::vector<std::string>{
           "--count 0" + out, "--count 1001" + out, "--count many" + out, "--boxes 1-2" + out,
           "--boxes 4-3" + out, "--boxes 9" + out, "--boxes 3-" + out, "--size 4x10" + out,
           "--size 12" + out, "--size 12x" + out, "--jobs 0" + out, "--seed -1" + out,
           "--date ''" + out, "--colour red" + out, "--count 2", out + " --count",
           "--size 5x5 --boxes 3" + out, "--verbose" + out}) {
    SCOPED_TRACE(arguments);
    std::string errors;
    EXPECT_EQ(Generate(dir, arguments, errors), 2);
    EXPECT_NE(errors.find("Usage: cratefold-generate"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "out.lvc"));
  }
}
