// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One budget for every way a level comes in or grows: whatever the database holds saves into a
// file that opens again, and whatever would pass the budget is refused and changes nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/leveltexts.h"
#include "store/levelbudget.h"
#include "store/ufunctions.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"

namespace fs = std::filesystem;

namespace {
// A level of exactly MaxLevelCells walls: 4096 x 4096.
constexpr int kSide = 4096;
static_assert(int64_t{kSide} * kSide == MaxLevelCells);

TLevel WallSquare(int columns, int rows) {
  TLevel level;
  level.Width = columns;
  level.Height = rows;
  level.Cells.Resize(columns, rows, '#');
  return level;
}

// Opens the file through File > Open; the error box's text, or empty.
std::string OpenFile(const fs::path& path) {
  TScopedFakePlatform platform;
  platform.AnswerFiles(TFileDialog::openlvc, {path.string()});
  OpenDatabase();
  return platform.Errors.empty() ? std::string() : platform.Errors.front();
}

std::string SaveFile(const fs::path& path) {
  TScopedFakePlatform platform;
  platform.AnswerFiles(TFileDialog::savelvc, {path.string()});
  SaveDatabase();
  return platform.Errors.empty() ? std::string() : platform.Errors.front();
}
}  // namespace

// A level of the largest size imports; every grid routine that would make it larger does nothing
// at all, and the level saves into a file that opens again.
TEST(OneBudget, AGridAtTheCellLimitGrowsNoFurtherAndOpensAgain) {
  TempDir dir;
  WriteBytes(dir.Path / "square.xsb", WallSquareText(kSide));
  SetDatabase({});
  {
    TScopedFakePlatform platform;
    platform.AnswerFiles(TFileDialog::openxsb, {(dir.Path / "square.xsb").string()});
    ImportXsbLevels();
    ASSERT_TRUE(platform.Errors.empty()) << platform.Errors.front();
  }
  ASSERT_EQ(LevelCount, 1);
  // Walls on every edge: each of these would have to grow the grid first.
  for (void (*routine)() : {AddRow, AddColumn, ShiftLeft, ShiftRight, ShiftUp, ShiftDown}) {
    routine();
    ASSERT_EQ(Levels[0].Width, kSide);
    ASSERT_EQ(Levels[0].Height, kSide);
    ASSERT_EQ(Levels[0].Cells.Columns(), kSide);
    ASSERT_EQ(Levels[0].Cells[kSide - 1][kSide - 1], '#');
    ASSERT_EQ(Levels[0].Cells[0][0], '#');
  }
  // Shrinking is always allowed, and growing back to the limit again.
  RemoveColumn();
  EXPECT_EQ(Levels[0].Width, kSide - 1);
  AddColumn();
  EXPECT_EQ(Levels[0].Width, kSide);
  EXPECT_EQ(Levels[0].Cells[kSide - 1][0], ' ');

  ASSERT_EQ(SaveFile(dir.Path / "square.lvc"), "");
  SetDatabase({MakeLevel({"#@$.#"})});
  EXPECT_EQ(OpenFile(dir.Path / "square.lvc"), "");
  ASSERT_EQ(LevelCount, 1);
  // The blank column added last is floor at the right edge, which the format does not keep.
  EXPECT_EQ(Levels[0].Width, kSide - 1);
  EXPECT_EQ(Levels[0].Height, kSide);
}

// Import, New, the grid routines and the texts all count against one budget for the whole
// database; each refuses what would pass it and changes nothing, and a database filled to the
// last byte still saves into a file that opens again.
TEST(OneBudget, EveryWayInStopsAtTheSameBudget) {
  TempDir dir;
  WriteBytes(dir.Path / "square.xsb", WallSquareText(kSide));
  WriteBytes(dir.Path / "small.xsb", "#####\n#@$.#\n#####\n");
  SetDatabase({MakeLevel({"#@$.#"})});
  // The same large file again and again, as a command line naming it many times would.
  const int64_t fits = (MaxDatabaseBytes - DatabaseCost()) / LevelCost(WallSquare(kSide, kSide));
  ASSERT_LT(fits, 20);
  {
    TScopedFakePlatform platform;
    platform.AnswerFiles(TFileDialog::openxsb,
                         std::vector<std::string>(20, (dir.Path / "square.xsb").string()));
    ImportXsbLevels();
    ASSERT_EQ(platform.Errors.size(), 1u);
    EXPECT_NE(platform.Errors[0].find("square.xsb"), std::string::npos) << platform.Errors[0];
    EXPECT_NE(platform.Errors[0].find("no room"), std::string::npos) << platform.Errors[0];
  }
  // What came before the refused file stays, as an Import that fails part-way keeps it.
  EXPECT_EQ(LevelCount, 1 + fits);
  EXPECT_LE(DatabaseCost(), MaxDatabaseBytes);

  // Filled to ten bytes short of the budget with one long row.
  const int64_t rest = MaxDatabaseBytes - DatabaseCost() - LevelCostConstant - 10;
  ASSERT_GT(rest, 0);
  Levels.push_back(WallSquare(static_cast<int>(rest), 1));
  LevelCount = static_cast<int32_t>(Levels.size());
  CurrentLevel = LevelCount - 1;
  ASSERT_EQ(DatabaseCost(), MaxDatabaseBytes - 10);

  const int32_t count = LevelCount;
  {
    TScopedFakePlatform platform;
    EXPECT_FALSE(AddNewLevel());
    EXPECT_EQ(platform.Errors.size(), 1u);
    EXPECT_EQ(LevelCount, count);
    platform.AnswerFiles(TFileDialog::openxsb, {(dir.Path / "small.xsb").string()});
    ImportXsbLevels();
    EXPECT_EQ(platform.Errors.size(), 2u);
    EXPECT_EQ(LevelCount, count);
  }
  // The selected level is one row of `rest` cells: another row would need `rest` more.
  AddRow();
  EXPECT_EQ(Levels.back().Height, 1);
  // Ten bytes of texts fit, the eleventh does not.
  TLevelTextValues texts{std::string(10, 't')};
  EXPECT_TRUE(StoreSelectedLevelTexts(texts));
  texts[1] = "c";
  EXPECT_FALSE(StoreSelectedLevelTexts(texts));
  EXPECT_EQ(Levels.back().Collection, "");
  EXPECT_EQ(DatabaseCost(), MaxDatabaseBytes);

  // Its written form reads back within the budget (Save and Open of a quarter gigabyte would
  // spend seconds on the disk for nothing more).
  const TReadLevels read = ParseDatabase(WriteDatabase(Levels));
  EXPECT_EQ(read.Error, TReadError::none);
  EXPECT_EQ(read.Levels.size(), static_cast<std::size_t>(count));
  EXPECT_EQ(read.Levels.back().Title, std::string(10, 't'));
}
