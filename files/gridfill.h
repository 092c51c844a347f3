// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Rows of text into a level's grid, for every reader: the one place where a byte becomes a cell.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "store/uglobal.h"

// The cell each byte stands for: the seven cell characters stay, every other byte is floor.
inline constexpr std::array<char, 256> CellOfByte = [] {
  std::array<char, 256> table{};
  table.fill(' ');
  for (const char c : {'#', '$', '*', '+', '.', '@'}) table[static_cast<unsigned char>(c)] = c;
  return table;
}();

inline char AsCell(char c) { return CellOfByte[static_cast<unsigned char>(c)]; }

// Gives the level a grid of width x height and fills it from its rows, taken in order from
// nextRow() (a view of each row); a row shorter than width leaves floor. The caller has checked
// the size. A band of rows at a time: each column is then written along a short stretch of memory
// while the band's rows stay in the cache; row by row, a level of thousands of rows would miss
// the cache at every cell.
template <class TNextRow>
void FillGrid(TLevel& level, int32_t width, int32_t height, TNextRow nextRow) {
  level.Width = width;
  level.Height = height;
  level.Cells.Resize(width, height, ' ');
  constexpr std::size_t kBand = 64;
  std::array<std::string_view, kBand> band;
  const auto columns = static_cast<std::size_t>(width);
  const auto cells = static_cast<std::size_t>(height);
  for (std::size_t top = 0; top < cells; top += kBand) {
    const std::size_t bottom = std::min(cells, top + kBand);
    bool fullWidth = true;  // then no row of the band needs its length checked
    for (std::size_t y = top; y < bottom; ++y) {
      band[y - top] = nextRow();
      fullWidth = fullWidth && band[y - top].size() == columns;
    }
    for (std::size_t x = 0; x < columns; ++x) {
      char* column = level.Cells[static_cast<int32_t>(x)].data();
      if (fullWidth) {
        for (std::size_t y = top; y < bottom; ++y) column[y] = AsCell(band[y - top][x]);
      } else {
        for (std::size_t y = top; y < bottom; ++y) {
          if (x < band[y - top].size()) column[y] = AsCell(band[y - top][x]);
        }
      }
    }
  }
}
