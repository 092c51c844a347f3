// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/levelidentity.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// What a cell stands for once the level is seen from the pusher. Everything the pusher can never
// reach, walls and the floor beyond them alike, is one thing: outside.
enum : char {
  kOutside = '#',
  kFloor = 'f',
  kTarget = 't',
  kBox = 'b',
  kBoxOnTarget = 'B',
  kWalkFloor = 'w',   // floor the pusher can walk to without pushing
  kWalkTarget = 'W',  // a target it can walk to
};

bool IsBox(char c) { return c == '$' || c == '*'; }

// Floods from (x, y) over the cells `pass` lets through; marks them in `seen`.
template <class TPass>
void Flood(const TLevel& level, int32_t x, int32_t y, std::vector<uint8_t>& seen, TPass pass) {
  const int32_t width = level.Width, height = level.Height;
  std::vector<std::pair<int32_t, int32_t>> stack{{x, y}};
  seen[static_cast<std::size_t>(y) * width + x] = 1;
  while (!stack.empty()) {
    const auto [cx, cy] = stack.back();
    stack.pop_back();
    static constexpr int kDx[4] = {-1, 0, 1, 0}, kDy[4] = {0, -1, 0, 1};
    for (int d = 0; d < 4; ++d) {
      const int32_t nx = cx + kDx[d], ny = cy + kDy[d];
      if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
      uint8_t& mark = seen[static_cast<std::size_t>(ny) * width + nx];
      if (mark || !pass(level.Cells[nx][ny])) continue;
      mark = 1;
      stack.emplace_back(nx, ny);
    }
  }
}
// The cells of the level that count, each already turned into what it stands for, as rows of
// width; the smallest of the eight ways to turn and mirror the box round the counted cells
// (those that are not outside) stands for all eight. Empty when no cell counts.
std::string SmallestView(const std::vector<char>& cells, int32_t width, int32_t height) {
  int32_t minX = width, minY = height, maxX = -1, maxY = -1;
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      if (cells[static_cast<std::size_t>(y) * width + x] == kOutside) continue;
      minX = std::min(minX, x), maxX = std::max(maxX, x);
      minY = std::min(minY, y), maxY = std::max(maxY, y);
    }
  }
  std::string best;
  if (maxX < 0) return best;
  const int32_t w = maxX - minX + 1, h = maxY - minY + 1;
  std::string text;
  for (int t = 0; t < 8; ++t) {
    const bool swap = t & 4;
    const int32_t tw = swap ? h : w, th = swap ? w : h;
    text = std::to_string(tw) + "x" + std::to_string(th) + ":";
    for (int32_t y = 0; y < th; ++y) {
      for (int32_t x = 0; x < tw; ++x) {
        int32_t sx = swap ? y : x, sy = swap ? x : y;
        if (t & 1) sx = w - 1 - sx;
        if (t & 2) sy = h - 1 - sy;
        text += cells[static_cast<std::size_t>(sy + minY) * width + (sx + minX)];
      }
    }
    if (best.empty() || text < best) best.swap(text);
  }
  return best;
}

// The cells inside the walls that close the pusher in (every cell but the walls when there is no
// pusher), and, when walk is given, those it can walk to without pushing.
std::vector<uint8_t> Inside(const TLevel& level, std::vector<uint8_t>* walk) {
  const int32_t width = level.Width, height = level.Height;
  const auto size = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  std::vector<uint8_t> inside(size, 0);
  if (walk) walk->assign(size, 0);
  int32_t px = -1, py = -1;
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x)
      if (level.Cells[x][y] == '@' || level.Cells[x][y] == '+') px = x, py = y;
  if (px >= 0) {
    Flood(level, px, py, inside, [](char c) { return c != '#'; });
    if (walk) Flood(level, px, py, *walk, [](char c) { return c != '#' && !IsBox(c); });
  } else {
    // Without a pusher there is no inside to tell: every cell but the walls counts.
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        inside[static_cast<std::size_t>(y) * width + x] = level.Cells[x][y] != '#';
  }
  return inside;
}
}  // namespace

std::string LevelIdentity(const TLevel& level) {
  const int32_t width = level.Width, height = level.Height;
  std::vector<char> cells;
  if (width > 0 && height > 0) {
    std::vector<uint8_t> walk;
    const std::vector<uint8_t> inside = Inside(level, &walk);
    cells.assign(inside.size(), kOutside);
    for (int32_t y = 0; y < height; ++y) {
      for (int32_t x = 0; x < width; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * width + x;
        if (!inside[i]) continue;
        const char c = level.Cells[x][y];
        const bool target = c == '.' || c == '*' || c == '+';
        cells[i] = IsBox(c)  ? (target ? kBoxOnTarget : kBox)
                   : walk[i] ? (target ? kWalkTarget : kWalkFloor)
                             : (target ? kTarget : kFloor);
      }
    }
  }
  const std::string best = cells.empty() ? std::string() : SmallestView(cells, width, height);
  // FNV-1a, 64 bits.
  uint64_t hash = 0xcbf29ce484222325ull;
  for (const char c : best) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
  return digits;
}

std::string FloorShape(const TLevel& level) {
  const int32_t width = level.Width, height = level.Height;
  if (width <= 0 || height <= 0) return "";
  const std::vector<uint8_t> inside = Inside(level, nullptr);
  std::vector<char> cells(inside.size(), kOutside);
  for (std::size_t i = 0; i < inside.size(); ++i)
    if (inside[i]) cells[i] = kFloor;
  return SmallestView(cells, width, height);
}
