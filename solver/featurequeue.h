// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The positions a search has still to expand, in order. The optimal search keeps one heap; the
// fast search keeps one heap for each combination of two features of a position (targets filled
// in order, areas the free floor falls into) and takes them in turn.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "solver/chunkedvector.h"

// One waiting position. Key orders a heap, smallest first; the older position (the smaller
// Index) wins a tie, so that equal inputs always give equal outputs. Packed to 12 bytes: a
// search keeps one or two of these for every position it stores.
struct __attribute__((packed, aligned(4))) TQueueEntry {
  uint64_t Key;
  uint32_t Index;
};
// The heaps' order, as a type: through a function pointer the comparisons are not made inline,
// and a search spends up to a tenth of its time in them.
struct TLater {
  bool operator()(const TQueueEntry& a, const TQueueEntry& b) const {
    return a.Key != b.Key ? a.Key > b.Key : a.Index > b.Index;
  }
};

// A heap of waiting positions, the smallest by TLater's order on top, kept in chunks (see
// chunkedvector.h). The order is total, so the positions come out in the same order as from
// any other heap.
class TEntryHeap {
 public:
  void Push(const TQueueEntry& entry);
  // Takes the smallest out; the heap must not be empty.
  TQueueEntry Pop();
  bool Empty() const { return entries_.empty(); }
  std::size_t MemoryBytes() const { return entries_.MemoryBytes(); }
  std::size_t GrowthBytes() const { return entries_.GrowthBytes(); }

 private:
  TChunkedVector<TQueueEntry> entries_;
};

class TFeatureQueue {
 public:
  void Push(const TQueueEntry& entry, uint32_t packed, int regions);
  // The next position, or false when none waits.
  bool Pop(TQueueEntry& entry);
  std::size_t Waiting() const { return waiting_; }
  std::size_t MemoryBytes() const;
  // How many bytes more the next Push may hold for a moment, while a heap moves to a larger one.
  std::size_t GrowthBytes() const;

 private:
  std::vector<TEntryHeap> heaps_;
  std::vector<uint32_t> packed_;  // per heap: its targets filled in order
  std::unordered_map<uint32_t, uint32_t> heapOf_;
  std::size_t heapBytes_ = 0;
  std::size_t waiting_ = 0;
  std::size_t turn_ = 0;
  int picks_ = 0;
};
