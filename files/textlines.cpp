// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/textlines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Bit 7 of every byte of `word` that is below 14 (CR is 13, LF is 10). Only the lowest marked byte
// is sure to be such a byte, as the subtraction's borrow may mark a byte above it.
constexpr uint64_t Below14(uint64_t word) {
  constexpr uint64_t kOnes = 0x0101010101010101u;
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  return (word - 14 * kOnes) & ~word & kHighBits;
}

uint64_t Load(const char* at) {
  uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}
}  // namespace

// CR and LF in one pass, sixteen bytes a step: looking for each with its own memchr reads a CR LF
// text twice, and a memchr for one kind of line end that runs ahead to the end of a text without
// that kind makes reading quadratic. A tab or another control byte below 14 is stepped over.
std::size_t FindLineEnd(std::string_view text, std::size_t from) {
  const char* const data = text.data();
  const std::size_t size = text.size();
  std::size_t i = std::min(from, size);
  if constexpr (std::endian::native == std::endian::little) {
    while (size - i >= 16) {
      const uint64_t low = Below14(Load(data + i));
      const uint64_t high = Below14(Load(data + i + 8));
      if ((low | high) == 0) {
        i += 16;
        continue;
      }
      const std::size_t at =
          i +
          static_cast<std::size_t>(low ? std::countr_zero(low) : 64 + std::countr_zero(high)) / 8;
      if (data[at] == '\r' || data[at] == '\n') return at;
      i = at + 1;
    }
  }
  for (; i < size; ++i)
    if (data[i] == '\r' || data[i] == '\n') return i;
  return size;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) lines.emplace_back(line);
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
