// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "solver/assignment.h"

#include <algorithm>
#include <limits>

// The Hungarian method with potentials, one row at a time. Between rows the potentials stay
// feasible (u[i] + v[j] <= cost[i][j] for every row placed) and the placed rows sit on edges where
// that holds with equality; so a row can be taken out (its column freed) and put back with new
// costs by one more augmenting step, and the square assignment that results is again optimal.
// (With more columns than rows a freed column would also need its potential back at zero, which
// nothing here needs: the search's problems are square.)

int64_t TAssignment::Augment(std::vector<int64_t>& u, std::vector<int64_t>& v,
                             std::vector<int>& match, int row, const int64_t* rowCost) {
  const int64_t infinity = std::numeric_limits<int64_t>::max() / 4;
  const int columns = m_;
  auto costOf = [&](int i, int j) {
    return i == row ? rowCost[j - 1] : cost_[static_cast<std::size_t>(i - 1) * columns + (j - 1)];
  };
  minv_.assign(columns + 1, infinity);
  way_.assign(columns + 1, 0);
  used_.assign(columns + 1, 0);
  match[0] = row;
  int column0 = 0;
  do {
    used_[column0] = 1;
    const int row0 = match[column0];
    int64_t delta = infinity;
    int column1 = 0;
    for (int column = 1; column <= columns; ++column) {
      if (used_[column]) continue;
      const int64_t current = costOf(row0, column) - u[row0] - v[column];
      if (current < minv_[column]) {
        minv_[column] = current;
        way_[column] = column0;
      }
      if (minv_[column] < delta) {
        delta = minv_[column];
        column1 = column;
      }
    }
    for (int column = 0; column <= columns; ++column) {
      if (used_[column]) {
        u[match[column]] += delta;
        v[column] -= delta;
      } else {
        minv_[column] -= delta;
      }
    }
    column0 = column1;
  } while (match[column0] != 0);
  do {
    const int column1 = way_[column0];
    match[column0] = match[column1];
    column0 = column1;
  } while (column0 != 0);
  // Every row placed so far sits on its column.
  int64_t total = 0;
  for (int column = 1; column <= columns; ++column) {
    if (match[column] != 0) total += costOf(match[column], column);
  }
  return total;
}

int64_t TAssignment::Solve(const std::vector<int64_t>& cost, int n, int m) {
  n_ = n;
  m_ = m;
  cost_ = cost;
  u_.assign(n + 1, 0);
  v_.assign(m + 1, 0);
  match_.assign(m + 1, 0);
  int64_t total = 0;
  for (int row = 1; row <= n; ++row) {
    total = Augment(u_, v_, match_, row, cost_.data() + static_cast<std::size_t>(row - 1) * m);
  }
  return total;
}

int64_t TAssignment::WithRow(int row, const int64_t* rowCost) {
  su_ = u_;
  sv_ = v_;
  smatch_ = match_;
  const int r = row + 1;
  for (int column = 1; column <= m_; ++column) {
    if (smatch_[column] == r) smatch_[column] = 0;
  }
  su_[r] = 0;
  return Augment(su_, sv_, smatch_, r, rowCost);
}
