#include "files/levelwriter.h"

#include <algorithm>
#include <cstring>

#include "files/leveltexts.h"

void TTextOut::MakeRoom(std::size_t bytes) {
  if (Capacity - Size >= bytes) return;
  const std::size_t capacity = std::max(Size + bytes, 2 * Capacity);
  std::unique_ptr<char[]> data = std::make_unique_for_overwrite<char[]>(capacity);
  std::copy_n(Data.get(), Size, data.get());
  Data = std::move(data);
  Capacity = capacity;
}

void TTextOut::Line(std::string_view line) {
  char* at = std::copy_n(line.data(), line.size(), Data.get() + Size);
  at[0] = '\r';
  at[1] = '\n';
  Size = static_cast<std::size_t>(at + 2 - Data.get());
}

void TTextOut::TextLine(std::string_view key, std::string_view separator, std::string_view value) {
  char* at = std::copy_n(key.data(), key.size(), Data.get() + Size);
  at = std::copy_n(separator.data(), separator.size(), at);
  char* const text = at;
  at = std::copy_n(value.data(), value.size(), at);
  std::replace_if(
      text, at, [](char c) { return c == '\r' || c == '\n'; }, ' ');
  at[0] = '\r';
  at[1] = '\n';
  Size = static_cast<std::size_t>(at + 2 - Data.get());
}

// The cells go straight from the columns to their places in the rows, and each row then moves up
// over what the rows before it cut off.
void TTextOut::Rows(const TLevel& level, bool blankRows) {
  if (level.Width <= 0 || level.Height <= 0) {
    if (blankRows)
      for (int32_t y = 0; y < level.Height; ++y) Line({});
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

void WriteDatabaseLevel(const TLevel& level, TTextOut& out) {
  out.Line(kOpenTag);
  out.Rows(level, false);
  for (const TLevelText& text : LevelTexts) {
    const std::string_view trimmed = TrimmedView(level.*text.Member);
    if (!trimmed.empty()) out.TextLine(text.Key, "=", trimmed);
  }
  out.Line(kCloseTag);
}

void WriteXsbLevel(const TLevel& level, TTextOut& out) {
  out.Rows(level, true);
  for (const TLevelText& text : LevelTexts) {
    const std::string& value = level.*text.Member;
    if (!value.empty()) out.TextLine(text.Key, ": ", value);
  }
}
