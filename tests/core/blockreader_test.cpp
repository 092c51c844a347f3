// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "files/levelfiles.h"
#include "tests/support/levelbuilder.h"

using Lines = std::vector<std::string>;

namespace {
// Checks how AddLevelFromLines turns a block of text lines into a level appended to Levels, and
// how BlockCellCount sizes such a block. Most tests go through ReadBlock, which empties the
// database first, so that Levels.back() is the level just read. The reference it returns points
// into Levels and is good only until the next call.
const TLevel& ReadBlock(const Lines& lines) {
  SetDatabase({});
  AddLevelFromLines(lines);
  return Levels.back();
}
}  // namespace

TEST(BlockReader, EmptyBlockAppendsAnEmptyLevelAndSelectsIt) {
  SetDatabase({});
  AddLevelFromLines({});
  ASSERT_EQ(LevelCount, 1);
  ASSERT_EQ(Levels.size(), 1u);
  EXPECT_EQ(CurrentLevel, 0);
  const TLevel& level = Levels[0];
  EXPECT_EQ(level.Width, 0);
  EXPECT_EQ(level.Height, 0);
  EXPECT_TRUE(level.Cells.All().empty());
  EXPECT_TRUE(level.Title.empty() && level.Collection.empty() && level.Date.empty() &&
              level.Author.empty() && level.AuthorMail.empty() && level.AuthorPage.empty());
}

TEST(BlockReader, AppendsWithoutMovingAnExistingSelection) {
  SetDatabase({MakeLevel({"#"}), MakeLevel({"##"})});
  // The selection sits on the last level, so a reader that selected what it appends would show 2
  // here.
  CurrentLevel = 1;
  AddLevelFromLines({"###"});
  EXPECT_EQ(LevelCount, 3);
  EXPECT_EQ(CurrentLevel, 1);
  EXPECT_EQ(Levels[0].Width, 1);
  EXPECT_EQ(Levels[2].Width, 3);
}

TEST(BlockReader, BuildsARectangularGridOfCellCharacters) {
  struct Case {
    const char* what;
    Lines lines;
    Lines rows;
  };
  // A '#' makes a line a map row, and only map rows set the width. "Title=a#b" has 9 characters,
  // so it gives 9 columns with the wall at x = 7. The 7 characters of "  $ .  " hold no '#', so
  // that grid stays 4 wide.
  const Case cases[] = {
      {"short rows padded with floor", {"#####", "#@", "###"}, {"#####", "#@   ", "###  "}},
      {"trailing blanks widen the grid", {"#  ", "#"}, {"#  ", "#  "}},
      {"leading blanks stay", {"  #", "#"}, {"  #", "#  "}},
      {"foreign characters become floor",
       {"#\t-_a9=\x80\xff", "#$*+.@ "},
       {"#        ", "#$*+.@   "}},
      {"a row with both # and = is a map row", {"Title=a#b"}, {"       # "}},
      {"rows without # are dropped", {"####", "", "  $ .  ", "#..#"}, {"####", "#..#"}},
      {"rows stack across field lines", {"#", "Title=x", "##"}, {"# ", "##"}},
  };
  for (const Case& c : cases) {
    const TLevel& level = ReadBlock(c.lines);
    EXPECT_EQ(RowsOf(level), c.rows) << c.what;
    // RowsOf shows the cells; these two checks tie the grid's own size to Width and Height.
    EXPECT_EQ(level.Cells.Columns(), level.Width) << c.what;
    EXPECT_EQ(level.Cells.Rows(), level.Height) << c.what;
  }
}

TEST(BlockReader, ReadsTheSixFieldKeysCaseInsensitively) {
  // Blanks around key and value are trimmed, and the first '=' splits the line, which leaves "p=q"
  // whole. The closing "#" is the map row.
  const TLevel& level = ReadBlock({"  title  =  x  ", "COLLECTION=c", "Date=2026-12-16",
                                   "author= A ", "AuthorMail=a@b", "authorpage=p=q", "#"});
  EXPECT_EQ(level.Title, "x");
  EXPECT_EQ(level.Collection, "c");
  EXPECT_EQ(level.Date, "2026-12-16");
  EXPECT_EQ(level.Author, "A");
  EXPECT_EQ(level.AuthorMail, "a@b");
  EXPECT_EQ(level.AuthorPage, "p=q");
}

TEST(BlockReader, FieldLineRules) {
  struct Case {
    const char* what;
    Lines lines;
    std::string title;
  };
  // The cases with an empty result start from an empty database, so no title can be left over from
  // the case before.
  const Case cases[] = {
      {"value keeps further =", {"Title==x"}, "=x"},
      {"colon is no separator", {"Title:x"}, ""},
      {"a later line wins, empty included", {"Title=abc", "Title="}, ""},
      {"unknown and empty keys do nothing", {"Title=t", "=abc", "Comment=abc", "Tit le=u"}, "t"},
      {"key with a byte above 127 is no key", {"T\xc9TLE=u"}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadBlock(c.lines).Title, c.title) << c.what;
}

TEST(BlockReader, FieldsWithoutRowsGiveAnEmptyGrid) {
  const TLevel& level = ReadBlock({"Title=Only", "Author=Me"});
  EXPECT_EQ(level.Width, 0);
  EXPECT_EQ(level.Height, 0);
  EXPECT_EQ(level.Title, "Only");
  EXPECT_EQ(level.Author, "Me");
}

TEST(BlockReader, CountsTheCellsABlockWouldNeed) {
  EXPECT_EQ(BlockCellCount({}), 0);
  // Two lines hold a '#', the wider one 5 long: 5 x 2 = 10. The six boxes have no '#' and do not
  // widen it.
  EXPECT_EQ(BlockCellCount({"#####", "Title=x", "#", "$$$$$$"}), 10);
  // A level too large to hold gets no grid even when called directly.
  const Lines huge(4097, std::string(4097, '#'));
  // 4097 x 4097 is 16,785,409, which is 8,193 cells above the limit of 16,777,216.
  EXPECT_GT(BlockCellCount(huge), MaxLevelCells);
  // The level itself is still appended, only without cells; on an empty vector, Levels.back()
  // would be undefined.
  const TLevel& level = ReadBlock(huge);
  EXPECT_EQ(level.Width, 0);
  EXPECT_EQ(level.Height, 0);
}
