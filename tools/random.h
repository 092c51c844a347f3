// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A small pseudo-random generator whose output is the same on every compiler and standard
// library: splitmix64, with range reduction by rejection so that every value is equally likely.

#include <cstdint>

class TRandom {
 public:
  explicit TRandom(uint64_t seed) : state_(seed) {}

  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // A value in [0, n); n must be at least 1.
  uint32_t Below(uint32_t n) {
    const uint64_t limit = UINT64_MAX - UINT64_MAX % n;
    uint64_t x;
    do x = Next();
    while (x >= limit);
    return static_cast<uint32_t>(x % n);
  }
  // A value in [low, high].
  int Between(int low, int high) { return low + static_cast<int>(Below(high - low + 1)); }

 private:
  uint64_t state_;
};

// Derives an independent seed from a seed and a few numbers.
inline uint64_t MixSeed(uint64_t seed, uint64_t a, uint64_t b = 0) {
  TRandom mix(seed ^ (a * 0xD1B54A32D192ED03ull) ^ (b * 0x8CB92BA72F3D8DD7ull));
  mix.Next();
  return mix.Next();
}
