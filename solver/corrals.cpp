// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/corrals.h"

#include <algorithm>

// Why the restriction keeps every solvable position solvable: a corral is fenced in by walls and
// its fence boxes only, so the pusher cannot enter it, and no box can, until a fence box moves.
// Take any solution and its first push of a fence box. It cannot push a fence box out of the
// corral's way (the check refuses any such push that could ever become possible: from a cell the
// pusher may reach, onto floor outside the corral or onto a box that is no fence box), nor be
// blocked by or wait on another fence box (that one would have moved first). So it pushes into
// the corral from a cell the pusher reaches now, and the check has made sure every such push can
// be made now. Pushes onto dead squares are no pushes of any solution and are left out. Making it
// first changes nothing for the pushes before it in the solution: they moved other boxes outside
// the corral, and the freed cell only widens where the pusher walks. The number of pushes stays the
// same; only the walking may change.

TCorralFinder::TCorralFinder(int cells)
    : component_(cells, -1),
      stamp_(cells, 0),
      fenceStamp_(cells, 0),
      maskStamp_(cells, 0),
      mask_(cells, 0) {
  queue_.reserve(cells);
}

template <class TInCorral>
bool TCorralFinder::Check(const TBoard& board, const std::vector<uint8_t>& occupied,
                          const TReach& reach, const std::vector<TCell>& fence, TInCorral inCorral,
                          std::size_t begin, std::size_t end, bool& dead) {
  ++fenceRound_;
  bool needsWork = false;
  for (TCell box : fence) {
    fenceStamp_[box] = fenceRound_;
    if (!board.IsTarget[box]) needsWork = true;
  }
  auto isFence = [&](TCell cell) { return occupied[cell] && fenceStamp_[cell] == fenceRound_; };
  candidate_.clear();
  for (TCell box : fence) {
    for (int d = 0; d < 4; ++d) {
      const TCell to = board.Next[box][d], behind = board.Next[box][d ^ 2];
      if (to == NoCell || behind == NoCell) continue;  // never a push on this line
      if (board.IsDead[to]) continue;                  // never a push of any solution
      if (inCorral(behind) || isFence(behind)) continue;
      if (inCorral(to)) {
        if (!reach.Reached(behind)) return false;  // a way in that only later pushes open
        candidate_.emplace_back(box, static_cast<uint8_t>(d));
        if (board.IsTarget[to]) needsWork = true;
      } else if (!isFence(to)) {
        return false;  // a fence box that could leave the fence
      }
    }
  }
  if (!needsWork) {
    // The fence boxes stand on targets; the corral still needs work when one of its own cells
    // is a target, which only a box pushed in can cover.
    for (std::size_t i = begin; i < end; ++i) {
      if (board.IsTarget[queue_[i]]) {
        needsWork = true;
        break;
      }
    }
  }
  if (!needsWork) return false;
  dead = candidate_.empty();
  return true;
}

TCorralFinder::TVerdict TCorralFinder::Find(const TBoard& board,
                                            const std::vector<uint8_t>& occupied,
                                            const TReach& reach, const uint16_t* boxes, int count) {
  if (++round_ == 0) {
    std::fill(stamp_.begin(), stamp_.end(), 0);
    std::fill(maskStamp_.begin(), maskStamp_.end(), 0);
    round_ = 1;
  }
  if (fenceRound_ > UINT32_MAX - 1024) {
    std::fill(fenceStamp_.begin(), fenceStamp_.end(), 0);
    fenceRound_ = 0;
  }
  // Every corral lies next to a box: the whole floor is reachable when no box stands on it.
  queue_.clear();
  std::vector<std::size_t>& starts = starts_;
  starts.clear();
  int components = 0;
  for (int j = 0; j < count; ++j) {
    for (int d = 0; d < 4; ++d) {
      const TCell seed = board.Next[boxes[j]][d];
      if (seed == NoCell || occupied[seed] || reach.Reached(seed) || stamp_[seed] == round_) {
        continue;
      }
      starts.push_back(queue_.size());
      stamp_[seed] = round_;
      component_[seed] = components;
      queue_.push_back(seed);
      for (std::size_t i = starts.back(); i < queue_.size(); ++i) {
        for (int e = 0; e < 4; ++e) {
          const TCell next = board.Next[queue_[i]][e];
          if (next == NoCell || occupied[next] || stamp_[next] == round_) continue;
          stamp_[next] = round_;
          component_[next] = components;
          queue_.push_back(next);
        }
      }
      ++components;
    }
  }
  if (components == 0) return TVerdict::none;
  starts.push_back(queue_.size());

  best_.clear();
  bool found = false;
  auto consider = [&](bool ok, bool dead) {
    if (!ok) return false;
    if (dead) return true;
    if (!found || candidate_.size() < best_.size()) best_ = candidate_;
    found = true;
    return false;
  };
  // Each corral alone, then all of them as one: a fence box between two corrals may only push
  // from one into the other, which neither passes alone.
  allFence_.clear();
  for (int k = 0; k < components; ++k) {
    fence_.clear();
    ++fenceRound_;
    for (std::size_t i = starts[k]; i < starts[k + 1]; ++i) {
      for (int e = 0; e < 4; ++e) {
        const TCell box = board.Next[queue_[i]][e];
        if (box == NoCell || !occupied[box] || fenceStamp_[box] == fenceRound_) continue;
        fenceStamp_[box] = fenceRound_;
        fence_.push_back(box);
      }
    }
    for (TCell box : fence_) allFence_.push_back(box);
    bool dead = false;
    const bool ok = Check(
        board, occupied, reach, fence_,
        [&](TCell cell) {
          return !occupied[cell] && stamp_[cell] == round_ && component_[cell] == k;
        },
        starts[k], starts[k + 1], dead);
    if (consider(ok, dead)) return TVerdict::dead;
  }
  if (components > 1) {
    std::sort(allFence_.begin(), allFence_.end());
    allFence_.erase(std::unique(allFence_.begin(), allFence_.end()), allFence_.end());
    bool dead = false;
    const bool ok = Check(
        board, occupied, reach, allFence_,
        [&](TCell cell) { return !occupied[cell] && stamp_[cell] == round_; }, 0, queue_.size(),
        dead);
    if (consider(ok, dead)) return TVerdict::dead;
  }
  if (!found) return TVerdict::none;
  for (const auto& [box, d] : best_) {
    if (maskStamp_[box] != round_) {
      maskStamp_[box] = round_;
      mask_[box] = 0;
    }
    mask_[box] |= static_cast<uint8_t>(1u << d);
  }
  return TVerdict::restricted;
}
