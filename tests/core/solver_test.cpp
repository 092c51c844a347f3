// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <queue>
#include <string>
#include <tuple>
#include <unordered_map>
#include <vector>

#include "solver/assignment.h"
#include "solver/board.h"
#include "solver/chunkedvector.h"
#include "solver/featurequeue.h"
#include "solver/searchsteps.h"
#include "solver/statestore.h"
#include "tests/support/levelbuilder.h"

using Lines = std::vector<std::string>;

namespace {
int CountPushes(const std::string& solution) {
  int pushes = 0;
  for (char c : solution) pushes += std::isupper(static_cast<unsigned char>(c)) != 0;
  return pushes;
}

// The fewest pushes and then the fewest moves, found by trying everything: Dijkstra over whole
// boards (the pusher's own square included), a step costing (0, 1) and a push (1, 1).
struct TBest {
  bool Solvable = false;
  int Pushes = 0, Moves = 0;
};
TBest ExhaustiveSearch(const Lines& rows) {
  const int width = static_cast<int>(rows[0].size());
  std::string start;
  for (const std::string& row : rows) start += row;
  using TItem = std::tuple<int, int, std::string>;
  std::priority_queue<TItem, std::vector<TItem>, std::greater<TItem>> open;
  std::unordered_map<std::string, std::pair<int, int>> best;
  open.emplace(0, 0, start);
  best[start] = {0, 0};
  const int offsets[4] = {-1, 1, -width, width};
  while (!open.empty()) {
    auto [pushes, moves, board] = open.top();
    open.pop();
    if (best[board] != std::make_pair(pushes, moves)) continue;
    if (board.find('$') == std::string::npos) return {true, pushes, moves};
    const int p = static_cast<int>(board.find_first_of("@+"));
    for (int offset : offsets) {
      std::string next = board;
      const int n = p + offset, b = p + 2 * offset;
      const char leave = board[p] == '+' ? '.' : ' ';
      int cost = 0;
      if (board[n] == ' ' || board[n] == '.') {
        next[n] = board[n] == '.' ? '+' : '@';
      } else if ((board[n] == '$' || board[n] == '*') && (board[b] == ' ' || board[b] == '.')) {
        next[n] = board[n] == '*' ? '+' : '@';
        next[b] = board[b] == '.' ? '*' : '$';
        cost = 1;
      } else {
        continue;
      }
      next[p] = leave;
      const std::pair<int, int> reached{pushes + cost, moves + 1};
      const auto found = best.find(next);
      if (found != best.end() && found->second <= reached) continue;
      best[next] = reached;
      open.emplace(reached.first, reached.second, next);
    }
  }
  return {};
}

// Tiny walled rooms with a few boxes, walls and targets strewn by a fixed-seed generator.
class TTinyLevels {
 public:
  explicit TTinyLevels(uint64_t seed) : random_(seed) {}
  Lines Next() {
    const int width = 4 + Below(3), height = 3 + Below(3);
    std::vector<std::pair<int, int>> floor;
    Lines rows = RandomRoom(random_, width, height, 12, floor);
    const int boxes = 1 + Below(3);
    if (static_cast<int>(floor.size()) < 2 * boxes + 1) return Next();
    // Shuffle the floor, then take targets, boxes and the pusher from its front.
    for (std::size_t i = floor.size() - 1; i > 0; --i) std::swap(floor[i], floor[Below(i + 1)]);
    for (int i = 0; i < boxes; ++i) {
      rows[floor[i].second][floor[i].first] = '.';
      // Now and then a box starts on a target of its own.
      const auto& box = floor[Below(5) == 0 ? i : boxes + i];
      char& cell = rows[box.second][box.first];
      cell = cell == '.' ? '*' : '$';
    }
    for (const auto& [x, y] : floor) {
      char& cell = rows[y][x];
      if (cell == ' ' || cell == '.') {
        cell = cell == '.' ? '+' : '@';
        break;
      }
    }
    return rows;
  }

 private:
  int Below(std::size_t n) { return random_.Below(n); }
  TTestRandom random_;
};

TLevel Level(const Lines& rows) { return MakeLevel(rows); }

// The optimal search with none of its prunings, each alone, and all of them: one that loses the
// fewest pushes or moves shows alone even where another would hide it.
std::vector<std::pair<std::string, TOptimalTechniques>> OptimalTechniqueSets() {
  TOptimalTechniques none;
  none.Patterns = false;
  none.Dominance = false;
  none.CorralDeadlocks = false;
  none.Penalties = false;
  none.SideDistances = false;
  none.Pockets = false;
  std::vector<std::pair<std::string, TOptimalTechniques>> sets{{"none", none}};
  TOptimalTechniques one = none;
  one.Patterns = true;
  sets.emplace_back("patterns", one);
  one = none;
  one.Dominance = true;
  sets.emplace_back("dominance", one);
  one = none;
  one.CorralDeadlocks = true;
  sets.emplace_back("corral deadlocks", one);
  one = none;
  one.Penalties = true;
  sets.emplace_back("penalties", one);
  one = none;
  one.SideDistances = true;
  sets.emplace_back("side distances", one);
  one = none;
  one.Pockets = true;
  sets.emplace_back("pockets", one);
  TOptimalTechniques all;
  all.Patterns = true;
  all.CorralDeadlocks = true;
  all.Penalties = true;
  all.Pockets = true;
  sets.emplace_back("all", all);
  return sets;
}
}  // namespace

TEST(Solver, OptimalModeMatchesAnExhaustiveSearchOnTinyLevels) {
  TTinyLevels levels(20261216);
  int solvable = 0, unsolvable = 0;
  TSolveLimits limits;
  limits.Seconds = 0;
  // Random rooms seldom have a dead-end passage with two boxes in it: a few first that do, one
  // of them a floor that is a single passage from end to end (and has no solution). In the last
  // the pusher starts between the two boxes, and pushing the outer one out first saves a move.
  const std::vector<Lines> fixed = {
      {"########", "#...   #", "####$$ #", "   #  @#", "   #$  #", "   #####"},
      {"#######", "#.. $@#", "####$ #", "   #  #", "   ####"},
      {"#########", "#@ $ $..#", "#########"},
      {"#######", "#.$ $.#", "### ###", "  #@#  ", "  ###  "},
      {"##########", "#.$ @$.  #", "#######  #", "##########"},
  };
  for (std::size_t n = 0; n < 600 + fixed.size(); ++n) {
    const Lines rows = n < fixed.size() ? fixed[n] : levels.Next();
    std::string shown;
    for (const std::string& row : rows) shown += row + "\n";
    const TBest expected = ExhaustiveSearch(rows);
    const TSolveResult fast = SolveLevel(Level(rows), TSolveMode::fast, limits);
    for (const auto& [name, techniques] : OptimalTechniqueSets()) {
      TSolveLimits optimalLimits = limits;
      optimalLimits.Optimal = techniques;
      const TSolveResult optimal = SolveLevel(Level(rows), TSolveMode::optimal, optimalLimits);
      if (!expected.Solvable) {
        EXPECT_EQ(optimal.Status, TSolveStatus::noSolution) << name << "\n" << shown;
        continue;
      }
      ASSERT_EQ(optimal.Status, TSolveStatus::solved) << name << "\n" << shown;
      EXPECT_EQ(optimal.Pushes, expected.Pushes) << name << "\n" << shown;
      EXPECT_EQ(optimal.Moves, expected.Moves) << name << "\n" << shown;
      EXPECT_EQ(CountPushes(optimal.Solution), optimal.Pushes) << name << "\n" << shown;
      EXPECT_EQ(static_cast<int>(optimal.Solution.size()), optimal.Moves) << name << "\n" << shown;
      if (!optimal.Solution.empty()) {
        EXPECT_EQ(WinFault(rows, optimal.Solution), "") << name << "\n"
                                                        << shown << optimal.Solution;
      }
    }
    if (!expected.Solvable) {
      ++unsolvable;
      EXPECT_EQ(fast.Status, TSolveStatus::noSolution) << shown;
      continue;
    }
    ++solvable;
    ASSERT_EQ(fast.Status, TSolveStatus::solved) << shown;
    EXPECT_GE(fast.Pushes, expected.Pushes) << shown;
    if (!fast.Solution.empty()) {
      EXPECT_EQ(WinFault(rows, fast.Solution), "") << shown << fast.Solution;
    }
  }
  // The sample must exercise both answers to mean anything.
  EXPECT_GT(solvable, 120);
  EXPECT_GT(unsolvable, 120);
}

TEST(Solver, AnswersUnsolvedForLevelsWithoutASolutionOrOutsideWhatItHandles) {
  struct Case {
    const char* what;
    Lines rows;
    TSolveStatus status;
  };
  const Case cases[] = {
      {"box in a corner", {"#####", "#$ .#", "# @ #", "#####"}, TSolveStatus::noSolution},
      {"box walled off from the pusher",
       {"#######", "#@ .#$#", "#######"},
       TSolveStatus::noSolution},
      {"two boxes in a row in a corridor",
       {"#######", "#@$$..#", "#######"},
       TSolveStatus::noSolution},
      {"no boxes at all", {"####", "#@.#", "####"}, TSolveStatus::noSolution},
      {"no pusher", {"#####", "# $.#", "#####"}, TSolveStatus::unsupported},
      {"two pushers", {"######", "#@$.@#", "######"}, TSolveStatus::unsupported},
      {"more boxes than targets", {"######", "#@$$.#", "######"}, TSolveStatus::unsupported},
      {"no grid", {}, TSolveStatus::unsupported},
  };
  for (const Case& c : cases) {
    for (TSolveMode mode : {TSolveMode::optimal, TSolveMode::fast}) {
      const TSolveResult result = SolveLevel(Level(c.rows), mode, TSolveLimits{});
      EXPECT_EQ(result.Status, c.status) << c.what;
      EXPECT_TRUE(result.Solution.empty()) << c.what;
      EXPECT_FALSE(result.Reason.empty()) << c.what;
    }
  }
}

namespace {
// A wide open hall with boxes strewn over it: far too many arrangements to search in full.
Lines CrowdedHall(int width, int height, int boxes) {
  Lines rows(height, std::string(width, ' '));
  rows.front() = rows.back() = std::string(width, '#');
  for (std::string& row : rows) row.front() = row.back() = '#';
  for (int i = 0; i < boxes; ++i) {
    rows[2 + (i * 7) % (height - 4)][2 + (i * 13) % (width - 4)] = '$';
    rows[2 + (i * 5 + 1) % (height - 4)][2 + (i * 11 + 3) % (width - 4)] = '.';
  }
  // Boxes and targets may have landed on each other; count again and even them up.
  int surplus = 0;
  for (std::string& row : rows) {
    for (char& c : row) surplus += (c == '$') - (c == '.');
  }
  for (std::string& row : rows) {
    for (char& c : row) {
      if (surplus > 0 && c == ' ') c = '.', --surplus;
      if (surplus < 0 && c == ' ') c = '$', ++surplus;
    }
  }
  rows[1][1] = '@';
  return rows;
}
}  // namespace

TEST(Solver, GivesUpWithinItsLimitsOnLevelsTooLargeToSearch) {
  const Lines hall = CrowdedHall(60, 40, 40);
  struct Case {
    const char* what;
    TSolveLimits limits;
  };
  const Case cases[] = {
      {"time", {0.5, 0, 1ull << 30, {}, {}, {}}},
      {"states", {0, 2000, 1ull << 30, {}, {}, {}}},
      {"memory", {0, 0, 1u << 20, {}, {}, {}}},
  };
  for (const Case& c : cases) {
    const TSolveResult result = SolveLevel(Level(hall), TSolveMode::optimal, c.limits);
    EXPECT_EQ(result.Status, TSolveStatus::limitReached) << c.what;
    EXPECT_LT(result.Seconds, 10.0) << c.what;
    EXPECT_TRUE(result.Solution.empty()) << c.what;
  }
  // A grid with more floor than a stored state can number is refused before any search.
  const TSolveResult huge =
      SolveLevel(Level(CrowdedHall(400, 200, 10)), TSolveMode::fast, TSolveLimits{});
  EXPECT_EQ(huge.Status, TSolveStatus::unsupported);
  EXPECT_LT(huge.Seconds, 10.0);
}

// Levels with hundreds of boxes cost milliseconds a state, and thousands of targets gigabytes of
// tables: every phase keeps to the limits. These ran for half a minute past a two-second limit,
// and out of all memory.
TEST(Solver, KeepsItsLimitsOnLevelsWithManyBoxesOrTargets) {
  const double slack = std::getenv("CRATEFOLD_SANITIZED") ? 5.0 : 1.0;
  struct Case {
    const char* what;
    Lines rows;
    TSolveLimits limits;
    const char* reason;
  };
  // A hall packed with placed boxes around one loose box: a table of push distances per target.
  Lines packed = CrowdedHall(180, 180, 1);
  for (std::size_t y = 1; y + 1 < packed.size(); ++y)
    for (std::size_t x = 1; x + 1 < packed[y].size(); ++x)
      if (packed[y][x] == ' ' && (x + y) % 3 != 0) packed[y][x] = '*';
  const Case cases[] = {
      {"300 boxes, 1 s",
       CrowdedHall(44, 44, 300),
       {1.0, 0, 1ull << 30, {}, {}, {}},
       "time limit reached"},
      {"600 boxes, 1 s",
       CrowdedHall(70, 70, 600),
       {1.0, 0, 1ull << 30, {}, {}, {}},
       "time limit reached"},
      {"20,000 targets, 64 MB", packed, {5.0, 0, 64ull << 20, {}, {}, {}}, "memory limit reached"},
  };
  for (const Case& c : cases) {
    for (const TSolveMode mode : {TSolveMode::fast, TSolveMode::optimal}) {
      const TSolveResult result = SolveLevel(Level(c.rows), mode, c.limits);
      EXPECT_LT(result.Seconds, c.limits.Seconds * 1.1 + slack) << c.what;
      // The fast search may get through the smaller hall in time on a quick machine.
      if (mode == TSolveMode::fast && c.rows.size() < 50 && result.Status == TSolveStatus::solved) {
        continue;
      }
      EXPECT_EQ(result.Status, TSolveStatus::limitReached) << c.what;
      EXPECT_EQ(result.Reason, c.reason) << c.what;
    }
  }
}

// The per-position tables are kept in chunks that never move, so that the memory limit is spent on
// positions. Over several chunks, with pushes and pops mixed, they must keep what they hold, give
// the waiting positions back in the same order as a plain heap, and count their memory within a
// chunk of what they hold.
TEST(Solver, ChunkedTablesKeepTheirContentsAndOrderAndCountTheirMemory) {
  constexpr std::size_t count = 3 * TChunkedVector<uint32_t>::ChunkSize + 123;
  TChunkedVector<uint32_t> table;
  for (uint32_t i = 0; i < count; ++i) table.push_back(i * 7u);
  ASSERT_EQ(table.size(), count);
  for (uint32_t i = 0; i < count; i += 997) EXPECT_EQ(table[i], i * 7u);
  EXPECT_GE(table.MemoryBytes(), count * sizeof(uint32_t));
  EXPECT_LE(table.MemoryBytes(),
            (count + TChunkedVector<uint32_t>::ChunkSize) * sizeof(uint32_t) + 4096);

  TEntryHeap heap;
  std::priority_queue<std::pair<uint64_t, uint32_t>, std::vector<std::pair<uint64_t, uint32_t>>,
                      std::greater<>>
      plain;
  uint64_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 6364136223846793005ull + 1442695040888963407ull;
    return seed >> 33;
  };
  std::size_t popped = 0;
  for (int round = 0; round < 4; ++round) {
    // Few distinct keys, so that ties are decided by the index, as in a search.
    for (std::size_t i = 0; i < count; ++i) {
      const TQueueEntry entry{next() % 50, static_cast<uint32_t>(next() % 100000)};
      heap.Push(entry);
      plain.push({entry.Key, entry.Index});
    }
    // Half of what waits each round, everything in the last.
    const std::size_t pops = round == 3 ? plain.size() : count / 2;
    for (std::size_t i = 0; i < pops; ++i) {
      ASSERT_FALSE(heap.Empty());
      const TQueueEntry entry = heap.Pop();
      EXPECT_EQ(entry.Key, plain.top().first) << "pop " << popped;
      EXPECT_EQ(entry.Index, plain.top().second) << "pop " << popped;
      plain.pop();
      ++popped;
    }
  }
  EXPECT_TRUE(heap.Empty());
  // The first chunk and one emptied chunk kept for the next push.
  EXPECT_LE(heap.MemoryBytes(),
            2 * TChunkedVector<TQueueEntry>::ChunkSize * sizeof(TQueueEntry) + 4096);

  // Stored states stay where they are and are found again after the index has grown many times,
  // whether Insert added them or AddAt at the spot a missed Find gave, as the search adds them.
  TStateStore store(3);
  for (uint16_t i = 0; i < 40000; ++i) {
    const uint16_t state[3] = {i, static_cast<uint16_t>(i ^ 0x5555), 7};
    if (i % 2 == 0) {
      EXPECT_TRUE(store.Insert(state).Added);
    } else {
      TStateStore::TSpot spot;
      ASSERT_EQ(store.Find(state, &spot), UINT32_MAX);
      EXPECT_EQ(store.AddAt(state, spot), i);
    }
  }
  for (uint16_t i = 0; i < 40000; i += 61) {
    const uint16_t state[3] = {i, static_cast<uint16_t>(i ^ 0x5555), 7};
    EXPECT_EQ(store.Find(state), i);
    const TStateStore::TFound again = store.Insert(state);
    EXPECT_FALSE(again.Added);
    EXPECT_EQ(again.Index, i);
    EXPECT_EQ(store.State(i)[1], static_cast<uint16_t>(i ^ 0x5555));
  }
  EXPECT_EQ(store.Size(), 40000u);
  const uint16_t missing[3] = {1, 2, 3};
  EXPECT_EQ(store.Find(missing), UINT32_MAX);
}

TEST(Solver, FastModeSolvesLevelsTooLargeForTheOptimalSearch) {
  const Lines rows = {
      "####################",  //
      "#@                 #",  //
      "#  $ $ $ $ $ $ $   #",  //
      "#                  #",  //
      "#  . . . . . . .   #",  //
      "#                  #",  //
      "####################",
  };
  TSolveLimits limits;
  limits.Seconds = 20;
  const TSolveResult fast = SolveLevel(Level(rows), TSolveMode::fast, limits);
  ASSERT_EQ(fast.Status, TSolveStatus::solved);
  EXPECT_EQ(WinFault(rows, fast.Solution), "") << fast.Solution;
  EXPECT_EQ(fast.Pushes, CountPushes(fast.Solution));
}

// The solver and the generator both stand on these steps; a slip here would make the generator's
// depths disagree with the solver's proofs, so they are pinned down on their own.
TEST(Solver, SearchStepsFloodKeepBoxesSortedAndFindTheMovedBox) {
  const Lines rows = {
      "#######",  //
      "#@ $ .#",  //
      "#  $ .#",  //
      "#######",
  };
  const TBoard board(Level(rows));
  ASSERT_EQ(board.Problem, "");
  auto cell = [&board](int32_t x, int32_t y) {
    for (int c = 0; c < board.CellCount; ++c) {
      if (board.CellX[c] == x && board.CellY[c] == y) return static_cast<TCell>(c);
    }
    return NoCell;
  };

  // The two boxes wall the pusher into the left end.
  std::vector<uint8_t> occupied(board.CellCount, 0);
  for (TCell box : board.Boxes) occupied[box] = 1;
  TReach reach(board.CellCount);
  const TCell smallest = reach.Flood(board, occupied, cell(2, 2));
  EXPECT_EQ(smallest, std::min({cell(1, 1), cell(2, 1), cell(1, 2), cell(2, 2)}));
  EXPECT_EQ(reach.Cells().size(), 4u);
  EXPECT_TRUE(reach.Reached(cell(1, 1)));
  EXPECT_FALSE(reach.Reached(cell(4, 1)));
  EXPECT_EQ(reach.Distance(cell(1, 1)), 2u);
  // A second flood forgets the first.
  reach.Flood(board, occupied, cell(5, 1));
  EXPECT_FALSE(reach.Reached(cell(1, 1)));
  EXPECT_EQ(reach.Distance(cell(4, 2)), 2u);

  std::vector<uint16_t> boxes = {2, 5, 9, 14};
  MoveBoxSorted(boxes.data(), 4, 0, 11);
  EXPECT_EQ(boxes, (std::vector<uint16_t>{5, 9, 11, 14}));
  MoveBoxSorted(boxes.data(), 4, 3, 1);
  EXPECT_EQ(boxes, (std::vector<uint16_t>{1, 5, 9, 11}));
  MoveBoxSorted(boxes.data(), 4, 2, 10);
  EXPECT_EQ(boxes, (std::vector<uint16_t>{1, 5, 10, 11}));

  // The upper box pushed right.
  std::vector<uint16_t> before(board.Boxes.begin(), board.Boxes.end()), after = before;
  const int upper = before[0] == cell(3, 1) ? 0 : 1;
  MoveBoxSorted(after.data(), 2, upper, cell(4, 1));
  auto moved = [&board](const std::vector<uint16_t>& from, const std::vector<uint16_t>& to) {
    const TBoxMove move = MovedBox(board, from.data(), to.data(), 2);
    return std::make_tuple(move.From, move.To, move.Direction);
  };
  EXPECT_EQ(moved(before, after), std::make_tuple(cell(3, 1), cell(4, 1), 2));
  // Undone, the same box moves the other way.
  EXPECT_EQ(moved(after, before), std::make_tuple(cell(4, 1), cell(3, 1), 0));
  // No box moved: nothing to report, and no direction.
  EXPECT_EQ(moved(before, before), std::make_tuple(NoCell, NoCell, 4));
}

// The search's bounds solve each position's matching from the last one solved, and take the
// matching after one box moves from its parent's by one step, or less; each must come to what
// solving the problem afresh does, whichever way was taken.
TEST(Solver, TheMatchingAfterOneBoxMovesIsTheChangedProblemSolvedAfresh) {
  std::srand(20261217);
  auto brute = [](const std::vector<int64_t>& cost, int n) {
    std::vector<int> order(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
    int64_t best = INT64_MAX;
    do {
      int64_t total = 0;
      for (int i = 0; i < n; ++i) total += cost[static_cast<std::size_t>(i * n + order[i])];
      best = std::min(best, total);
    } while (std::next_permutation(order.begin(), order.end()));
    return best;
  };
  for (int round = 0; round < 400; ++round) {
    const int n = 1 + round % 6;
    auto value = [] {
      return std::rand() % 12 == 0 ? TAssignment::Impossible : int64_t{std::rand() % 9};
    };
    std::vector<int64_t> cost(static_cast<std::size_t>(n * n));
    for (int64_t& c : cost) c = value();
    TAssignment assignment;
    ASSERT_EQ(assignment.Solve(cost, n, n), brute(cost, n));
    // Then a walk of positions, each solved from the last: rows keyed by box cells, most boxes
    // staying where they were with the costs they had, and some moving on.
    std::vector<uint16_t> keys(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) keys[static_cast<std::size_t>(i)] = static_cast<uint16_t>(3 * i);
    for (int step = 0; step < 5; ++step) {
      const int moved = std::rand() % n;
      keys[static_cast<std::size_t>(moved)] = static_cast<uint16_t>(3 * moved + 1 + step % 2);
      for (int t = 0; t < n; ++t) {
        if (std::rand() % 3 == 0 || (step == 4 && t == 0)) {
          cost[static_cast<std::size_t>(moved * n + t)] = value();
        }
      }
      ASSERT_EQ(assignment.SolveAgain(cost, n, keys.data()), brute(cost, n))
          << "round " << round << " step " << step;
    }
    // Several changed rows after one Solve: each must leave it as it was.
    for (int change = 0; change < 6; ++change) {
      const int row = std::rand() % n;
      std::vector<int64_t> changed = cost;
      for (int t = 0; t < n; ++t) {
        int64_t& c = changed[static_cast<std::size_t>(row * n + t)];
        // A box one push on: each distance one less, one more or the same; sometimes all new.
        if (change % 3 == 2) {
          c = value();
        } else if (c != TAssignment::Impossible) {
          c = std::max<int64_t>(0, c + std::rand() % 3 - 1);
        }
      }
      EXPECT_EQ(assignment.WithRow(row, changed.data() + row * n), brute(changed, n))
          << "round " << round << " change " << change;
    }
  }

  // Positions taken from several queues in turn: more lines than kept answers, of several sizes,
  // sharing some boxes, each solved from whichever answer it starts from.
  struct TLine {
    int n;
    std::vector<int64_t> cost;
    std::vector<uint16_t> keys;
  };
  std::vector<TLine> lines;
  for (int l = 0; l < 11; ++l) {
    TLine line{2 + l % 5, {}, {}};
    line.cost.resize(static_cast<std::size_t>(line.n * line.n));
    for (int64_t& c : line.cost) c = std::rand() % 9;
    for (int i = 0; i < line.n; ++i) line.keys.push_back(static_cast<uint16_t>(20 * i + l % 3));
    lines.push_back(line);
  }
  TAssignmentSlots slots;
  for (int step = 0; step < 600; ++step) {
    TLine& line = lines[static_cast<std::size_t>(std::rand() % 11)];
    const int n = line.n, moved = std::rand() % n;
    line.keys[static_cast<std::size_t>(moved)] =
        static_cast<uint16_t>(20 * moved + std::rand() % 20);
    for (int t = 0; t < n; ++t) {
      if (std::rand() % 2 == 0)
        line.cost[static_cast<std::size_t>(moved * n + t)] = std::rand() % 9;
    }
    ASSERT_EQ(slots.SolveAgain(line.cost, n, line.keys.data()), brute(line.cost, n))
        << "step " << step;
    const int row = std::rand() % n;
    std::vector<int64_t> changed = line.cost;
    for (int t = 0; t < n; ++t) changed[static_cast<std::size_t>(row * n + t)] = std::rand() % 9;
    EXPECT_EQ(slots.WithRow(row, changed.data() + row * n), brute(changed, n)) << "step " << step;
  }
}

// The search names a child's pusher area from its parent's without a flood wherever it can; the
// area, its smallest cell and the areas outside it must be the flood's, on boards with rooms,
// corridors and pockets.
int OutsideAreas(const TBoard& board, const std::vector<uint8_t>& occupied, const TReach& area) {
  std::vector<uint8_t> seen(board.CellCount, 0);
  int areas = 0;
  for (int c = 0; c < board.CellCount; ++c) {
    if (occupied[c] || seen[c] || area.Reached(static_cast<TCell>(c))) continue;
    ++areas;
    std::vector<TCell> queue{static_cast<TCell>(c)};
    seen[c] = 1;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      for (int d = 0; d < 4; ++d) {
        const TCell next = board.Next[queue[i]][d];
        if (next == NoCell || occupied[next] || seen[next] || area.Reached(next)) continue;
        seen[next] = 1;
        queue.push_back(next);
      }
    }
  }
  return areas;
}

TEST(Solver, APushedAreaIsTheAreaAFloodFinds) {
  std::srand(1217);
  int edited = 0, pockets = 0, flooded = 0;
  for (int round = 0; round < 300; ++round) {
    Lines rows(8, std::string(9, '#'));
    std::string boxes, targets;
    for (int y = 1; y < 7; ++y) {
      for (int x = 1; x < 8; ++x) {
        const int r = std::rand() % 10;
        rows[y][x] = r < 3 ? '#' : r < 5 ? '$' : ' ';
      }
    }
    int count = 0;
    for (std::string& row : rows)
      count += static_cast<int>(std::count(row.begin(), row.end(), '$'));
    for (int y = 1; y < 7 && count > 0; ++y) {
      for (int x = 1; x < 8 && count > 0; ++x) {
        if (rows[y][x] == ' ') rows[y][x] = '.', --count;
      }
    }
    for (int y = 6; y >= 1; --y) {
      const std::size_t x = rows[y].find(' ');
      if (x != std::string::npos) {
        rows[y][x] = '@';
        break;
      }
    }
    const TBoard board(Level(rows));
    if (!board.Problem.empty()) continue;
    std::vector<uint8_t> occupied(board.CellCount, 0);
    for (TCell box : board.Boxes) occupied[box] = 1;
    TReach parent(board.CellCount), child(board.CellCount);
    TPushedArea pushed(board.CellCount);
    const TCell smallest = parent.Flood(board, occupied, board.Pusher);
    const int outsideBefore = OutsideAreas(board, occupied, parent);
    for (TCell box : board.Boxes) {
      for (int d = 0; d < 4; ++d) {
        const TCell behind = board.Next[box][d ^ 2], to = board.Next[box][d];
        if (behind == NoCell || to == NoCell || occupied[to] || !parent.Reached(behind)) continue;
        occupied[box] = 0;
        occupied[to] = 1;
        const TCell fast = pushed.Push(board, occupied, parent, box, to, d, smallest);
        const TCell flood = child.Flood(board, occupied, box);
        if (fast != NoCell) {
          ++edited;
          pockets += pushed.Pockets();
          EXPECT_EQ(fast, flood) << "round " << round;
          EXPECT_EQ(pushed.Lost(), parent.Reached(to));
          for (int c = 0; c < board.CellCount; ++c) {
            EXPECT_EQ(pushed.Contains(static_cast<TCell>(c)), child.Reached(static_cast<TCell>(c)))
                << "round " << round;
          }
          // The areas outside the pusher's: those before the push and one for each pocket.
          if (pushed.Lost()) {
            EXPECT_EQ(OutsideAreas(board, occupied, child), outsideBefore + pushed.Pockets())
                << "round " << round;
          }
        } else {
          ++flooded;
        }
        occupied[to] = 0;
        occupied[box] = 1;
      }
    }
  }
  // Every way must have been taken for the comparison to mean anything.
  EXPECT_GT(edited, 100);
  EXPECT_GT(pockets, 20);
  EXPECT_GT(flooded, 20);
}
