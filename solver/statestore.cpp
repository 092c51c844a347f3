// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/statestore.h"

#include <cstring>

TStateStore::TStateStore(int wordsPerState, uint32_t slots)
    : stride_(wordsPerState), words_(static_cast<std::size_t>(wordsPerState)) {
  slots_.assign(slots, 0);
  mask_ = static_cast<uint32_t>(slots_.size() - 1);
}

uint64_t TStateStore::Hash(const uint16_t* state) const {
  // Mixes each word in with a multiply and rotate, then scrambles the whole: cheap and spreads
  // states that differ in a single box well.
  uint64_t h = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < stride_; ++i) {
    h ^= state[i];
    h *= 0xBF58476D1CE4E5B9ull;
    h ^= h >> 29;
  }
  h ^= h >> 32;
  h *= 0x94D049BB133111EBull;
  h ^= h >> 31;
  return h;
}

void TStateStore::Grow() {
  // A slot keeps its hash's high half, which also names where it goes: the index grows by
  // walking its old slots in order, without hashing each state again or reading it.
  std::vector<uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  mask_ = static_cast<uint32_t>(slots_.size() - 1);
  for (uint64_t entry : old) {
    if (entry == 0) continue;
    uint32_t slot = static_cast<uint32_t>(entry >> 32) & mask_;
    while (slots_[slot] != 0) slot = (slot + 1) & mask_;
    slots_[slot] = entry;
  }
}

bool TStateStore::Full(uint32_t count) const {
  // At most half full keeps the probes short; a held index trades longer probes for room.
  const std::size_t most = held_ ? slots_.size() / 8 * 7 : slots_.size() / 2;
  return count > most;
}

TStateStore::TFound TStateStore::Insert(const uint16_t* state) {
  TSpot spot;
  const uint32_t found = Find(state, &spot);
  if (found != UINT32_MAX) return {found, false};
  return {AddAt(state, spot), true};
}

uint32_t TStateStore::AddAt(const uint16_t* state, const TSpot& spot) {
  const uint32_t index = Size();
  slots_[spot.Slot] = spot.Tag | (index + 1);
  words_.Append(state);
  if (Full(Size())) Grow();
  return index;
}

uint32_t TStateStore::Find(const uint16_t* state, TSpot* spot) const {
  const std::size_t bytes = sizeof(uint16_t) * static_cast<std::size_t>(stride_);
  const uint64_t hash = Hash(state);
  const uint64_t tag = hash & 0xFFFFFFFF00000000ull;
  uint32_t slot = static_cast<uint32_t>(hash >> 32) & mask_;
  for (; slots_[slot] != 0; slot = (slot + 1) & mask_) {
    if ((slots_[slot] & 0xFFFFFFFF00000000ull) != tag) continue;
    const uint32_t index = static_cast<uint32_t>(slots_[slot]) - 1;
    if (std::memcmp(State(index), state, bytes) == 0) return index;
  }
  if (spot != nullptr) *spot = {tag, slot};
  return UINT32_MAX;
}

std::size_t TStateStore::MemoryBytes() const {
  return words_.MemoryBytes() + slots_.capacity() * sizeof(uint64_t);
}

std::size_t TStateStore::NextGrowthBytes() const {
  std::size_t bytes = words_.GrowthBytes();
  if (Full(Size() + 1)) bytes += 2 * slots_.size() * sizeof(uint64_t);
  return bytes;
}
