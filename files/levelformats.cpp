// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/levelformats.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

#include "files/gridfill.h"
#include "files/leveltexts.h"
#include "files/levelwriter.h"
#include "files/textlines.h"

namespace {
bool IsMapRow(std::string_view line) { return line.find('#') != std::string_view::npos; }

enum class TTag { none, open, close };

TTag TagOf(std::string_view line) {
  const std::string_view trimmed = TrimmedView(line);
  if (trimmed == kOpenTag) return TTag::open;
  if (trimmed == kCloseTag) return TTag::close;
  return TTag::none;
}

// What a block has told so far: the size of its grid and, for each text, the last value given.
// Rows themselves are the caller's to keep: a database block keeps where they start, an XSB text
// is read again.
class TBlock {
 public:
  void Clear() {
    Rows = Width = 0;
    Values.fill(std::nullopt);
  }
  void Row(std::string_view line) {
    ++Rows;
    Width = std::max<int64_t>(Width, static_cast<int64_t>(line.size()));
  }
  // A field line: key before `separator`, value after it, both trimmed. A later line of the same
  // key replaces an earlier one; other keys change nothing.
  void Field(std::string_view line, std::size_t separator) {
    const int text = LevelTextIndex(TrimmedView(line.substr(0, separator)));
    if (text >= 0) Values[static_cast<std::size_t>(text)] = TrimmedView(line.substr(separator + 1));
  }
  bool TooLarge() const { return !FitsLevelCells(Width, Rows); }
  int64_t Cost() const {
    int64_t cost = LevelCostConstant + Rows * Width;
    for (const auto& value : Values)
      if (value) cost += static_cast<int64_t>(value->size());
    return cost;
  }
  int64_t CellCost() const { return Rows * Width; }
  int64_t RowsSoFar() const { return Rows; }
  int64_t WidthSoFar() const { return Width; }

  // The level, its rows taken in order from nextRow() (a view of each row's line). A block too
  // large to hold gets no grid and its rows are not asked for.
  template <class TNextRow>
  TLevel Build(TNextRow nextRow) const {
    TLevel level;
    if (Rows > 0 && !TooLarge())
      FillGrid(level, static_cast<int32_t>(Width), static_cast<int32_t>(Rows), nextRow);
    for (std::size_t i = 0; i < LevelTextCount; ++i)
      if (Values[i]) (level.*LevelTexts[i].Member).assign(*Values[i]);
    return level;
  }

 private:
  int64_t Rows = 0, Width = 0;
  std::array<std::optional<std::string_view>, LevelTextCount> Values;
};

// The least that the rest of a text must cost, its cells and a constant per level, counted
// without building anything; above `budget` as soon as it passes it.
int64_t LeastCostFrom(TLineCursor cursor, int64_t rows, int64_t width, int64_t budget) {
  int64_t cost = 0;
  std::string_view line;
  while (cursor.Next(line) && cost <= budget) {
    switch (TagOf(line)) {
      case TTag::open:
        rows = width = 0;
        break;
      case TTag::none:
        if (IsMapRow(line)) {
          ++rows;
          width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
        }
        break;
      case TTag::close:
        if (!FitsLevelCells(width, rows)) return NoBudget;
        cost += LevelCostConstant + rows * width;
        break;
    }
  }
  return cost;
}
}  // namespace

TLevel ParseBlock(std::span<const std::string_view> lines) {
  TBlock block;
  std::vector<std::string_view> rows;
  for (const std::string_view line : lines) {
    if (IsMapRow(line)) {
      block.Row(line);
      rows.push_back(line);
    } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
      block.Field(line, equals);
    }
  }
  std::size_t next = 0;
  return block.Build([&] { return rows[next++]; });
}

TReadLevels ParseDatabase(std::string_view text, int64_t budget, std::size_t reserve) {
  TReadLevels result;
  auto fail = [&result](TReadError error) {
    result.Levels.clear();
    result.Error = error;
    return std::move(result);
  };
  // Rows are kept as where their lines start.
  if (text.size() > UINT32_MAX) return fail(TReadError::overBudget);
  result.Levels.reserve(reserve);
  // What the levels cost is counted before each is built: closing tags without opening ones hand
  // the same rows to the reader again and again, so a small hostile text could otherwise demand
  // quadratic time and memory.
  int64_t cost = 0;
  bool opened = false, lookedAhead = false;
  TBlock block;
  // Where the rows of the open block start. Pieces of a deque, not one array: a block of millions
  // of rows then never has its list copied to a larger one, and keeps four bytes a row.
  std::deque<uint32_t> rowStarts;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) {
    switch (TagOf(line)) {
      case TTag::open:
        block.Clear();
        rowStarts.clear();
        opened = true;
        break;
      case TTag::none:
        if (IsMapRow(line)) {
          block.Row(line);
          // Once the block is too large to hold, its rows are only counted: its closing tag, if
          // one comes, refuses the text.
          if (block.TooLarge())
            rowStarts.clear();
          else
            rowStarts.push_back(static_cast<uint32_t>(line.data() - text.data()));
        } else if (const std::size_t equals = line.find('='); equals != std::string_view::npos) {
          block.Field(line, equals);
        }
        break;
      case TTag::close: {
        if (block.TooLarge()) return fail(TReadError::levelTooLarge);
        // A closing tag without an opening one is where a hostile text starts re-reading its
        // rows; one look ahead, building nothing, refuses such a text at once instead of after
        // building a quarter of a gigabyte. Well-formed texts never need it.
        if (!opened && !lookedAhead) {
          lookedAhead = true;
          const int64_t rest = LeastCostFrom(cursor, block.RowsSoFar(), block.WidthSoFar(), budget);
          if (rest > budget - cost - LevelCostConstant - block.CellCost())
            return fail(rest == NoBudget ? TReadError::levelTooLarge : TReadError::overBudget);
        }
        opened = false;
        const int64_t levelCost = block.Cost();
        if (levelCost > budget - cost) return fail(TReadError::overBudget);
        cost += levelCost;
        // The rows stay: a second closing tag reads them again.
        std::size_t next = 0;
        result.Levels.push_back(block.Build([&] {
          const std::size_t start = rowStarts[next++];
          return text.substr(start, FindLineEnd(text, start) - start);
        }));
        break;
      }
    }
  }
  return result;
}

TReadLevels ParseXsb(std::string_view text, int64_t budget) {
  TReadLevels result;
  TBlock block;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) {
    if (IsMapRow(line))
      block.Row(line);
    else if (const std::size_t separator = line.find_first_of(":="); separator != line.npos)
      block.Field(line, separator);
  }
  // The rows are read from the text a second time rather than listed: a file of millions of
  // rows then costs its grid and nothing more.
  if (block.TooLarge()) {
    result.Error = TReadError::levelTooLarge;
  } else if (block.Cost() > budget) {
    result.Error = TReadError::overBudget;
    return result;
  }
  TLineCursor rows(text);
  result.Levels.push_back(block.Build([&] {
    std::string_view row;
    while (rows.Next(row) && !IsMapRow(row)) {
    }
    return row;
  }));
  return result;
}

std::string WriteDatabase(std::span<const TLevel> levels) {
  return std::string(WriteDatabaseBytes(levels).View());
}

std::string WriteXsb(const TLevel& level) { return std::string(WriteXsbBytes(level).View()); }
