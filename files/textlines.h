// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Level texts are 8-bit bytes: nothing here converts, adds or recognises a byte-order mark.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Blanks are the bytes Trim removes: code 32 and below.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Trim without building a string: the readers and the writers look at millions of lines.
inline std::string_view TrimmedView(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// The position of the first CR or LF at or after `from`, or the text's size when there is none.
std::size_t FindLineEnd(std::string_view text, std::size_t from);

// The lines of a text as views into it, so that walking millions of lines copies none. A line ends
// at CR LF, at a lone CR or at a lone LF; a last line without a line end is still a line, and an
// empty text has no line.
class TLineCursor {
 public:
  explicit TLineCursor(std::string_view text) : Text(text) {}
  // The next line, or false after the last one.
  bool Next(std::string_view& line) {
    const std::size_t size = Text.size();
    if (Position >= size) return false;
    std::size_t end = FindLineEnd(Text, Position);
    line = Text.substr(Position, end - Position);
    if (end + 1 < size && Text[end] == '\r' && Text[end + 1] == '\n') ++end;
    Position = end + 1;
    return true;
  }

 private:
  std::string_view Text;
  std::size_t Position = 0;
};

// The lines of TLineCursor, copied.
std::vector<std::string> SplitLines(std::string_view text);
// CR LF after every line, the last one included; no line gives an empty text.
std::string JoinLines(const std::vector<std::string>& lines);
// Remove leading and/or trailing characters of code 32 or less (blanks, tabs, control codes).
std::string Trim(std::string_view s);
std::string TrimRight(std::string_view s);
// Changes a..z only; bytes of 128 and above stay as they are.
std::string UpperCase(std::string_view s);
