// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The part of a level that a search works on: the floor the pusher can ever stand on, numbered
// compactly, with its neighbours, targets, dead squares and push distances.

#include <array>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "store/uglobal.h"

// Cell numbers are 16 bits wide so that a stored state stays small; NoCell marks a wall.
using TCell = uint16_t;
inline constexpr TCell NoCell = 0xFFFF;
inline constexpr int MaxBoardCells = 0xFFFE;
inline constexpr uint16_t Unreachable = 0xFFFF;

// Directions in LURD order; the opposite of d is d ^ 2.
inline constexpr int DirectionDx[4] = {-1, 0, 1, 0};
inline constexpr int DirectionDy[4] = {0, -1, 0, 1};
inline constexpr char MoveLetters[4] = {'l', 'u', 'r', 'd'};
inline constexpr char PushLetters[4] = {'L', 'U', 'R', 'D'};

// Minimum cost of giving every row its own column (rows <= columns). Costs are row-major, n rows
// of m columns.
int64_t MinimumAssignment(const std::vector<int64_t>& cost, int n, int m);

// What building a board may take: the tables of a level with thousands of targets can outgrow
// any memory and take minutes.
struct TBoardLimits {
  std::chrono::steady_clock::time_point Deadline = std::chrono::steady_clock::time_point::max();
  uint64_t MemoryBytes = UINT64_MAX;
};

class TBoard {
 public:
  // Why the level cannot be searched, or empty when it can.
  std::string Problem;
  // Which limit stopped the board half-built, or empty. Such a board must not be searched.
  std::string LimitReached;
  // True when the level can be seen to have no solution without any search.
  bool Hopeless = false;

  int32_t Width = 0, Height = 0;
  int CellCount = 0;
  std::vector<int32_t> CellX, CellY;
  std::vector<std::array<TCell, 4>> Next;  // neighbour in each direction, or NoCell
  std::vector<uint8_t> IsTarget;
  std::vector<uint8_t> IsDead;  // no box standing here can ever reach a target
  // In a dead-end passage one cell wide: the neighbour one step further in, or NoCell (at the
  // end, and everywhere else). The cells further in than a cell are joined to the rest of the
  // floor through it alone.
  std::vector<TCell> Deeper;
  std::vector<TCell> Targets;
  std::vector<TCell> Boxes;  // start position, sorted
  TCell Pusher = NoCell;
  // PushDistance[t][c]: pushes that move a lone box from c to target t, or Unreachable.
  std::vector<std::vector<uint16_t>> PushDistance;

  // Reads the level as the play board would play it: outside the grid is wall. A level with
  // several pushers, with more boxes than targets or more targets than boxes, or with too many
  // cells gets a Problem; one whose boxes or targets lie where the pusher can never go is
  // Hopeless.
  explicit TBoard(const TLevel& level, const TBoardLimits& limits = {});

  // Bytes held by the tables.
  std::size_t MemoryBytes() const;

  // Beyond this many boxes LowerBound sums each box's nearest target instead of matching.
  static constexpr int MaxMatchedBoxes = 24;

  // Minimum pushes for these boxes to reach distinct targets, ignoring each other; Unreachable
  // when some box can reach no target. Boxes may be given in any order.
  uint32_t LowerBound(const TCell* boxes, int count) const;
  bool AllOnTargets(const TCell* boxes, int count) const;
};
