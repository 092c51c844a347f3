// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/featurequeue.h"

#include <algorithm>

void TEntryHeap::Push(const TQueueEntry& entry) {
  std::size_t i = entries_.size();
  entries_.push_back(entry);
  while (i > 0) {
    const std::size_t parent = (i - 1) / 2;
    if (!TLater{}(entries_[parent], entry)) break;
    entries_[i] = entries_[parent];
    i = parent;
  }
  entries_[i] = entry;
}

TQueueEntry TEntryHeap::Pop() {
  const TQueueEntry top = entries_[0];
  const TQueueEntry last = entries_.back();
  entries_.pop_back();
  const std::size_t n = entries_.size();
  if (n == 0) return top;
  std::size_t i = 0;
  for (;;) {
    std::size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && TLater{}(entries_[child], entries_[child + 1])) ++child;
    if (!TLater{}(last, entries_[child])) break;
    entries_[i] = entries_[child];
    i = child;
  }
  entries_[i] = last;
  return top;
}

void TFeatureQueue::Push(const TQueueEntry& entry, uint32_t packed, int regions) {
  const uint32_t feature = packed << 8 | static_cast<uint32_t>(std::min(regions, 255));
  auto [it, added] = heapOf_.try_emplace(feature, static_cast<uint32_t>(heaps_.size()));
  if (added) {
    heaps_.emplace_back();
    packed_.push_back(packed);
  }
  TEntryHeap& heap = heaps_[it->second];
  heapBytes_ -= heap.MemoryBytes();
  heap.Push(entry);
  heapBytes_ += heap.MemoryBytes();
  ++waiting_;
}

bool TFeatureQueue::Pop(TQueueEntry& entry) {
  if (waiting_ == 0) return false;
  // Every combination of features in turn: a search that only follows the best bound sinks
  // into one part of the space, while the way out may lie in another. A combination with more
  // targets filled in order gets one more position for every two of them: it is nearer the end.
  for (;;) {
    if (picks_ > 0 && !heaps_[turn_].Empty()) {
      --picks_;
    } else {
      turn_ = turn_ + 1 < heaps_.size() ? turn_ + 1 : 0;
      picks_ = static_cast<int>(packed_[turn_]) / 2;
    }
    TEntryHeap& heap = heaps_[turn_];
    if (heap.Empty()) continue;
    heapBytes_ -= heap.MemoryBytes();
    entry = heap.Pop();
    heapBytes_ += heap.MemoryBytes();
    --waiting_;
    return true;
  }
}

std::size_t TFeatureQueue::MemoryBytes() const {
  return heapBytes_ + heaps_.capacity() * sizeof(heaps_[0]) + packed_.capacity() * 4 +
         heapOf_.size() * 32;
}

std::size_t TFeatureQueue::GrowthBytes() const {
  // Any one heap may be the one to grow, by at most a chunk.
  return 2 * TChunkedVector<TQueueEntry>::ChunkSize * sizeof(TQueueEntry) +
         2 * (heaps_.capacity() + 1) * sizeof(heaps_[0]) + (heapOf_.size() + 1) * 64;
}
