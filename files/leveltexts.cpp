// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/leveltexts.h"

#include "files/textlines.h"
#include "store/levelbudget.h"

namespace {
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool KeyMatches(std::string_view key, std::string_view wanted) {
  // Equal lengths keep wanted[i] in range below and stop "Author" from matching the start of
  // "AuthorMail".
  if (key.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (Upper(key[i]) != Upper(wanted[i])) return false;
  }
  return true;
}
}  // namespace

int LevelTextIndex(std::string_view key) {
  for (std::size_t i = 0; i < LevelTextCount; ++i) {
    if (KeyMatches(key, LevelTexts[i].Key)) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into the level itself, so writing through it changes the level and it must not
// outlive that level.
std::string* LevelTextFor(TLevel& level, std::string_view key) {
  const int text = LevelTextIndex(key);
  return text < 0 ? nullptr : &(level.*LevelTexts[static_cast<std::size_t>(text)].Member);
}

void TrimLevelTexts(TLevel& level) {
  for (const TLevelText& text : LevelTexts) level.*text.Member = Trim(level.*text.Member);
}

TLevelTextValues SelectedLevelTexts() {
  TLevelTextValues values;
  if (!IsLevelSelected()) return values;
  const TLevel& level = Levels[CurrentLevel];
  // Trims copies: the level keeps its own blanks until StoreSelectedLevelTexts or TrimLevelTexts
  // writes to it.
  for (std::size_t i = 0; i < LevelTextCount; ++i) values[i] = Trim(level.*LevelTexts[i].Member);
  return values;
}

bool StoreSelectedLevelTexts(const TLevelTextValues& texts) {
  if (!IsLevelSelected()) return false;
  TLevel& level = Levels[CurrentLevel];
  TLevelTextValues trimmed;
  // Starts at minus the cost of the present texts, so the sum is the net change: 30 replaced by 42
  // gives 12, and shorter texts give a negative growth.
  int64_t growth = -LevelTextCost(level);
  for (std::size_t i = 0; i < LevelTextCount; ++i) {
    trimmed[i] = Trim(texts[i]);
    growth += static_cast<int64_t>(trimmed[i].size());
  }
  // Texts count against the database's budget like cells do.
  if (!DatabaseCanGrow(growth)) return false;
  // Moved in only after the budget check, so a refusal leaves all the old texts in place.
  for (std::size_t i = 0; i < LevelTextCount; ++i)
    level.*LevelTexts[i].Member = std::move(trimmed[i]);
  return true;
}
