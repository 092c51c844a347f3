// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one writer of both file kinds: a level's written form goes into one buffer of bytes, which
// Save and Export hand to the file and DatabaseText, XsbText (and, split into lines,
// DatabaseLines, XsbLines) hand to their callers. Also the byte tests the reader shares with it.

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

#include "files/textlines.h"
#include "store/uglobal.h"

inline constexpr std::string_view kOpenTag = "[LEVEL]";
inline constexpr std::string_view kCloseTag = "[/LEVEL]";

// What stands before a text's value on its line, "Key=" or "Key: ", padded so that it is copied
// in two words.
struct TLinePrefix {
  std::array<char, 16> Bytes{};
  std::size_t Size = 0;
};

// A file's bytes in one buffer. The writers make room for a whole level (or file) at once, from
// WrittenSizeBound, so that its lines are copied without a check each.
class TTextOut {
 public:
  // Room for `bytes` more, and for a word copied past them.
  void MakeRoom(std::size_t bytes);
  // A line, then CR LF.
  void Line(std::string_view line);
  // The prefix and the value as one line. A CR, an LF or a '#' in the value is written as a
  // blank, so that a text can neither end its line early, start a tag of its own, nor come back
  // as a map row.
  void TextLine(const TLinePrefix& prefix, std::string_view value);
  // The rows of the grid, each with its trailing blanks cut; `blankRows` says whether a row left
  // empty is written.
  void Rows(const TLevel& level, bool blankRows);
  std::string_view View() const { return {Data.get(), Size}; }

 private:
  std::unique_ptr<char[]> Data;
  std::size_t Size = 0, Capacity = 0;
};

// At least as many bytes as the level's written form takes, tags of `tagBytes` included.
std::size_t WrittenSizeBound(const TLevel& level, std::size_t tagBytes);

// One level of a database file: the tags around its non-blank rows and its non-blank texts,
// trimmed, as "Key=value". Room must have been made for it.
void WriteDatabaseLevel(const TLevel& level, TTextOut& out);
// One XSB file: every row, blank ones too, then the non-empty texts as "Key: value". Room must
// have been made for it.
void WriteXsbLevel(const TLevel& level, TTextOut& out);

// Every level's database form, and one level's XSB form, each in one buffer made once for it.
TTextOut WriteDatabaseBytes(std::span<const TLevel> levels);
TTextOut WriteXsbBytes(const TLevel& level);
