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
  keys_.clear();
  u_.assign(n + 1, 0);
  v_.assign(m + 1, 0);
  match_.assign(m + 1, 0);
  int64_t total = 0;
  for (int row = 1; row <= n; ++row) {
    total = Augment(u_, v_, match_, row, cost_.data() + static_cast<std::size_t>(row - 1) * m);
  }
  total_ = total;
  return total;
}

int64_t TAssignment::SolveAgain(const std::vector<int64_t>& cost, int n, const uint16_t* keys) {
  if (keys_.size() != static_cast<std::size_t>(n) || n_ != n || m_ != n) {
    const int64_t total = Solve(cost, n, n);
    keys_.assign(keys, keys + n);
    return total;
  }
  // The last answer's column for each key it had.
  columnOf_.assign(static_cast<std::size_t>(n) + 1, 0);
  for (int column = 1; column <= n; ++column)
    columnOf_[static_cast<std::size_t>(match_[column])] = column;
  cost_ = cost;
  // Shifting every column potential by one amount changes nothing, and keeps them from drifting
  // over millions of solves.
  const int64_t top = *std::max_element(v_.begin() + 1, v_.end());
  for (int column = 1; column <= n; ++column) v_[column] -= top;
  v_[0] = 0;
  std::fill(match_.begin(), match_.end(), 0);
  int64_t total = 0;
  int last = 0;  // the merge's place in the last keys
  waiting_.clear();
  for (int row = 1; row <= n; ++row) {
    const int64_t* costs = cost_.data() + static_cast<std::size_t>(row - 1) * n;
    int64_t least = std::numeric_limits<int64_t>::max();
    for (int column = 1; column <= n; ++column)
      least = std::min(least, costs[column - 1] - v_[column]);
    u_[row] = least;
    while (last < n && keys_[static_cast<std::size_t>(last)] < keys[row - 1]) ++last;
    const int column = last < n && keys_[static_cast<std::size_t>(last)] == keys[row - 1]
                           ? columnOf_[static_cast<std::size_t>(last) + 1]
                           : 0;
    if (column != 0 && match_[column] == 0 && costs[column - 1] - v_[column] == least) {
      match_[column] = row;
      total += costs[column - 1];
    } else {
      waiting_.push_back(row);
    }
  }
  keys_.assign(keys, keys + n);
  for (int row : waiting_) {
    total = Augment(u_, v_, match_, row, cost_.data() + static_cast<std::size_t>(row - 1) * n);
  }
  total_ = total;
  return total;
}

int64_t TAssignment::WithRow(int row, const int64_t* rowCost) {
  // Most pushes leave the box's own target the cheapest for it against the column potentials:
  // then the assignment stands, and raising the row's potential to that minimum keeps every edge
  // feasible and the placed ones tight, which proves it still optimal. n work instead of n².
  const int r = row + 1;
  int own = 0;
  int64_t least = std::numeric_limits<int64_t>::max();
  for (int column = 1; column <= m_; ++column) {
    if (match_[column] == r) own = column;
    least = std::min(least, rowCost[column - 1] - v_[column]);
  }
  if (own != 0 && n_ == m_ && rowCost[own - 1] - v_[own] == least) {
    return total_ - cost_[static_cast<std::size_t>(row) * m_ + (own - 1)] + rowCost[own - 1];
  }
  su_ = u_;
  sv_ = v_;
  smatch_ = match_;
  for (int column = 1; column <= m_; ++column) {
    if (smatch_[column] == r) smatch_[column] = 0;
  }
  su_[r] = 0;
  return Augment(su_, sv_, smatch_, r, rowCost);
}

int TAssignment::Shared(const std::vector<uint32_t>& marks, uint32_t mark) const {
  int shared = 0;
  for (uint16_t key : keys_) shared += key < marks.size() && marks[key] == mark;
  return shared;
}

int64_t TAssignmentSlots::SolveAgain(const std::vector<int64_t>& cost, int n,
                                     const uint16_t* keys) {
  if (++mark_ == 0) {
    std::fill(marks_.begin(), marks_.end(), 0);
    mark_ = 1;
  }
  for (int i = 0; i < n; ++i) {
    if (keys[i] >= marks_.size()) marks_.resize(std::size_t{keys[i]} + 1, 0);
    marks_[keys[i]] = mark_;
  }
  std::size_t best = 0, oldest = 0;
  int most = -1;
  for (std::size_t k = 0; k < Slots; ++k) {
    // An answer for another number of rows starts afresh: it shares nothing.
    const int shared = slots_[k].Rows() == n ? slots_[k].Shared(marks_, mark_) : 0;
    if (shared > most) {
      most = shared;
      best = k;
    }
    if (used_[k] < used_[oldest]) oldest = k;
  }
  current_ = 2 * most >= n ? best : oldest;
  largest_ = std::max(largest_, n);
  used_[current_] = ++clock_;
  return slots_[current_].SolveAgain(cost, n, keys);
}

std::size_t TAssignmentSlots::MemoryBytes() const {
  // Each answer keeps its n x n costs and a few rows of n + 1; worked out rather than summed,
  // as the search asks after every position.
  const std::size_t n = static_cast<std::size_t>(largest_);
  return marks_.capacity() * 4 + Slots * (n * n * 8 + (n + 1) * 72);
}
