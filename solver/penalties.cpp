// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/penalties.h"

#include <algorithm>

#include "solver/statestore.h"

// Why the bound stays a lower bound: take any solution of the whole position and play it on the
// level with only the group's boxes. A push of another box becomes a plain step onto the cell it
// stood on, now free; a push of a group box finds its cell ahead free, as it was with more boxes
// about. So the solution's pushes of group boxes alone solve the group, and are at least the
// group's fewest pushes, for any start of the pusher. Each other box is pushed at least as often
// as it takes to reach the target it ends on, and those targets are all different: together at
// least their matching. The two add up to no more than the solution's pushes. A search of the
// group cut short at its state cap still proves that no fewer pushes than the smallest estimate
// left waiting will do, so it answers that instead.

namespace {
uint64_t GroupKey(const std::vector<TCell>& group) {
  uint64_t key = 0;
  for (int i = 0; i < TPenalties::MaxGroupBoxes; ++i) {
    const uint64_t cell = i < static_cast<int>(group.size()) ? group[i] : NoCell;
    key = key << 16 | cell;
  }
  return key;
}
}  // namespace

TPenalties::TPenalties(const TBoard& board)
    : board_(board), reach_(board.CellCount), alone_(board.CellCount, 0) {}

std::size_t TPenalties::MemoryBytes() const {
  // A map node holds its key, value and a pointer, and the map a bucket pointer for each.
  return alone_.capacity() + group_.capacity() * 2 + rest_.capacity() * 2 + moves_.capacity() +
         known_.size() * 32 + known_.bucket_count() * 8 +
         static_cast<std::size_t>(board_.CellCount) * 8;
}

uint32_t TPenalties::GroupPushes(const std::vector<TCell>& group) {
  const int count = static_cast<int>(group.size());
  // An A* over the group's positions by pushes, its bound the group's matching (which never
  // falls by more than one a push, so each position is expanded at its fewest pushes). Every
  // area the pusher can start in is a start.
  TStateStore store(count + 1, 1024);
  std::vector<uint32_t> pushes;
  using TWaiting = std::pair<uint32_t, uint32_t>;  // pushes plus bound, state
  std::vector<TWaiting> waiting;
  const auto later = [](const TWaiting& a, const TWaiting& b) { return a > b; };
  std::vector<uint16_t> state(group.begin(), group.end()), child(count + 1);
  state.push_back(0);
  const uint32_t startBound = board_.LowerBound(group.data(), count);
  if (startBound == Unreachable) return Unreachable;
  for (TCell box : group) alone_[box] = 1;
  for (TCell box : group) {
    for (int d = 0; d < 4; ++d) {
      const TCell side = board_.Next[box][d];
      if (side == NoCell || alone_[side]) continue;
      state[count] = reach_.Flood(board_, alone_, side);
      const TStateStore::TFound found = store.Insert(state.data());
      if (!found.Added) continue;
      pushes.push_back(0);
      waiting.push_back({startBound, found.Index});
      std::push_heap(waiting.begin(), waiting.end(), later);
    }
  }
  for (TCell box : group) alone_[box] = 0;
  uint32_t answer = Unreachable;
  while (!waiting.empty()) {
    std::pop_heap(waiting.begin(), waiting.end(), later);
    const auto [estimate, index] = waiting.back();
    waiting.pop_back();
    std::copy_n(store.State(index), count + 1, state.begin());
    const uint32_t done = pushes[index];
    if (board_.AllOnTargets(state.data(), count)) {
      answer = done;
      break;
    }
    if (store.Size() > MaxGroupStates) {
      answer = estimate;  // no solution with fewer pushes is left waiting
      break;
    }
    // The pushes first, from the parent's flood; then each child's own flood names its area.
    for (int j = 0; j < count; ++j) alone_[state[j]] = 1;
    reach_.Flood(board_, alone_, state[count]);
    moves_.clear();
    for (int j = 0; j < count; ++j) {
      const TCell box = state[j];
      for (int d = 0; d < 4; ++d) {
        const TCell behind = board_.Next[box][d ^ 2], to = board_.Next[box][d];
        if (behind == NoCell || to == NoCell || alone_[to] || board_.IsDead[to]) continue;
        if (reach_.Reached(behind)) moves_.push_back(static_cast<uint8_t>(j * 4 + d));
      }
    }
    for (const uint8_t move : moves_) {
      const int j = move / 4, d = move % 4;
      const TCell box = state[j], to = board_.Next[box][d];
      StepState(board_, alone_, reach_, state.data(), count, j, to, box, child.data());
      const TStateStore::TFound found = store.Insert(child.data());
      if (found.Added) {
        pushes.push_back(done + 1);
      } else if (pushes[found.Index] <= done + 1) {
        continue;
      } else {
        pushes[found.Index] = done + 1;
      }
      const uint32_t bound = board_.LowerBound(child.data(), count);
      if (bound == Unreachable) continue;
      waiting.push_back({done + 1 + bound, found.Index});
      std::push_heap(waiting.begin(), waiting.end(), later);
    }
    for (int j = 0; j < count; ++j) alone_[state[j]] = 0;
  }
  searched_ += store.Size();
  return answer;
}

uint32_t TPenalties::Bound(const std::vector<uint8_t>& occupied, const uint16_t* boxes, int count,
                           TCell to, uint64_t budget) {
  // The boxes that touch the pushed one, side by side or corner to corner, and those that touch
  // them in turn.
  group_.assign(1, to);
  for (std::size_t i = 0; i < group_.size(); ++i) {
    const TCell box = group_[i];
    for (int d = 0; d < 4; ++d) {
      const TCell side = board_.Next[box][d];
      const TCell corner = side == NoCell ? NoCell : board_.Next[side][(d + 1) & 3];
      const TCell other = board_.Next[box][(d + 1) & 3];
      const TCell corner2 = other == NoCell ? NoCell : board_.Next[other][d];
      for (TCell cell : {side, corner, corner2}) {
        if (cell == NoCell || !occupied[cell]) continue;
        if (static_cast<int>(group_.size()) >= MaxGroupBoxes) break;
        if (std::find(group_.begin(), group_.end(), cell) == group_.end()) group_.push_back(cell);
      }
    }
  }
  if (group_.size() < 2) return 0;
  std::sort(group_.begin(), group_.end());
  const int size = static_cast<int>(group_.size());
  if (board_.AllOnTargets(group_.data(), size)) return 0;
  const uint64_t key = GroupKey(group_);
  auto known = known_.find(key);
  if (known == known_.end()) {
    if (searched_ >= budget) return 0;
    const uint32_t pushes = GroupPushes(group_);
    const uint32_t matched = board_.LowerBound(group_.data(), size);
    uint16_t extra = Dead;
    if (pushes != Unreachable) {
      extra = static_cast<uint16_t>(
          std::min<uint32_t>(pushes > matched ? pushes - matched : 0, Dead - 1));
    }
    known = known_.emplace(key, extra).first;
  }
  if (known->second == Dead) return Unreachable;
  if (known->second == 0) return 0;
  rest_.clear();
  for (int i = 0; i < count; ++i) {
    if (!std::binary_search(group_.begin(), group_.end(), boxes[i])) rest_.push_back(boxes[i]);
  }
  const uint32_t rest = board_.LowerBound(rest_.data(), static_cast<int>(rest_.size()));
  if (rest == Unreachable) return Unreachable;
  return board_.LowerBound(group_.data(), size) + known->second + rest;
}
