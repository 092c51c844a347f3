// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The block reader on lines cut from any input: one level appended, as tall as the lines with a
// '#', as wide as the longest of them, and every cell one of the seven characters.

#include <algorithm>
#include <string>
#include <vector>

#include "files/levelfiles.h"
#include "files/textlines.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Cut at LF only, so lines may keep CRs and every other byte the reader has to cope with.
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      if (i > start || i < text.size()) lines.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  const std::vector<std::string> original = lines;
  ResetDatabase();
  AddLevelFromLines(lines);
  FUZZ_CHECK(lines == original);  // the reader does not change its input
  FUZZ_CHECK(LevelCount == 1 && CurrentLevel == 0);
  CheckDatabase();

  int64_t height = 0, width = 0;
  for (const std::string& line : lines) {
    if (line.find('#') == std::string::npos) continue;
    ++height;
    width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
  }
  const TLevel& level = Levels[0];
  if (width * height <= MaxLevelCells) {
    FUZZ_CHECK(level.Height == height && level.Width == width);
    // Each map row lands in its own row, a cell character where the line had one.
    int32_t y = 0;
    for (const std::string& line : lines) {
      if (line.find('#') == std::string::npos) continue;
      for (std::size_t x = 0; x < line.size(); ++x) {
        const char expected = IsCellCharacter(line[x]) ? line[x] : ' ';
        FUZZ_CHECK(level.Cells[x][y] == expected);
      }
      for (int32_t x = static_cast<int32_t>(line.size()); x < level.Width; ++x)
        FUZZ_CHECK(level.Cells[x][y] == ' ');
      ++y;
    }
  } else {
    FUZZ_CHECK(level.Width == 0 && level.Height == 0);
  }

  // A second block goes after the first and leaves it and the selection alone.
  const TLevel first = Levels[0];
  AddLevelFromLines({});
  FUZZ_CHECK(LevelCount == 2 && CurrentLevel == 0);
  FUZZ_CHECK(Levels[0].Cells == first.Cells && Levels[0].Title == first.Title);
  FUZZ_CHECK(Levels[1].Width == 0 && Levels[1].Height == 0);
  ResetDatabase();
  return 0;
}
