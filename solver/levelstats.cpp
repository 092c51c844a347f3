// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/levelstats.h"

#include <algorithm>
#include <chrono>
#include <new>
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

// Plays the solution on the board, following each box by name. Empty when it solves the level.
std::string MeasureSolution(const TBoard& board, std::string_view solution, TLevelStats& stats) {
  std::vector<int> boxAt(board.CellCount, -1);
  std::vector<uint8_t> used(board.CellCount, 0);
  for (std::size_t b = 0; b < board.Boxes.size(); ++b) {
    boxAt[board.Boxes[b]] = static_cast<int>(b);
    used[board.Boxes[b]] = 1;
  }
  std::vector<uint8_t> moved(board.Boxes.size(), 0);
  TCell pusher = board.Pusher;
  used[pusher] = 1;
  int32_t pushes = 0, runs = 0, lines = 0, movedBoxes = 0;
  int lastBox = -1, lastDirection = -1;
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
      ++pushes;
      if (box != lastBox) ++runs;
      if (box != lastBox || d != lastDirection) ++lines;
      if (!moved[box]) {
        moved[box] = 1;
        ++movedBoxes;
      }
      lastBox = box;
      lastDirection = d;
    }
    pusher = next;
    used[pusher] = 1;
  }
  for (TCell target : board.Targets) {
    if (boxAt[target] < 0) return "the solution leaves a target empty";
  }
  stats.Pushes = pushes;
  stats.Moves = static_cast<int32_t>(solution.size());
  stats.BoxChanges = runs;
  stats.MovedBoxes = movedBoxes;
  stats.Lines = lines;
  stats.UnusedFloor = static_cast<int32_t>(std::count(used.begin(), used.end(), 0));
  return "";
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
    if (!solution.empty()) stats.Problem = MeasureSolution(board, solution, stats);
  } catch (const std::bad_alloc&) {
    stats.Problem = "out of memory";
  }
  return stats;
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
