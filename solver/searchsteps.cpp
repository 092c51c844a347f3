// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/searchsteps.h"

#include <algorithm>

TReach::TReach(int cells) : stamp_(cells, 0), distance_(cells, 0) { queue_.reserve(cells); }

TCell TReach::Flood(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start) {
  return Spread(board, occupied, start, nullptr, 0, -1);
}

void TReach::FloodUntil(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start,
                        const TCell* goals, int count) {
  int left = 0;
  for (int g = 0; g < count; ++g) left += goals[g] != NoCell && !occupied[goals[g]];
  Spread(board, occupied, start, goals, count, left);
}

TCell TReach::Spread(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start,
                     const TCell* goals, int count, int left) {
  if (++current_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    current_ = 1;
  }
  auto reached = [&](TCell cell) {
    for (int g = 0; g < count; ++g) left -= goals[g] == cell;
  };
  queue_.clear();
  queue_.push_back(start);
  stamp_[start] = current_;
  distance_[start] = 0;
  reached(start);
  TCell smallest = start;
  for (std::size_t i = 0; i < queue_.size() && left != 0; ++i) {
    const TCell cell = queue_[i];
    smallest = std::min(smallest, cell);
    for (int d = 0; d < 4; ++d) {
      const TCell next = board.Next[cell][d];
      if (next == NoCell || occupied[next] || stamp_[next] == current_) continue;
      stamp_[next] = current_;
      distance_[next] = distance_[cell] + 1;
      queue_.push_back(next);
      reached(next);
    }
  }
  return smallest;
}

TPushedArea::TPushedArea(int cells) : pocket_(cells, 0), seen_(cells, 0) { queue_.reserve(cells); }

void TPushedArea::Keep(const TReach& parent) {
  parent_ = &parent;
  from_ = to_ = NoCell;
  lost_ = false;
  pockets_ = 0;
  if (++round_ == 0) {
    std::fill(pocket_.begin(), pocket_.end(), 0);
    round_ = 1;
  }
}

void TPushedArea::ShutOff(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start,
                          TCell from) {
  if (++seenRound_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0);
    seenRound_ = 1;
  }
  queue_.assign(1, start);
  seen_[start] = seenRound_;
  for (std::size_t i = 0; i < queue_.size(); ++i) {
    for (int e = 0; e < 4; ++e) {
      const TCell cell = board.Next[queue_[i]][e];
      if (cell == from) return;
      if (cell == NoCell || occupied[cell] || seen_[cell] == seenRound_) continue;
      seen_[cell] = seenRound_;
      queue_.push_back(cell);
    }
  }
  ++pockets_;
  for (TCell cell : queue_) pocket_[cell] = round_;
}

TCell TPushedArea::Push(const TBoard& board, const std::vector<uint8_t>& occupied,
                        const TReach& parent, TCell from, TCell to, int d, TCell parentSmallest) {
  Keep(parent);
  // Floor beside from that the pusher could not reach joins its area now: only a flood finds
  // how much. (Behind from it reached; ahead stands the box.)
  for (int side : {(d + 1) & 3, (d + 3) & 3}) {
    const TCell next = board.Next[from][side];
    if (next != NoCell && !occupied[next] && !parent.Reached(next)) return NoCell;
  }
  from_ = from;
  lost_ = parent.Reached(to);
  if (lost_) {
    to_ = to;
    // The free cells beside to fall into runs that join round its corners; a way through to
    // from one run to another of them now goes round, unless there is none.
    TCell next[4];
    bool free[4], linked[4];
    for (int k = 0; k < 4; ++k) {
      next[k] = board.Next[to][k];
      free[k] = next[k] != NoCell && !occupied[next[k]];
    }
    int runs = 0;
    for (int k = 0; k < 4; ++k) {
      const int l = (k + 1) & 3;
      const TCell corner = free[k] && free[l] ? board.Next[next[k]][l] : NoCell;
      linked[k] = corner != NoCell && !occupied[corner];
    }
    // (All four free and joined in a ring make no run start: nothing splits.)
    for (int k = 0; k < 4; ++k) runs += free[k] && !linked[(k + 3) & 3];
    if (runs > 1) {
      // Each run but from's is flooded until it reaches from, or runs out: a pocket. Either way
      // it stays within the area before the push, so it costs no more than a flood of it.
      const int home = d ^ 2;  // from lies this way from to
      auto inHomeRun = [&](int k) {
        // Walk from from's side round the linked corners both ways.
        for (int step = 0, j = home; step < 4 && free[j]; ++step, j = (j + 1) & 3) {
          if (j == k) return true;
          if (!linked[j]) break;
        }
        for (int step = 0, j = home; step < 4 && free[j]; ++step, j = (j + 3) & 3) {
          if (j == k) return true;
          if (!linked[(j + 3) & 3]) break;
        }
        return false;
      };
      for (int k = 0; k < 4; ++k) {
        if (free[k] && !inHomeRun(k) && pocket_[next[k]] != round_) {
          ShutOff(board, occupied, next[k], from);
        }
      }
    }
  }
  TCell smallest = parentSmallest;
  if (lost_ && !Contains(parentSmallest)) {
    smallest = from;
    for (TCell c = static_cast<TCell>(parentSmallest + 1); c < from; ++c) {
      if (Contains(c)) {
        smallest = c;
        break;
      }
    }
  }
  return std::min(smallest, from);
}

void MoveBoxSorted(uint16_t* boxes, int count, int index, TCell to) {
  // Only the moved box is out of place, so one pass of insertion either way puts it right.
  int k = index;
  boxes[k] = to;
  while (k > 0 && boxes[k - 1] > boxes[k]) std::swap(boxes[k - 1], boxes[k]), --k;
  while (k + 1 < count && boxes[k + 1] < boxes[k]) std::swap(boxes[k + 1], boxes[k]), ++k;
}

void StepState(const TBoard& board, std::vector<uint8_t>& occupied, TReach& reach,
               const uint16_t* state, int count, int j, TCell to, TCell pusher, uint16_t* child) {
  const TCell from = state[j];
  std::copy_n(state, count, child);
  MoveBoxSorted(child, count, j, to);
  occupied[from] = 0;
  occupied[to] = 1;
  child[count] = reach.Flood(board, occupied, pusher);
  occupied[to] = 0;
  occupied[from] = 1;
}

TBoxMove MovedBox(const TBoard& board, const uint16_t* before, const uint16_t* after, int count) {
  TBoxMove move;
  for (int j = 0; j < count; ++j) {
    if (!std::binary_search(after, after + count, before[j])) move.From = before[j];
    if (!std::binary_search(before, before + count, after[j])) move.To = after[j];
  }
  if (move.From == NoCell) return move;
  move.Direction = 0;
  while (move.Direction < 4 && board.Next[move.From][move.Direction] != move.To) ++move.Direction;
  return move;
}

bool AppendWalk(const TBoard& board, const std::vector<uint8_t>& occupied, TCell start, TCell goal,
                std::string& out) {
  std::vector<int8_t> cameBy(board.CellCount, -1);
  std::vector<TCell> queue{start};
  cameBy[start] = 4;
  for (std::size_t i = 0; i < queue.size() && cameBy[goal] < 0; ++i) {
    for (int d = 0; d < 4; ++d) {
      const TCell next = board.Next[queue[i]][d];
      if (next == NoCell || occupied[next] || cameBy[next] >= 0) continue;
      cameBy[next] = static_cast<int8_t>(d);
      queue.push_back(next);
    }
  }
  if (cameBy[goal] < 0) return false;
  std::string steps;
  for (TCell cell = goal; cell != start; cell = board.Next[cell][cameBy[cell] ^ 2]) {
    steps.push_back(MoveLetters[cameBy[cell]]);
  }
  out.append(steps.rbegin(), steps.rend());
  return true;
}

bool BoxPushPath(const TBoard& board, std::vector<uint8_t>& occupied, TCell box, TCell pusher,
                 TCell goal, std::vector<TBoxPush>& path) {
  path.clear();
  if (box == goal) return true;
  // Nodes are (box cell, side the pusher stands on); a breadth-first search by pushes, flooding
  // the pusher's area each time the box comes to rest somewhere new.
  const std::size_t nodes = static_cast<std::size_t>(board.CellCount) * 4;
  // Kept between calls: a search asks this for many positions of one level.
  thread_local std::vector<int32_t> cameFrom;  // node before the push that led here, or -2
  thread_local std::vector<uint8_t> seen;
  thread_local std::vector<uint32_t> queue;
  thread_local TReach reach(0);
  thread_local int reachCells = 0;
  if (cameFrom.size() < nodes) {
    cameFrom.assign(nodes, -1);
    seen.assign(nodes, 0);
  }
  if (reachCells < board.CellCount) {
    reach = TReach(board.CellCount);
    reachCells = board.CellCount;
  }
  // Most calls find no way, and the search below floods the pusher's area at every cell the box
  // comes to before it knows. A box that cannot get to the goal even where the pusher could
  // stand anywhere it fits has no way either, and that costs one pass over the cells.
  thread_local std::vector<uint32_t> boxSeen;
  thread_local std::vector<TCell> boxQueue;
  thread_local uint32_t boxRound = 0;
  if (boxSeen.size() < static_cast<std::size_t>(board.CellCount))
    boxSeen.assign(board.CellCount, 0);
  if (++boxRound == 0) {
    std::fill(boxSeen.begin(), boxSeen.end(), 0);
    boxRound = 1;
  }
  boxQueue.assign(1, box);
  boxSeen[box] = boxRound;
  bool within = false;
  for (std::size_t i = 0; i < boxQueue.size() && !within; ++i) {
    for (int d = 0; d < 4; ++d) {
      const TCell to = board.Next[boxQueue[i]][d], behind = board.Next[boxQueue[i]][d ^ 2];
      if (to == NoCell || behind == NoCell || occupied[to] || occupied[behind]) continue;
      if (boxSeen[to] == boxRound) continue;
      within = within || to == goal;
      boxSeen[to] = boxRound;
      boxQueue.push_back(to);
    }
  }
  if (!within) return false;
  std::fill(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(nodes), 0);
  queue.clear();
  occupied[box] = 1;
  reach.FloodUntil(board, occupied, pusher, board.Next[box].data(), 4);
  for (int s = 0; s < 4; ++s) {
    const TCell side = board.Next[box][s];
    if (side != NoCell && reach.Reached(side)) {
      seen[box * 4u + s] = 1;
      cameFrom[box * 4u + s] = -2;
      queue.push_back(box * 4u + s);
    }
  }
  occupied[box] = 0;
  int32_t found = -1;
  for (std::size_t i = 0; i < queue.size() && found < 0; ++i) {
    const uint32_t node = queue[i];
    const TCell at = static_cast<TCell>(node / 4);
    const int side = static_cast<int>(node % 4);
    const TCell to = board.Next[at][side ^ 2];
    if (to == NoCell || occupied[to]) continue;
    const uint32_t pushed = to * 4u + side;
    if (seen[pushed]) continue;
    // After the push the pusher stands on at; every side it can walk to is as near.
    occupied[to] = 1;
    reach.FloodUntil(board, occupied, at, board.Next[to].data(), 4);
    occupied[to] = 0;
    for (int s = 0; s < 4; ++s) {
      const TCell cell = board.Next[to][s];
      const uint32_t next = to * 4u + s;
      if (cell == NoCell || seen[next] || !reach.Reached(cell)) continue;
      seen[next] = 1;
      cameFrom[next] = static_cast<int32_t>(node);
      queue.push_back(next);
    }
    if (to == goal) found = static_cast<int32_t>(pushed);
  }
  if (found < 0) return false;
  for (int32_t node = found; cameFrom[node] != -2; node = cameFrom[node]) {
    const uint32_t before = static_cast<uint32_t>(cameFrom[node]);
    path.push_back({static_cast<TCell>(before / 4), static_cast<uint8_t>((before % 4) ^ 2)});
  }
  std::reverse(path.begin(), path.end());
  return true;
}
