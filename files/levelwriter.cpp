// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/levelwriter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "files/leveltexts.h"

namespace {
constexpr std::size_t kSlack = sizeof(TLinePrefix::Bytes);
}  // namespace

void TTextOut::MakeRoom(std::size_t bytes) {
  bytes += kSlack;
  if (Capacity - Size >= bytes) return;
  const std::size_t capacity = std::max(Size + bytes, 2 * Capacity);
  std::unique_ptr<char[]> data = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(Data.get(), Size, data.get());
  Data = std::move(data);
  Capacity = capacity;
}

namespace {
uint64_t LoadWord(const char* from) {
  uint64_t word;
  std::memcpy(&word, from, sizeof word);
  return word;
}

// A CR or LF would end a text's line early, and a '#' would make its line a map row when the file
// is read again: the writers put a blank in their place.
bool IsUnwritable(char c) { return c == '\r' || c == '\n' || c == '#'; }

// Whether any of the eight bytes is a CR, an LF or a '#', without looking at them one by one.
bool HasUnwritable(uint64_t word) {
  constexpr uint64_t ones = 0x0101010101010101u, highs = 0x8080808080808080u;
  const uint64_t cr = word ^ (ones * '\r'), lf = word ^ (ones * '\n'), hash = word ^ (ones * '#');
  return ((((cr - ones) & ~cr) | ((lf - ones) & ~lf) | ((hash - ones) & ~hash)) & highs) != 0;
}

// Most keys and values are a few dozen bytes, too short for memcpy's call to pay; they are
// copied eight bytes at a time (the last word overlapping the one before it) and checked for
// unwritable bytes on the way.
char* CopyText(std::string_view text, char* to, bool& unwritable) {
  const char* from = text.data();
  const std::size_t size = text.size();
  if (size < sizeof(uint64_t)) {
    for (std::size_t i = 0; i < size; ++i) {
      to[i] = from[i];
      unwritable |= IsUnwritable(from[i]);
    }
    return to + size;
  }
  bool found = false;
  std::size_t i = 0;
  for (; i + sizeof(uint64_t) <= size; i += sizeof(uint64_t)) {
    const uint64_t word = LoadWord(from + i);
    std::memcpy(to + i, &word, sizeof word);
    found |= HasUnwritable(word);
  }
  if (i < size) {
    const uint64_t word = LoadWord(from + size - sizeof(uint64_t));
    std::memcpy(to + size - sizeof(uint64_t), &word, sizeof word);
    found |= HasUnwritable(word);
  }
  unwritable |= found;
  return to + size;
}

char* EndLine(char* at) {
  at[0] = '\r';
  at[1] = '\n';
  return at + 2;
}
}  // namespace

void TTextOut::Line(std::string_view line) {
  Size = static_cast<std::size_t>(
      EndLine(std::copy_n(line.data(), line.size(), Data.get() + Size)) - Data.get());
}

void TTextOut::TextLine(const TLinePrefix& prefix, std::string_view value) {
  char* at = Data.get() + Size;
  std::memcpy(at, prefix.Bytes.data(), prefix.Bytes.size());
  at += prefix.Size;
  bool unwritable = false;
  char* const text = at;
  at = CopyText(value, at, unwritable);
  if (unwritable) std::replace_if(text, at, IsUnwritable, ' ');
  Size = static_cast<std::size_t>(EndLine(at) - Data.get());
}

// Each row is gathered straight into its place, one cell from each column; a level is small
// enough that all its columns stay in the cache while its rows are cut.
void TTextOut::Rows(const TLevel& level, bool blankRows) {
  char* at = Data.get() + Size;
  if (level.Width <= 0 || level.Height <= 0) {
    if (blankRows)
      for (int32_t y = 0; y < level.Height; ++y) at = EndLine(at);
    Size = static_cast<std::size_t>(at - Data.get());
    return;
  }
  const auto width = static_cast<std::size_t>(level.Width);
  const auto height = static_cast<std::size_t>(level.Height);
  const char* const cells = level.Cells.All().data();
  for (std::size_t y = 0; y < height; ++y) {
    // The row's end is followed along the way: whether a row ends in blanks is anybody's guess,
    // and a loop looking back for its end guessed wrong often enough to cost more than the cells.
    const char* cell = cells + y;
    std::size_t end = 0;
    for (std::size_t x = 0; x < width; ++x, cell += height) {
      const char c = *cell;
      at[x] = c;
      end = IsBlank(c) ? end : x + 1;
    }
    if (end == 0 && !blankRows) continue;
    at = EndLine(at + end);
  }
  Size = static_cast<std::size_t>(at - Data.get());
}

std::size_t WrittenSizeBound(const TLevel& level, std::size_t tagBytes) {
  std::size_t size = 2 * tagBytes;
  if (level.Width > 0 && level.Height > 0)
    size += (static_cast<std::size_t>(level.Width) + 2) * static_cast<std::size_t>(level.Height);
  else if (level.Height > 0)
    size += 2 * static_cast<std::size_t>(level.Height);
  for (const TLevelText& text : LevelTexts)
    size += text.Key.size() + 4 + (level.*text.Member).size();
  return size;
}

namespace {
using TLinePrefixes = std::array<TLinePrefix, LevelTextCount>;

constexpr TLinePrefixes LinePrefixes(std::string_view separator) {
  TLinePrefixes prefixes{};
  for (std::size_t i = 0; i < LevelTextCount; ++i) {
    TLinePrefix& prefix = prefixes[i];
    for (const char c : LevelTexts[i].Key) prefix.Bytes[prefix.Size++] = c;
    for (const char c : separator) prefix.Bytes[prefix.Size++] = c;
  }
  return prefixes;
}

constexpr TLinePrefixes kDatabasePrefixes = LinePrefixes("=");
constexpr TLinePrefixes kXsbPrefixes = LinePrefixes(": ");
}  // namespace

void WriteDatabaseLevel(const TLevel& level, TTextOut& out) {
  out.Line(kOpenTag);
  out.Rows(level, false);
  for (std::size_t i = 0; i < LevelTextCount; ++i) {
    const std::string_view trimmed = TrimmedView(level.*LevelTexts[i].Member);
    if (!trimmed.empty()) out.TextLine(kDatabasePrefixes[i], trimmed);
  }
  out.Line(kCloseTag);
}

void WriteXsbLevel(const TLevel& level, TTextOut& out) {
  out.Rows(level, true);
  for (std::size_t i = 0; i < LevelTextCount; ++i) {
    const std::string& value = level.*LevelTexts[i].Member;
    if (!value.empty()) out.TextLine(kXsbPrefixes[i], value);
  }
}

TTextOut WriteDatabaseBytes(std::span<const TLevel> levels) {
  std::size_t size = 0;
  for (const TLevel& level : levels) size += WrittenSizeBound(level, kOpenTag.size() + 2);
  TTextOut text;
  text.MakeRoom(size);
  for (const TLevel& level : levels) WriteDatabaseLevel(level, text);
  return text;
}

TTextOut WriteXsbBytes(const TLevel& level) {
  TTextOut text;
  text.MakeRoom(WrittenSizeBound(level, 0));
  WriteXsbLevel(level, text);
  return text;
}
