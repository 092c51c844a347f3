// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/levelfiles.h"
#include "files/levelwriter.h"
#include "files/textlines.h"
#include "store/ufunctions.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {
int refreshes = 0;
class RefreshCounter {
 public:
  RefreshCounter() {
    refreshes = 0;
    ReloadPlayView = [] { ++refreshes; };
  }
  ~RefreshCounter() { ReloadPlayView = nullptr; }
};

}  // namespace

TEST(DatabaseText, TagsAreTrimmedExactAndCaseSensitive) {
  ReadDatabaseText("  [LEVEL]  \r\n#a\r\n\t[/LEVEL]\r\n[level]\r\n#b\r\n[/LEVEL]\r\n");
  ASSERT_EQ(LevelCount, 2);
  EXPECT_EQ(RowsOf(Levels[0]), (Lines{"# "}));
  // "[level]" is an ordinary line, so the second block reads on from the first.
  EXPECT_EQ(RowsOf(Levels[1]), (Lines{"# ", "# "}));
  ReadDatabaseText("[LEVEL] x\r\n#\r\n[/LEVEL]\r\n");
  ASSERT_EQ(LevelCount, 1);
  EXPECT_EQ(Levels[0].Height, 1);
}

TEST(DatabaseText, MalformedTagSequences) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<Lines> levels;
  };
  const Case cases[] = {
      {"no closing tag at all", "[LEVEL]\n#\n", {}},
      {"empty text", "", {}},
      {"first block unclosed", "[LEVEL]\n#@\n[LEVEL]\n#$\n[/LEVEL]\n", {{"#$"}}},
      {"second closing tag reads on",
       "[LEVEL]\n#@\n[/LEVEL]\n#$\n[/LEVEL]\n",
       {{"#@"}, {"#@", "#$"}}},
      {"closing tag before any opening one", "#.\n#*\n[/LEVEL]\n", {{"#.", "#*"}}},
      {"lines between blocks are discarded",
       "[LEVEL]\n#@\n[/LEVEL]\n#+\n[LEVEL]\n#$\n[/LEVEL]\n#.\n",
       {{"#@"}, {"#$"}}},
  };
  for (const Case& c : cases) {
    ReadDatabaseText(c.text);
    EXPECT_EQ(RowsOfAll(), c.levels) << c.what;
    EXPECT_EQ(LevelCount, static_cast<int32_t>(c.levels.size())) << c.what;
    EXPECT_EQ(CurrentLevel, c.levels.empty() ? -1 : 0) << c.what;
  }
}

TEST(DatabaseText, WritesTheWrittenForm) {
  TLevel a = MakeLevel({"  #### ", "       ", "  #@$.#", "  .$   "});
  a.Title = "  T#1 ";
  a.Date = " \t ";
  a.AuthorPage = "p";
  TLevel empty;
  empty.Author = "Me";
  SetDatabase({a, empty});
  EXPECT_EQ(DatabaseLines(),
            (Lines{"[LEVEL]", "  ####", "  #@$.#", "  .$", "Title=T 1", "AuthorPage=p", "[/LEVEL]",
                   "[LEVEL]", "Author=Me", "[/LEVEL]"}));
  EXPECT_EQ(Levels[0].Title, "  T#1 ");  // writing works on copies
}

TEST(DatabaseText, RoundTripLosesOnlyWhatTheFormatCannotHold) {
  TLevel level = MakeLevel({"  #####  ", "         ", "  #@ .#  ", "   $     ", "  #####  "});
  level.Title = "A#B";
  level.Author = "  Smith ";
  TLevel fieldsOnly;
  fieldsOnly.Collection = "C";
  SetDatabase({level, fieldsOnly});
  ReadDatabaseText(JoinLines(DatabaseLines()));
  ASSERT_EQ(LevelCount, 2);
  // The all-floor row and the row without '#' are gone, right floor columns are gone, left ones
  // stay, and the title's '#' was written as a blank, so the map is the map.
  EXPECT_EQ(RowsOf(Levels[0]), (Lines{"  #####", "  #@ .#", "  #####"}));
  EXPECT_EQ(Levels[0].Title, "A B");
  EXPECT_EQ(Levels[0].Author, "Smith");
  EXPECT_EQ(Levels[1].Width, 0);
  EXPECT_EQ(Levels[1].Collection, "C");
}

TEST(DefaultDatabase, IsInTheWritersFormAndHoldsPlayableLevels) {
  LoadDefaultDatabase();
  ASSERT_GE(LevelCount, 12);
  EXPECT_EQ(CurrentLevel, 0);
  EXPECT_EQ(JoinLines(DatabaseLines()), DefaultDatabaseText());
  for (const TLevel& level : Levels) {
    int pushers = 0, boxes = 0, targets = 0;
    for (char c : level.Cells.All()) {
      pushers += c == '@' || c == '+';
      boxes += c == '$' || c == '*';
      targets += c == '.' || c == '*' || c == '+';
    }
    EXPECT_EQ(pushers, 1) << level.Title;
    EXPECT_EQ(boxes, targets) << level.Title;
    for (const std::string* field : {&level.Title, &level.Collection, &level.Date, &level.Author})
      EXPECT_FALSE(field->empty()) << level.Title;
    // The built-in levels are our own: no real address exists to give for their author.
    EXPECT_TRUE(level.AuthorMail.empty()) << level.Title;
    EXPECT_TRUE(level.AuthorPage.empty()) << level.Title;
  }
}

TEST(DatabaseText, RefusesLevelsBeyondTheSizeLimitAndQuadraticTags) {
  SetDatabase({MakeLevel({"#@#"})});
  const std::string wide(5000, '#');
  std::string huge = "[LEVEL]\n";
  for (int i = 0; i < 4000; ++i) huge += wide + "\n";
  huge += "[/LEVEL]\n";
  EXPECT_FALSE(TryReadDatabaseText(huge));
  // Every closing tag without an opening one re-reads all the rows before it.
  std::string repeated;
  for (int i = 0; i < 20000; ++i) repeated += "#####\n[/LEVEL]\n";
  EXPECT_FALSE(TryReadDatabaseText(repeated));
  ASSERT_EQ(LevelCount, 1);
  EXPECT_EQ(RowsOf(Levels[0]), (Lines{"#@#"}));
  // A text of ordinary size with the same pattern is read as the format says.
  EXPECT_TRUE(TryReadDatabaseText("#1\n[/LEVEL]\n#2\n[/LEVEL]\n"));
  EXPECT_EQ(LevelCount, 2);
}

TEST(OpenDatabase, ReadsTheChosenFileAndRefreshes) {
  TempDir dir;
  const fs::path file = dir.Path / "mine.lvc";
  WriteBytes(file, "[LEVEL]\r\n#.@$#\r\nTitle=One\r\n[/LEVEL]\r\n[LEVEL]\r\n#\r\n[/LEVEL]\r\n");
  SetDatabase({MakeLevel({"#"}), MakeLevel({"#"}), MakeLevel({"#"})});
  CurrentLevel = 2;
  TScopedFakePlatform platform;
  RefreshCounter counter;
  platform.AnswerFiles(TFileDialog::openlvc, {file.string()});
  OpenDatabase();
  EXPECT_EQ(LevelCount, 2);
  EXPECT_EQ(CurrentLevel, 0);
  EXPECT_EQ(Levels[0].Title, "One");
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(platform.Errors.empty());
}

TEST(OpenDatabase, AFileWithoutLevelsEmptiesTheDatabase) {
  TempDir dir;
  const fs::path file = dir.Path / "empty.lvc";
  WriteBytes(file, "");
  SetDatabase({MakeLevel({"#"})});
  TScopedFakePlatform platform;
  RefreshCounter counter;
  platform.AnswerFiles(TFileDialog::openlvc, {file.string()});
  OpenDatabase();
  EXPECT_EQ(LevelCount, 0);
  EXPECT_EQ(CurrentLevel, -1);
  EXPECT_EQ(refreshes, 1);
}

TEST(OpenDatabase, CancelOrAFailedReadLeavesEverythingAsItWas) {
  TempDir dir;
  WriteBytes(dir.Path / "large.lvc", "[LEVEL]\n" + WallSquareText(4100) + "[/LEVEL]\n");
  fs::create_directory(dir.Path / "folder.lvc");
  struct Case {
    const char* what;
    std::vector<std::string> answer;
    bool error;
  };
  const Case cases[] = {
      {"cancelled", {}, false},
      {"missing file", {(dir.Path / "missing.lvc").string()}, true},
      {"a directory", {(dir.Path / "folder.lvc").string()}, true},
      {"a level too large to hold", {(dir.Path / "large.lvc").string()}, true},
  };
  for (const Case& c : cases) {
    SetDatabase({MakeLevel({"#@"}), MakeLevel({"#$"})});
    CurrentLevel = 1;
    TScopedFakePlatform platform;
    RefreshCounter counter;
    if (!c.answer.empty()) platform.AnswerFiles(TFileDialog::openlvc, c.answer);
    OpenDatabase();
    EXPECT_EQ(LevelCount, 2) << c.what;
    EXPECT_EQ(CurrentLevel, 1) << c.what;
    EXPECT_EQ(RowsOf(Levels[1]), (Lines{"#$"})) << c.what;
    EXPECT_EQ(refreshes, 0) << c.what;
    ASSERT_EQ(platform.Errors.size(), c.error ? 1u : 0u) << c.what;
    if (c.error) {
      EXPECT_NE(platform.Errors[0].find(c.answer[0]), std::string::npos) << c.what;
    }
  }
}

TEST(SaveDatabase, WritesEveryLevelAndReplacesTheWholeFile) {
  TempDir dir;
  const fs::path file = dir.Path / "out.lvc";
  WriteBytes(file, std::string(10000, 'x'));
  LoadDefaultDatabase();
  TScopedFakePlatform platform;
  RefreshCounter counter;
  platform.AnswerFiles(TFileDialog::savelvc, {file.string()});
  SaveDatabase();
  EXPECT_EQ(ReadBytes(file), DefaultDatabaseText());
  EXPECT_EQ(refreshes, 0);
  EXPECT_EQ(dir.Entries(), std::vector<fs::path>{file});  // no temporary left behind

  SetDatabase({});
  platform.AnswerFiles(TFileDialog::savelvc, {file.string()});
  SaveDatabase();
  EXPECT_EQ(fs::file_size(file), 0u);
  platform.AnswerFiles(TFileDialog::openlvc, {file.string()});
  SetDatabase({MakeLevel({"#"})});
  OpenDatabase();
  EXPECT_EQ(LevelCount, 0);
}

TEST(SaveDatabase, AFailedWriteKeepsTheEarlierFileWhole) {
  TempDir dir;
  const fs::path file = dir.Path / "keep.lvc";
  WriteBytes(file, "old bytes");
  SetDatabase({MakeLevel({"#@$.#"})});
  TScopedFakePlatform platform;
  // The target is a directory: the new file can be written but not put in its place.
  const fs::path folder = dir.Path / "folder.lvc";
  fs::create_directory(folder);
  fs::create_directory(folder / "inside");
  platform.AnswerFiles(TFileDialog::savelvc, {folder.string()});
  // The directory of the target does not exist: nothing can be created.
  platform.AnswerFiles(TFileDialog::savelvc, {(dir.Path / "no" / "such.lvc").string()});
  SaveDatabase();
  SaveDatabase();
  ASSERT_EQ(platform.Errors.size(), 2u);
  EXPECT_NE(platform.Errors[0].find(folder.string()), std::string::npos);
  EXPECT_NE(platform.Errors[1].find("such.lvc"), std::string::npos);
  EXPECT_EQ(ReadBytes(file), "old bytes");
  EXPECT_TRUE(fs::is_directory(folder / "inside"));
  EXPECT_EQ(dir.Entries().size(), 2u);  // keep.lvc and folder.lvc, no temporary
}

TEST(SaveDatabase, CancelWritesNothing) {
  TempDir dir;
  SetDatabase({MakeLevel({"#"})});
  TScopedFakePlatform platform;
  SaveDatabase();
  EXPECT_EQ(platform.DialogsShown, std::vector<TFileDialog>{TFileDialog::savelvc});
  EXPECT_TRUE(dir.Entries().empty());
}

TEST(ReloadDefaultDatabase, OnlyYesReplacesTheDatabase) {
  TScopedFakePlatform platform;
  RefreshCounter counter;
  SetDatabase({MakeLevel({"#edited"})});
  platform.AnswerConfirm(false);
  ReloadDefaultDatabase();
  EXPECT_EQ(LevelCount, 1);
  EXPECT_EQ(refreshes, 0);
  platform.AnswerConfirm(true);
  CurrentLevel = 0;
  ReloadDefaultDatabase();
  EXPECT_EQ(platform.Questions,
            (std::vector<std::string>(2, "Do you really want to reload default database ?")));
  EXPECT_GE(LevelCount, 12);
  EXPECT_EQ(CurrentLevel, 0);
  EXPECT_EQ(refreshes, 1);
}

// Save and Export write their bytes straight from the levels, and the line lists are that text
// split at its line ends: no written line may hold a CR or LF of its own, whatever the grids and
// texts hold, or the two would differ.
TEST(DatabaseText, FileBytesAreTheJoinedLines) {
  std::vector<TLevel> levels = {MakeLevel({"#####", "#@$.#", "#####"}),
                                MakeLevel({"  #  \t", "", "    ", "#\x01", " # \x1f "}),
                                MakeLevel({"#"}), TLevel{}};
  levels[1].Title = "  spaced title ";
  levels[1].AuthorPage = "\thttp://example.org/page";
  levels[2].Collection = "   ";
  levels[3].Height = 4;  // no columns, four rows
  levels[3].Cells.Resize(0, 4, ' ');
  levels[3].Author = "nobody";
  SetDatabase(levels);
  EXPECT_EQ(DatabaseText(), JoinLines(DatabaseLines()));
  for (const TLevel& level : levels) EXPECT_EQ(XsbText(level), JoinLines(XsbLines(level)));
  LoadDefaultDatabase();
  EXPECT_EQ(DatabaseText(), DefaultDatabaseText());
}

// A database the program saved opens again, whatever the file's size: the bound is on what the
// levels cost, not on the file. Six L-shaped rooms of 2000 x 2000 save to a small file.
TEST(OpenDatabase, ASavedDatabaseOfLargeLevelsOpensAgain) {
  TempDir dir;
  Lines rows(2000, std::string(2000, ' '));
  for (std::string& row : rows) row.front() = '#';
  rows.back() = std::string(2000, '#');
  rows[1][1] = '@';
  std::vector<TLevel> levels(6, MakeLevel(rows));
  for (int i = 0; i < 6; ++i) levels[i].Title = "L " + std::to_string(i);
  SetDatabase(levels);
  TScopedFakePlatform platform;
  const std::string path = (dir.Path / "large.lvc").string();
  platform.AnswerFiles(TFileDialog::savelvc, {path});
  SaveDatabase();
  platform.AnswerFiles(TFileDialog::openlvc, {path});
  SetDatabase({MakeLevel({"#"})});
  OpenDatabase();
  EXPECT_TRUE(platform.Errors.empty()) << platform.Errors.front();
  ASSERT_EQ(LevelCount, 6);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Levels[i].Title, "L " + std::to_string(i));
    EXPECT_TRUE(Levels[i].Cells == levels[i].Cells) << i;
  }
}

// A line break inside a text is written as a blank: it can neither end its line early nor
// start a tag, so a save and an open give back as many levels as there were.
TEST(DatabaseText, LineBreaksInTextsAreWrittenAsBlanks) {
  TLevel level = MakeLevel({"#@$.#"});
  level.Title = "Spiral\r\n[/LEVEL]\r\n[LEVEL]\r\nTitle=Injected";
  level.Author = "\nAnn\rB\n";
  SetDatabase({level, MakeLevel({"#+*#"})});
  const std::string text = DatabaseText();
  ASSERT_TRUE(TryReadDatabaseText(text));
  ASSERT_EQ(LevelCount, 2);
  EXPECT_EQ(Levels[0].Title, "Spiral  [/LEVEL]  [LEVEL]  Title=Injected");
  EXPECT_EQ(Levels[0].Author, "Ann B");
  EXPECT_EQ(RowsOf(Levels[0]), (Lines{"#@$.#"}));
  const Lines xsb = XsbLines(level);
  EXPECT_EQ(
      xsb, (Lines{"#@$.#", "Title: Spiral  [/LEVEL]  [LEVEL]  Title=Injected", "Author:  Ann B "}));
}

// Texts are copied and checked for line breaks several bytes at a time, so a break is looked for
// at every place of texts of every length around those steps.
TEST(DatabaseText, ALineBreakAnywhereInATextOfAnyLengthIsWrittenAsABlank) {
  for (std::size_t length = 1; length <= 33; ++length) {
    for (std::size_t at = 0; at < length; ++at) {
      for (const char lineBreak : {'\r', '\n'}) {
        TLevel level = MakeLevel({"#@#"});
        std::string text(length, 'a');
        for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<char>('a' + i % 26);
        std::string expected = text;
        text[at] = lineBreak;
        expected[at] = ' ';
        level.AuthorPage = "x" + text + "x";
        level.Title = text;
        SetDatabase({level});
        const std::string where = std::to_string(length) + " at " + std::to_string(at);
        // A text that is only a line break trims away to nothing and gets no line.
        Lines expectedLines{"[LEVEL]", "#@#"};
        if (!TrimmedView(expected).empty())
          expectedLines.push_back("Title=" + std::string(TrimmedView(expected)));
        expectedLines.push_back("AuthorPage=x" + expected + "x");
        expectedLines.push_back("[/LEVEL]");
        EXPECT_EQ(DatabaseLines(), expectedLines) << where;
        EXPECT_EQ(XsbLines(level).back(), "AuthorPage: x" + expected + "x") << where;
      }
    }
  }
}
