// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-generate in the players' mode, run as a player runs it.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>

#include "files/levelformats.h"
#include "solver/levelidentity.h"
#include "solver/levelstats.h"
#include "solver/replay.h"
#include "solver/solver.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"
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

// The solutions file: its lines NUMBER SOLUTION by number.
std::map<int, std::string> SolutionLines(const std::string& text) {
  std::map<int, std::string> lines;
  std::istringstream in(text);
  int number = 0;
  std::string solution;
  while (in >> number >> solution) lines[number] = solution;
  return lines;
}

// Where a solution goes: for each cell, 'b' where a box ever stands, 'p' where only the pusher
// does, ' ' elsewhere; and 'f' in `room` for the floor the pusher could reach, boxes counted as
// floor.
struct TUse {
  std::vector<std::string> Cells, Room;
};

TUse UseOf(const TLevel& level, const std::string& solution) {
  const int width = level.Width, height = level.Height;
  TUse use{std::vector<std::string>(height, std::string(width, ' ')),
           std::vector<std::string>(height, std::string(width, ' '))};
  std::vector<std::string> board(height, std::string(width, ' '));
  int px = 0, py = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      board[y][x] = level.Cells[x][y];
      if (board[y][x] == '@' || board[y][x] == '+') px = x, py = y;
      if (board[y][x] == '$' || board[y][x] == '*') use.Cells[y][x] = 'b';
    }
  }
  const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  std::vector<std::pair<int, int>> queue{{px, py}};
  use.Room[py][px] = 'f';
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int x = queue[i].first + dx[d], y = queue[i].second + dy[d];
      if (x < 0 || y < 0 || x >= width || y >= height || board[y][x] == '#') continue;
      if (use.Room[y][x] != 'f') use.Room[y][x] = 'f', queue.emplace_back(x, y);
    }
  }
  if (use.Cells[py][px] == ' ') use.Cells[py][px] = 'p';
  for (const char letter : solution) {
    const int d =
        static_cast<int>(std::string("lurd").find(static_cast<char>(std::tolower(letter))));
    px += dx[d], py += dy[d];
    if (board[py][px] == '$' || board[py][px] == '*') {
      board[py][px] = board[py][px] == '*' ? '.' : ' ';
      char& to = board[py + dy[d]][px + dx[d]];
      to = to == '.' ? '*' : '$';
      use.Cells[py + dy[d]][px + dx[d]] = 'b';
    }
    if (use.Cells[py][px] == ' ') use.Cells[py][px] = 'p';
  }
  return use;
}

// The room floor round a cell, outside the grid counting as none.
int RoomAround(const TUse& use, int x, int y) {
  int count = 0;
  const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  for (int d = 0; d < 4; ++d) {
    const int nx = x + dx[d], ny = y + dy[d];
    count += ny >= 0 && ny < static_cast<int>(use.Room.size()) && nx >= 0 &&
             nx < static_cast<int>(use.Room[ny].size()) && use.Room[ny][nx] == 'f';
  }
  return count;
}

// The walls only the drawing needs: a lone stub (a pillar, or a one-cell bump on a wall) beside
// which no box of the solution ever stands, and floor in a dead end that the solution never
// enters. Each is described; none should be there.
std::vector<std::string> Decoration(const TLevel& level, const std::string& solution) {
  const TUse use = UseOf(level, solution);
  std::vector<std::string> found;
  const int dx[4] = {-1, 0, 1, 0}, dy[4] = {0, -1, 0, 1};
  for (int y = 0; y < level.Height; ++y) {
    for (int x = 0; x < level.Width; ++x) {
      const std::string where = " at " + std::to_string(x) + "," + std::to_string(y);
      const int around = RoomAround(use, x, y);
      if (use.Room[y][x] == 'f') {
        if (around <= 1 && use.Cells[y][x] == ' ') found.push_back("unused dead end" + where);
        continue;
      }
      if (level.Cells[x][y] != '#' || around < 3) continue;
      bool stub = around == 4, boxBeside = false;
      for (int d = 0; d < 4; ++d) {
        const int nx = x + dx[d], ny = y + dy[d];
        if (ny < 0 || ny >= level.Height || nx < 0 || nx >= level.Width) continue;
        if (use.Cells[ny][nx] == 'b') boxBeside = true;
        if (around == 3 && use.Room[ny][nx] != 'f') stub = RoomAround(use, nx, ny) <= 1;
      }
      if (stub && !boxBeside) found.push_back("stub" + where);
    }
  }
  return found;
}

// Expert levels of a few boxes, so that the test stays quick: the asked boxes and size, floor and
// pushes in proportion to the boxes, solutions that win, more than one push to start with, one
// puzzle rather than errands, no wall or floor that only decorates, never two levels on one floor,
// and the same files whatever --jobs says. A level not marked unproven has the fewest pushes, which
// the optimal solver confirms.
TEST(GenerateTool, MakesExpertLevelsTheSameForAnyJobs) {
  TempDir dir;
  const std::string common =
      "--expert --seed 5 --count 3 --boxes 4-5 --size 18x14 --date 2026-01-02";
  for (const char* jobs : {"1", "2"}) {
    const std::string stem = (dir.Path / jobs).string();
    std::string errors;
    ASSERT_EQ(Generate(dir,
                       common + " --jobs " + jobs + " -o '" + stem + ".lvc' --solutions '" + stem +
                           ".txt'",
                       errors),
              0)
        << errors;
  }
  const std::string bytes = ReadBytes(dir.Path / "1.lvc");
  const std::string solutionText = ReadBytes(dir.Path / "1.txt");
  EXPECT_EQ(ReadBytes(dir.Path / "2.lvc"), bytes);
  EXPECT_EQ(ReadBytes(dir.Path / "2.txt"), solutionText);

  const TReadLevels read = ParseDatabase(bytes);
  ASSERT_EQ(read.Error, TReadError::none);
  ASSERT_EQ(read.Levels.size(), 3u);
  const std::map<int, std::string> solutions = SolutionLines(solutionText);
  ASSERT_EQ(solutions.size(), 3u);
  std::set<std::string> floors;
  for (std::size_t i = 0; i < read.Levels.size(); ++i) {
    const TLevel& level = read.Levels[i];
    SCOPED_TRACE(level.Title);
    EXPECT_LE(level.Width, 18);
    EXPECT_LE(level.Height, 14);
    const int boxes = CountOf(level, "$*");
    EXPECT_GE(boxes, 4);
    EXPECT_LE(boxes, 5);
    const std::string& solution = solutions.at(static_cast<int>(i) + 1);
    const TReplay replay = ReplaySolution(level, solution);
    EXPECT_TRUE(replay.Won) << replay.Fault;
    const TLevelStats stats = MeasureLevel(level, solution);
    ASSERT_TRUE(stats.Problem.empty()) << stats.Problem;
    EXPECT_GE(stats.Room, boxes * 15 / 2);
    EXPECT_LE(stats.Room, boxes * 13);
    EXPECT_GE(stats.Pushes, boxes * 15 / 2);
    EXPECT_FALSE(stats.ForcedStart);
    EXPECT_EQ(SolutionParts(level, solution).Errands, 1);
    EXPECT_TRUE(stats.DetourPushes() > 0 || stats.CounterPushes > 0 || stats.Reparked > 0);
    EXPECT_TRUE(floors.insert(FloorShape(level)).second);
    EXPECT_EQ(Decoration(level, solution), std::vector<std::string>{});
    if (level.Collection.find("not proven") == std::string::npos) {
      TSolveLimits limits;
      limits.Seconds = 0;
      limits.MaxStates = 3'000'000;
      const TSolveResult proof = SolveLevel(level, TSolveMode::optimal, limits);
      ASSERT_EQ(proof.Status, TSolveStatus::solved);
      EXPECT_EQ(proof.Pushes, replay.Pushes);
    }
  }
}

// A wrong command line is status 2 with the usage, and writes nothing.
TEST(GenerateTool, RefusesWrongCommandLines) {
  TempDir dir;
  const std::string out = " -o '" + (dir.Path / "out.lvc").string() + "'";
  for (const std::string& arguments : std::vector<std::string>{"--count 0" + out,
                                                               "--count 1001" + out,
                                                               "--count many" + out,
                                                               "--boxes 1-2" + out,
                                                               "--boxes 4-3" + out,
                                                               "--boxes 9" + out,
                                                               "--boxes 3-" + out,
                                                               "--size 4x10" + out,
                                                               "--size 12" + out,
                                                               "--size 12x" + out,
                                                               "--jobs 0" + out,
                                                               "--seed -1" + out,
                                                               "--date ''" + out,
                                                               "--colour red" + out,
                                                               "--count 2",
                                                               out + " --count",
                                                               "--size 5x5 --boxes 3" + out,
                                                               "--verbose" + out,
                                                               "--expert --boxes 3" + out,
                                                               "--expert --boxes 17" + out,
                                                               "--expert --size 8x8" + out,
                                                               "--expert yes" + out,
                                                               out + " --solutions"}) {
    SCOPED_TRACE(arguments);
    std::string errors;
    EXPECT_EQ(Generate(dir, arguments, errors), 2);
    EXPECT_NE(errors.find("Usage: cratefold-generate"), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "out.lvc"));
  }
}

// The built-in levels take their last five collections from the expert files: without them the
// command line is refused, and files that are not 50 expert levels, each with a winning solution
// and what its tier asks, stop the build before anything is written.
TEST(GenerateTool, BuiltInLevelsNeedSoundExpertFiles) {
  TempDir dir;
  auto path = [&dir](const char* name) { return "'" + (dir.Path / name).string() + "'"; };
  const std::string out = " --database " + path("out.lvc") + " --solutions " + path("out.txt");
  const std::string experts =
      " --expert-database " + path("e.lvc") + " --expert-solutions " + path("e.txt");
  std::string errors;
  EXPECT_EQ(Generate(dir, "--seed 1 --date 2026-01-01" + out, errors), 2);
  EXPECT_NE(errors.find("--expert-database"), std::string::npos) << errors;
  EXPECT_EQ(Generate(dir, "--expert-only --seed 1 --expert-database " + path("e.lvc"), errors), 2);

  std::vector<TLevel> fifty;
  std::string solutions;
  for (int i = 1; i <= 50; ++i) {
    // Fifty levels, each a corridor of its own length.
    const std::string wall(i + 5, '#');
    fifty.push_back(MakeLevel({wall, "#@$" + std::string(i, ' ') + ".#", wall}));
    solutions += std::to_string(i) + " " + std::string(i + 1, 'R') + "\n";
  }
  const std::string allButLast = solutions.substr(0, solutions.find("\n50 ") + 1);
  std::string wrongSecond = solutions;
  wrongSecond.replace(wrongSecond.find("\n2 RRR\n") + 1, 5, "2 RR");
  struct TCase {
    std::string Database, Solutions, Error;
  };
  for (const TCase& c : {
           TCase{WriteDatabase(std::vector<TLevel>(fifty.begin(), fifty.begin() + 2)), solutions,
                 "not 50 levels"},
           TCase{WriteDatabase(fifty), allButLast, "no solution for expert level 50"},
           TCase{WriteDatabase(fifty), wrongSecond, "expert level 2: the solution does not solve"},
           TCase{WriteDatabase(fifty), solutions, "expert level 1: moves one box"},
       }) {
    SCOPED_TRACE(c.Error);
    WriteBytes(dir.Path / "e.lvc", c.Database);
    WriteBytes(dir.Path / "e.txt", c.Solutions);
    EXPECT_EQ(Generate(dir, "--seed 1 --date 2026-01-01" + out + experts, errors), 1);
    EXPECT_NE(errors.find(c.Error), std::string::npos) << errors;
    EXPECT_FALSE(std::filesystem::exists(dir.Path / "out.lvc"));
  }
}
