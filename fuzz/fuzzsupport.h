// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared pieces of the fuzz harnesses: a clean database before every input, the invariants that
// every level and the database must keep, and a byte reader for harnesses that build grids.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "store/uglobal.h"

// Stops the run with a message; libFuzzer records the input that got here.
[[noreturn]] inline void FuzzFail(const char* what) {
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

#define FUZZ_CHECK(condition)               \
  do {                                      \
    if (!(condition)) FuzzFail(#condition); \
  } while (0)

// Every input starts from the same empty database, so one input cannot depend on the last.
inline void ResetDatabase() {
  Levels.clear();
  Levels.shrink_to_fit();
  LevelCount = 0;
  CurrentLevel = -1;
}

// Cells holds exactly Width columns of Height cells, each one of the seven cell characters.
inline void CheckLevel(const TLevel& level) {
  FUZZ_CHECK(level.Width >= 0 && level.Height >= 0);
  FUZZ_CHECK(level.Cells.Columns() == level.Width && level.Cells.Rows() == level.Height);
  for (char c : level.Cells.All()) FUZZ_CHECK(IsCellCharacter(c));
}

// LevelCount matches Levels, and CurrentLevel is -1 exactly while the database is empty.
inline void CheckDatabase() {
  FUZZ_CHECK(LevelCount == static_cast<int32_t>(Levels.size()));
  if (LevelCount == 0) {
    FUZZ_CHECK(CurrentLevel == -1);
  } else {
    FUZZ_CHECK(CurrentLevel >= 0 && CurrentLevel < LevelCount);
  }
  for (const TLevel& level : Levels) CheckLevel(level);
}

// Hands out the input's bytes one at a time, then zeros.
class TByteReader {
 public:
  TByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool Empty() const { return position_ >= size_; }
  uint8_t Next() { return position_ < size_ ? data_[position_++] : 0; }
  // A value in 0 .. n - 1.
  int Below(int n) { return n <= 1 ? 0 : Next() % n; }

 private:
  const uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

inline char CellFromByte(uint8_t b) {
  static const char cells[] = {' ', '#', '$', '*', '+', '.', '@'};
  return cells[b % 7];
}

// A grid of up to maxSide x maxSide cells, sometimes with one or both dimensions 0 (the shapes
// that AddRow and AddColumn make from a 0 x 0 level).
inline TLevel GridFromBytes(TByteReader& input, int maxSide) {
  TLevel level;
  const int width = input.Below(maxSide + 1);
  const int height = input.Below(maxSide + 1);
  level.Width = width;
  level.Height = height;
  level.Cells.Resize(width, height, ' ');
  const bool sparse = input.Next() % 2 == 0;  // mostly floor makes trimming interesting
  for (int x = 0; x < width; ++x) {
    for (int y = 0; y < height; ++y) {
      const uint8_t b = input.Next();
      level.Cells[x][y] = sparse && b % 4 != 0 ? ' ' : CellFromByte(b / 4);
    }
  }
  return level;
}
