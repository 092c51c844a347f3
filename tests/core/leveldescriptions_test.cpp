// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "store/leveldescriptions.h"

#include <gtest/gtest.h>

TEST(LevelCaption, PlaceAndTitleOrNoLevel) {
  struct Case {
    int32_t index, count;
    const char* title;
    const char* caption;
  };
  // The index counts from zero and the caption from one, so 299 of 300 reads "Level 300 of 300".
  // An index below zero or equal to the count gives "No level", whatever the title. An empty title
  // also drops the colon.
  const Case cases[] = {
      {0, 300, "COPPER LOBBY", "Level 1 of 300: COPPER LOBBY"},
      {299, 300, "Last", "Level 300 of 300: Last"},
      {4, 9, "", "Level 5 of 9"},
      {0, 1, "10:30 \xE9t\xE9", "Level 1 of 1: 10:30 \xE9t\xE9"},  // bytes pass through
      {-1, 3, "Title", "No level"},
      {3, 3, "Title", "No level"},
      {0, 0, "", "No level"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LevelCaption(c.index, c.count, c.title), c.caption) << c.index << " of " << c.count;
}

TEST(BoxesOnTargets, CountsWithTheRightNoun) {
  // The noun follows the total, not the number on targets: 0 of 1 is "box on a target", 0 of 0 is
  // plural.
  EXPECT_EQ(BoxesOnTargets(3, 5), "3 of 5 boxes on targets");
  EXPECT_EQ(BoxesOnTargets(0, 0), "0 of 0 boxes on targets");
  EXPECT_EQ(BoxesOnTargets(0, 1), "0 of 1 box on a target");
  EXPECT_EQ(BoxesOnTargets(1, 1), "1 of 1 box on a target");
  EXPECT_EQ(BoxesOnTargets(4000000, 4000000), "4000000 of 4000000 boxes on targets");
}

TEST(EditorDescription, TheCellClickedCountedFromOneAndWhatIsPainted) {
  struct Case {
    std::optional<TTouchedCell> touched;
    char paints;
    const char* text;
  };
  // Without a touched cell only the paint sentence is left. Column comes before row, both raised
  // by one; 2147483646 is the largest index for which that still fits in 32 signed bits. An
  // unknown character such as 'X' reads as ground.
  const Case cases[] = {
      {std::nullopt, '#', "Paints wall."},
      {TTouchedCell{0, 0, '@'}, '$', "Column 1, row 1: Sokoban. Paints box."},
      {TTouchedCell{2, 4, '*'}, '.', "Column 3, row 5: box on target. Paints target."},
      {TTouchedCell{9, 1, '+'}, ' ', "Column 10, row 2: Sokoban on target. Paints ground."},
      {TTouchedCell{2147483646, 0, 'X'}, '+',
       "Column 2147483647, row 1: ground. Paints Sokoban on target."},
  };
  for (const Case& c : cases) EXPECT_EQ(EditorDescription(c.touched, c.paints), c.text);
}
