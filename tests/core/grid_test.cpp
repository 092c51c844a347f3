// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "store/ufunctions.h"
#include "tests/support/levelbuilder.h"

using Lines = std::vector<std::string>;

namespace {
// Replaces the whole database with this one level. The routines under test take no arguments and
// work on the selected level, so this is how a case hands them its grid.
void Select(const Lines& rows) { SetDatabase({MakeLevel(rows)}); }

// Needs a selected level: with an empty database the index would be out of range.
Lines Grid() { return RowsOf(Levels[CurrentLevel]); }

// Width and Height agree with the cells actually held.
void ExpectConsistent() {
  const TLevel& level = Levels[CurrentLevel];
  // A failed ASSERT leaves only this helper, not the test that called it, so the loops over cases
  // carry on.
  ASSERT_EQ(level.Cells.Columns(), level.Width);
  ASSERT_EQ(level.Cells.Rows(), level.Height);
}

// The name is more than a label for failures: DegenerateGrids picks its size checks by the name's
// first letters.
struct Step {
  const char* name;
  void (*routine)();
};

// One edit on a grid and the grid it must leave.
struct StepCase {
  Step step;
  Lines before;
  Lines after;
};

void ExpectEachStep(const std::vector<StepCase>& cases) {
  for (const StepCase& c : cases) {
    // A new database for each case, so no case starts from what the one before left behind.
    Select(c.before);
    c.step.routine();
    EXPECT_EQ(Grid(), c.after) << c.step.name;
    ExpectConsistent();
  }
}
}  // namespace

TEST(EdgeTests, LookAtTheirOwnEdgeOnly) {
  // Two cells in opposite corners are enough: the target lies on the top row and right column, the
  // wall on the bottom row and left column.
  Select({"  .", "   ", "#  "});  // a target alone makes an edge non-empty
  EXPECT_FALSE(IsLeftColumnEmpty());
  EXPECT_FALSE(IsTopRowEmpty());
  EXPECT_FALSE(IsRightColumnEmpty());
  EXPECT_FALSE(IsBottomRowEmpty());
  Select({"   ", " $ ", "   "});
  EXPECT_TRUE(IsLeftColumnEmpty() && IsTopRowEmpty() && IsRightColumnEmpty() && IsBottomRowEmpty());
}

TEST(Shifts, MoveWhenTheLeadingEdgeIsEmptyAndGrowWhenItIsNot) {
  // A taken edge adds one blank line on the side the shift moves away from. Left turns "#$" into
  // "#$ " with the content in place, while right turns it into " #$". An empty edge keeps the
  // size, which is why a blank 1 x 1 grid stays 1 x 1.
  ExpectEachStep({
      {{"left, empty edge", ShiftLeft}, {" #$", " . "}, {"#$ ", ".  "}},
      {{"left, taken edge", ShiftLeft}, {"#$", ". "}, {"#$ ", ".  "}},
      {{"right, empty edge", ShiftRight}, {"#$ ", ".  "}, {" #$", " . "}},
      {{"right, taken edge", ShiftRight}, {"#$", " ."}, {" #$", "  ."}},
      {{"up, empty edge", ShiftUp}, {"  ", "#$", ". "}, {"#$", ". ", "  "}},
      {{"up, taken edge", ShiftUp}, {"#$", ". "}, {"#$", ". ", "  "}},
      {{"down, empty edge", ShiftDown}, {"#$", ". ", "  "}, {"  ", "#$", ". "}},
      {{"down, taken edge", ShiftDown}, {"#$", " ."}, {"  ", "#$", " ."}},
      {{"1 x 1 blank, left", ShiftLeft}, {" "}, {" "}},
      {{"1 x 1 blank, right", ShiftRight}, {" "}, {" "}},
      {{"1 x 1 blank, up", ShiftUp}, {" "}, {" "}},
      {{"1 x 1 blank, down", ShiftDown}, {" "}, {" "}},
  });
}

TEST(AddAndRemove, GrowWithFloorAndShrinkNeverBelowOne) {
  // Removing takes the last row or column whatever it holds, and does nothing once only one is
  // left.
  ExpectEachStep({
      {{"add row", AddRow}, {"#$", ".@"}, {"#$", ".@", "  "}},
      {{"add column", AddColumn}, {"#$", ".@"}, {"#$ ", ".@ "}},
      {{"remove row drops walls", RemoveRow}, {"  ", "##"}, {"  "}},
      {{"remove column drops boxes", RemoveColumn}, {" $", " *"}, {" ", " "}},
      {{"remove row at one row", RemoveRow}, {"##"}, {"##"}},
      {{"remove column at one column", RemoveColumn}, {"#", "#"}, {"#", "#"}},
  });
  Select({"#$", ".@"});
  AddRow();
  RemoveRow();
  AddColumn();
  RemoveColumn();
  EXPECT_EQ(Grid(), (Lines{"#$", ".@"}));
}

TEST(AutoAdjust, CutsTheSmallestRectangleAroundTheContent) {
  struct Case {
    const char* what;
    Lines before;
    Lines after;
  };
  // Floor inside the rectangle stays. In the third case the target in the fourth column is the
  // content furthest right, so seven columns become four.
  const Case cases[] = {
      {"single cell", {"     ", "     ", "   $ ", "     "}, {"$"}},
      {"frame of floor around a wall box",
       {"         ", "  ####   ", "  #  #   ", "  ####   "},
       {"####", "#  #", "####"}},
      {"blank right columns only", {"#  .   ", "#      ", "##     "}, {"#  .", "#   ", "##  "}},
      {"already tight", {"#"}, {"#"}},
  };
  for (const Case& c : cases) {
    Select(c.before);
    AutoAdjust();
    EXPECT_EQ(Grid(), c.after) << c.what;
    ExpectConsistent();
    // The first cut leaves content on all four edges, so a second run must find nothing more to
    // take.
    AutoAdjust();
    EXPECT_EQ(Grid(), c.after) << c.what << " (second time)";
  }
}

TEST(AutoAdjust, LeavesAGridWithoutContentAsItIs) {
  // Without content there is no rectangle to cut to, so even the blank grid of two rows by three
  // columns keeps its size.
  for (const Lines& rows : {Lines{}, Lines{" "}, Lines{"   ", "   "}}) {
    Select(rows);
    AutoAdjust();
    EXPECT_EQ(Grid(), rows);
    ExpectConsistent();
  }
}

// AddRow or AddColumn on an empty level gives a grid with no cells but one side of non-zero
// length; nothing may read or write the cells it does not have.
TEST(DegenerateGrids, NoRoutineTouchesCellsThatDoNotExist) {
  const Step steps[] = {
      {"left", ShiftLeft},         {"right", ShiftRight},  {"up", ShiftUp},
      {"down", ShiftDown},         {"adjust", AutoAdjust}, {"remove row", RemoveRow},
      {"remove col", RemoveColumn}};
  for (void (*grow)() : {AddRow, AddColumn}) {
    for (const Step& step : steps) {
      SetDatabase({TLevel{}});
      // Growing twice makes the non-zero side two long, so the remove routines have something to
      // take before they reach their limit of one.
      grow();
      grow();
      // A copy, not a reference, because the routine changes the level in place.
      const TLevel before = Levels[0];
      // An edge without cells counts as empty, so the shifts must leave the size alone instead of
      // growing the grid.
      EXPECT_TRUE(IsLeftColumnEmpty() && IsTopRowEmpty() && IsRightColumnEmpty() &&
                  IsBottomRowEmpty());
      step.routine();
      ExpectConsistent();
      // rfind from position 0 matches only at the start of the name. The remove steps may shorten
      // a side; the others must keep both.
      if (std::string(step.name).rfind("remove", 0) != 0) {
        EXPECT_EQ(Levels[0].Width, before.Width) << step.name;
        EXPECT_EQ(Levels[0].Height, before.Height) << step.name;
      }
    }
  }
  SetDatabase({TLevel{}});
  AddRow();
  EXPECT_EQ(Levels[0].Width, 0);
  EXPECT_EQ(Levels[0].Height, 1);
  RemoveRow();
  EXPECT_EQ(Levels[0].Height, 1);
  // The row without cells still counts, so one column is enough to make a 1 x 1 grid of floor.
  AddColumn();
  EXPECT_EQ(Grid(), (Lines{" "}));
}

TEST(GridRoutines, DoNothingWithoutASelectedLevel) {
  SetDatabase({});
  for (void (*routine)() : {AddRow, AddColumn, RemoveRow, RemoveColumn, ShiftLeft, ShiftRight,
                            ShiftUp, ShiftDown, AutoAdjust})
    routine();
  // Grid() cannot be used here, so the check is that no routine has created a level.
  EXPECT_TRUE(Levels.empty());
  EXPECT_TRUE(IsLeftColumnEmpty());
}
