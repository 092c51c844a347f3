// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Random sequences of the thirteen grid routines on random grids. After every step the grid
// holds exactly Width x Height cells, only the seven cell characters, and agrees with a plain
// model of the routine written from the rules of the level store; AutoAdjust twice is AutoAdjust
// once. Sometimes no level is selected, and then nothing may change.

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "fuzz/fuzzsupport.h"
#include "store/ufunctions.h"

namespace {
// The model: a list of rows, each exactly width characters, with the size kept beside it so
// that grids with one dimension 0 are modelled too.
struct TModel {
  int32_t width = 0, height = 0;
  std::vector<std::string> rows;  // height rows of width characters (none when width is 0)
};

TModel ModelOf(const TLevel& level) {
  TModel model{level.Width, level.Height, {}};
  if (level.Width > 0) {
    for (int32_t y = 0; y < level.Height; ++y) {
      std::string row;
      for (int32_t x = 0; x < level.Width; ++x) row += level.Cells[x][y];
      model.rows.push_back(row);
    }
  }
  return model;
}

bool operator==(const TModel& a, const TModel& b) {
  return a.width == b.width && a.height == b.height && a.rows == b.rows;
}

bool HasCells(const TModel& m) { return m.width > 0 && m.height > 0; }
bool ColumnBlank(const TModel& m, int32_t x) {
  if (!HasCells(m)) return true;
  for (const std::string& row : m.rows)
    if (row[x] != ' ') return false;
  return true;
}
bool RowBlank(const TModel& m, int32_t y) {
  return !HasCells(m) || m.rows[y].find_first_not_of(' ') == std::string::npos;
}

void ModelAddRow(TModel& m) {
  ++m.height;
  if (m.width > 0) m.rows.emplace_back(m.width, ' ');
}
void ModelAddColumn(TModel& m) {
  ++m.width;
  if (m.width == 1) {
    m.rows.assign(m.height, " ");
  } else {
    for (std::string& row : m.rows) row += ' ';
  }
}
void ModelRemoveRow(TModel& m) {
  if (m.height <= 1) return;
  --m.height;
  if (m.width > 0) m.rows.pop_back();
}
void ModelRemoveColumn(TModel& m) {
  if (m.width <= 1) return;
  --m.width;
  for (std::string& row : m.rows) row.pop_back();
}
void ModelShiftLeft(TModel& m) {
  if (!HasCells(m)) return;
  if (!ColumnBlank(m, 0)) return ModelAddColumn(m);
  for (std::string& row : m.rows) row = row.substr(1) + ' ';
}
void ModelShiftRight(TModel& m) {
  if (!HasCells(m)) return;
  if (!ColumnBlank(m, m.width - 1)) ModelAddColumn(m);
  for (std::string& row : m.rows) row = ' ' + row.substr(0, row.size() - 1);
}
void ModelShiftUp(TModel& m) {
  if (!HasCells(m)) return;
  if (!RowBlank(m, 0)) return ModelAddRow(m);
  m.rows.erase(m.rows.begin());
  m.rows.emplace_back(m.width, ' ');
}
void ModelShiftDown(TModel& m) {
  if (!HasCells(m)) return;
  if (!RowBlank(m, m.height - 1)) ModelAddRow(m);
  m.rows.pop_back();
  m.rows.insert(m.rows.begin(), std::string(m.width, ' '));
}
// The four loops of the rule, run literally; on a grid without a non-blank cell (where the loops
// would never end) the grid stays as it is.
void ModelAutoAdjust(TModel& m) {
  if (!HasCells(m)) return;
  bool anyCell = false;
  for (const std::string& row : m.rows) anyCell |= row.find_first_not_of(' ') != std::string::npos;
  if (!anyCell) return;
  while (ColumnBlank(m, 0)) ModelShiftLeft(m);
  while (RowBlank(m, 0)) ModelShiftUp(m);
  while (ColumnBlank(m, m.width - 1)) ModelRemoveColumn(m);
  while (RowBlank(m, m.height - 1)) ModelRemoveRow(m);
}

struct TRoutine {
  void (*routine)();
  void (*model)(TModel&);
};
const TRoutine routines[] = {
    {AddRow, ModelAddRow},         {AddColumn, ModelAddColumn},
    {RemoveRow, ModelRemoveRow},   {RemoveColumn, ModelRemoveColumn},
    {ShiftLeft, ModelShiftLeft},   {ShiftRight, ModelShiftRight},
    {ShiftUp, ModelShiftUp},       {ShiftDown, ModelShiftDown},
    {AutoAdjust, ModelAutoAdjust},
};

bool (*const tests[])() = {IsLeftColumnEmpty, IsTopRowEmpty, IsRightColumnEmpty, IsBottomRowEmpty};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  TByteReader input(data, size);
  ResetDatabase();
  const int levels = 1 + input.Below(3);
  for (int i = 0; i < levels; ++i) Levels.push_back(GridFromBytes(input, 12));
  LevelCount = levels;
  // Now and then nothing is selected: the routines must then leave every level alone.
  const int selection = input.Below(8);
  CurrentLevel = selection < levels ? selection : (selection == 7 ? -1 : levels);
  const bool selected = IsLevelSelected();
  const std::vector<TLevel> before = Levels;

  TModel model = selected ? ModelOf(Levels[CurrentLevel]) : TModel{};
  for (int step = 0; step < 64 && !input.Empty(); ++step) {
    const int pick = input.Below(13);
    if (pick < 4) {
      const bool answer = tests[pick]();
      if (selected) {
        const bool expected = pick == 0   ? ColumnBlank(model, 0)
                              : pick == 1 ? RowBlank(model, 0)
                              : pick == 2 ? ColumnBlank(model, model.width - 1)
                                          : RowBlank(model, model.height - 1);
        FUZZ_CHECK(answer == expected);
      } else {
        FUZZ_CHECK(answer);
      }
    } else {
      routines[pick - 4].routine();
      if (selected) routines[pick - 4].model(model);
    }
    FUZZ_CHECK(LevelCount == static_cast<int32_t>(Levels.size()) && LevelCount == levels);
    for (const TLevel& level : Levels) CheckLevel(level);
    if (!selected) {
      for (int i = 0; i < levels; ++i) FUZZ_CHECK(Levels[i].Cells == before[i].Cells);
      continue;
    }
    const TLevel& level = Levels[CurrentLevel];
    FUZZ_CHECK(ModelOf(level) == model);
    // Trimming is idempotent, and the trimmed grid has a non-blank cell on every edge.
    const TLevel kept = level;
    AutoAdjust();
    const TLevel once = Levels[CurrentLevel];
    AutoAdjust();
    FUZZ_CHECK(Levels[CurrentLevel].Cells == once.Cells &&
               Levels[CurrentLevel].Width == once.Width &&
               Levels[CurrentLevel].Height == once.Height);
    bool anyCell = false;
    const std::span<const char> cells = once.Cells.All();
    anyCell = std::any_of(cells.begin(), cells.end(), [](char c) { return c != ' '; });
    if (anyCell)
      FUZZ_CHECK(!IsLeftColumnEmpty() && !IsTopRowEmpty() && !IsRightColumnEmpty() &&
                 !IsBottomRowEmpty());
    Levels[CurrentLevel] = kept;
    // The other levels are never touched.
    for (int i = 0; i < levels; ++i) {
      if (i != CurrentLevel) FUZZ_CHECK(Levels[i].Cells == before[i].Cells);
    }
  }
  ResetDatabase();
  return 0;
}
