// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Floors drawn for a level as a designer draws them, for both level generators: strokes carve
// halls and passages out of rock, dead ends are filled, and short lines of wall split the halls
// into bays.

#include <string>
#include <vector>

#include "tools/random.h"

using TRows = std::vector<std::string>;  // '#' wall, ' ' floor, then the usual level letters

bool IsFloor(char c);
int FloorAround(const TRows& grid, int x, int y);
// Keeps the largest connected floor; the first found wins a tie.
void KeepLargestFloor(TRows& grid);
int CountFloor(const TRows& grid);
// Floor walled in on three sides is a dead end that no box can use, and becomes wall, unless
// keep marks it as used. The outer ring of the grid stays wall.
void FillDeadEnds(TRows& grid, const TRows* keep = nullptr);
// A room of about floorGoal cells of floor in a grid of width x height, its outer ring wall:
// each stroke starts on floor already carved and walks a few cells, turning now and then, either
// broad (two by two, which makes halls) or narrow (which makes passages and doors).
TRows DrawRoom(TRandom& random, int width, int height, int floorGoal);
// Whether the floor is all one piece.
bool Connected(const TRows& grid);
// Up to count walls drawn into the halls: straight or bent lines of two to four cells, from the
// outline or standing free. They split a hall into bays and passages, as a designer's inner
// walls do; a line that would cut the floor in two or leave a dead end is not drawn.
void DrawInnerWalls(TRandom& random, TRows& grid, int count);

// A whole room of about floorGoal cells, in a grid of at most maxWidth x maxHeight: wider than
// high, two cells of grid to each cell of floor so that rock stands between the halls, drawn
// with an eighth more floor than asked and then split by about one inner wall to 14 cells.
TRows DrawFloor(TRandom& random, int floorGoal, int maxWidth, int maxHeight);
