#pragma once

// Levels for tests, written as rows of text: MakeLevel({"#####", "#@$.#", "#####"}).

#include <string>
#include <vector>

#include "play/playboard.h"
#include "store/uglobal.h"

// Rows are used as they are (no '#' needed), padded with floor to the longest.
TLevel MakeLevel(const std::vector<std::string>& rows);
// The rows of a grid, each exactly Width characters.
std::vector<std::string> RowsOf(const TLevel& level);
// Replaces the database with these levels and selects the first (or none).
void SetDatabase(std::vector<TLevel> levels);
// One step of the pusher for a LURD letter, either case; false for any other letter.
bool StepBoard(TPlayBoard& board, char letter);
