// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/floordrawing.h"

#include <algorithm>
#include <utility>

#include "solver/board.h"

// Draws the floor plan of a level on a grid of characters, with all randomness taken from the
// caller's generator, so the order of the draws is part of the result. DrawFloor sizes the grid,
// has DrawRoom carve and tidy it, then lets DrawInnerWalls split it. The neighbour tests read the
// grid without bounds checks, so they rely on an outer ring of wall. A cell is floor here unless
// it is '#', while counting, filling and wall drawing touch only plain ' ' cells.
bool IsFloor(char c) { return c != '#'; }

// Reads all four neighbours unchecked, so the cell must not lie on the edge of the grid.
int FloorAround(const TRows& grid, int x, int y) {
  int count = 0;
  for (int d = 0; d < 4; ++d) count += IsFloor(grid[y + DirectionDy[d]][x + DirectionDx[d]]);
  return count;
}

void KeepLargestFloor(TRows& grid) {
  const int height = static_cast<int>(grid.size()), width = static_cast<int>(grid[0].size());
  std::vector<int> component(static_cast<std::size_t>(width) * height, -1);
  int best = -1, bestSize = 0, count = 0;
  for (int start = 0; start < width * height; ++start) {
    if (!IsFloor(grid[start / width][start % width]) || component[start] >= 0) continue;
    std::vector<int> queue{start};
    component[start] = count;
    for (std::size_t i = 0; i < queue.size(); ++i) {
      const int x = queue[i] % width, y = queue[i] / width;
      for (int d = 0; d < 4; ++d) {
        const int nx = x + DirectionDx[d], ny = y + DirectionDy[d];
        if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
        const int n = ny * width + nx;
        // Marked when queued rather than when visited, so a cell reached from two sides enters the
        // queue once and the queue's length is the component's size.
        if (IsFloor(grid[ny][nx]) && component[n] < 0) component[n] = count, queue.push_back(n);
      }
    }
    if (static_cast<int>(queue.size()) > bestSize) best = count, bestSize = queue.size();
    ++count;
  }
  for (int i = 0; i < width * height; ++i) {
    if (IsFloor(grid[i / width][i % width]) && component[i] != best)
      grid[i / width][i % width] = '#';
  }
}

int CountFloor(const TRows& grid) {
  int count = 0;
  for (const std::string& row : grid)
    count += static_cast<int>(std::count(row.begin(), row.end(), ' '));
  return count;
}

// Filling a cell can turn its neighbour into a dead end, so the sweeps repeat until one changes
// nothing. A passage with no loop or hall at its end is eaten back cell by cell.
void FillDeadEnds(TRows& grid, const TRows* keep) {
  const int height = static_cast<int>(grid.size()), width = static_cast<int>(grid[0].size());
  for (bool changed = true; changed;) {
    changed = false;
    for (int y = 1; y < height - 1; ++y) {
      for (int x = 1; x < width - 1; ++x) {
        if (grid[y][x] == ' ' && (!keep || (*keep)[y][x] == ' ') && FloorAround(grid, x, y) <= 1) {
          grid[y][x] = '#', changed = true;
        }
      }
    }
  }
}

TRows DrawRoom(TRandom& random, int width, int height, int floorGoal) {
  TRows grid(height, std::string(width, '#'));
  std::vector<std::pair<int, int>> carved;
  auto carve = [&](int x, int y) {
    // Refusing cells already carved keeps carved free of duplicates, so its size is the floor
    // count compared with floorGoal.
    if (x < 1 || y < 1 || x > width - 2 || y > height - 2 || grid[y][x] != '#') return;
    grid[y][x] = ' ';
    carved.emplace_back(x, y);
  };
  // Gives the first stroke a cell to start from; without it carved would be empty below.
  carve(width / 2, height / 2);
  // The stroke limit ends the loop when the grid cannot hold floorGoal cells.
  for (int strokes = 0; static_cast<int>(carved.size()) < floorGoal && strokes < 400; ++strokes) {
    auto [x, y] = carved[random.Below(static_cast<uint32_t>(carved.size()))];
    const bool broad = random.Below(100) < 35;
    int d = static_cast<int>(random.Below(4));
    const int steps = random.Between(2, 8);
    for (int s = 0; s < steps && static_cast<int>(carved.size()) < floorGoal; ++s) {
      // Adding 3 modulo 4 steps one direction back, so the turn goes either way.
      if (random.Below(100) < 25) d = (d + (random.Below(2) ? 1 : 3)) % 4;
      const int nx = x + DirectionDx[d], ny = y + DirectionDy[d];
      const int reach = broad ? 2 : 1;
      // A broad step also carves x + 1 and y + 1, so it must stay one cell further from the right
      // and bottom walls. Turning round uses up a step.
      if (nx < 1 || ny < 1 || nx + reach > width - 1 || ny + reach > height - 1) {
        d = (d + 2) % 4;
        continue;
      }
      x = nx, y = ny;
      carve(x, y);
      if (broad) carve(x + 1, y), carve(x, y + 1), carve(x + 1, y + 1);
    }
  }
  FillDeadEnds(grid);
  KeepLargestFloor(grid);
  return grid;
}

// Floods from the first floor cell found and compares the cells reached with all floor; a grid
// without floor counts as connected.
bool Connected(const TRows& grid) {
  const int height = static_cast<int>(grid.size()), width = static_cast<int>(grid[0].size());
  std::vector<std::pair<int, int>> queue;
  std::vector<uint8_t> seen(static_cast<std::size_t>(width) * height, 0);
  int floor = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (!IsFloor(grid[y][x])) continue;
      ++floor;
      if (queue.empty()) queue.emplace_back(x, y), seen[y * width + x] = 1;
    }
  }
  for (std::size_t i = 0; i < queue.size(); ++i) {
    for (int d = 0; d < 4; ++d) {
      const int nx = queue[i].first + DirectionDx[d], ny = queue[i].second + DirectionDy[d];
      if (IsFloor(grid[ny][nx]) && !seen[ny * width + nx]) {
        seen[ny * width + nx] = 1;
        queue.emplace_back(nx, ny);
      }
    }
  }
  return static_cast<int>(queue.size()) == floor;
}

void DrawInnerWalls(TRandom& random, TRows& grid, int count) {
  const int height = static_cast<int>(grid.size()), width = static_cast<int>(grid[0].size());
  // The limit follows the walls still wanted: 7 allow 84 tries, and each one drawn lowers it by
  // 12.
  for (int tries = 0; count > 0 && tries < count * 12; ++tries) {
    int x = random.Between(1, width - 2), y = random.Between(1, height - 2);
    if (grid[y][x] != ' ' || FloorAround(grid, x, y) < 4) continue;
    // The line is tried on a copy, so a refused one leaves the grid untouched.
    TRows next = grid;
    int d = static_cast<int>(random.Below(4));
    const int length = random.Between(2, 4);
    int drawn = 0;
    for (int k = 0; k < length; ++k) {
      // Meeting a wall ends the line there, joined to it.
      if (next[y][x] != ' ') break;
      next[y][x] = '#';
      ++drawn;
      // A bend comes only after the second cell, so it shows in lines of three or four.
      if (k == 1 && random.Below(100) < 30) d = (d + (random.Below(2) ? 1 : 3)) % 4;
      x += DirectionDx[d], y += DirectionDy[d];
      if (x < 1 || y < 1 || x > width - 2 || y > height - 2) break;
    }
    if (drawn < 2 || !Connected(next)) continue;
    bool deadEnd = false;
    for (int yy = 1; yy < height - 1 && !deadEnd; ++yy) {
      for (int xx = 1; xx < width - 1 && !deadEnd; ++xx) {
        // DrawRoom has already filled its dead ends, so one found here comes from the new line.
        deadEnd = next[yy][xx] == ' ' && FloorAround(next, xx, yy) <= 1;
      }
    }
    if (deadEnd) continue;
    grid = std::move(next);
    --count;
  }
}

TRows DrawFloor(TRandom& random, int floorGoal, int maxWidth, int maxHeight) {
  // For a goal of 100 and a draw of 0, width is 3 + 14 = 17 and height 2 + 250 / 15 = 18, if the
  // maxima allow; 112 cells are then carved and up to 7 walls drawn.
  int width = std::min(maxWidth, 3 + floorGoal / 7 + static_cast<int>(random.Below(5)));
  int height = std::min(maxHeight, 2 + (floorGoal * 5 / 2) / std::max(width - 2, 1));
  height = std::max(height, 5);
  width = std::max(width, 5);
  TRows room = DrawRoom(random, width, height, floorGoal + floorGoal / 8);
  DrawInnerWalls(random, room, floorGoal / 14);
  return room;
}
