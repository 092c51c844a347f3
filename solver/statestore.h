// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A compact set of search states. Each state is a fixed number of 16-bit words (box cells, then
// the pusher) kept back to back in chunks that never move (see chunkedvector.h); an
// open-addressing index of 32-bit numbers finds them again. States are numbered in the order they
// were first added, which the searches use for their own per-state records.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "solver/chunkedvector.h"

class TStateStore {
 public:
  // slots: the index's first size, a power of two; it doubles whenever it is half full.
  explicit TStateStore(int wordsPerState, uint32_t slots = 1u << 12);

  // The number of the state, and whether it was added just now.
  struct TFound {
    uint32_t Index;
    bool Added;
  };
  TFound Insert(const uint16_t* state);
  // Where Find saw that a state it did not find would go.
  struct TSpot {
    uint64_t Tag = 0;
    uint32_t Slot = 0;
  };
  // The state's number, or UINT32_MAX when it was never added; then spot, when given, says
  // where it would go.
  uint32_t Find(const uint16_t* state, TSpot* spot = nullptr) const;
  // Adds a state that Find did not find, at the spot it gave, without hashing and probing for
  // it again: most states a search adds it has just looked for. Nothing may be added between
  // the two. Answers the new state's number.
  uint32_t AddAt(const uint16_t* state, const TSpot& spot);
  const uint16_t* State(uint32_t index) const { return words_.Record(index); }
  uint32_t Size() const { return static_cast<uint32_t>(words_.size()); }
  // Bytes held, counting reserved space: what a memory limit should compare against.
  std::size_t MemoryBytes() const;
  // How many bytes more the next insertion may hold for a moment, while a table moves to a
  // larger one: a limit must be kept before the growth, not found broken after it.
  std::size_t NextGrowthBytes() const;
  // Lets the index fill up to seven eighths before it grows, instead of half: when memory is
  // short, longer probes are better than a search stopped for the room the index wants.
  void HoldIndex() { held_ = true; }
  bool IndexHeld() const { return held_; }

 private:
  uint64_t Hash(const uint16_t* state) const;
  // Whether the index holding count states must grow.
  bool Full(uint32_t count) const;
  void Grow();

  int stride_;
  TChunkedVector<uint16_t> words_;  // a record of stride_ words a state
  // High half: the high half of the state's hash, which names the slot and skips most
  // comparisons; low half: state number + 1, or 0 for an empty slot.
  std::vector<uint64_t> slots_;
  uint32_t mask_ = 0;
  bool held_ = false;
};
