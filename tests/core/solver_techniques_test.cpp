// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "solver/board.h"
#include "solver/packing.h"
#include "solver/searchsteps.h"
#include "solver/sidedistances.h"
#include "solver/solver.h"
#include "tests/support/levelbuilder.h"

using Lines = std::vector<std::string>;

namespace {
// The first plain run is left out unless asked for: it would solve these small levels before
// any technique came into play.
TSolveLimits Limits(bool corrals, bool goalRooms, bool patterns = false, uint64_t sprint = 0,
                    bool tunnels = false, bool advised = false, bool backward = false,
                    bool steady = false, bool sideDeadlocks = false) {
  TSolveLimits limits;
  limits.Seconds = 20;
  limits.Fast.Corrals = corrals;
  limits.Fast.GoalRooms = goalRooms;
  limits.Fast.Patterns = patterns;
  limits.Fast.Sprint = sprint;
  limits.Fast.Tunnels = tunnels;
  limits.Fast.Advised = advised;
  limits.Fast.Backward = backward;
  limits.Fast.Steady = steady;
  limits.Fast.SideDeadlocks = sideDeadlocks;
  return limits;
}

std::string Shown(const Lines& rows) {
  std::string shown;
  for (const std::string& row : rows) shown += row + "\n";
  return shown;
}

TCell CellAt(const TBoard& board, int x, int y) {
  for (int c = 0; c < board.CellCount; ++c) {
    if (board.CellX[c] == x && board.CellY[c] == y) return static_cast<TCell>(c);
  }
  return NoCell;
}

// Levels with room for four or five boxes, their targets strewn or packed in one corner.
class TSmallLevels {
 public:
  explicit TSmallLevels(uint64_t seed) : random_(seed) {}
  Lines Next() {
    const int width = 6 + Below(3), height = 5 + Below(2);
    std::vector<std::pair<int, int>> floor;
    Lines rows = RandomRoom(random_, width, height, 10, floor);
    const int boxes = 3 + Below(2);
    if (static_cast<int>(floor.size()) < 2 * boxes + 4) return Next();
    // Packed targets come first in row order from the top left corner, strewn ones anywhere.
    const bool packed = Below(2) == 0;
    if (!packed) {
      for (std::size_t i = floor.size() - 1; i > 0; --i) std::swap(floor[i], floor[Below(i + 1)]);
    }
    for (int i = 0; i < boxes; ++i) rows[floor[i].second][floor[i].first] = '.';
    for (std::size_t i = floor.size() - 1; i > static_cast<std::size_t>(boxes); --i) {
      std::swap(floor[i], floor[boxes + Below(i - boxes + 1)]);
    }
    for (int i = 0; i < boxes; ++i) rows[floor[boxes + i].second][floor[boxes + i].first] = '$';
    const auto& pusher = floor[2 * boxes];
    rows[pusher.second][pusher.first] = '@';
    return rows;
  }

 private:
  int Below(std::size_t n) { return random_.Below(n); }
  TTestRandom random_;
};
}  // namespace

// Every pruning of the fast search keeps a solvable level solvable, and none makes it call a
// solvable level hopeless; the optimal search, checked against trying everything elsewhere,
// says which levels are which.
TEST(SolverTechniques, FastSearchAgreesWithTheOptimalOneOnWhichLevelsHaveASolution) {
  TSmallLevels levels(20261217);
  int solvable = 0, unsolvable = 0;
  uint64_t statesWithCorrals = 0, statesWithPatterns = 0, statesWithSides = 0, statesWithout = 0;
  uint64_t optimalStates = 0, plainOptimalStates = 0;
  TSolveLimits optimalLimits;
  optimalLimits.Seconds = 0;
  optimalLimits.MaxStates = 300'000;
  optimalLimits.Optimal.Patterns = false;
  optimalLimits.Optimal.Dominance = false;
  optimalLimits.Optimal.CorralDeadlocks = false;
  optimalLimits.Optimal.Penalties = false;
  optimalLimits.Optimal.SideDistances = false;
  for (int n = 0; n < 1500; ++n) {
    const Lines rows = levels.Next();
    const TLevel level = MakeLevel(rows);
    const TSolveResult plain = SolveLevel(level, TSolveMode::optimal, optimalLimits);
    if (plain.Status == TSolveStatus::limitReached) continue;
    // The optimal search's prunings and its raised bound keep its answer: as few pushes, then as
    // few moves, on levels larger than the ones checked against trying everything.
    TSolveLimits patternLimits = optimalLimits;
    patternLimits.Optimal = TOptimalTechniques{};
    patternLimits.Optimal.Patterns = true;
    patternLimits.Optimal.CorralDeadlocks = true;
    patternLimits.Optimal.Penalties = true;
    const TSolveResult optimal = SolveLevel(level, TSolveMode::optimal, patternLimits);
    ASSERT_EQ(plain.Status, optimal.Status) << Shown(rows);
    EXPECT_EQ(plain.Pushes, optimal.Pushes) << Shown(rows);
    EXPECT_EQ(plain.Moves, optimal.Moves) << Shown(rows);
    optimalStates += optimal.States;
    plainOptimalStates += plain.States;
    if (optimal.Status == TSolveStatus::noSolution) {
      EXPECT_LE(optimal.States, plain.States) << Shown(rows);
    }
    // Every technique, with and without a first plain run that ends after a few states.
    for (const uint64_t sprint : {uint64_t{0}, uint64_t{40}}) {
      const TSolveResult fast = SolveLevel(
          level, TSolveMode::fast, Limits(true, true, true, sprint, true, true, true, true, true));
      if (optimal.Status == TSolveStatus::solved) {
        ASSERT_EQ(fast.Status, TSolveStatus::solved) << Shown(rows) << fast.Reason;
        EXPECT_EQ(WinFault(rows, fast.Solution), "") << Shown(rows) << fast.Solution;
        EXPECT_GE(fast.Pushes, optimal.Pushes) << Shown(rows);
      } else {
        EXPECT_EQ(fast.Status, TSolveStatus::noSolution) << Shown(rows);
      }
    }
    if (optimal.Status == TSolveStatus::solved) {
      ++solvable;
    } else {
      ++unsolvable;
      // Searched to the end, each pruning visits a part of what the plain search does.
      const TSolveResult with = SolveLevel(level, TSolveMode::fast, Limits(true, false));
      const TSolveResult patterns = SolveLevel(level, TSolveMode::fast, Limits(false, false, true));
      const TSolveResult sides =
          SolveLevel(level, TSolveMode::fast,
                     Limits(false, false, false, 0, false, false, false, false, true));
      const TSolveResult without = SolveLevel(level, TSolveMode::fast, Limits(false, false));
      EXPECT_EQ(with.Status, TSolveStatus::noSolution) << Shown(rows);
      EXPECT_EQ(patterns.Status, TSolveStatus::noSolution) << Shown(rows);
      EXPECT_EQ(sides.Status, TSolveStatus::noSolution) << Shown(rows);
      EXPECT_EQ(without.Status, TSolveStatus::noSolution) << Shown(rows);
      EXPECT_LE(with.States, without.States) << Shown(rows);
      EXPECT_LE(patterns.States, without.States) << Shown(rows);
      EXPECT_LE(sides.States, without.States) << Shown(rows);
      statesWithSides += sides.States;
      statesWithCorrals += with.States;
      statesWithPatterns += patterns.States;
      statesWithout += without.States;
    }
  }
  EXPECT_GT(solvable, 150);
  EXPECT_GT(unsolvable, 150);
  EXPECT_LT(statesWithCorrals * 10, statesWithout * 9) << statesWithCorrals << " " << statesWithout;
  EXPECT_LT(statesWithPatterns * 10, statesWithout * 9)
      << statesWithPatterns << " " << statesWithout;
  EXPECT_LT(statesWithSides, statesWithout) << statesWithSides << " " << statesWithout;
  EXPECT_LT(optimalStates, plainOptimalStates);
}

// Each technique on a level where it decides: the fast search still wins the level, and
// stores fewer positions with the technique than without it.
TEST(SolverTechniques, CorralsGoalRoomsPatternsTunnelsAndTheSearchBackEachCutTheSearch) {
  using TTechnique = bool TFastTechniques::*;
  struct Case {
    const char* what;
    Lines rows;
    TTechnique technique;
    // The others switched on beside it; none unless said.
    std::vector<TTechnique> with = {};
  };
  const Case cases[] = {
      // The boxes fence in floor that the pusher can only enter by pushing them into it.
      {"corral",
       {"  #####", "###   #", "#.@$  #", "### $.#", "#.##$ #", "# # . ##", "#$ *$$.#", "#   .  #",
        "########"},
       &TFastTechniques::Corrals},
      // Three targets close together, to be filled from the far end.
      {"goal room",
       {"   ####", "####  #", "#   $ #", "#  .$@#", "##.#$ #", " #.   #", " ######"},
       &TFastTechniques::GoalRooms},
      // Boxes that meet against the inner wall lock each other in ways no fixed rule knows.
      {"pattern deadlock",
       {"########", "## $ . #", "#  #.$ #", "#  $ @##", "#  $.  #", "#   .  #", "########"},
       &TFastTechniques::Patterns},
      // Boxes go down a long tunnel one after the other; each push on stops at a target in it,
      // and none goes on into the dead end beyond.
      {"tunnel",
       {"################", "#     ##########", "#@$ $       .. #", "#     ##########",
        "################"},
       &TFastTechniques::Tunnels},
      // Taken apart from the targets, the store room empties in a few pulls; filled from the
      // start, the boxes outside have many ways to go wrong first. The two searches meet long
      // before the forward one alone gets there.
      {"search back",
       {"#######", "#     ####", "# #    @.#", "#  #$ ...#", "# $$ #  .#", "## # #   #",
        " #   $ $ #", " ##  #####", "  #  #", "  ####"},
       &TFastTechniques::Backward,
       {&TFastTechniques::Corrals, &TFastTechniques::GoalRooms, &TFastTechniques::Tunnels,
        &TFastTechniques::Advised}},
      // The pusher starts in a pocket whose only way out is the box's cell. Pushed right, the
      // box can come back but never again with the pusher above it, and so never reaches the
      // target below: a simple dead square does not see that, as it lets the pusher stand
      // anywhere.
      {"side deadlock",
       {"#######", "#  @###", "## $  #", "###   #", "#  .  #", "#######"},
       &TFastTechniques::SideDeadlocks},
      // The built-in Expert 2: the greedy order alone stores over a hundred times as many
      // positions as with the order by bound and pushes taking every fourth turn.
      {"steady order",
       {"    ######", "  ###   .##", "  # $ $#..#", "### #  #  #", "#  $   #  #", "# $ $     #",
        "#@##....  #", "# $  $#####", "####  #", "   ####"},
       &TFastTechniques::Steady},
  };
  for (const Case& c : cases) {
    TSolveLimits withLimits = Limits(false, false);
    for (const TTechnique other : c.with) withLimits.Fast.*other = true;
    TSolveLimits withoutLimits = withLimits;
    withLimits.Fast.*c.technique = true;
    withoutLimits.Fast.*c.technique = false;
    const TSolveResult with = SolveLevel(MakeLevel(c.rows), TSolveMode::fast, withLimits);
    const TSolveResult without = SolveLevel(MakeLevel(c.rows), TSolveMode::fast, withoutLimits);
    ASSERT_EQ(with.Status, TSolveStatus::solved) << c.what << " " << with.Reason;
    ASSERT_EQ(without.Status, TSolveStatus::solved) << c.what;
    EXPECT_EQ(WinFault(c.rows, with.Solution), "") << c.what;
    EXPECT_LT(with.States, without.States) << c.what;
  }
}

// The filling order of a dead-end corridor of targets starts at its far end; a box is taken
// round a corner by the fewest pushes, and the pushes replay.
TEST(SolverTechniques, FillingOrderAndBoxPathsOnSmallBoards) {
  const TBoard corridor(MakeLevel({"########", "#...   #", "#### $ #", "#  $ $@#", "########"}));
  ASSERT_TRUE(corridor.Problem.empty());
  const std::vector<TCell> order =
      PackingOrder(corridor, std::chrono::steady_clock::time_point::max(), UINT64_MAX);
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], CellAt(corridor, 1, 1));
  EXPECT_EQ(order[1], CellAt(corridor, 2, 1));
  EXPECT_EQ(order[2], CellAt(corridor, 3, 1));

  const Lines rows = {"#######", "#     #", "#@$   #", "##### #", "    #.#", "    ###"};
  const TBoard board(MakeLevel(rows));
  ASSERT_TRUE(board.Problem.empty());
  std::vector<uint8_t> occupied(board.CellCount, 0);
  std::vector<TBoxPush> path;
  const TCell box = CellAt(board, 2, 2), goal = CellAt(board, 5, 4);
  ASSERT_TRUE(BoxPushPath(board, occupied, box, board.Pusher, goal, path));
  std::string solution;
  TCell pusher = board.Pusher;
  occupied[box] = 1;
  for (const TBoxPush& push : path) {
    ASSERT_TRUE(
        AppendWalk(board, occupied, pusher, board.Next[push.From][push.Direction ^ 2], solution));
    solution.push_back(PushLetters[push.Direction]);
    occupied[push.From] = 0;
    occupied[board.Next[push.From][push.Direction]] = 1;
    pusher = push.From;
  }
  EXPECT_EQ(path.size(), 5u);
  EXPECT_EQ(WinFault(rows, solution), "") << solution;
  // No way at all: the pusher cannot get behind the box.
  const TBoard walled(MakeLevel({"######", "#@ $.#", "######"}));
  std::vector<uint8_t> none(walled.CellCount, 0);
  EXPECT_FALSE(
      BoxPushPath(walled, none, CellAt(walled, 3, 1), walled.Pusher, CellAt(walled, 1, 1), path));
}

// A dead-end passage one cell wide is known cell by cell from its far end; a box pushed into it
// behind another, with a target still empty behind that one, is dead, and leaving such
// positions out keeps the fewest pushes and moves.
TEST(SolverTechniques, ABoxShutInBehindAnotherInADeadEndPassageIsDead) {
  const Lines rows = {"#########", "#...    #", "####$ $ #", "   # $ @#", "   #    #", "   ######"};
  const TBoard board(MakeLevel(rows));
  // The passage is the three targets; the cell after them opens onto the room.
  EXPECT_EQ(board.Deeper[CellAt(board, 1, 1)], NoCell);
  EXPECT_EQ(board.Deeper[CellAt(board, 2, 1)], CellAt(board, 1, 1));
  EXPECT_EQ(board.Deeper[CellAt(board, 3, 1)], CellAt(board, 2, 1));
  EXPECT_EQ(board.Deeper[CellAt(board, 4, 1)], NoCell);
  EXPECT_EQ(board.Deeper[CellAt(board, 6, 4)], NoCell);
  // A floor that is one passage from end to end leads in from one of its ends only.
  const TBoard line(MakeLevel({"#######", "#@ $ .#", "#######"}));
  int inwards = 0, outwards = 0;
  for (int x = 2; x <= 4; ++x) {
    const TCell deeper = line.Deeper[CellAt(line, x, 1)];
    inwards += deeper == CellAt(line, x - 1, 1);
    outwards += deeper == CellAt(line, x + 1, 1);
  }
  EXPECT_TRUE((inwards == 3 && outwards == 0) || (inwards == 0 && outwards == 3));

  TSolveLimits with;
  with.Seconds = 0;
  with.Optimal = PlainOptimalTechniques();
  TSolveLimits without = with;
  with.Optimal.Pockets = true;
  const TSolveResult cut = SolveLevel(MakeLevel(rows), TSolveMode::optimal, with);
  const TSolveResult plain = SolveLevel(MakeLevel(rows), TSolveMode::optimal, without);
  ASSERT_EQ(cut.Status, TSolveStatus::solved);
  ASSERT_EQ(plain.Status, TSolveStatus::solved);
  EXPECT_EQ(cut.Pushes, plain.Pushes);
  EXPECT_EQ(cut.Moves, plain.Moves);
  EXPECT_EQ(WinFault(rows, cut.Solution), "");
  EXPECT_LT(cut.States, plain.States);
}

// The push distances that count the pusher's walk round the box are the fewest pushes of a lone
// box from its best start of the pusher, as the box path search finds them one by one; never
// fewer than the board's, and more wherever a passage one cell wide leaves the pusher behind.
TEST(SolverTechniques, SideDistancesAreTheLoneBoxesFewestPushes) {
  TSmallLevels levels(20261218);
  int larger = 0;
  std::vector<TBoxPush> path;
  for (int n = 0; n < 40; ++n) {
    const Lines rows = levels.Next();
    const TBoard board(MakeLevel(rows));
    ASSERT_TRUE(board.Problem.empty()) << Shown(rows);
    TSideDistances sides;
    ASSERT_TRUE(sides.Build(board, SIZE_MAX, std::chrono::steady_clock::time_point::max()));
    std::vector<uint8_t> empty(board.CellCount, 0);
    for (std::size_t t = 0; t < board.Targets.size(); ++t) {
      for (int c = 0; c < board.CellCount; ++c) {
        const TCell box = static_cast<TCell>(c);
        std::size_t fewest = Unreachable;
        for (int p = 0; p < board.CellCount; ++p) {
          if (p == c ||
              !BoxPushPath(board, empty, box, static_cast<TCell>(p), board.Targets[t], path)) {
            continue;
          }
          fewest = std::min(fewest, path.size());
        }
        const uint16_t side = sides.Distance()[t][c];
        ASSERT_EQ(side, fewest) << Shown(rows) << "cell " << c << " target " << t;
        EXPECT_GE(side, board.PushDistance[t][c]) << Shown(rows);
        larger += side > board.PushDistance[t][c];
      }
    }
  }
  EXPECT_GT(larger, 0);
  // Beyond its cells it builds nothing, and the search keeps the board's table.
  const TBoard corridor(MakeLevel({"#######", "#@ $ .#", "#######"}));
  TSideDistances tooLarge;
  EXPECT_FALSE(tooLarge.Build(corridor, 10, std::chrono::steady_clock::time_point::max()));
}

// The goal macros give up on this level at once and it has no solution; the search back, left to
// go on alone, could wander through more than a hundred thousand positions before the search
// without macros, which proves at once that there is none, got its turn.
TEST(SolverTechniques, TheSearchBackGoingOnAloneDoesNotHoldUpANoSolutionAnswer) {
  const Lines rows = {"##########", "#..... # #", "#        #", "#     #  #", "#$$    @ #",
                      "#  #   $ #", "##$$     #", "##   # # #", "##########"};
  TSolveLimits limits;
  limits.Seconds = 20;
  limits.MaxStates = 50'000;
  limits.Fast.Sprint = 0;
  const TSolveResult result = SolveLevel(MakeLevel(rows), TSolveMode::fast, limits);
  EXPECT_EQ(result.Status, TSolveStatus::noSolution) << result.Reason << " " << result.States;
}

// The box on the corridor's middle target fills the first target of the order, so the goal cuts
// keep it there, though the pusher has to get past it to the boxes below. The search with the
// goal macros gives way once its filling has stalled, instead of running through everything it
// can reach in the room above first.
TEST(SolverTechniques, AStalledFillingOrderGivesWayToTheSearchWithoutGoalMacros) {
  const Lines rows = {"#############", "#           #", "#           #", "#  $  .  $  #",
                      "#     @   . #", "#           #", "######.######", "######*######",
                      "######.######", "####     ####", "#### $ $ ####", "####     ####",
                      "#############"};
  TSolveLimits limits = Limits(false, true);
  limits.Fast.StallStates = 50;
  const TSolveResult stalled = SolveLevel(MakeLevel(rows), TSolveMode::fast, limits);
  limits.Fast.StallStates = 0;
  const TSolveResult exhausted = SolveLevel(MakeLevel(rows), TSolveMode::fast, limits);
  ASSERT_EQ(stalled.Status, TSolveStatus::solved) << stalled.Reason;
  ASSERT_EQ(exhausted.Status, TSolveStatus::solved) << exhausted.Reason;
  EXPECT_EQ(WinFault(rows, stalled.Solution), "");
  EXPECT_LT(stalled.States, exhausted.States);
}

// A search that stops at its memory limit with time left hands over to the other orders, each
// from the start and each within the same limit. The built-in "DUSTY ENTRY": with the third
// order taking every fourth turn, the search outgrows 16 MB; without it, the short first run
// solves the level in about 25,000 positions.
TEST(SolverTechniques, AnotherOrderTakesOverFromASearchOutOfMemory) {
  const Lines rows = {"     ####",      "   ###  #",      "   # $$ #",      "   #    # ####",
                      "  ##  # ###  #", "###       $$ #", "#            #", "# $ #  ##  $ #",
                      "# $ #   #  $@#", "## $#    # ###", " #  ##...# #",   " #  ##...  #",
                      " #####...$$#",   "     #..#  #",   "     ####  #",   "        ####"};
  TSolveLimits limits;
  limits.Seconds = 60;
  limits.MemoryBytes = 16u << 20;
  limits.Fast.OtherOrders = false;
  const TSolveResult alone = SolveLevel(MakeLevel(rows), TSolveMode::fast, limits);
  EXPECT_EQ(alone.Status, TSolveStatus::limitReached);
  EXPECT_EQ(alone.Reason, "memory limit reached");
  limits.Fast.OtherOrders = true;
  const TSolveResult handedOver = SolveLevel(MakeLevel(rows), TSolveMode::fast, limits);
  ASSERT_EQ(handedOver.Status, TSolveStatus::solved) << handedOver.Reason;
  EXPECT_EQ(WinFault(rows, handedOver.Solution), "");
  // The positions of the search that ran out count too.
  EXPECT_GT(handedOver.States, alone.States);
}
