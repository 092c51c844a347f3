// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/packing.h"

#include <algorithm>
#include <deque>

namespace {
// Fewest pulls that take the box on start to a cell at least two steps from every target, the
// boxes in fixed standing still and the pusher free to begin beside the box anywhere; -1 when
// there is no way out. Walking costs nothing, a pull costs one: a 0-1 breadth-first search over
// (box, pusher) pairs.
int PullsOut(const TBoard& board, const std::vector<uint8_t>& fixed,
             const std::vector<uint8_t>& nearTarget, TCell start, std::vector<uint32_t>& seen,
             std::vector<int>& cost, uint32_t& stamp) {
  const std::size_t cells = static_cast<std::size_t>(board.CellCount);
  if (++stamp == 0) {
    std::fill(seen.begin(), seen.end(), 0);
    stamp = 1;
  }
  auto key = [cells](TCell box, TCell pusher) { return box * cells + pusher; };
  std::deque<std::pair<TCell, TCell>> queue;
  for (int d = 0; d < 4; ++d) {
    const TCell pusher = board.Next[start][d];
    if (pusher == NoCell || fixed[pusher]) continue;
    seen[key(start, pusher)] = stamp;
    cost[key(start, pusher)] = 0;
    queue.emplace_back(start, pusher);
  }
  while (!queue.empty()) {
    const auto [box, pusher] = queue.front();
    queue.pop_front();
    const int here = cost[key(box, pusher)];
    if (!nearTarget[box]) return here;
    for (int d = 0; d < 4; ++d) {
      const TCell step = board.Next[pusher][d];
      if (step == NoCell || fixed[step]) continue;
      if (step == box) continue;
      // A step, free.
      if (seen[key(box, step)] != stamp) {
        seen[key(box, step)] = stamp;
        cost[key(box, step)] = here;
        queue.emplace_front(box, step);
      }
      // A pull: the box follows the pusher when it stood on the pusher's other side.
      if (board.Next[pusher][d ^ 2] == box && seen[key(pusher, step)] != stamp) {
        seen[key(pusher, step)] = stamp;
        cost[key(pusher, step)] = here + 1;
        queue.emplace_back(pusher, step);
      }
    }
  }
  return -1;
}
}  // namespace

std::vector<TCell> PackingOrder(const TBoard& board, std::chrono::steady_clock::time_point deadline,
                                uint64_t maxBytes) {
  std::vector<TCell> lastFirst;
  const std::size_t cells = static_cast<std::size_t>(board.CellCount);
  // Two tables over (box, pusher) pairs; beyond a thousand cells or 64 targets the search for
  // the order would cost more than it saves.
  const uint64_t bytes = static_cast<uint64_t>(cells) * cells * (sizeof(uint32_t) + sizeof(int));
  if (cells * cells <= (1u << 20) && board.Targets.size() <= 64 && bytes <= maxBytes) {
    std::vector<uint8_t> fixed(cells, 0), nearTarget(cells, 0);
    for (TCell t : board.Targets) {
      fixed[t] = 1;
      nearTarget[t] = 1;
      for (int d = 0; d < 4; ++d) {
        if (board.Next[t][d] != NoCell) nearTarget[board.Next[t][d]] = 1;
      }
    }
    std::vector<uint32_t> seen(cells * cells, 0);
    std::vector<int> cost(cells * cells, 0);
    uint32_t stamp = 0;
    std::vector<TCell> left = board.Targets;
    while (!left.empty() && std::chrono::steady_clock::now() < deadline) {
      int best = -1, bestPulls = 0;
      for (std::size_t i = 0; i < left.size(); ++i) {
        fixed[left[i]] = 0;
        const int pulls = PullsOut(board, fixed, nearTarget, left[i], seen, cost, stamp);
        fixed[left[i]] = 1;
        if (pulls >= 0 && (best < 0 || pulls < bestPulls)) {
          best = static_cast<int>(i);
          bestPulls = pulls;
        }
      }
      if (best < 0) break;
      fixed[left[best]] = 0;
      lastFirst.push_back(left[best]);
      left.erase(left.begin() + best);
    }
  }
  std::vector<TCell> order;
  for (TCell t : board.Targets) {
    if (std::find(lastFirst.begin(), lastFirst.end(), t) == lastFirst.end()) order.push_back(t);
  }
  // Those that would not come out at all are filled first: nothing was found to say otherwise.
  order.insert(order.end(), lastFirst.rbegin(), lastFirst.rend());
  return order;
}
