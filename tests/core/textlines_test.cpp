// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/textlines.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>

using Lines = std::vector<std::string>;

TEST(SplitLines, EndsLinesAtCrLfLoneCrAndLoneLf) {
  struct Case {
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\n", {"a"}},
      {"a\r\nb", {"a", "b"}},
      {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
      {"\r\n\r\n", {"", ""}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR is two line ends, not one
      {"a\r\r\nb", {"a", "", "b"}},
      {std::string("x\0y\r\n", 5), {std::string("x\0y", 3)}},
  };
  for (const Case& c : cases) EXPECT_EQ(SplitLines(c.text), c.lines) << c.text;
}

// The line-end search reads sixteen bytes at a time; wherever the line end falls against those
// steps, and whatever bytes stand before it, it must find the same byte as a plain search. Bytes
// 0x8A and 0x8D share their low seven bits with LF and CR.
TEST(FindLineEnd, FindsTheFirstCrOrLfFromEveryStart) {
  const char fillers[] = {'#', ' ', '\t', '\x01', '\x0c', '\x0e', '\x8a', '\x8d', '\xff', '\0'};
  std::mt19937 random(7);
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  for (int round = 0; round < 3000; ++round) {
    std::string text(static_cast<std::size_t>(pick(160)), '#');
    for (char& c : text) c = fillers[pick(pick(2) == 0 ? 1 : sizeof fillers)];
    // Zero to three line ends, anywhere, so that texts without any are tested too.
    for (int ends = pick(4); ends > 0 && !text.empty(); --ends)
      text[static_cast<std::size_t>(pick(static_cast<int>(text.size())))] = pick(2) ? '\r' : '\n';
    for (std::size_t from = 0; from <= text.size() + 1; ++from) {
      const std::size_t expected = from >= text.size()
                                       ? text.size()
                                       : std::min(text.find_first_of("\r\n", from), text.size());
      ASSERT_EQ(FindLineEnd(text, from), expected) << "round " << round << ", from " << from;
    }
  }
}

TEST(SplitLines, CutsLongLinesWhole) {
  const std::string row(1000, '#');
  EXPECT_EQ(SplitLines(row + "\r\n" + row + "\r" + row + "\n\t" + row),
            (Lines{row, row, row, "\t" + row}));
}

// A search that looks ahead for one kind of line end must not look all the way to the end of the
// text on every line: a text of long lines with lone CRs, or with lone LFs, would then cost time
// quadratic in its size (here about 5 * 10^11 bytes read).
TEST(SplitLines, TakesLinearTimeWhateverTheLineEnds) {
  const std::string row(100, '#');
  for (const char end : {'\r', '\n'}) {
    std::string text;
    for (int i = 0; i < 100'000; ++i) (text += row) += end;
    const auto start = std::chrono::steady_clock::now();
    const Lines lines = SplitLines(text);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(lines.size(), 100'000u);
    EXPECT_LT(elapsed, std::chrono::seconds(2)) << int(end);
  }
}

TEST(JoinLines, PutsCrLfAfterEveryLine) {
  EXPECT_EQ(JoinLines({}), "");
  EXPECT_EQ(JoinLines({""}), "\r\n");
  EXPECT_EQ(JoinLines({"a", "", "b"}), "a\r\n\r\nb\r\n");
  EXPECT_EQ(SplitLines(JoinLines({"a", "", "b"})), (Lines{"a", "", "b"}));
}

TEST(Trim, RemovesEveryCodeUpTo32AndNothingElse) {
  EXPECT_EQ(Trim(" \t\x01 a b \x1f\r"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xa0x\xa0"), "\xa0x\xa0");  // bytes above 127 are text, not blanks
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_EQ(TrimRight("\t\t"), "");
}

TEST(UpperCase, ChangesOnlyAToZ) {
  EXPECT_EQ(UpperCase("Title_9-z"), "TITLE_9-Z");
  EXPECT_EQ(UpperCase("\xe9t\xe9"), "\xe9T\xe9");
}
