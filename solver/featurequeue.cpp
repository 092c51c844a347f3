// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/featurequeue.h"

#include <algorithm>

void TFeatureQueue::Push(const TQueueEntry& entry, uint32_t packed, int regions) {
  const uint32_t feature = packed << 8 | static_cast<uint32_t>(std::min(regions, 255));
  auto [it, added] = heapOf_.try_emplace(feature, static_cast<uint32_t>(heaps_.size()));
  if (added) {
    heaps_.emplace_back();
    packed_.push_back(packed);
  }
  std::vector<TQueueEntry>& heap = heaps_[it->second];
  const std::size_t before = heap.capacity();
  heap.push_back(entry);
  std::push_heap(heap.begin(), heap.end(), TLater{});
  heapBytes_ += (heap.capacity() - before) * sizeof(TQueueEntry);
  largestHeapBytes_ = std::max(largestHeapBytes_, heap.capacity() * sizeof(TQueueEntry));
  ++waiting_;
}

bool TFeatureQueue::Pop(TQueueEntry& entry) {
  if (waiting_ == 0) return false;
  // Every combination of features in turn: a search that only follows the best bound sinks
  // into one part of the space, while the way out may lie in another. A combination with more
  // targets filled in order gets one more position for every two of them: it is nearer the end.
  for (;;) {
    if (picks_ > 0 && !heaps_[turn_].empty()) {
      --picks_;
    } else {
      turn_ = turn_ + 1 < heaps_.size() ? turn_ + 1 : 0;
      picks_ = static_cast<int>(packed_[turn_]) / 2;
    }
    std::vector<TQueueEntry>& heap = heaps_[turn_];
    if (heap.empty()) continue;
    std::pop_heap(heap.begin(), heap.end(), TLater{});
    entry = heap.back();
    heap.pop_back();
    --waiting_;
    return true;
  }
}

std::size_t TFeatureQueue::MemoryBytes() const {
  return heapBytes_ + heaps_.capacity() * sizeof(heaps_[0]) + packed_.capacity() * 4 +
         heapOf_.size() * 32;
}

std::size_t TFeatureQueue::GrowthBytes() const {
  // Any one heap may be the one to grow; none is larger than the largest.
  return 2 * largestHeapBytes_ + 2 * (heaps_.capacity() + 1) * sizeof(heaps_[0]) +
         (heapOf_.size() + 1) * 64;
}
