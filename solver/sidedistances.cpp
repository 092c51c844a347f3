// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/sidedistances.h"

#include <algorithm>

// A lone box on cell x splits the floor next to it into up to four areas the pusher may walk in
// (the sides it can reach from one another round the box are one area). A state is the box's cell
// and the pusher's area; a push in direction d needs the side behind the box in that area and
// floor ahead, and leaves the pusher on the cell the box left, a side of its new cell. The
// distances are found backwards from each target, by pulls.

namespace {
using TAreas = std::vector<std::array<int8_t, 4>>;

// area[x][s]: the area of the side s of a box on x, or -1 for a wall there. False when the
// deadline passed first.
bool SideAreas(const TBoard& board, std::chrono::steady_clock::time_point deadline, TAreas& area) {
  const int cells = board.CellCount;
  area.assign(cells, {});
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
  return true;
}

// Pulls from a box on any of the targets, the pusher in any area there: steps[x * 4 + a] is the
// fewest pushes from the box on x, the pusher in its area a, to one of them, or Unreachable.
void PullFrom(const TBoard& board, const TAreas& area, const TCell* targets, std::size_t count,
              std::vector<uint16_t>& steps, std::vector<uint32_t>& nodes) {
  std::fill(steps.begin(), steps.end(), Unreachable);
  nodes.clear();
  for (std::size_t t = 0; t < count; ++t) {
    for (int s = 0; s < 4; ++s) {
      if (area[targets[t]][s] < 0) continue;
      const uint32_t node = targets[t] * 4u + static_cast<uint32_t>(area[targets[t]][s]);
      if (steps[node] != Unreachable) continue;
      steps[node] = 0;
      nodes.push_back(node);
    }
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
}
}  // namespace

bool TSideDistances::Build(const TBoard& board, std::size_t memoryBytes,
                           std::chrono::steady_clock::time_point deadline) {
  const int cells = board.CellCount;
  const std::size_t targets = board.Targets.size();
  if (cells > MaxCells) return false;
  const std::size_t bytes = targets * (static_cast<std::size_t>(cells) * 2 + 32) +
                            static_cast<std::size_t>(cells) * (4 + 4 + 4 * 4 + 2);
  if (bytes > memoryBytes) return false;
  TAreas area;
  if (!SideAreas(board, deadline, area)) return false;
  distance_.assign(targets, std::vector<uint16_t>(cells, Unreachable));
  std::vector<uint16_t> steps(static_cast<std::size_t>(cells) * 4);
  std::vector<uint32_t> nodes;
  for (std::size_t t = 0; t < targets; ++t) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    PullFrom(board, area, &board.Targets[t], 1, steps, nodes);
    std::vector<uint16_t>& distance = distance_[t];
    for (int c = 0; c < cells; ++c) {
      for (int a = 0; a < 4; ++a) distance[c] = std::min(distance[c], steps[c * 4u + a]);
    }
  }
  return true;
}

bool TSideDistances::BuildLiveSides(const TBoard& board, std::size_t memoryBytes,
                                    std::chrono::steady_clock::time_point deadline) {
  const int cells = board.CellCount;
  if (cells > MaxCells) return false;
  if (static_cast<std::size_t>(cells) * (4 + 4 + 4 * 4 + 2 + 4 + 1) > memoryBytes) return false;
  TAreas area;
  if (!SideAreas(board, deadline, area)) return false;
  // Any target will do, so one pass from all of them at once.
  std::vector<uint16_t> steps(static_cast<std::size_t>(cells) * 4);
  std::vector<uint32_t> nodes;
  PullFrom(board, area, board.Targets.data(), board.Targets.size(), steps, nodes);
  live_.assign(cells, 0);
  for (int c = 0; c < cells; ++c) {
    for (int s = 0; s < 4; ++s) {
      if (area[c][s] >= 0 && steps[c * 4u + static_cast<uint32_t>(area[c][s])] != Unreachable) {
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
