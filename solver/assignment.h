// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The cheapest way to give every box its own target, kept so that moving one box costs one
// augmenting step (n² work) instead of a whole new assignment (n³): a search's children differ
// from their parent by one box each.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class TAssignment {
 public:
  // Cost of a box that can reach no target: larger than any real total.
  static constexpr int64_t Impossible = 1'000'000'000;

  // Solves the problem of n rows (boxes) and m >= n columns (targets); cost is row-major.
  // Answers the minimum total.
  int64_t Solve(const std::vector<int64_t>& cost, int n, int m);

  // As Solve for a square problem whose rows carry keys in increasing order (a position's box
  // cells), starting from the last such answer: its column potentials stay feasible once each
  // row takes the least cost against them, and a row whose key had a column keeps it while that
  // edge is tight. The search's consecutive positions share most boxes, so few rows are left to
  // place. The total is the same as Solve's.
  int64_t SolveAgain(const std::vector<int64_t>& cost, int n, const uint16_t* keys);

  // The minimum total after row's costs become rowCost (m entries), starting from the last
  // Solve, which must have been square, and leaving it as it was; this object's own scratch
  // holds the changed copy.
  int64_t WithRow(int row, const int64_t* rowCost);

  // How many of the last SolveAgain's keys are marked (marks[key] == mark); how many it had.
  int Shared(const std::vector<uint32_t>& marks, uint32_t mark) const;
  int Rows() const { return static_cast<int>(keys_.size()); }

 private:
  int64_t Augment(std::vector<int64_t>& u, std::vector<int64_t>& v, std::vector<int>& match,
                  int row, const int64_t* rowCost);

  int n_ = 0, m_ = 0;
  int64_t total_ = 0;          // the last Solve's minimum
  std::vector<int64_t> cost_;  // the last Solve's costs
  std::vector<int64_t> u_, v_;
  std::vector<int> match_;      // column (1-based) to row (1-based), 0 for none
  std::vector<uint16_t> keys_;  // the last SolveAgain's row keys; empty after a Solve
  std::vector<int> columnOf_, waiting_;
  std::vector<int64_t> su_, sv_, minv_;
  std::vector<int> smatch_, way_;
  std::vector<uint8_t> used_;
};

// Several last answers for SolveAgain, each following its own line of positions: a search that
// takes its positions from several queues in turn jumps between far parts of the space, and one
// last answer then shares few boxes with the next position. Each problem starts from the answer
// that shares the most boxes with it; one that shares fewer than half takes the place of the
// answer used longest ago. Totals are Solve's whichever answer a problem starts from.
class TAssignmentSlots {
 public:
  int64_t SolveAgain(const std::vector<int64_t>& cost, int n, const uint16_t* keys);
  // As TAssignment::WithRow, from the last SolveAgain.
  int64_t WithRow(int row, const int64_t* rowCost) {
    return slots_[current_].WithRow(row, rowCost);
  }
  std::size_t MemoryBytes() const;

 private:
  static constexpr std::size_t Slots = 8;
  std::array<TAssignment, Slots> slots_;
  std::array<uint64_t, Slots> used_{};
  uint64_t clock_ = 0;
  std::vector<uint32_t> marks_;  // per key: mark_ when the problem at hand has it
  uint32_t mark_ = 0;
  std::size_t current_ = 0;
  int largest_ = 0;  // the most rows of any problem so far
};
