// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The six texts of a level, in the one order that the database files, the XSB files and the
// Extra Infos window all use.

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "store/uglobal.h"

struct TLevelText {
  std::string_view Key;  // as written in files: "Title", "AuthorMail", ...
  std::string TLevel::*Member;
};

inline constexpr std::size_t LevelTextCount = 6;
inline constexpr std::array<TLevelText, LevelTextCount> LevelTexts{{
    {"Title", &TLevel::Title},
    {"Collection", &TLevel::Collection},
    {"Date", &TLevel::Date},
    {"Author", &TLevel::Author},
    {"AuthorMail", &TLevel::AuthorMail},
    {"AuthorPage", &TLevel::AuthorPage},
}};

// The text whose key matches `key` as the readers match keys (a..z taken as A..Z, nothing else
// folded), or nullptr when no text has that key.
std::string* LevelTextFor(TLevel& level, std::string_view key);
// The index in LevelTexts of the text with that key, matched the same way, or -1.
int LevelTextIndex(std::string_view key);

// Export writes what the level holds, so its texts are trimmed first.
void TrimLevelTexts(TLevel& level);

using TLevelTextValues = std::array<std::string, LevelTextCount>;
// The selected level's texts, trimmed; all empty when no level is selected.
TLevelTextValues SelectedLevelTexts();
// Stores the texts, trimmed, into the selected level; false (nothing stored) when no level is
// selected or the longer texts would take the database past its budget.
bool StoreSelectedLevelTexts(const TLevelTextValues& texts);
