// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/levelfiles.h"
#include "files/leveltexts.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "tests/support/levelbuilder.h"

// The expected values are addresses, so a match proves which field a key leads to, even where
// several fields hold the same text.
TEST(LevelTextFor, MatchesKeysAsTheReadersDo) {
  TLevel level;
  struct Case {
    const char* key;
    std::string* expected;
  };
  for (const Case& c :
       {Case{"Title", &level.Title}, Case{"title", &level.Title},
        Case{"AUTHORMAIL", &level.AuthorMail}, Case{"authorPage", &level.AuthorPage},
        Case{"Author Mail", nullptr}, Case{"Titles", nullptr}, Case{"", nullptr},
        // Only a..z fold: a Latin-1 letter is no stand-in for an ASCII one.
        Case{"T\xC9TLE", nullptr}})
    EXPECT_EQ(LevelTextFor(level, c.key), c.expected) << c.key;
}

TEST(SelectedLevelTexts, LoadAndStoreTrimmedOnlyWithALevelSelected) {
  TLevel level = MakeLevel({"#"});
  level.Title = "  Spiral \t";
  level.AuthorPage = " page";
  SetDatabase({level});
  // Trimming shows already on loading: the title was put in with blanks and a tab around it.
  const TLevelTextValues loaded = SelectedLevelTexts();
  EXPECT_EQ(loaded[0], "Spiral");
  EXPECT_EQ(loaded[5], "page");

  // The slots run Title, Collection, Date, Author, AuthorMail, AuthorPage, so " D" at index 3 ends
  // up as the author "D".
  TLevelTextValues edited{" A ", "B", "", " D", "E ", "\tF"};
  ASSERT_TRUE(StoreSelectedLevelTexts(edited));
  const TLevel& stored = Levels[0];
  EXPECT_EQ(std::vector<std::string>({stored.Title, stored.Collection, stored.Date, stored.Author,
                                      stored.AuthorMail, stored.AuthorPage}),
            std::vector<std::string>({"A", "B", "", "D", "E", "F"}));

  // With no level to select, storing reports failure and loading gives default values.
  SetDatabase({});
  EXPECT_FALSE(StoreSelectedLevelTexts(edited));
  EXPECT_EQ(SelectedLevelTexts(), TLevelTextValues{});
}

TEST(SelectedCell, ReadsAndPaintsOnlyInsideTheSelectedGrid) {
  SetDatabase({MakeLevel({"#@", " ."})});
  EXPECT_EQ(SelectedCell(1, 0), '@');
  // Coordinates are x, then y: (0, 1) is the blank that starts the second row.
  EXPECT_TRUE(PutSelectedCell(0, 1, '$'));
  EXPECT_EQ(RowsOf(Levels[0]), (std::vector<std::string>{"#@", "$."}));
  // One step beyond each edge of the 2 by 2 grid. With rows stored end to end, an unchecked (2, 0)
  // would land on (0, 1), the box just painted.
  for (const auto& [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}}) {
    EXPECT_FALSE(SelectedCell(x, y)) << x << "," << y;
    EXPECT_FALSE(PutSelectedCell(x, y, '#')) << x << "," << y;
  }
  EXPECT_EQ(RowsOf(Levels[0]), (std::vector<std::string>{"#@", "$."}));

  SetDatabase({});
  EXPECT_FALSE(SelectedCell(0, 0));
  EXPECT_FALSE(PutSelectedCell(0, 0, '#'));
}

TEST(AddNewLevel, AppendsTheTemplateAndSelectsIt) {
  // Two levels come first, so the appended one must get index 2, counted from zero.
  SetDatabase({MakeLevel({"#"}), MakeLevel({"##"})});
  AddNewLevel();
  ASSERT_EQ(LevelCount, 3);
  EXPECT_EQ(CurrentLevel, 2);
  EXPECT_EQ(RowsOf(Levels[2]), (std::vector<std::string>{"#######", "#     #", "#     #", "#  @  #",
                                                         "#     #", "#     #", "#######"}));
  EXPECT_TRUE(Levels[2].Title.empty());
}
