// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/board.h"

#include <algorithm>
#include <deque>
#include <limits>

#include "solver/assignment.h"

namespace {
bool IsWall(const TLevel& level, int32_t x, int32_t y) {
  return x < 0 || y < 0 || x >= level.Width || y >= level.Height || level.Cells[x][y] == '#';
}
}  // namespace

int64_t MinimumAssignment(const std::vector<int64_t>& cost, int n, int m) {
  // Scratch space kept between calls: this runs once for every state a search stores.
  thread_local TAssignment assignment;
  return assignment.Solve(cost, n, m);
}

TBoard::TBoard(const TLevel& level, const TBoardLimits& limits)
    : Width(level.Width), Height(level.Height) {
  if (Width <= 0 || Height <= 0 || level.Cells.Columns() < Width || level.Cells.Rows() < Height) {
    Problem = "the level has no grid";
    return;
  }
  // Find the one pusher the way the play board does: the last one in row-major order.
  int pushers = 0;
  int32_t px = -1, py = -1;
  int64_t boxCount = 0, targetCount = 0;
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) {
      const char c = level.Cells[x][y];
      if (c == '@' || c == '+') {
        ++pushers;
        px = x;
        py = y;
      }
      boxCount += c == '$' || c == '*';
      targetCount += c == '.' || c == '*' || c == '+';
    }
  }
  if (pushers != 1) {
    Problem = pushers == 0 ? "the level has no pusher" : "the level has more than one pusher";
    return;
  }
  if (boxCount == 0) {
    // The play board never announces a win on a level without boxes.
    Hopeless = true;
    return;
  }
  if (boxCount != targetCount) {
    Problem = "the level does not have as many boxes as targets";
    return;
  }

  // The floor the pusher can ever reach: boxes may move out of the way, walls never do.
  const int64_t gridCells = static_cast<int64_t>(Width) * Height;
  if (static_cast<uint64_t>(gridCells) * sizeof(int32_t) > limits.MemoryBytes) {
    LimitReached = "memory limit reached";
    return;
  }
  std::vector<int32_t> gridToCell(static_cast<std::size_t>(gridCells), -1);
  std::deque<std::pair<int32_t, int32_t>> queue;
  auto index = [this](int32_t x, int32_t y) { return static_cast<std::size_t>(y) * Width + x; };
  gridToCell[index(px, py)] = 0;
  CellX.push_back(px);
  CellY.push_back(py);
  queue.emplace_back(px, py);
  while (!queue.empty()) {
    const auto [x, y] = queue.front();
    queue.pop_front();
    for (int d = 0; d < 4; ++d) {
      const int32_t nx = x + DirectionDx[d], ny = y + DirectionDy[d];
      if (IsWall(level, nx, ny) || gridToCell[index(nx, ny)] >= 0) continue;
      if (static_cast<int>(CellX.size()) >= MaxBoardCells) {
        Problem = "the level is too large to search";
        return;
      }
      gridToCell[index(nx, ny)] = static_cast<int32_t>(CellX.size());
      CellX.push_back(nx);
      CellY.push_back(ny);
      queue.emplace_back(nx, ny);
    }
  }
  CellCount = static_cast<int>(CellX.size());
  Next.assign(CellCount, {NoCell, NoCell, NoCell, NoCell});
  IsTarget.assign(CellCount, 0);
  for (int c = 0; c < CellCount; ++c) {
    for (int d = 0; d < 4; ++d) {
      const int32_t nx = CellX[c] + DirectionDx[d], ny = CellY[c] + DirectionDy[d];
      if (!IsWall(level, nx, ny)) Next[c][d] = static_cast<TCell>(gridToCell[index(nx, ny)]);
    }
    const char here = level.Cells[CellX[c]][CellY[c]];
    if (here == '.' || here == '*' || here == '+') {
      IsTarget[c] = 1;
      Targets.push_back(static_cast<TCell>(c));
    }
    if (here == '$' || here == '*') Boxes.push_back(static_cast<TCell>(c));
  }
  Pusher = 0;
  Deeper.assign(CellCount, NoCell);
  auto exits = [this](TCell c) {
    int n = 0;
    for (int d = 0; d < 4; ++d) n += Next[c][d] != NoCell;
    return n;
  };
  for (int c = 0; c < CellCount; ++c) {
    if (exits(static_cast<TCell>(c)) != 1) continue;
    TCell in = static_cast<TCell>(c), at = NoCell;
    for (int d = 0; d < 4 && at == NoCell; ++d) at = Next[c][d];
    // Out along the passage while it stays one cell wide; a floor that is one passage from end
    // to end is walked from its first end only.
    while (exits(at) == 2 && Deeper[at] == NoCell) {
      Deeper[at] = in;
      TCell on = NoCell;
      for (int d = 0; d < 4; ++d) {
        if (Next[at][d] != NoCell && Next[at][d] != in) on = Next[at][d];
      }
      in = at;
      at = on;
    }
  }
  // A box the pusher can never reach stays where it is: fine on a target, fatal anywhere else.
  // A target it can never reach can never be covered.
  for (int32_t y = 0; y < Height; ++y) {
    for (int32_t x = 0; x < Width; ++x) {
      const char c = level.Cells[x][y];
      if (gridToCell[index(x, y)] < 0 && (c == '$' || c == '.')) Hopeless = true;
    }
  }

  // Push distances by pulling a lone box away from each target: a box at c comes to c + d when
  // the pusher, standing on c + d, can step back to c + 2d. A table per target: thousands of
  // targets on a large floor would take gigabytes, so the size is weighed first.
  const uint64_t tableBytes =
      static_cast<uint64_t>(Targets.size()) * (static_cast<uint64_t>(CellCount) * 2 + 32);
  if (tableBytes + static_cast<uint64_t>(gridCells) * sizeof(int32_t) > limits.MemoryBytes) {
    LimitReached = "memory limit reached";
    return;
  }
  PushDistance.assign(Targets.size(), std::vector<uint16_t>(CellCount, Unreachable));
  IsDead.assign(CellCount, 1);
  std::vector<TCell> frontier;
  for (std::size_t t = 0; t < Targets.size(); ++t) {
    if (std::chrono::steady_clock::now() > limits.Deadline) {
      LimitReached = "time limit reached";
      return;
    }
    std::vector<uint16_t>& distance = PushDistance[t];
    frontier.assign(1, Targets[t]);
    distance[Targets[t]] = 0;
    for (std::size_t i = 0; i < frontier.size(); ++i) {
      const TCell box = frontier[i];
      for (int d = 0; d < 4; ++d) {
        const TCell to = Next[box][d];
        if (to == NoCell || Next[to][d] == NoCell || distance[to] != Unreachable) continue;
        distance[to] = static_cast<uint16_t>(std::min<int>(distance[box] + 1, Unreachable - 1));
        frontier.push_back(to);
      }
    }
    for (int c = 0; c < CellCount; ++c) {
      if (distance[c] != Unreachable) IsDead[c] = 0;
    }
  }
  for (TCell box : Boxes) {
    if (IsDead[box]) Hopeless = true;
  }
}

std::size_t TBoard::MemoryBytes() const {
  std::size_t bytes = CellX.capacity() * 4 + CellY.capacity() * 4 + Next.capacity() * 8 +
                      IsTarget.capacity() + IsDead.capacity() + Deeper.capacity() * 2 +
                      Targets.capacity() * 2 + Boxes.capacity() * 2;
  for (const auto& table : PushDistance) bytes += table.capacity() * 2 + sizeof table;
  return bytes;
}

bool TBoard::AllOnTargets(const TCell* boxes, int count) const {
  for (int i = 0; i < count; ++i) {
    if (!IsTarget[boxes[i]]) return false;
  }
  return true;
}

uint32_t TBoard::LowerBound(const TCell* boxes, int count) const {
  const int targets = static_cast<int>(Targets.size());
  // A full assignment is exact for the relaxed problem and cheap for the box counts people play;
  // beyond that the sum of each box's nearest target still bounds the pushes from below.
  if (count > MaxMatchedBoxes) {
    uint32_t sum = 0;
    for (int i = 0; i < count; ++i) {
      uint16_t best = Unreachable;
      for (int t = 0; t < targets; ++t) best = std::min(best, PushDistance[t][boxes[i]]);
      if (best == Unreachable) return Unreachable;
      sum += best;
    }
    return sum;
  }
  const int64_t impossible = 1'000'000;
  thread_local std::vector<int64_t> cost;
  cost.assign(static_cast<std::size_t>(count) * targets, impossible);
  for (int i = 0; i < count; ++i) {
    bool any = false;
    for (int t = 0; t < targets; ++t) {
      const uint16_t d = PushDistance[t][boxes[i]];
      if (d != Unreachable) {
        cost[static_cast<std::size_t>(i) * targets + t] = d;
        any = true;
      }
    }
    if (!any) return Unreachable;
  }
  const int64_t total = MinimumAssignment(cost, count, targets);
  return total >= impossible ? Unreachable : static_cast<uint32_t>(total);
}
