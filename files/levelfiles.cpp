// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/levelfiles.h"

#include <algorithm>
#include <string_view>

#include "files/levelformats.h"
#include "files/levelwriter.h"
#include "files/textlines.h"

extern const char DefaultDatabaseBytes[];
extern const std::size_t DefaultDatabaseSize;

void AppendLevel(TLevel level) {
  Levels.push_back(std::move(level));
  LevelCount = static_cast<int32_t>(Levels.size());
  if (CurrentLevel < 0) CurrentLevel = 0;
}

void ReplaceLevels(std::vector<TLevel>& levels) {
  Levels.swap(levels);
  LevelCount = static_cast<int32_t>(Levels.size());
  CurrentLevel = Levels.empty() ? -1 : 0;
}

int64_t BlockCellCount(const std::vector<std::string>& lines) {
  int64_t width = 0, height = 0;
  for (const std::string& line : lines) {
    if (line.find('#') == std::string::npos) continue;
    ++height;
    width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
  }
  return width * height;
}

void AddLevelFromLines(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  AppendLevel(ParseBlock(views));
}

std::string_view DefaultDatabaseText() { return {DefaultDatabaseBytes, DefaultDatabaseSize}; }

bool TryReadDatabaseText(std::string_view text) {
  // The levels are built beside the database and take its place only when the whole text has
  // been read, so a text refused half-way (or memory running out) leaves the database as it was.
  // Room for as many levels as the database holds: a text read over a database of its own size
  // then never moves the levels it has read to a larger list.
  TReadLevels read = ParseDatabase(text, MaxDatabaseBytes, Levels.size());
  if (read.Error != TReadError::none) return false;
  ReplaceLevels(read.Levels);
  return true;
}

void ReadDatabaseText(std::string_view text) { TryReadDatabaseText(text); }

std::string DatabaseText() { return std::string(WriteDatabaseBytes(Levels).View()); }

// No line of the written form holds a CR or LF, so splitting the text gives back its lines.
std::vector<std::string> DatabaseLines() { return SplitLines(DatabaseText()); }
