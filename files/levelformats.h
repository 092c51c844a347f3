// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The level file formats as functions of their text: levels in, bytes out, and back. Nothing here
// touches the level database, so the tools read files with these and the file commands build on
// them.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/levelbudget.h"
#include "store/uglobal.h"

enum class TReadError {
  none,
  levelTooLarge,  // some level would hold more than MaxLevelCells cells
  overBudget,     // the levels together would cost more than the budget given
};

struct TReadLevels {
  std::vector<TLevel> Levels;
  TReadError Error = TReadError::none;
};

inline constexpr int64_t NoBudget = std::numeric_limits<int64_t>::max();

// The block reader: one level from a block of lines. A line holding '#' is a map row, one holding
// '=' (and no '#') a field line; everything else is ignored. A block whose grid would pass
// MaxLevelCells gets no grid at all. Never fails.
TLevel ParseBlock(std::span<const std::string_view> lines);

// The levels of a database text, one per closing tag, in text order; `budget` is what they may
// cost together (LevelCost). On an error no level is kept. Time and memory stay in proportion to
// the text and to what the levels cost, whatever the text holds: lines that are neither rows nor
// known fields are never looked at twice, and a block's rows are kept as four bytes each.
// `reserve` makes room for that many levels at once. A text of 4 GiB or more is overBudget.
TReadLevels ParseDatabase(std::string_view text, int64_t budget = MaxDatabaseBytes,
                          std::size_t reserve = 0);

// The one level of an XSB text: its map rows stacked in order, and its field lines, whose key
// ends at the first ':' or '=' (a value keeps its own ':'). With levelTooLarge the level is still
// given, without a grid, as the block reader gives it; with overBudget no level is given.
TReadLevels ParseXsb(std::string_view text, int64_t budget = NoBudget);

// The written forms, CR LF after every line.
std::string WriteDatabase(std::span<const TLevel> levels);
std::string WriteXsb(const TLevel& level);
