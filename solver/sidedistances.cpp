// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/sidedistances.h"

#include <algorithm>

// A lone box on cell x splits the floor next to it into up to four areas the pusher may walk in
// (the sides it can reach from one another round the box are one area). A state is the box's cell
// and the pusher's area; a push in direction d needs the side behind the box in that area and
// floor ahead, and leaves the pusher on the cell the box left, a side of its new cell. The
// distances are found backwards from each target, by pulls.

bool TSideDistances::Build(const TBoard& board, std::size_t memoryBytes,
                           std::chrono::steady_clock::time_point deadline) {
  const int cells = board.CellCount;
  const std::size_t targets = board.Targets.size();
  if (cells > MaxCells) return false;
  const std::size_t bytes = targets * (static_cast<std::size_t>(cells) * 2 + 32) +
                            static_cast<std::size_t>(cells) * (4 + 4 + 4 * 4 + 2 + 4 + 1);
  if (bytes > memoryBytes) return false;
  // area[x][s]: the area of the side s of a box on x, or -1 for a wall there.
  std::vector<std::array<int8_t, 4>> area(cells);
  std::vector<int32_t> mark(cells, -1);
  std::vector<TCell> queue;
  queue.reserve(cells);
  for (int x = 0; x < cells; ++x) {
    if ((x & 63) == 0 && std::chrono::steady_clock::now() > deadline) return false;
    const int32_t round = x * 4;  // marks of this box's floods: round + area
    int8_t areas = 0;
    for (int s = 0; s < 4; ++s) {
      const TCell side = board.Next[x][s];
      area[x][s] = -1;
      if (side == NoCell) continue;
      if (mark[side] >= round && mark[side] < round + areas) {
        area[x][s] = static_cast<int8_t>(mark[side] - round);
        continue;
      }
      const int32_t label = round + areas;
      queue.assign(1, side);
      mark[side] = label;
      for (std::size_t k = 0; k < queue.size(); ++k) {
        for (int d = 0; d < 4; ++d) {
          const TCell next = board.Next[queue[k]][d];
          if (next == NoCell || next == x || mark[next] == label) continue;
          mark[next] = label;
          queue.push_back(next);
        }
      }
      area[x][s] = areas++;
    }
  }
  distance_.assign(targets, std::vector<uint16_t>(cells, Unreachable));
  // Per box cell and pusher area: whether any target can be reached from there.
  std::vector<uint8_t> liveArea(static_cast<std::size_t>(cells) * 4, 0);
  std::vector<uint16_t> steps(static_cast<std::size_t>(cells) * 4);
  std::vector<uint32_t> nodes;
  for (std::size_t t = 0; t < targets; ++t) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::fill(steps.begin(), steps.end(), Unreachable);
    nodes.clear();
    const TCell target = board.Targets[t];
    for (int s = 0; s < 4; ++s) {
      if (area[target][s] < 0) continue;
      const uint32_t node = target * 4u + static_cast<uint32_t>(area[target][s]);
      if (steps[node] != Unreachable) continue;
      steps[node] = 0;
      nodes.push_back(node);
    }
    for (std::size_t k = 0; k < nodes.size(); ++k) {
      const TCell at = static_cast<TCell>(nodes[k] / 4);
      const int pusherArea = static_cast<int>(nodes[k] % 4);
      for (int d = 0; d < 4; ++d) {
        // The box came from the cell behind, pushed in direction d: the pusher now stands there.
        const TCell from = board.Next[at][d ^ 2];
        if (from == NoCell || area[at][d ^ 2] != pusherArea) continue;
        if (board.Next[from][d ^ 2] == NoCell) continue;
        const uint32_t before = from * 4u + static_cast<uint32_t>(area[from][d ^ 2]);
        if (steps[before] != Unreachable) continue;
        steps[before] = static_cast<uint16_t>(std::min<int>(steps[nodes[k]] + 1, Unreachable - 1));
        nodes.push_back(before);
      }
    }
    std::vector<uint16_t>& distance = distance_[t];
    for (int c = 0; c < cells; ++c) {
      for (int a = 0; a < 4; ++a) {
        distance[c] = std::min(distance[c], steps[c * 4u + a]);
        if (steps[c * 4u + a] != Unreachable) liveArea[c * 4u + a] = 1;
      }
    }
  }
  live_.assign(cells, 0);
  for (int c = 0; c < cells; ++c) {
    for (int s = 0; s < 4; ++s) {
      if (area[c][s] >= 0 && liveArea[c * 4u + static_cast<uint32_t>(area[c][s])]) {
        live_[c] = static_cast<uint8_t>(live_[c] | 1 << s);
      }
    }
  }
  return true;
}

std::size_t TSideDistances::MemoryBytes() const {
  std::size_t bytes = distance_.capacity() * sizeof(distance_[0]) + live_.capacity();
  for (const auto& table : distance_) bytes += table.capacity() * 2;
  return bytes;
}
