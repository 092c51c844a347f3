// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/backward.h"

#include <algorithm>

namespace {
// Five times the bound plus the pulls so far, then the deeper first: greedier than the forward
// search, since its few turns must carry it a long way. Measured at 300,000 positions a level
// against twice the bound, it won one more Sasquatch I level (#28), lost no XSokoban level, and
// solved Microban I's #139 in 71,000 positions instead of 421,000 (three times: #139 as before).
uint64_t BackKey(uint64_t bound, uint64_t pulls) {
  const uint64_t priority = std::min<uint64_t>(5 * bound + pulls, (1u << 20) - 1);
  pulls = std::min<uint64_t>(pulls, 0xFFFF);
  return priority << 44 | (0xFFFF - pulls);
}
}  // namespace

TBackwardSearch::TBackwardSearch(const TBoard& board)
    : board_(board),
      boxCount_(static_cast<int>(board.Boxes.size())),
      store_(boxCount_ + 1),
      reach_(board.CellCount),
      childReach_(board.CellCount),
      occupied_(board.CellCount, 0) {
  // Lone-box pushes forward from each start box: the cell behind the box and the one ahead must
  // both be floor.
  fromStart_.assign(board.Boxes.size(), std::vector<uint16_t>(board.CellCount, Unreachable));
  useless_.assign(board.CellCount, 1);
  std::vector<TCell> frontier;
  for (std::size_t s = 0; s < board.Boxes.size(); ++s) {
    std::vector<uint16_t>& distance = fromStart_[s];
    frontier.assign(1, board.Boxes[s]);
    distance[board.Boxes[s]] = 0;
    for (std::size_t i = 0; i < frontier.size(); ++i) {
      const TCell box = frontier[i];
      for (int d = 0; d < 4; ++d) {
        const TCell to = board.Next[box][d];
        if (to == NoCell || board.Next[box][d ^ 2] == NoCell || distance[to] != Unreachable) {
          continue;
        }
        distance[to] = static_cast<uint16_t>(std::min<int>(distance[box] + 1, Unreachable - 1));
        frontier.push_back(to);
      }
    }
    for (int c = 0; c < board.CellCount; ++c) {
      if (distance[c] != Unreachable) useless_[c] = 0;
    }
  }
}

uint32_t TBackwardSearch::Bound(const uint16_t* boxes) {
  const std::size_t n = static_cast<std::size_t>(boxCount_);
  costs_.resize(n * n);
  for (std::size_t i = 0; i < n; ++i) {
    for (std::size_t s = 0; s < n; ++s) {
      const uint16_t d = fromStart_[s][boxes[i]];
      costs_[i * n + s] = d == Unreachable ? TAssignment::Impossible : d;
    }
  }
  const int64_t total = assignment_.SolveAgain(costs_, boxCount_, boxes);
  return total >= TAssignment::Impossible ? Unreachable
                                          : static_cast<uint32_t>(std::min<int64_t>(total, 0xFFFE));
}

void TBackwardSearch::Add(const TStateStore& forward, uint32_t parent, const uint16_t* state,
                          uint32_t pulls, uint32_t bound) {
  if (bound == Unreachable) return;
  const TStateStore::TFound found = store_.Insert(state);
  if (!found.Added) return;
  parent_.push_back(parent);
  pulls_.push_back(pulls);
  heap_.Push({BackKey(bound, pulls), found.Index});
  if (!Met()) {
    const uint32_t there = forward.Find(state);
    if (there != UINT32_MAX) Meet(there, found.Index);
  }
}

void TBackwardSearch::Start(const TStateStore& forward) {
  if (boxCount_ == 0 || board_.Targets.size() != board_.Boxes.size()) return;
  std::vector<uint16_t> state(board_.Targets.begin(), board_.Targets.end());
  std::sort(state.begin(), state.end());
  for (TCell target : board_.Targets) occupied_[target] = 1;
  const uint32_t bound = Bound(state.data());
  std::vector<uint8_t> seen(board_.CellCount, 0);
  state.push_back(NoCell);
  for (int c = 0; c < board_.CellCount; ++c) {
    if (occupied_[c] || seen[c]) continue;
    state[boxCount_] = reach_.Flood(board_, occupied_, static_cast<TCell>(c));
    for (TCell cell : reach_.Cells()) seen[cell] = 1;
    Add(forward, UINT32_MAX, state.data(), 0, bound);
  }
  for (TCell target : board_.Targets) occupied_[target] = 0;
}

bool TBackwardSearch::Step(const TStateStore& forward) {
  if (heap_.Empty()) return false;
  const uint32_t index = heap_.Pop().Index;
  // A copy to make the children from.
  current_.assign(store_.State(index), store_.State(index) + boxCount_ + 1);
  child_.resize(current_.size());
  for (int j = 0; j < boxCount_; ++j) occupied_[current_[j]] = 1;
  reach_.Flood(board_, occupied_, current_[boxCount_]);
  Bound(current_.data());
  rowCost_.resize(static_cast<std::size_t>(boxCount_));
  // The pusher stands beside the box and steps back, drawing the box after it.
  for (int j = 0; j < boxCount_; ++j) {
    const TCell box = current_[j];
    for (int d = 0; d < 4; ++d) {
      const TCell to = board_.Next[box][d];
      if (to == NoCell || !reach_.Reached(to) || useless_[to]) continue;
      const TCell back = board_.Next[to][d];
      if (back == NoCell || occupied_[back]) continue;
      occupied_[box] = 0;
      occupied_[to] = 1;
      std::copy(current_.begin(), current_.end(), child_.begin());
      MoveBoxSorted(child_.data(), boxCount_, j, to);
      child_[boxCount_] = childReach_.Flood(board_, occupied_, back);
      // A position stored already needs no bound: the matching is most of the work.
      if (store_.Find(child_.data()) != UINT32_MAX) {
        occupied_[to] = 0;
        occupied_[box] = 1;
        continue;
      }
      for (int s = 0; s < boxCount_; ++s) {
        const uint16_t dist = fromStart_[s][to];
        rowCost_[s] = dist == Unreachable ? TAssignment::Impossible : dist;
      }
      const int64_t total = assignment_.WithRow(j, rowCost_.data());
      const uint32_t bound = total >= TAssignment::Impossible
                                 ? Unreachable
                                 : static_cast<uint32_t>(std::min<int64_t>(total, Unreachable - 1));
      Add(forward, index, child_.data(), pulls_[index] + 1, bound);
      occupied_[to] = 0;
      occupied_[box] = 1;
    }
  }
  for (int j = 0; j < boxCount_; ++j) occupied_[current_[j]] = 0;
  return true;
}

std::vector<const uint16_t*> TBackwardSearch::ToGoal(uint32_t index) const {
  std::vector<const uint16_t*> chain;
  for (uint32_t i = index; i != UINT32_MAX; i = parent_[i]) chain.push_back(store_.State(i));
  return chain;
}

std::size_t TBackwardSearch::MemoryBytes() const {
  std::size_t bytes = store_.MemoryBytes() + parent_.MemoryBytes() + pulls_.MemoryBytes() +
                      heap_.MemoryBytes() + useless_.capacity() + occupied_.capacity() +
                      static_cast<std::size_t>(board_.CellCount) * 16;
  for (const auto& table : fromStart_) bytes += table.capacity() * 2;
  return bytes;
}

std::size_t TBackwardSearch::GrowthBytes() const {
  return store_.NextGrowthBytes() + parent_.GrowthBytes() + pulls_.GrowthBytes() +
         heap_.GrowthBytes();
}
