// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "tests/support/levelbuilder.h"

namespace {
// Records which views were told, and in which order, while the test runs.
class ViewRecorder {
 public:
  std::vector<std::string> Calls;
  // The hooks are globals and each lambda captures this, so one recorder at a time can listen: a
  // second would take over all three hooks.
  ViewRecorder() {
    ReloadPlayView = [this] { Calls.push_back("play"); };
    RedrawEditorView = [this] { Calls.push_back("editor"); };
    LoadExtraInfosView = [this] { Calls.push_back("infos"); };
  }
  // Clearing the hooks keeps a later refresh from calling a lambda whose recorder is gone.
  ~ViewRecorder() {
    ReloadPlayView = nullptr;
    RedrawEditorView = nullptr;
    LoadExtraInfosView = nullptr;
  }
};

// The levels are identical because only their number matters here. The index is set last and
// unchecked, so a test can start from -1 or one past the end.
void SetLevels(int count, int32_t current) {
  SetDatabase(std::vector<TLevel>(static_cast<std::size_t>(count), MakeLevel({"#"})));
  CurrentLevel = current;
}
}  // namespace

TEST(IsLevelSelected, AnswersOnlyForAnIndexInsideTheDatabase) {
  struct Case {
    int count;
    int32_t current;
    bool selected;
  };
  // With three levels the valid indices are 0 to 2, so 3 is the first one past the end.
  for (const Case& c : {Case{0, -1, false}, Case{0, 0, false}, Case{3, -1, false}, Case{3, 0, true},
                        Case{3, 2, true}, Case{3, 3, false}}) {
    SetLevels(c.count, c.current);
    EXPECT_EQ(IsLevelSelected(), c.selected) << c.count << " levels, current " << c.current;
  }
}

TEST(Selection, MovesWithoutWrappingAndAlwaysRefreshes) {
  struct Case {
    const char* name;
    void (*routine)();
    int32_t from;
    int32_t to;
  };
  const Case cases[] = {
      {"first", SelectFirstLevel, 3, 0},       {"first on first", SelectFirstLevel, 0, 0},
      {"previous", SelectPreviousLevel, 3, 2}, {"previous at 0", SelectPreviousLevel, 0, 0},
      {"next", SelectNextLevel, 2, 3},         {"next at last", SelectNextLevel, 4, 4},
      {"last", SelectLastLevel, 1, 4},         {"last on last", SelectLastLevel, 4, 4},
  };
  for (const Case& c : cases) {
    SetLevels(5, c.from);
    // Created after SetLevels, so that Calls holds only what the routine itself triggers, and anew
    // for each case, so that it starts empty.
    ViewRecorder views;
    c.routine();
    EXPECT_EQ(CurrentLevel, c.to) << c.name;
    EXPECT_EQ(views.Calls, (std::vector<std::string>{"play", "editor", "infos"})) << c.name;
  }
}

TEST(Selection, OnAnEmptyDatabaseDoesNothingAtAll) {
  for (void (*routine)() : {SelectFirstLevel, SelectPreviousLevel, SelectRandomLevel,
                            SelectNextLevel, SelectLastLevel}) {
    SetLevels(0, -1);
    ViewRecorder views;
    routine();
    EXPECT_EQ(CurrentLevel, -1);
    EXPECT_TRUE(views.Calls.empty());
  }
}

TEST(Selection, RandomReachesEveryLevelAndMayStayPut) {
  SeedRandom(12345);
  SetLevels(4, 0);
  std::vector<int> hits(4, 0);
  int stayed = 0;
  for (int i = 0; i < 4000; ++i) {
    const int32_t before = CurrentLevel;
    SelectRandomLevel();
    // Stops the test before a bad index could write outside hits.
    ASSERT_TRUE(IsLevelSelected());
    ++hits[static_cast<std::size_t>(CurrentLevel)];
    if (CurrentLevel == before) ++stayed;
  }
  // 4000 draws over 4 levels average 1000 each with a standard deviation of about 27, so 150
  // leaves ample room for an even spread.
  for (int count : hits) EXPECT_NEAR(count, 1000, 150);
  EXPECT_GT(stayed, 0);
}

TEST(RefreshViews, SkipsViewsThatAreNotOpen) {
  ViewRecorder views;
  // Must follow the recorder's constructor, which fills this hook.
  RedrawEditorView = nullptr;
  RefreshViews();
  EXPECT_EQ(views.Calls, (std::vector<std::string>{"play", "infos"}));
}

TEST(RandomBelow, StaysInRangeAndRepeatsForOneSeed) {
  SeedRandom(7);
  std::vector<int32_t> first;
  for (int i = 0; i < 50; ++i) first.push_back(RandomBelow(10));
  // The same seed restarts the sequence, so the next 50 draws must equal the stored ones.
  SeedRandom(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(RandomBelow(10), first[static_cast<std::size_t>(i)]);
  for (int32_t value : first) EXPECT_TRUE(value >= 0 && value < 10);
  // The upper bound is exclusive, so 1 leaves only 0.
  EXPECT_EQ(RandomBelow(1), 0);
}
