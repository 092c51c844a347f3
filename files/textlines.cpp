#include "files/textlines.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
}  // namespace

// Most lines of a level text are short. Their bytes are tested eight at a time for a byte below
// 14 (CR is 13, LF is 10), so that CR and LF are found in one pass; the lowest byte the test marks
// is exactly the first such byte, and a tab or another control byte is stepped over. Past the
// first 64 bytes of a line memchr takes over, being faster on long stretches.
std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  if (from >= size) return size;
  std::size_t i = from;
  const std::size_t shortEnd = size - from > 64 ? from + 64 : size;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kHighBits = 0x8080808080808080u;
    while (shortEnd - i >= 8) {
      uint64_t word;
      std::memcpy(&word, data + i, sizeof word);
      const uint64_t below14 = (word - 14 * kOnes) & ~word & kHighBits;
      if (below14 == 0) {
        i += 8;
        continue;
      }
      const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(below14)) / 8;
      if (data[at] == '\r' || data[at] == '\n') return at;
      i = at + 1;
    }
  }
  for (; i < shortEnd; ++i)
    if (data[i] == '\r' || data[i] == '\n') return i;
  if (i == size) return size;
  const auto* lf = static_cast<const char*>(std::memchr(data + i, '\n', size - i));
  const std::size_t lfAt = lf ? static_cast<std::size_t>(lf - data) : size;
  const auto* cr = static_cast<const char*>(std::memchr(data + i, '\r', lfAt - i));
  return cr ? static_cast<std::size_t>(cr - data) : lfAt;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  const std::size_t size = text.size();
  std::size_t start = 0;
  while (start < size) {
    std::size_t end = FindLineEnd(text, start);
    lines.emplace_back(text.substr(start, end - start));
    if (end + 1 < size && text[end] == '\r' && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return lines;
}

std::string JoinLines(const std::vector<std::string>& lines) {
  std::size_t total = 0;
  for (const std::string& line : lines) total += line.size() + 2;
  std::string text;
  text.reserve(total);
  for (const std::string& line : lines) {
    text += line;
    text += "\r\n";
  }
  return text;
}

std::string Trim(std::string_view s) {
  std::size_t begin = 0;
  std::size_t end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return std::string(s.substr(begin, end - begin));
}

std::string TrimRight(std::string_view s) {
  std::size_t end = s.size();
  while (end > 0 && IsBlank(s[end - 1])) --end;
  return std::string(s.substr(0, end));
}

std::string UpperCase(std::string_view s) {
  std::string result(s);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}
