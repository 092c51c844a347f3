// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Level collections as the Sokoban community keeps them: text files of many levels (.sok, .xsb,
// .txt) and SLC XML. Functions of their text, like the other formats: nothing here touches the
// level database.
//
// A text collection is read line by line:
// - A board is a run of lines made of the cell characters, '-' and '_' (floor), blanks, and the
//   run-length forms: a count before a character ("4#") and '|' between rows. Its first line
//   holds a '#'; a blank line or any other line ends it.
// - "Key: value" lines give texts: Title, Author, Collection, Date, Email or AuthorMail, Homepage,
//   URL or AuthorPage (any case). A value keeps its own ':'. "Comment:" alone starts a block that
//   "Comment-End:" ends; nothing in it is read. Other keys are left alone.
// - Key lines right after a board (no blank line between) are that level's; everything else
//   before a board is the next level's, and the last plain text line there (a ';' line counts,
//   without its ';') is its title when no Title line gives one. Lines starting "::" are comments.
// - Author, Collection, Date, Email and Homepage lines before the first board hold for every level
//   that does not give its own.
// - "Solution: ..." (and lines of moves after it) belongs to the level read last.
// Texts are UTF-8 or Latin-1; they are kept as the program keeps texts, one byte a character:
// Latin-1 where every character of the text fits, otherwise a readable ASCII form.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "store/levelbudget.h"
#include "store/uglobal.h"

struct TCollection {
  std::vector<TLevel> Levels;
  std::vector<std::string> Solutions;  // one per level, as written (LURD, maybe run-length); or ""
  std::string Error;                   // "line N: what" when the text could not be read
  bool Failed() const { return !Error.empty(); }
};

// A text collection or an SLC document, told apart by its content. On an error nothing is kept.
// `budget` is what the levels may cost together (LevelCost).
TCollection ParseCollection(std::string_view text, int64_t budget = MaxDatabaseBytes);

// One row in the run-length form expanded: "3#-$" is "###-$"; '|' ends a row, so a line may give
// several. False when a count stands before nothing or rows would pass MaxLevelCells.
bool ExpandRunLength(std::string_view line, std::vector<std::string>& rows);

// A collection text: each level's board (floor rows inside it as "-"), its texts as "Key: value"
// lines in UTF-8, its solution when it has one, and a blank line between levels. A level without a
// board cannot be written this way and is left out (skipped counts them).
std::string WriteCollection(std::span<const TLevel> levels, std::span<const std::string> solutions,
                            int* skipped = nullptr);
// An SLC document (UTF-8) holding the levels, titled `title`.
std::string WriteSlc(std::span<const TLevel> levels, std::string_view title);

// A text as the program keeps texts: valid UTF-8 with characters above 127 becomes Latin-1 where
// every character fits, otherwise a readable ASCII form; anything else is taken as Latin-1.
std::string TextFromFile(std::string_view text, bool utf8);
// Whether the bytes are valid UTF-8 holding at least one character above 127.
bool LooksLikeUtf8(std::string_view text);
