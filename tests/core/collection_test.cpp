// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Level collections as players keep them: what each convention of the files gives, what cannot be
// read and where, round trips through every form, the identity of a level, and solutions played
// through.

#include "files/collection.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "solver/levelidentity.h"
#include "solver/replay.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"

using Lines = std::vector<std::string>;

namespace {
struct TExpected {
  Lines Rows;
  std::string Title, Author = "", Collection = "";
};

std::string Describe(const TCollection& read) {
  std::string text = read.Error;
  for (const TLevel& level : read.Levels) {
    text += "\n[" + level.Title + "|" + level.Author + "|" + level.Collection + "]";
    for (const std::string& row : RowsOf(level)) text += "\n" + row;
  }
  return text;
}
}  // namespace

TEST(Collection, ReadsWhatRealFilesHold) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<TExpected> levels;
  };
  const Case cases[] = {
      {"levels split by blank lines, titles from ';' lines",
       "; 1\n\n####\n#@$.#\n####\n\n; 2\n\n###\n#*+#\n###\n",
       {{{"#### ", "#@$.#", "#### "}, "1"}, {{"### ", "#*+#", "### "}, "2"}}},
      {"Title and Author after the board, a value keeps its ':'",
       "#####\r\n#@$.#\r\n#####\r\nTitle: Dawn at 06:30\r\nAuthor: Ann\r\n",
       {{{"#####", "#@$.#", "#####"}, "Dawn at 06:30", "Ann"}}},
      {"the last text line before the board is its title",
       "Some words about the set\n\nLevel One\n#####\n#@$.#\n#####\n",
       {{{"#####", "#@$.#", "#####"}, "Level One"}}},
      {"a header's Collection and Author hold for every level, a level's own wins",
       "Collection: Trio\nAuthor: Bea\n\n#####\n#@$.#\n#####\n\n####\n#+*#\n####\nAuthor: Cy\n",
       {{{"#####", "#@$.#", "#####"}, "", "Bea", "Trio"},
        {{"####", "#+*#", "####"}, "", "Cy", "Trio"}}},
      {"comment blocks and unknown keys stay out of the rows",
       "Comment:\n#### not a row\n#@$.#\nComment-End:\nDifficulty: 3\n:: aside\n#####\n#@$.#\n"
       "#####\n",
       {{{"#####", "#@$.#", "#####"}, ""}}},
      {"run-length rows, '|' between rows, '-' and '_' floor",
       "5#|#@$.#|5#\n3#-_#\n",
       {{{"##### ", "#@$.# ", "##### ", "###  #"}, ""}}},
      {"ragged, open boards and CR line ends",
       "  ###\r #@$.\r####\r",
       {{{"  ###", " #@$.", "#### "}, ""}}},
      {"a floor row inside a board written as '-'",
       "####\n#@$#\n-\n#.##\n",
       {{{"####", "#@$#", "    ", "#.##"}, ""}}},
      {"UTF-8 texts that fit Latin-1 become Latin-1",
       "#####\n#@$.#\nTitle: Caf\xC3\xA9\n",
       {{{"#####", "#@$.#"}, "Caf\xE9"}}},
      {"texts beyond Latin-1 become readable ASCII",
       "#####\n#@$.#\nTitle: \xE2\x80\x9CNo\xC3\xABl\xE2\x80\x9D \xE2\x80\x94 \xE6\x97\xA5\n",
       {{{"#####", "#@$.#"}, "\"Noel\" - ?"}}},
      {"Latin-1 texts are kept",
       "#####\n#@$.#\nAuthor: Ren\xE9\n",
       {{{"#####", "#@$.#"}, "", "Ren\xE9"}}},
      {"SLC",
       "<?xml version=\"1.0\"?>\n<SokobanLevels><Title>Set &amp; co</Title>\n"
       "<LevelCollection Copyright=\"Dee\">\n<Level Id=\"First\" Width=\"5\" Height=\"3\">\n"
       "<L>#####</L><L>#@$.#</L><L>#####</L></Level>\n<Level Id=\"2\" Copyright=\"Eve\">"
       "<L>  ###</L><L>###*#</L><L>#+  #</L><L>#####</L></Level></LevelCollection>"
       "</SokobanLevels>\n",
       {{{"#####", "#@$.#", "#####"}, "First", "Dee", "Set & co"},
        {{"  ###", "###*#", "#+  #", "#####"}, "2", "Eve", "Set & co"}}},
  };
  for (const Case& c : cases) {
    const TCollection read = ParseCollection(c.text);
    ASSERT_FALSE(read.Failed()) << c.what << ": " << read.Error;
    ASSERT_EQ(read.Levels.size(), c.levels.size()) << c.what << Describe(read);
    for (std::size_t i = 0; i < c.levels.size(); ++i) {
      EXPECT_EQ(RowsOf(read.Levels[i]), c.levels[i].Rows) << c.what << Describe(read);
      EXPECT_EQ(read.Levels[i].Title, c.levels[i].Title) << c.what;
      EXPECT_EQ(read.Levels[i].Author, c.levels[i].Author) << c.what;
      EXPECT_EQ(read.Levels[i].Collection, c.levels[i].Collection) << c.what;
    }
  }
}

TEST(Collection, NamesTheLineItCannotReadAndKeepsNothing) {
  struct Case {
    const char* what;
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {"a count before nothing", "#####\n#@$.#\n\n#####\n#@$.3\n", "line 5:"},
      {"a count past any level", "#####\n99999999999#\n", "line 2:"},
      {"a level too large to hold", "#####\n4097#|" + std::string("4097#|") + "4097#\n", ""},
      {"an SLC tag not closed", "<SokobanLevels>\n<Level Id=\"x\">\n<L>###</L\n", "line 3:"},
      {"an SLC level not closed", "<SokobanLevels>\n<Level Id=\"x\">\n<L>###</L>\n", "line"},
  };
  for (const Case& c : cases) {
    const TCollection read = ParseCollection(c.text, 10'000);
    EXPECT_TRUE(read.Failed()) << c.what;
    EXPECT_NE(read.Error.find(c.error), std::string::npos) << c.what << ": " << read.Error;
    EXPECT_TRUE(read.Levels.empty()) << c.what;
  }
  EXPECT_TRUE(ParseCollection("just some notes\nand more\n").Levels.empty());
}

// .lvc -> .sok -> SLC -> .lvc gives the same boards and texts, awkward ones included.
TEST(Collection, RoundTripsThroughEveryForm) {
  TLevel a = MakeLevel({"  #####", "  #@$.#", "  #  ##", "  #  #", "  ####"});
  a.Title = "Caf\xE9: \"<dawn>\" & 10:30";
  a.Author = "O'Neil";
  a.Collection = "Set";
  TLevel b = MakeLevel({"####", "#+*#", "####"});
  b.Title = "Comment: not a comment";
  b.Collection = "Set";
  const std::vector<TLevel> levels = {a, b};
  const std::string database = WriteDatabase(levels);

  const TCollection sok = ParseCollection(WriteCollection(levels, std::vector<std::string>(2)));
  ASSERT_FALSE(sok.Failed()) << sok.Error;
  EXPECT_EQ(WriteDatabase(sok.Levels), database);

  const TCollection slc = ParseCollection(WriteSlc(sok.Levels, "Set"));
  ASSERT_FALSE(slc.Failed()) << slc.Error;
  ASSERT_EQ(slc.Levels.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(RowsOf(slc.Levels[i]), RowsOf(levels[i]));
    EXPECT_EQ(slc.Levels[i].Title, levels[i].Title);
    EXPECT_EQ(slc.Levels[i].Collection, "Set");
  }
  EXPECT_EQ(slc.Levels[0].Author, "O'Neil");

  // Solutions go along in a collection.
  const TCollection solved =
      ParseCollection(WriteCollection(levels, std::vector<std::string>{"rR", ""}));
  ASSERT_EQ(solved.Solutions.size(), 2u);
  EXPECT_EQ(solved.Solutions[0], "rR");
}

namespace {
Lines Turned(const Lines& rows) {  // a quarter turn clockwise
  const TLevel level = MakeLevel(rows);
  Lines out(static_cast<std::size_t>(level.Width),
            std::string(static_cast<std::size_t>(level.Height), ' '));
  for (int32_t y = 0; y < level.Height; ++y)
    for (int32_t x = 0; x < level.Width; ++x)
      out[static_cast<std::size_t>(x)][static_cast<std::size_t>(level.Height - 1 - y)] =
          level.Cells[x][y];
  return out;
}

Lines Mirrored(Lines rows) {
  const TLevel level = MakeLevel(rows);
  for (std::string& row : rows) {
    row.resize(static_cast<std::size_t>(level.Width), ' ');
    std::reverse(row.begin(), row.end());
  }
  return rows;
}
}  // namespace

TEST(LevelIdentity, SameUnderSymmetryOutsideFloorAndPusherPlace) {
  const Lines rows = {"######", "#@  .#", "# $  #", "#   ##", "#####"};
  const std::string id = LevelIdentity(MakeLevel(rows));
  // All eight ways to turn and mirror it, with floor and a stray wall outside, the pusher
  // elsewhere in its area.
  std::vector<Lines> same = {{"        ", " ######  #", " #   .#", " # $  #", " #  @##", " #####"}};
  Lines turned = rows;
  for (int t = 0; t < 4; ++t) {
    same.push_back(turned);
    same.push_back(Mirrored(turned));
    turned = Turned(turned);
  }
  for (const Lines& variant : same) EXPECT_EQ(LevelIdentity(MakeLevel(variant)), id) << variant[1];
  // A box moved, or the pusher shut into another area, is another puzzle.
  EXPECT_NE(LevelIdentity(MakeLevel({"######", "#@ $.#", "#    #", "#   ##", "#####"})), id);
  EXPECT_NE(LevelIdentity(MakeLevel({"######", "#  ..#", "#$$# #", "#@  ##", "#####"})),
            LevelIdentity(MakeLevel({"######", "# @..#", "#$$# #", "#   ##", "#####"})));
}

TEST(LevelIdentity, TheBuiltInLevelsAreAllDifferent) {
  const TReadLevels read = ParseDatabase(DefaultDatabaseText());
  std::vector<std::string> ids;
  for (const TLevel& level : read.Levels) ids.push_back(LevelIdentity(level));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(std::adjacent_find(ids.begin(), ids.end()), ids.end());
  EXPECT_EQ(ids.size(), 300u);
}

// A floor shape is the floor alone: boxes, targets, where the pusher starts, the turn or mirror
// the level is drawn in and the floor beyond its walls do not count; floor cells elsewhere do.
TEST(FloorShape, SameUnderSymmetryWhateverStandsOnIt) {
  const Lines rows = {"######", "#@  .#", "# $  #", "#   ##", "#####"};
  const std::string shape = FloorShape(MakeLevel(rows));
  std::vector<Lines> same = {
      {"        ", " ######  #", " #   .#", " # $  #", " #  @##", " #####"},
      {"######", "#  $.#", "#.$ @#", "#   ##", "#####"},
      {"######", "#@  .#", "# $  #", "##   #", " #####"},
  };
  Lines turned = rows;
  for (int t = 0; t < 4; ++t) {
    same.push_back(turned);
    same.push_back(Mirrored(turned));
    turned = Turned(turned);
  }
  for (const Lines& variant : same) EXPECT_EQ(FloorShape(MakeLevel(variant)), shape) << variant[1];
  // The same count of floor cells in another shape, and one cell more.
  EXPECT_NE(FloorShape(MakeLevel({"######", "#@  .#", "# $ ##", "#    #", "######"})), shape);
  EXPECT_NE(FloorShape(MakeLevel({"######", "#@  .#", "# $  #", "#    #", "######"})), shape);
  // The form itself: a corridor of three cells, standing.
  EXPECT_EQ(FloorShape(MakeLevel({"#####", "#@$.#", "#####"})), "1x3:fff");
}

TEST(Replay, PlaysSolutionsInEitherCaseAndRunLengthForms) {
  const TLevel level = MakeLevel({"#######", "#@ $ .#", "#######"});
  struct Case {
    const char* moves;
    bool won;
    int64_t movesCounted, pushes;
  };
  const Case cases[] = {
      {"rRR", true, 3, 2}, {"rrr", true, 3, 2}, {"r2R", true, 3, 2},  {"rRRllll", true, 3, 2},
      {"rR", false, 2, 1}, {"l", false, 0, 0},  {"rRRR", true, 3, 2},
  };
  for (const Case& c : cases) {
    std::string moves;
    ASSERT_TRUE(ExpandMoves(c.moves, moves)) << c.moves;
    const TReplay replay = ReplaySolution(level, moves);
    EXPECT_EQ(replay.Won, c.won) << c.moves << ": " << replay.Fault;
    if (c.won) {
      EXPECT_EQ(replay.Moves, c.movesCounted) << c.moves;
      EXPECT_EQ(replay.Pushes, c.pushes) << c.moves;
    }
  }
  std::string moves;
  EXPECT_TRUE(ExpandMoves("2(lu)3R", moves));
  EXPECT_EQ(moves, "luluRRR");
  EXPECT_FALSE(ExpandMoves("3", moves));
  EXPECT_FALSE(ExpandMoves("2(lu", moves));
  EXPECT_FALSE(ExpandMoves("lxr", moves));
  // Lines, changes and sessions: one box pushed three times in a line, a walk, the other twice.
  const TLevel two = MakeLevel({"########", "#@$  . #", "#  $ . #", "########"});
  for (const char* written : {"RRRlldRR", "rrrlldrr"}) {
    const TReplay replay = ReplaySolution(two, written);
    EXPECT_TRUE(replay.Won) << written << ": " << replay.Fault;
    EXPECT_EQ(replay.Moves, 8) << written;
    EXPECT_EQ(replay.Pushes, 5) << written;
    EXPECT_EQ(replay.BoxLines, 2) << written;
    EXPECT_EQ(replay.BoxChanges, 1) << written;
    EXPECT_EQ(replay.PushSessions, 2) << written;
  }
}

// A level copied from a web page goes through standard input: xclip -o | cratefold-levels ...
TEST(LevelsTool, ConvertsStandardInputToALevelFile) {
  TempDir dir;
  const std::string out = (dir.Path / "level.xsb").string();
  const std::string command = std::string("printf 'Title: Pasted\\n5#|#@$.#|5#\\n' | ") +
                              CRATEFOLD_LEVELS_TOOL + " convert - -o '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadBytes(out), "#####\r\n#@$.#\r\n#####\r\nTitle: Pasted\r\n");
  // A file that holds no level is an error that names it, with the status 1.
  WriteBytes(dir.Path / "notes.txt", "nothing here\n");
  const std::string failing = std::string(CRATEFOLD_LEVELS_TOOL) + " list '" +
                              (dir.Path / "notes.txt").string() + "' 2>/dev/null";
  const int status = std::system(failing.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// --verify plays each solution a collection carries: a right one wins, a wrong one does not, and
// the exit status says whether all of them won.
TEST(LevelsTool, VerifyTellsRightFromWrongSolutions) {
  TempDir dir;
  WriteBytes(dir.Path / "two.sok",
             "#######\n#@ $ .#\n#######\nTitle: Right\nSolution: r2R\n\n"
             "#######\n#@ $ .#\n#######\nTitle: Wrong\nSolution: rR\n");
  const std::string output = (dir.Path / "out.txt").string();
  const std::string command = std::string(CRATEFOLD_SOLVE_TOOL) + " --verify '" +
                              (dir.Path / "two.sok").string() + "' > '" + output + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string printed = ReadBytes(output);
  EXPECT_NE(printed.find("two.sok#1 solved moves 3 pushes 2 lines 1 changes 0 sessions 1"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("two.sok#2 unsolved: the moves end before every box is on a target"),
            std::string::npos)
      << printed;
  EXPECT_NE(printed.find("1 of 2 levels solved"), std::string::npos) << printed;
}

namespace {
// The line of the table that starts with name, as column name to value.
std::map<std::string, std::string> TableRow(const std::string& printed, const std::string& name) {
  std::map<std::string, std::string> row;
  std::istringstream lines(printed);
  std::string line;
  std::vector<std::string> header;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    if (fields.empty()) continue;
    if (fields[0] == "level") header = fields;
    if (fields[0] != name) continue;
    for (std::size_t i = 1; i < header.size() && i < fields.size(); ++i) row[header[i]] = fields[i];
    return row;
  }
  return row;
}
}  // namespace

// --stats --file-solutions measures the solutions a collection carries, says which levels start
// with a forced push and which are drawn on the floor of an earlier one, and counts both in the
// summary.
TEST(LevelsTool, StatsMeasureTheSolutionsAFileCarries) {
  TempDir dir;
  WriteBytes(dir.Path / "stats.sok",
             "#####\n#@$.#\n#####\nSolution: R\n\n"
             "#####\n#.$@#\n#####\nSolution: L\n\n"
             "###########\n#. $ @ $ .#\n###########\nSolution: lLrrrRRlllllL\n\n"
             "#######\n#@ $ .#\n#     #\n#######\n");
  const std::string file = (dir.Path / "stats.sok").string();
  const std::string output = (dir.Path / "out.txt").string();
  const std::string command = std::string(CRATEFOLD_SOLVE_TOOL) + " --stats --file-solutions '" +
                              file + "' > '" + output + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string printed = ReadBytes(output);
  auto lineOf = [&](const std::string& name) {
    const std::size_t at = printed.find("\n" + name + " ");
    return at == std::string::npos ? std::string()
                                   : printed.substr(at + 1, printed.find('\n', at + 1) - at - 1);
  };
  EXPECT_NE(lineOf("stats.sok#1").find("  forced start"), std::string::npos) << printed;
  EXPECT_NE(lineOf("stats.sok#2").find("  forced start; floor of stats.sok#1"), std::string::npos)
      << printed;
  EXPECT_NE(lineOf("stats.sok#4").find("  no solution in the file"), std::string::npos) << printed;
  std::map<std::string, std::string> row = TableRow(printed, "stats.sok#3");
  EXPECT_EQ(row["pushes"], "4") << printed;
  EXPECT_EQ(row["subs"], "2") << printed;
  EXPECT_EQ(row["repark"], "1") << printed;
  EXPECT_EQ(row["counter"], "0") << printed;
  row = TableRow(printed, "stats.sok#4");
  EXPECT_EQ(row["boxes"], "1") << printed;
  EXPECT_EQ(row["subs"], "-") << printed;
  EXPECT_NE(printed.find("4 levels, 2 forced starts, 1 repeated floor"), std::string::npos)
      << printed;
  // Solutions come from one place only.
  const std::string both = std::string(CRATEFOLD_SOLVE_TOOL) + " --stats --file-solutions " +
                           "--solutions '" + file + "' '" + file + "' >/dev/null 2>&1";
  const int refused = std::system(both.c_str());
  EXPECT_TRUE(WIFEXITED(refused) && WEXITSTATUS(refused) == 2) << refused;
}

// --stats --solutions reads a solution marked unproven as one, says so on its line and counts
// such levels in the summary; a line without the mark is proven.
TEST(LevelsTool, StatsSayWhichStoredSolutionsAreNotProven) {
  TempDir dir;
  WriteBytes(dir.Path / "two.sok", "#######\n#@ $ .#\n#######\n\n#######\n#@$  .#\n#######\n");
  WriteBytes(dir.Path / "solutions.txt", "1 rRR\n2 RRR unproven\n");
  const std::string output = (dir.Path / "out.txt").string();
  const std::string command = std::string(CRATEFOLD_SOLVE_TOOL) + " --stats --solutions '" +
                              (dir.Path / "solutions.txt").string() + "' '" +
                              (dir.Path / "two.sok").string() + "' > '" + output + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string printed = ReadBytes(output);
  EXPECT_EQ(TableRow(printed, "two.sok#2")["pushes"], "3") << printed;
  const std::size_t first = printed.find("\ntwo.sok#1 "), second = printed.find("\ntwo.sok#2 ");
  ASSERT_TRUE(first != std::string::npos && second != std::string::npos) << printed;
  EXPECT_EQ(printed.substr(first, second - first).find("not proven"), std::string::npos);
  EXPECT_NE(
      printed.substr(second, printed.find('\n', second + 1) - second).find("  not proven optimal"),
      std::string::npos)
      << printed;
  EXPECT_NE(printed.find("2 levels, 2 forced starts, 1 repeated floor, 1 not proven optimal"),
            std::string::npos)
      << printed;
}

// Several levels at once: the lines come in the order of the levels, whichever finishes first.
TEST(LevelsTool, SolvesTheLevelsOfACollectionOnSeveralJobsInOrder) {
  TempDir dir;
  WriteBytes(dir.Path / "three.sok",
             "#########\n#@ $   .#\n#########\n\n#######\n#@$ .$.#\n#######\n\n"
             "#####\n#@$.#\n#####\n");
  const std::string output = (dir.Path / "out.txt").string();
  const std::string command = std::string(CRATEFOLD_SOLVE_TOOL) + " --jobs 2 --memory-limit 64 '" +
                              (dir.Path / "three.sok").string() + "' > '" + output + "'";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string printed = ReadBytes(output);
  const std::size_t first = printed.find("three.sok#1 4 5 rRRRR");
  const std::size_t second = printed.find("three.sok#2 unsolved: ");
  const std::size_t third = printed.find("three.sok#3 1 1 R");
  EXPECT_NE(first, std::string::npos) << printed;
  EXPECT_TRUE(first < second && second < third && third != std::string::npos) << printed;
}

// The memory limit is the whole program's: its searches count what their tables hold, and the
// program keeps some of the limit for itself. Measured as the kernel counts it, the peak resident
// memory of the process, with two searches sharing the limit.
TEST(LevelsTool, StaysWithinTheMemoryLimitWithSeveralJobs) {
  // The sanitizers' shadow memory is no part of what the program holds.
  if (std::getenv("CRATEFOLD_SANITIZED")) GTEST_SKIP() << "sanitized build";
  TempDir dir;
  // Two open halls of 30 boxes: far too many positions for an optimal proof in the limit.
  std::string halls;
  for (int level = 0; level < 2; ++level) {
    std::vector<std::string> rows(18, std::string(40, ' '));
    rows.front() = rows.back() = std::string(40, '#');
    for (std::string& row : rows) row.front() = row.back() = '#';
    for (int k = 0; k < 30; ++k) {
      rows[3 + (k / 10) * 2][6 + (k % 10) * 3 + level] = '$';
      rows[10 + (k / 10) * 2][5 + (k % 10) * 3] = '.';
    }
    rows[1][1] = '@';
    for (const std::string& row : rows) halls += row + "\n";
    halls += "\n";
  }
  WriteBytes(dir.Path / "halls.sok", halls);
  const std::string output = (dir.Path / "out.txt").string();
  const std::string file = (dir.Path / "halls.sok").string();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (!std::freopen(output.c_str(), "w", stdout)) _exit(127);
    execl(CRATEFOLD_SOLVE_TOOL, CRATEFOLD_SOLVE_TOOL, "--optimal", "--jobs", "2", "--time-limit",
          "120", "--memory-limit", "64", file.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  ASSERT_EQ(wait4(child, &status, 0, &usage), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
  const std::string printed = ReadBytes(output);
  EXPECT_NE(printed.find("halls.sok#1 unsolved: memory limit reached"), std::string::npos)
      << printed;
  EXPECT_NE(printed.find("halls.sok#2 unsolved: memory limit reached"), std::string::npos)
      << printed;
  // ru_maxrss counts kilobytes.
  EXPECT_LE(usage.ru_maxrss, 64 * 1024);
  // And the limit is spent, not left mostly unused.
  EXPECT_GE(usage.ru_maxrss, 36 * 1024);
}
