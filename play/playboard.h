// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One game in progress: a private copy of the selected level and the move and push rules.

#include <cstdint>
#include <functional>

#include "store/uglobal.h"

class TPlayBoard {
 public:
  TLevel Board;  // only Cells, Width, Height, Title and Author are filled
  int32_t SokobanX = -1, SokobanY = -1;
  bool Playing = false;
  // Redraws one board cell; called for every cell a step writes, never for a cell off the grid.
  std::function<void(int32_t x, int32_t y)> DrawCell;

  // Copies Levels[CurrentLevel]; the caller makes sure a level is selected.
  void LoadBoard();
  // The cell at (x, y), or 'X' off the grid.
  char CellAt(int32_t x, int32_t y) const;
  // The last '@' or '+' in row-major order, or (-1, -1). It reads the whole board, so it is also
  // the call that brings the board's own bookkeeping up to date after Board was changed directly.
  void FindSokoban();
  void MoveUp();
  void MoveDown();
  void MoveLeft();
  void MoveRight();
  // One step from (x0, y0) through (x1, y1) towards (x2, y2); writes and redraws at most three
  // cells, then finds the pusher again and tests for a win. Both follow from the cells written,
  // so a step costs the same on any board; they answer what FindSokoban and CheckWin would.
  void MoveSokoban(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // Stops play and announces "CONGRATULATIONS !" when no box is off a target, no target is free
  // and at least one box stands on a target. Reads the whole board.
  void CheckWin();
  // The boxes standing on targets ('*') and all the boxes ('$' and '*') on the board, as of the
  // last step, load or FindSokoban.
  int64_t BoxesOnTargets() const { return Tally.BoxesOn; }
  int64_t Boxes() const { return Tally.BoxesOff + Tally.BoxesOn; }

 private:
  // What the win test and the pusher search need, kept up to date by every cell a step writes.
  struct TTally {
    int64_t BoxesOff = 0;     // '$'
    int64_t FreeTargets = 0;  // '.'
    int64_t BoxesOn = 0;      // '*'
    int64_t Pushers = 0;      // '@' and '+'
  };
  void Recount();
  int64_t LastPusherIndex() const;
  void Write(int32_t x, int32_t y, char cell);
  void FollowSokoban();
  void WinIfAllPlaced();
  TTally Tally;
  // The row-major index (y * Width + x) of the last pusher, or -1 without one.
  int64_t LastPusher = -1;
};
