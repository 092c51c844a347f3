// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Routines of the level store: selection, telling the windows, and reshaping the selected grid.

#include <cstdint>
#include <functional>
#include <optional>

// The open windows register these while they exist; RefreshViews calls each one that is set,
// always in this order: Play, Editor, Extra Infos.
extern std::function<void()> ReloadPlayView, RedrawEditorView, LoadExtraInfosView;
void RefreshViews();

// The program's one pseudo-random generator. Start-up seeds it once from the clock.
void SeedRandom(uint32_t seed);
// A uniform integer in 0 .. n - 1; n must be at least 1.
int32_t RandomBelow(int32_t n);

// Selection. On an empty database each does nothing at all (no refresh); otherwise it moves
// CurrentLevel (no wrap-around) and always ends with RefreshViews, even when nothing moved.
void SelectFirstLevel();
void SelectPreviousLevel();
void SelectRandomLevel();
void SelectNextLevel();
void SelectLastLevel();

// Grid routines on Levels[CurrentLevel]. With no level selected they do nothing (the edge tests
// answer true). An edge of length 0 is empty, and no routine reads or writes a cell that a grid
// with one dimension 0 does not have.
bool IsLeftColumnEmpty();
bool IsTopRowEmpty();
bool IsRightColumnEmpty();
bool IsBottomRowEmpty();
void AddRow();        // blank row at the bottom
void AddColumn();     // blank column on the right
void RemoveRow();     // drops the bottom row, never below one row
void RemoveColumn();  // drops the right column, never below one column
void ShiftLeft();     // moves everything one column left, or widens on the right when blocked
void ShiftRight();    // widens on the right first when blocked, then moves everything right
void ShiftUp();       // moves everything one row up, or adds a row at the bottom when blocked
void ShiftDown();     // adds a row at the bottom first when blocked, then moves everything down
// Trims the grid to the smallest rectangle holding every non-blank cell. A grid without any
// non-blank cell (a 0 x 0 one included) is left as it is.
void AutoAdjust();

// One cell of the selected level, as the Editor's mouse reads and paints it. Outside the grid, or
// with no level selected, there is no cell: SelectedCell answers nothing and PutSelectedCell
// writes nothing and answers false.
std::optional<char> SelectedCell(int32_t x, int32_t y);
bool PutSelectedCell(int32_t x, int32_t y, char cell);

// Shows "+++ WORK IN PROGRESS +++" and changes nothing.
void WorkInProgress();
