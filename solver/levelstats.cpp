// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/levelstats.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <utility>
#include <vector>

#include "solver/board.h"
#include "solver/searchsteps.h"
#include "solver/statestore.h"

namespace {
// Pushes that bring the box from its start to each cell, alone on the board, the pusher starting
// at pusher. Unlike the board's push distances this walks the pusher round the box, so a box in
// a corridor that the pusher cannot get behind stays where it is.
std::vector<uint32_t> LonePushes(const TBoard& board, TCell box, TCell pusher) {
  constexpr uint32_t never = UINT32_MAX;
  // A state is the box's cell and the side of it the pusher stands on after a push.
  std::vector<uint32_t> stateDistance(static_cast<std::size_t>(board.CellCount) * 4, never);
  std::vector<uint32_t> best(board.CellCount, never);
  std::vector<uint8_t> occupied(board.CellCount, 0);
  TReach reach(board.CellCount);
  struct TItem {
    TCell Box, Pusher;
    uint32_t Pushes;
  };
  std::vector<TItem> queue{{box, pusher, 0}};
  best[box] = 0;
  for (std::size_t i = 0; i < queue.size(); ++i) {
    const TItem item = queue[i];
    occupied[item.Box] = 1;
    reach.Flood(board, occupied, item.Pusher);
    occupied[item.Box] = 0;
    for (int d = 0; d < 4; ++d) {
      const TCell behind = board.Next[item.Box][d ^ 2], to = board.Next[item.Box][d];
      if (behind == NoCell || to == NoCell || !reach.Reached(behind)) continue;
      // After the push the pusher stands on the box's old cell, on side d ^ 2 of to.
      uint32_t& seen = stateDistance[static_cast<std::size_t>(to) * 4 + (d ^ 2)];
      if (seen != never) continue;
      seen = item.Pushes + 1;
      best[to] = std::min(best[to], seen);
      queue.push_back({to, item.Box, seen});
    }
  }
  return best;
}

int64_t LoneMatching(const TBoard& board) {
  const int boxes = static_cast<int>(board.Boxes.size());
  const int targets = static_cast<int>(board.Targets.size());
  if (boxes == 0 || boxes > targets) return -1;
  const int64_t impossible = int64_t(1) << 40;
  std::vector<int64_t> cost(static_cast<std::size_t>(boxes) * targets, impossible);
  for (int b = 0; b < boxes; ++b) {
    const std::vector<uint32_t> pushes = LonePushes(board, board.Boxes[b], board.Pusher);
    for (int t = 0; t < targets; ++t) {
      if (pushes[board.Targets[t]] != UINT32_MAX) {
        cost[static_cast<std::size_t>(b) * targets + t] = pushes[board.Targets[t]];
      }
    }
  }
  const int64_t total = MinimumAssignment(cost, boxes, targets);
  return total >= impossible ? -1 : total;
}

// One push of a solution: the box, numbered by its place in the board's start list, where it
// stood before and after, the pusher's cell before the push, and the direction.
struct TPushStep {
  int Box;
  TCell From, To, Pusher;
  int Direction;
};

// Plays the solution on the board, following each box by name, and lists its pushes and the
// cells anything ever stands on. Empty when it solves the level, else what went wrong.
std::string PlaySolution(const TBoard& board, std::string_view solution,
                         std::vector<TPushStep>& pushes, std::vector<uint8_t>& used) {
  std::vector<int> boxAt(board.CellCount, -1);
  used.assign(board.CellCount, 0);
  for (std::size_t b = 0; b < board.Boxes.size(); ++b) {
    boxAt[board.Boxes[b]] = static_cast<int>(b);
    used[board.Boxes[b]] = 1;
  }
  TCell pusher = board.Pusher;
  used[pusher] = 1;
  for (std::size_t k = 0; k < solution.size(); ++k) {
    const char letter = solution[k];
    int d = 0;
    while (d < 4 && letter != MoveLetters[d] && letter != PushLetters[d]) ++d;
    if (d == 4) return "letter " + std::to_string(k + 1) + " is no move";
    const TCell next = board.Next[pusher][d];
    if (next == NoCell) return "step " + std::to_string(k + 1) + " walks into a wall";
    const int box = boxAt[next];
    if (box >= 0) {
      const TCell to = board.Next[next][d];
      if (to == NoCell || boxAt[to] >= 0) {
        return "step " + std::to_string(k + 1) + " pushes a box that cannot move";
      }
      boxAt[next] = -1;
      boxAt[to] = box;
      used[to] = 1;
      pushes.push_back({box, next, to, pusher, d});
    }
    pusher = next;
    used[pusher] = 1;
  }
  for (TCell target : board.Targets) {
    if (boxAt[target] < 0) return "the solution leaves a target empty";
  }
  return "";
}

// The groups of TSolutionParts, found walking the solution backwards: from the end towards the
// start boxes only join the set still to be pushed and groups only merge, so one union-find
// holds the groups at every push in turn. A group that, going forwards, ends with its last box
// alone is one part (a split gives one more such end than it had groups), so the parts are the
// boxes that are alone in their group at their own last push. Linear in the pushes.
TSolutionParts Parts(const TBoard& board, const std::vector<TPushStep>& pushes) {
  TSolutionParts parts;
  parts.SubProblems = 0;
  parts.Errands = 0;
  const int boxes = static_cast<int>(board.Boxes.size());
  const int count = static_cast<int>(pushes.size());
  std::vector<int> parent(boxes), size(boxes, 1), lastPush(boxes, -1);
  for (int b = 0; b < boxes; ++b) parent[b] = b;
  for (int k = 0; k < count; ++k) lastPush[pushes[k].Box] = k;
  auto find = [&](int b) {
    int root = b;
    while (parent[root] != root) root = parent[root];
    while (parent[b] != root) b = std::exchange(parent[b], root);
    return root;
  };
  int groups = 0;
  auto unite = [&](int a, int b) {
    a = find(a);
    b = find(b);
    if (a == b) return;
    if (size[a] < size[b]) std::swap(a, b);
    parent[b] = a;
    size[a] += size[b];
    --groups;
  };
  // open[j] leads to the first push at or after j not yet known to share a group with the push
  // after it, so that each pair of neighbouring pushes is joined once.
  std::vector<int> open(static_cast<std::size_t>(count) + 1);
  for (int j = 0; j <= count; ++j) open[j] = j;
  auto firstOpen = [&](int j) {
    int root = j;
    while (open[root] != root) root = open[root];
    while (open[j] != root) j = std::exchange(open[j], root);
    return root;
  };
  // The box whose pushes from here on first used each cell; any later user is in its group.
  std::vector<int> owner(board.CellCount, -1);
  std::vector<uint8_t> active(boxes, 0);
  for (int k = count - 1; k >= 0; --k) {
    const TPushStep& push = pushes[k];
    const int box = push.Box;
    if (!active[box]) {
      active[box] = 1;
      ++groups;
    }
    // Every push between this one and the box's last interleaves with the box's pushes.
    for (int j = firstOpen(k); j < lastPush[box]; j = firstOpen(j)) {
      unite(pushes[j].Box, pushes[j + 1].Box);
      open[j] = j + 1;
    }
    const TCell cells[3] = {push.From, push.To, push.Pusher};
    for (const TCell cell : cells) {
      if (owner[cell] >= 0) unite(box, owner[cell]);
      for (int d = 0; d < 4; ++d) {
        const TCell side = board.Next[cell][d];
        if (side != NoCell && owner[side] >= 0) unite(box, owner[side]);
      }
    }
    for (const TCell cell : cells) {
      if (owner[cell] < 0) owner[cell] = box;
    }
    if (k == lastPush[box] && size[find(box)] == 1) ++parts.SubProblems;
  }
  parts.Errands = groups;
  return parts;
}

// Whether the push takes its box farther from every target it could reach alone before it.
bool IsCounterPush(const TBoard& board, const TPushStep& push) {
  bool reachable = false;
  for (const std::vector<uint16_t>& distance : board.PushDistance) {
    const uint16_t before = distance[push.From];
    if (before == Unreachable) continue;
    reachable = true;
    if (distance[push.To] <= before) return false;
  }
  return reachable;
}

// Plays the solution on the board and measures it. Empty when it solves the level.
std::string MeasureSolution(const TBoard& board, std::string_view solution, TLevelStats& stats) {
  std::vector<TPushStep> pushes;
  std::vector<uint8_t> used;
  const std::string problem = PlaySolution(board, solution, pushes, used);
  if (!problem.empty()) return problem;
  std::vector<int32_t> runs(board.Boxes.size(), 0);
  int32_t changes = 0, lines = 0, counter = 0, offTarget = 0;
  int lastBox = -1, lastDirection = -1;
  for (const TPushStep& push : pushes) {
    if (push.Box != lastBox) {
      ++changes;
      ++runs[push.Box];
    }
    if (push.Box != lastBox || push.Direction != lastDirection) ++lines;
    if (IsCounterPush(board, push)) ++counter;
    if (board.IsTarget[push.From] && !board.IsTarget[push.To]) ++offTarget;
    lastBox = push.Box;
    lastDirection = push.Direction;
  }
  stats.Pushes = static_cast<int32_t>(pushes.size());
  stats.Moves = static_cast<int32_t>(solution.size());
  stats.BoxChanges = changes;
  stats.MovedBoxes = static_cast<int32_t>(
      std::count_if(runs.begin(), runs.end(), [](int32_t r) { return r > 0; }));
  stats.Lines = lines;
  stats.UnusedFloor = static_cast<int32_t>(std::count(used.begin(), used.end(), 0));
  stats.CounterPushes = counter;
  stats.OffTargetPushes = offTarget;
  stats.Reparked = static_cast<int32_t>(
      std::count_if(runs.begin(), runs.end(), [](int32_t r) { return r > 1; }));
  const TSolutionParts parts = Parts(board, pushes);
  stats.SubProblems = parts.SubProblems;
  stats.Errands = parts.Errands;
  return "";
}

// Whether the pusher, walled in by walls and boxes, has exactly one push to make.
bool IsForcedStart(const TBoard& board) {
  std::vector<uint8_t> occupied(board.CellCount, 0);
  for (TCell box : board.Boxes) occupied[box] = 1;
  TReach reach(board.CellCount);
  reach.Flood(board, occupied, board.Pusher);
  int pushes = 0;
  for (TCell box : board.Boxes) {
    for (int d = 0; d < 4; ++d) {
      const TCell behind = board.Next[box][d ^ 2], to = board.Next[box][d];
      if (behind != NoCell && to != NoCell && reach.Reached(behind) && !occupied[to]) ++pushes;
    }
  }
  return pushes == 1;
}
}  // namespace

TLevelStats MeasureLevel(const TLevel& level, std::string_view solution) {
  TLevelStats stats;
  try {
    const TBoard board(level);
    if (!board.Problem.empty()) {
      stats.Problem = board.Problem;
      return stats;
    }
    if (board.CellCount == 0) {
      stats.Problem = "the level has no boxes";
      return stats;
    }
    stats.Boxes = static_cast<int32_t>(board.Boxes.size());
    stats.Room = board.CellCount;
    stats.DeadSquares =
        static_cast<int32_t>(std::count(board.IsDead.begin(), board.IsDead.end(), 1));
    stats.LoneMatching = LoneMatching(board);
    stats.ForcedStart = IsForcedStart(board);
    if (!solution.empty()) stats.Problem = MeasureSolution(board, solution, stats);
  } catch (const std::bad_alloc&) {
    stats.Problem = "out of memory";
  }
  return stats;
}

TSolutionParts SolutionParts(const TLevel& level, std::string_view solution) {
  try {
    const TBoard board(level);
    if (!board.Problem.empty() || board.CellCount == 0) return {};
    std::vector<TPushStep> pushes;
    std::vector<uint8_t> used;
    if (!PlaySolution(board, solution, pushes, used).empty()) return {};
    return Parts(board, pushes);
  } catch (const std::bad_alloc&) {
    return {};
  }
}

TBreadthFirstCount CountBreadthFirstStates(const TLevel& level, uint64_t cap, double seconds) {
  using TClock = std::chrono::steady_clock;
  const TClock::time_point started = TClock::now();
  TBreadthFirstCount count;
  try {
    const TBoard board(level);
    if (!board.Problem.empty() || board.CellCount == 0) return count;
    const int boxes = static_cast<int>(board.Boxes.size());
    TStateStore store(boxes + 1);
    TReach reach(board.CellCount), childReach(board.CellCount);
    std::vector<uint8_t> occupied(board.CellCount, 0);
    std::vector<uint16_t> state(board.Boxes.begin(), board.Boxes.end());
    for (TCell box : board.Boxes) occupied[box] = 1;
    state.push_back(reach.Flood(board, occupied, board.Pusher));
    for (TCell box : board.Boxes) occupied[box] = 0;
    store.Insert(state.data());
    count.States = 1;
    if (board.AllOnTargets(state.data(), boxes)) {
      count.End = TBreadthFirstEnd::solved;
      return count;
    }
    if (cap <= 1) {
      count.End = TBreadthFirstEnd::capped;
      return count;
    }
    // The store numbers states in the order they arrive, which is breadth-first order: it is
    // its own queue.
    std::vector<uint16_t> current(boxes + 1), child(boxes + 1);
    bool done = false;
    for (uint32_t index = 0; index < store.Size() && !done; ++index) {
      if ((index & 255) == 255 && seconds > 0 &&
          std::chrono::duration<double>(TClock::now() - started).count() > seconds) {
        count.End = TBreadthFirstEnd::timedOut;
        count.States = store.Size();
        return count;
      }
      std::copy_n(store.State(index), boxes + 1, current.begin());
      reach.ForEachBoxSide(board, occupied, current.data(), boxes, [&](int j, TCell box, int d) {
        if (done) return;
        const TCell behind = board.Next[box][d ^ 2], to = board.Next[box][d];
        if (behind == NoCell || to == NoCell || !reach.Reached(behind) || occupied[to]) return;
        occupied[box] = 0;
        occupied[to] = 1;
        std::copy(current.begin(), current.end(), child.begin());
        MoveBoxSorted(child.data(), boxes, j, to);
        child[boxes] = childReach.Flood(board, occupied, box);
        occupied[to] = 0;
        occupied[box] = 1;
        if (!store.Insert(child.data()).Added) return;
        if (board.AllOnTargets(child.data(), boxes)) {
          count.End = TBreadthFirstEnd::solved;
          done = true;
        } else if (store.Size() >= cap) {
          count.End = TBreadthFirstEnd::capped;
          done = true;
        }
      });
    }
    count.States = store.Size();
    if (!done) count.End = TBreadthFirstEnd::exhausted;
  } catch (const std::bad_alloc&) {
    count.End = TBreadthFirstEnd::capped;
  }
  return count;
}
