// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "files/levelfiles.h"
#include "files/textlines.h"
#include "store/ufunctions.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {
// Checks how XSB level text is read and written, first on plain strings and then through the file
// dialogs. The plain tests call ReadXsbText and XsbLines directly; those on this fixture run
// ImportXsbLevels and ExportXsbLevel on real files in a folder named after the test. Fake supplies
// the chosen paths and collects the error boxes. The level list and the selection are global, so a
// test sets them with SetDatabase before it acts on them.
class XsbFiles : public ::testing::Test {
 protected:
  fs::path Dir;
  TScopedFakePlatform Fake;
  int Refreshes = 0;

  void SetUp() override {
    Dir = fs::temp_directory_path() /
          ("cratefold-xsb-" +
           std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    // A run that was broken off may have left this folder behind, and its files would upset
    // EntryCount().
    fs::remove_all(Dir);
    fs::create_directories(Dir);
    ReloadPlayView = [this] { ++Refreshes; };
  }
  void TearDown() override {
    // The callback holds this fixture's address, so it must not outlive the test.
    ReloadPlayView = nullptr;
    fs::remove_all(Dir);
  }
  std::string File(const std::string& name, const std::string& bytes) {
    WriteBytes(Dir / name, bytes);
    return (Dir / name).string();
  }
  // Counts direct entries only: a folder counts as one, whatever it holds.
  std::size_t EntryCount() const {
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(Dir), fs::directory_iterator()));
  }
};
}  // namespace

TEST(XsbText, AKeyEndsAtItsColonAndAValueKeepsItsOwn) {
  struct Case {
    const char* text;
    std::string title;
  };
  // The first ':' or '=' ends the key, so "Title= 06:30 = x" gives "06:30 = x". Case and blanks
  // around the key do not matter. An unknown key, or a line without a separator, leaves the title
  // empty.
  const Case cases[] = {
      {"#\r\nTitle: 10:30\r\n", "10:30"},
      {"#\r\nTitle= 06:30 = x\r\n", "06:30 = x"},
      {"#\r\nTitle: a=b\r\n", "a=b"},
      {"#\ntitle: x\n", "x"},
      {"#\rTITLE:x", "x"},
      {"#\nTitle : x\n", "x"},
      {"#\nComment: x\n", ""},
      {"#\nTitle x\n", ""},
  };
  for (const Case& c : cases) {
    // Reading appends, so without this reset Levels[0] would still be the first case's level.
    SetDatabase({});
    ReadXsbText(c.text);
    ASSERT_EQ(LevelCount, 1);
    EXPECT_EQ(Levels[0].Title, c.title) << c.text;
  }
}

TEST(XsbText, OneLevelPerTextWhateverItHolds) {
  SetDatabase({});
  ReadXsbText("####\n#@$.#\n\nTitle: A\n####\n#-_.\nTitle: B\n");
  ASSERT_EQ(LevelCount, 1);
  // Map rows on both sides of the title form one map. '-' and '_' are floor, and short rows are
  // filled up to the widest, here five: "#-_." becomes "#  . ". The blank line adds no row.
  EXPECT_EQ(RowsOf(Levels[0]), (Lines{"#### ", "#@$.#", "#### ", "#  . "}));
  EXPECT_EQ(Levels[0].Title, "B");
  ReadXsbText("no map here\nAuthor: me\n");
  ASSERT_EQ(LevelCount, 2);
  EXPECT_EQ(Levels[1].Width, 0);
  EXPECT_EQ(Levels[1].Author, "me");
}

TEST(XsbText, WritesEveryRowThenTheFieldsThatAreSet) {
  TLevel level = MakeLevel({"  ###  ", "       ", "  #@#  "});
  level.Title = "T: 1";
  level.AuthorPage = "p";
  // Blanks at the end of a row are dropped and those at its start kept, so a row of floor becomes
  // an empty line.
  EXPECT_EQ(XsbLines(level), (Lines{"  ###", "", "  #@#", "Title: T: 1", "AuthorPage: p"}));
}

TEST_F(XsbFiles, ImportAppendsOneLevelPerFileAndSelectsTheFirst) {
  SetDatabase({MakeLevel({"#"}), MakeLevel({"#"})});
  // Levels 0 and 1 exist already, so the three files become 2, 3 and 4, and the selection has to
  // move from 1 to 2.
  CurrentLevel = 1;
  Fake.AnswerFiles(TFileDialog::openxsb, {File("a.xsb", "#@$.#\r\nTitle: A\r\n"),
                                          File("b.xsb", "#.$@#\nTitle: B"), File("c.xsb", "")});
  ImportXsbLevels();
  ASSERT_EQ(LevelCount, 5);
  EXPECT_EQ(CurrentLevel, 2);
  EXPECT_EQ(Levels[2].Title, "A");
  EXPECT_EQ(Levels[3].Title, "B");
  EXPECT_EQ(Levels[4].Width, 0);
  EXPECT_EQ(Refreshes, 1);
}

TEST_F(XsbFiles, ImportStopsAtAFileThatCannotBeReadAndKeepsTheEarlierOnes) {
  const std::string large = WallSquareText(4100);
  struct Case {
    const char* what;
    std::string failing;
  };
  fs::create_directory(Dir / "folder.xsb");
  const Case cases[] = {
      {"missing", (Dir / "missing.xsb").string()},
      {"directory", (Dir / "folder.xsb").string()},
      {"too large", File("large.xsb", large)},
  };
  // The failing file stands between two good ones: a count of 2 is the old level plus first.xsb,
  // and shows that last.xsb was not read.
  for (const Case& c : cases) {
    SetDatabase({MakeLevel({"#"})});
    Refreshes = 0;
    // The fake lives through all the cases, so old errors would spoil the count of one per case.
    Fake.Errors.clear();
    Fake.AnswerFiles(TFileDialog::openxsb,
                     {File("first.xsb", "#@#\n"), c.failing, File("last.xsb", "#+#\n")});
    ImportXsbLevels();
    EXPECT_EQ(LevelCount, 2) << c.what;
    EXPECT_EQ(RowsOf(Levels[1]), Lines{"#@#"}) << c.what;
    EXPECT_EQ(CurrentLevel, 0) << c.what;
    EXPECT_EQ(Refreshes, 0) << c.what;
    ASSERT_EQ(Fake.Errors.size(), 1u) << c.what;
    EXPECT_NE(Fake.Errors[0].find(c.failing), std::string::npos) << c.what;
  }
  // On an empty database the first level read is still selected by the block reader.
  SetDatabase({});
  Fake.AnswerFiles(TFileDialog::openxsb, {File("first.xsb", "#@#\n"), (Dir / "gone.xsb").string()});
  ImportXsbLevels();
  EXPECT_EQ(LevelCount, 1);
  EXPECT_EQ(CurrentLevel, 0);
}

TEST_F(XsbFiles, ImportCancelledChangesNothing) {
  SetDatabase({MakeLevel({"#"})});
  // No answer was queued for the dialog, which counts as cancelling it.
  ImportXsbLevels();
  EXPECT_EQ(LevelCount, 1);
  EXPECT_EQ(Refreshes, 0);
}

TEST_F(XsbFiles, ExportAdjustsAndTrimsTheLevelEvenWhenCancelled) {
  // Two floor columns on each side and the outer floor rows go, which leaves 4 by 3; the floor row
  // between the walls stays.
  TLevel level = MakeLevel({"        ", "  ####  ", "        ", "  #@.#  ", "        "});
  level.Title = "  Mine  ";
  level.Date = "   ";
  SetDatabase({MakeLevel({"#"}), level});
  CurrentLevel = 1;
  ExportXsbLevel();  // cancelled
  EXPECT_EQ(RowsOf(Levels[1]), (Lines{"####", "    ", "#@.#"}));
  EXPECT_EQ(Levels[1].Title, "Mine");
  EXPECT_EQ(Levels[1].Date, "");
  EXPECT_EQ(EntryCount(), 0u);

  const std::string target = File("out.xsb", "earlier contents");
  Fake.AnswerFiles(TFileDialog::savexsb, {target});
  ExportXsbLevel();
  EXPECT_EQ(ReadBytes(target), "####\r\n\r\n#@.#\r\nTitle: Mine\r\n");
  // The target is the only entry, so the export left no helper file beside it.
  EXPECT_EQ(EntryCount(), 1u);
  EXPECT_EQ(CurrentLevel, 1);
  EXPECT_EQ(Refreshes, 0);

  // Reading it back loses the all-floor row, as the format says.
  ReadXsbText(ReadBytes(target));
  // Reading appends to the database, so the level read back is the last one.
  EXPECT_EQ(RowsOf(Levels.back()), (Lines{"####", "#@.#"}));
  EXPECT_EQ(Levels.back().Title, "Mine");
}

TEST_F(XsbFiles, ExportWithoutLevelOrContentStaysSafe) {
  SetDatabase({});
  ExportXsbLevel();
  EXPECT_TRUE(Fake.DialogsShown.empty());

  // Nothing but floor: no trimming is possible, every row is written as it is.
  SetDatabase({MakeLevel({"   ", "   "})});
  const std::string target = (Dir / "blank.xsb").string();
  Fake.AnswerFiles(TFileDialog::savexsb, {target});
  ExportXsbLevel();
  // Two rows of three blanks each end up as two empty lines.
  EXPECT_EQ(ReadBytes(target), "\r\n\r\n");
  EXPECT_EQ(Levels[0].Width, 3);

  // A level without rows or texts writes no bytes at all, and the export still replaces the blank
  // lines written just before.
  SetDatabase({TLevel{}});
  Fake.AnswerFiles(TFileDialog::savexsb, {target});
  ExportXsbLevel();
  EXPECT_EQ(ReadBytes(target), "");
}

TEST_F(XsbFiles, AFailedExportKeepsTheEarlierFile) {
  const std::string target = File("keep.xsb", "old");
  fs::create_directory(Dir / "dir.xsb");
  // With something inside, the folder cannot be removed as an empty one to make way for the file.
  fs::create_directory(Dir / "dir.xsb" / "inside");
  SetDatabase({MakeLevel({"#@$.#"})});
  Fake.AnswerFiles(TFileDialog::savexsb, {(Dir / "dir.xsb").string()});
  ExportXsbLevel();
  ASSERT_EQ(Fake.Errors.size(), 1u);
  EXPECT_NE(Fake.Errors[0].find("dir.xsb"), std::string::npos);
  EXPECT_EQ(ReadBytes(target), "old");
  // The two entries are keep.xsb and dir.xsb, so the failed export left nothing else behind.
  EXPECT_EQ(EntryCount(), 2u);
}

// Export then Import gives the texts back: a value keeps its ':' (a time, an address), and a '#'
// was written as a blank, so the map is the map and the title stays a title.
TEST_F(XsbFiles, ExportThenImportKeepsTextsAndTheMap) {
  TLevel level = MakeLevel({"#####", "#@$.#", "#####"});
  level.Title = "Puzzle #3 at 06:30";
  level.AuthorPage = "https://e.org/a:b";
  SetDatabase({level});
  const std::string path = (Dir / "level.xsb").string();
  Fake.AnswerFiles(TFileDialog::savexsb, {path});
  ExportXsbLevel();
  EXPECT_EQ(
      ReadBytes(path),
      "#####\r\n#@$.#\r\n#####\r\nTitle: Puzzle  3 at 06:30\r\nAuthorPage: https://e.org/a:b\r\n");
  Fake.AnswerFiles(TFileDialog::openxsb, {path});
  ImportXsbLevels();
  ASSERT_EQ(LevelCount, 2);
  EXPECT_EQ(RowsOf(Levels[1]), RowsOf(Levels[0]));
  // Two blanks: the one that stood before the '#' and the one written in its place.
  EXPECT_EQ(Levels[1].Title, "Puzzle  3 at 06:30");
  EXPECT_EQ(Levels[1].AuthorPage, "https://e.org/a:b");
}
