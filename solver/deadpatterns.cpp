// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/deadpatterns.h"

#include <algorithm>

#include "solver/statestore.h"

// Why a pattern found here is a deadlock: take the level with only the cluster's boxes in it.
// Any solution of the whole position, played there, is still a valid sequence of steps: pushes
// of the removed boxes become plain steps onto the cells they stood on, now free, and every push
// of a cluster box finds its cell ahead free, since it was free with more boxes about. It ends
// with the cluster's boxes on targets. So when the search of the cluster alone, with the pusher
// anywhere in its area, finds no way to put them on targets, neither has the whole position, nor
// any position with those boxes among others and the pusher in that same area. A search that
// runs out of room decides nothing and leaves the position as it is.

namespace {
// Beyond these, the searches cost more than the deadlocks they find save.
constexpr std::size_t MaxClusterBoxes = 4;
constexpr uint32_t MaxClusterStates = 96;
}  // namespace

TDeadPatterns::TDeadPatterns(const TBoard& board)
    : board_(board),
      reach_(board.CellCount),
      areaReach_(board.CellCount),
      pushed_(board.CellCount),
      alone_(board.CellCount, 0),
      byCell_(board.CellCount) {}

std::size_t TDeadPatterns::MemoryBytes() const {
  // The patterns and the lists by cell are summed as they are learnt: this is asked for every
  // position a search makes.
  std::size_t bytes = alone_.capacity() + byCell_.capacity() * sizeof(byCell_[0]) +
                      patterns_.capacity() * sizeof(TPattern) + cluster_.capacity() * 2 +
                      learntBytes_;
  // A set node holds its key and a pointer, and the set a bucket pointer for each.
  bytes += known_.size() * 16 + known_.bucket_count() * 8;
  return bytes;
}

TCell TDeadPatterns::Area(const std::vector<TCell>& boxes, TCell pusher) {
  for (TCell box : boxes) alone_[box] = 1;
  const TCell smallest = areaReach_.Flood(board_, alone_, pusher);
  for (TCell box : boxes) alone_[box] = 0;
  return smallest;
}

int TDeadPatterns::Solvable(const std::vector<TCell>& boxes, TCell pusher) {
  const int count = static_cast<int>(boxes.size());
  if (board_.AllOnTargets(boxes.data(), count)) return 1;
  // Sized for the cap: a search of a few dozen states should not clear a table of thousands.
  TStateStore store(count + 1, 256);
  std::vector<uint16_t> state(boxes.begin(), boxes.end()), child(count + 1);
  state.push_back(Area(boxes, pusher));
  store.Insert(state.data());
  // Nearest to done first: most clusters can be solved, and a greedy order shows it after a
  // handful of states; a dead one is searched to its end whatever the order.
  using TWaiting = std::pair<uint32_t, uint32_t>;  // bound, state
  std::vector<TWaiting> waiting{{0, 0}};
  const auto later = [](const TWaiting& a, const TWaiting& b) { return a > b; };
  int answer = 0;
  while (!waiting.empty() && answer == 0) {
    if (store.Size() > MaxClusterStates) {
      answer = -1;
      break;
    }
    std::pop_heap(waiting.begin(), waiting.end(), later);
    const uint32_t index = waiting.back().second;
    waiting.pop_back();
    std::copy_n(store.State(index), count + 1, state.begin());
    for (int j = 0; j < count; ++j) alone_[state[j]] = 1;
    reach_.Flood(board_, alone_, state[count]);
    for (int j = 0; j < count && answer == 0; ++j) {
      const TCell box = state[j];
      for (int d = 0; d < 4; ++d) {
        const TCell behind = board_.Next[box][d ^ 2], to = board_.Next[box][d];
        if (behind == NoCell || to == NoCell || alone_[to] || board_.IsDead[to]) continue;
        if (!reach_.Reached(behind)) continue;
        std::copy(state.begin(), state.end(), child.begin());
        MoveBoxSorted(child.data(), count, j, to);
        if (board_.AllOnTargets(child.data(), count)) {
          answer = 1;
          break;
        }
        const uint32_t bound = board_.LowerBound(child.data(), count);
        if (bound == Unreachable) continue;
        alone_[box] = 0;
        alone_[to] = 1;
        child[count] = pushed_.Push(board_, alone_, reach_, box, to, d, state[count]);
        if (child[count] == NoCell) child[count] = areaReach_.Flood(board_, alone_, box);
        alone_[to] = 0;
        alone_[box] = 1;
        const TStateStore::TFound found = store.Insert(child.data());
        if (!found.Added) continue;
        waiting.push_back({bound, found.Index});
        std::push_heap(waiting.begin(), waiting.end(), later);
      }
    }
    for (int j = 0; j < count; ++j) alone_[state[j]] = 0;
  }
  searched_ += store.Size();
  return answer;
}

void TDeadPatterns::Learn(std::vector<TCell> boxes, TCell pusher) {
  // Fewer boxes make a pattern that more positions hold: drop each box whose absence leaves the
  // rest still dead.
  for (std::size_t i = boxes.size(); i-- > 0 && boxes.size() > 1;) {
    std::vector<TCell> fewer = boxes;
    fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
    if (Solvable(fewer, pusher) == 0) boxes = std::move(fewer);
  }
  TPattern pattern;
  pattern.Region.assign((static_cast<std::size_t>(board_.CellCount) + 63) / 64, 0);
  Area(boxes, pusher);
  for (TCell cell : areaReach_.Cells()) pattern.Region[cell >> 6] |= uint64_t{1} << (cell & 63);
  const uint32_t number = static_cast<uint32_t>(patterns_.size());
  for (TCell box : boxes) {
    learntBytes_ -= byCell_[box].capacity() * 4;
    byCell_[box].push_back(number);
    learntBytes_ += byCell_[box].capacity() * 4;
  }
  pattern.Boxes = std::move(boxes);
  learntBytes_ += pattern.Boxes.capacity() * 2 + pattern.Region.capacity() * 8;
  patterns_.push_back(std::move(pattern));
}

bool TDeadPatterns::Dead(const std::vector<uint8_t>& occupied, TCell to, TCell pusher,
                         uint64_t budget) {
  for (uint32_t number : byCell_[to]) {
    const TPattern& pattern = patterns_[number];
    if (!(pattern.Region[pusher >> 6] >> (pusher & 63) & 1)) continue;
    if (std::all_of(pattern.Boxes.begin(), pattern.Boxes.end(),
                    [&](TCell cell) { return occupied[cell] != 0; })) {
      return true;
    }
  }
  if (searched_ >= budget) return false;
  // A box that can still be pushed both ways along both lines is rarely part of a deadlock:
  // searching for one there costs more than it finds.
  bool blocked = false;
  for (int d = 0; d < 4 && !blocked; ++d) {
    const TCell side = board_.Next[to][d];
    blocked = side == NoCell || occupied[side];
  }
  if (!blocked) return false;
  // The boxes that touch the pushed one, side by side or corner to corner, and those that touch
  // them in turn.
  cluster_.assign(1, to);
  for (std::size_t i = 0; i < cluster_.size() && cluster_.size() < MaxClusterBoxes; ++i) {
    for (int d = 0; d < 4; ++d) {
      const TCell side = board_.Next[cluster_[i]][d];
      TCell near[3] = {side, NoCell, NoCell};
      // The corner cells, reached round either side.
      for (int k = 1; k <= 2; ++k) {
        const int e = (d + 2 * k - 1) & 3;
        TCell corner = side == NoCell ? NoCell : board_.Next[side][e];
        if (corner == NoCell) {
          const TCell other = board_.Next[cluster_[i]][e];
          corner = other == NoCell ? NoCell : board_.Next[other][d];
        }
        near[k] = corner;
      }
      for (TCell cell : near) {
        if (cell == NoCell || !occupied[cell] || cluster_.size() >= MaxClusterBoxes) continue;
        if (std::find(cluster_.begin(), cluster_.end(), cell) == cluster_.end()) {
          cluster_.push_back(cell);
        }
      }
    }
  }
  if (cluster_.size() < 2) return false;
  std::sort(cluster_.begin(), cluster_.end());
  if (board_.AllOnTargets(cluster_.data(), static_cast<int>(cluster_.size()))) return false;
  // The pusher's cell names its area among all the boxes, and so among the cluster's alone:
  // together with the cluster it names one search. A hash stands for the pair; two pairs that
  // share one only leave a search undone.
  uint64_t key = 0x9E3779B97F4A7C15ull ^ pusher;
  for (TCell box : cluster_) key = (key ^ box) * 0xBF58476D1CE4E5B9ull, key ^= key >> 29;
  if (!known_.insert(key).second) return false;
  if (Solvable(cluster_, pusher) != 0) return false;
  Learn(cluster_, pusher);
  return true;
}
