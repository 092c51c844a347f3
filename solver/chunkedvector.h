// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A growing array kept in chunks of a fixed size, for the searches' per-position tables. These
// tables hold most of a search's memory; a std::vector that doubles holds its old and its new
// block at once while it moves, three times what it holds, and may leave half its new block
// unused. Chunks never move: the memory a table takes stays within one chunk of what it holds,
// and the memory limit can be spent on positions. A chunk itself grows by doubling until it is
// full, so that a small table stays small.

#include <cstddef>
#include <vector>

template <class T, int Shift = 14>
class TChunkedVector {
 public:
  static constexpr std::size_t ChunkSize = std::size_t{1} << Shift;

  // width: elements a record; a table of records (a stored position's words) keeps each record
  // whole within one chunk, so that Record answers it as one run of elements.
  explicit TChunkedVector(std::size_t width = 1) : width_(width) {}

  void push_back(const T& value) { Append(&value); }
  // Adds one record of width elements.
  void Append(const T* record) {
    if ((size_ & (ChunkSize - 1)) == 0 && (size_ >> Shift) == chunks_.size()) {
      bytes_ -= chunks_.capacity() * sizeof(std::vector<T>);
      chunks_.emplace_back();
      bytes_ += chunks_.capacity() * sizeof(std::vector<T>);
      // Past the first chunk the table is large: its chunks are taken whole, which spares the
      // allocator the blocks a doubling chunk leaves behind.
      if (chunks_.size() > 1) {
        chunks_.back().reserve(ChunkSize * width_);
        bytes_ += ChunkSize * width_ * sizeof(T);
      }
    }
    std::vector<T>& chunk = chunks_[size_ >> Shift];
    bytes_ -= chunk.capacity() * sizeof(T);
    chunk.insert(chunk.end(), record, record + width_);
    bytes_ += chunk.capacity() * sizeof(T);
    ++size_;
  }
  void pop_back() {
    --size_;
    std::vector<T>& chunk = chunks_[size_ >> Shift];
    chunk.resize(chunk.size() - width_);
    // Emptied chunks are given back but one, kept for the next push: a heap whose size swings
    // about a chunk's edge would otherwise allocate a chunk anew each time.
    if ((size_ & (ChunkSize - 1)) == 0 && chunks_.size() > (size_ >> Shift) + 1) {
      bytes_ -= chunks_.back().capacity() * sizeof(T);
      chunks_.pop_back();
    }
  }
  T& operator[](std::size_t i) { return chunks_[i >> Shift][(i & (ChunkSize - 1)) * width_]; }
  const T& operator[](std::size_t i) const {
    return chunks_[i >> Shift][(i & (ChunkSize - 1)) * width_];
  }
  const T* Record(std::size_t i) const { return &(*this)[i]; }
  T& back() { return (*this)[size_ - 1]; }
  // Records held.
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }

  std::size_t MemoryBytes() const { return bytes_; }
  // How many bytes more the next push_back may hold for a moment: the last chunk moving to a
  // larger block, or a new chunk and the list of chunks moving.
  std::size_t GrowthBytes() const {
    if ((size_ & (ChunkSize - 1)) == 0 && (size_ >> Shift) == chunks_.size()) {
      return (chunks_.empty() ? 1 : ChunkSize) * width_ * sizeof(T) +
             (chunks_.size() < chunks_.capacity()
                  ? 0
                  : 2 * (chunks_.capacity() + 1) * sizeof(std::vector<T>));
    }
    const std::vector<T>& last = chunks_[size_ >> Shift];
    return last.size() + width_ <= last.capacity() ? 0 : 2 * last.capacity() * sizeof(T);
  }

 private:
  std::size_t width_;
  std::vector<std::vector<T>> chunks_;
  std::size_t size_ = 0;   // records
  std::size_t bytes_ = 0;  // the chunks' blocks and the list of them
};
