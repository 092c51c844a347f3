#pragma once

// The written form of a level, shared by the database and XSB writers: each hands every line to
// a sink, so that the same lines become a list (DatabaseLines, XsbLines) or one buffer for a file
// (DatabaseText, XsbText) without a second writer that could drift from the first.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/leveltexts.h"
#include "store/uglobal.h"

inline constexpr std::string_view kOpenTag = "[LEVEL]";
inline constexpr std::string_view kCloseTag = "[/LEVEL]";

// Blanks are the bytes Trim removes: code 32 and below.
inline bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Trim without building a string: the reader and the writer look at millions of lines.
inline std::string_view TrimmedView(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

// A text never holds a line break on disk: each CR or LF is written as a blank, so that a text
// can neither end its line early nor start a tag of its own.
inline std::string_view OneLine(std::string_view value, std::string& scratch) {
  // Runs for every text of every level a save writes: one comparison for almost every byte.
  const bool breaks = std::any_of(value.begin(), value.end(), [](char c) {
    return static_cast<unsigned char>(c) <= '\r' && (c == '\r' || c == '\n');
  });
  if (!breaks) return value;
  scratch.assign(value);
  std::replace_if(
      scratch.begin(), scratch.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return scratch;
}

// At least as many bytes as the level's written form takes, tags of `tagBytes` included.
inline std::size_t WrittenSizeBound(const TLevel& level, std::size_t tagBytes) {
  std::size_t size = 2 * tagBytes;
  if (level.Width > 0 && level.Height > 0)
    size += (static_cast<std::size_t>(level.Width) + 2) * static_cast<std::size_t>(level.Height);
  else if (level.Height > 0)
    size += 2 * static_cast<std::size_t>(level.Height);
  for (const TLevelText& text : LevelTexts)
    size += text.Key.size() + 4 + (level.*text.Member).size();
  return size;
}

// A file's bytes in one buffer. Room is made once per level, from WrittenSizeBound, so that the
// lines themselves are copied without a check each.
class TTextOut {
 public:
  void MakeRoom(std::size_t bytes) {
    if (Capacity - Size >= bytes) return;
    const std::size_t capacity = std::max(Size + bytes, 2 * Capacity);
    std::unique_ptr<char[]> data = std::make_unique_for_overwrite<char[]>(capacity);
    std::copy_n(Data.get(), Size, data.get());
    Data = std::move(data);
    Capacity = capacity;
  }
  // One line of up to three pieces, then CR LF.
  void operator()(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    char* at = Data.get() + Size;
    for (const std::string_view piece : {a, b, c}) {
      std::copy_n(piece.data(), piece.size(), at);
      at += piece.size();
    }
    at[0] = '\r';
    at[1] = '\n';
    Size = static_cast<std::size_t>(at + 2 - Data.get());
  }
  // The rows of the grid, each with its trailing blanks cut; `blankRows` says whether a row left
  // empty is written. The cells go straight from the columns to their places in the rows, and
  // each row then moves up over what the rows before it cut off.
  void Rows(const TLevel& level, bool blankRows) {
    if (level.Width <= 0 || level.Height <= 0) {
      if (blankRows)
        for (int32_t y = 0; y < level.Height; ++y) (*this)(std::string_view());
      return;
    }
    const auto width = static_cast<std::size_t>(level.Width);
    const auto height = static_cast<std::size_t>(level.Height);
    const std::size_t stride = width + 2;
    char* const rows = Data.get() + Size;
    for (std::size_t x = 0; x < width; ++x) {
      const char* column = level.Cells[static_cast<int32_t>(x)].data();
      char* cell = rows + x;
      for (std::size_t y = 0; y < height; ++y, cell += stride) *cell = column[y];
    }
    char* at = rows;
    for (std::size_t y = 0; y < height; ++y) {
      const char* row = rows + y * stride;
      std::size_t end = width;
      while (end > 0 && IsBlank(row[end - 1])) --end;
      if (end == 0 && !blankRows) continue;
      // A row moves up by what the rows before it lost, so source and target may overlap.
      if (at != row) std::memmove(at, row, end);
      at[end] = '\r';
      at[end + 1] = '\n';
      at += end + 2;
    }
    Size = static_cast<std::size_t>(at - Data.get());
  }
  std::string_view View() const { return {Data.get(), Size}; }

 private:
  std::unique_ptr<char[]> Data;
  std::size_t Size = 0, Capacity = 0;
};

// Hands each row of the grid to sink with its trailing blanks cut; `blankRows` says whether a row
// left empty is handed on. The grid is copied row by row into scratch first, a column at a time,
// which walks each column along its own memory.
template <class TSink>
void WriteRows(const TLevel& level, std::string& scratch, bool blankRows, TSink&& sink) {
  if (level.Width <= 0 || level.Height <= 0) {
    if (blankRows)
      for (int32_t y = 0; y < level.Height; ++y) sink(std::string_view());
    return;
  }
  const auto width = static_cast<std::size_t>(level.Width);
  const auto height = static_cast<std::size_t>(level.Height);
  scratch.resize(width * height);
  for (std::size_t x = 0; x < width; ++x) {
    const char* column = level.Cells[static_cast<int32_t>(x)].data();
    char* cell = scratch.data() + x;
    for (std::size_t y = 0; y < height; ++y, cell += width) *cell = column[y];
  }
  for (std::size_t y = 0; y < height; ++y) {
    const char* row = scratch.data() + y * width;
    std::size_t end = width;
    while (end > 0 && IsBlank(row[end - 1])) --end;
    if (end > 0 || blankRows) sink(std::string_view(row, end));
  }
}

// A sink that writes rows itself (TTextOut) gets them whole; any other gets them one at a time.
template <class TSink>
void WriteLevelRows(const TLevel& level, std::string& scratch, bool blankRows, TSink&& sink) {
  if constexpr (requires { sink.Rows(level, blankRows); })
    sink.Rows(level, blankRows);
  else
    WriteRows(level, scratch, blankRows, sink);
}

// One level of a database file: the tags around its non-blank rows and its non-blank texts,
// trimmed, as "Key=value".
template <class TSink>
void WriteDatabaseLevel(const TLevel& level, std::string& scratch, TSink&& sink) {
  sink(kOpenTag);
  WriteLevelRows(level, scratch, false, sink);
  for (const TLevelText& text : LevelTexts) {
    const std::string_view trimmed = TrimmedView(level.*text.Member);
    if (!trimmed.empty()) sink(text.Key, "=", OneLine(trimmed, scratch));
  }
  sink(kCloseTag);
}

// One XSB file: every row, blank ones too, then the non-empty texts as "Key: value".
template <class TSink>
void WriteXsbLevel(const TLevel& level, std::string& scratch, TSink&& sink) {
  WriteLevelRows(level, scratch, true, sink);
  for (const TLevelText& text : LevelTexts) {
    const std::string& value = level.*text.Member;
    if (!value.empty()) sink(text.Key, ": ", OneLine(value, scratch));
  }
}

// The lines as a list, for callers that want lines rather than a file's bytes.
struct TLineList {
  std::vector<std::string>& Lines;
  void operator()(std::string_view a, std::string_view b = {}, std::string_view c = {}) {
    std::string& line = Lines.emplace_back();
    line.reserve(a.size() + b.size() + c.size());
    line.append(a).append(b).append(c);
  }
};
