// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/collection.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "files/gridfill.h"
#include "files/leveltexts.h"
#include "files/levelwriter.h"
#include "files/textlines.h"

namespace {
// ---------------------------------------------------------------------------------------------
// Texts

// A Latin-1 letter without its accent, for the ASCII form of texts that do not fit Latin-1.
constexpr const char* kPlainLatin1 =
    "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";  // U+00C0 .. U+00FF

// Accented letters are looked up by their distance from U+00C0: U+00E9 is entry 41, an 'e'. Each
// gives one letter, so a ligature loses its second one; an ellipsis grows to three dots, and
// whatever has no counterpart becomes '?'.
void AppendAscii(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c >= 0xC0 && c <= 0xFF) {
    out += kPlainLatin1[c - 0xC0];
  } else if (c == 0xA0) {
    out += ' ';
  } else if (c == 0x2018 || c == 0x2019 || c == 0x201A || c == 0x2032) {
    out += '\'';
  } else if (c == 0x201C || c == 0x201D || c == 0x201E || c == 0x2033 || c == 0xAB || c == 0xBB) {
    out += '"';
  } else if (c == 0x2010 || c == 0x2011 || c == 0x2013 || c == 0x2014 || c == 0x2212) {
    out += '-';
  } else if (c == 0x2026) {
    out += "...";
  } else {
    out += '?';
  }
}

// Decodes one UTF-8 character at `at`; false when the bytes there are not one.
bool DecodeUtf8(std::string_view text, std::size_t& at, uint32_t& c) {
  // The bytes must be unsigned: with a signed char, a lead byte above 127 would be negative and
  // pass the ASCII test below. `at` has to lie inside the text, and it moves only on success, so a
  // caller that loops must stop on false.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  int length = 0;
  if (lead < 0x80) {
    c = lead;
    ++at;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    c = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    c = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    c = lead & 0x07;
  } else {
    return false;
  }
  if (at + static_cast<std::size_t>(length) > text.size()) return false;
  for (int i = 1; i < length; ++i) {
    const unsigned char next = byte(at + static_cast<std::size_t>(i));
    if ((next & 0xC0) != 0x80) return false;
    c = (c << 6) | (next & 0x3F);
  }
  // The least code point that needs each length, indexed by that length. It refuses overlong
  // forms: C0 AF would decode to 0x2F, below the 0x80 a two-byte form starts at. Surrogates and
  // values above U+10FFFF are refused too.
  static constexpr uint32_t kLeast[5] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kLeast[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  at += static_cast<std::size_t>(length);
  return true;
}

// The lead byte carries the length and the top bits, each following byte six more: U+00E9 becomes
// 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
void AppendUtf8(uint32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}
}  // namespace

// One malformed sequence makes the whole text count as Latin-1. Plain ASCII also answers false,
// since it means the same in both encodings and TextFromFile can then copy it as it is.
bool LooksLikeUtf8(std::string_view text) {
  bool wide = false;
  for (std::size_t at = 0; at < text.size();) {
    // Mostly ASCII: eight bytes at a time until a byte above 127 turns up.
    uint64_t word = 0;
    if (at + sizeof word <= text.size()) {
      // memcpy reads the eight bytes at any alignment, and the mask tests their top bits together.
      // When one is set, a single character is decoded and the test is tried again from the next.
      std::memcpy(&word, text.data() + at, sizeof word);
      if ((word & 0x8080808080808080u) == 0) {
        at += sizeof word;
        continue;
      }
    }
    uint32_t c = 0;
    if (!DecodeUtf8(text, at, c)) return false;
    wide = wide || c >= 0x80;
  }
  return wide;
}

// The result holds one byte per character: Latin-1 if the whole text fits, otherwise ASCII
// throughout. "Café" keeps its E9 byte, but the same word followed by an ellipsis character
// becomes "Cafe...". Bytes that do not decode are handed back unchanged.
std::string TextFromFile(std::string_view text, bool utf8) {
  if (!utf8) return std::string(text);
  std::string latin1;
  bool fits = true;
  for (std::size_t at = 0; at < text.size();) {
    uint32_t c = 0;
    if (!DecodeUtf8(text, at, c)) return std::string(text);
    if (c > 0xFF) fits = false;
    latin1 += static_cast<char>(c & 0xFF);
  }
  if (fits) return latin1;
  std::string ascii;
  for (std::size_t at = 0; at < text.size();) {
    uint32_t c = 0;
    // The answer can be ignored because the first pass has already decoded these same bytes; on a
    // failure `at` would stand still and the loop would not end.
    DecodeUtf8(text, at, c);
    AppendAscii(c, ascii);
  }
  return ascii;
}

namespace {
// ---------------------------------------------------------------------------------------------
// Boards

// What each byte may be in a board line: a cell (floor written '-' or '_' included), a wall, or
// only part of the run-length form (blanks, counts, '|').
enum : uint8_t { kBoardByte = 1, kCellByte = 2, kWallByte = 4, kRunLengthByte = 8 };
constexpr std::array<uint8_t, 256> kBoardClass = [] {
  std::array<uint8_t, 256> table{};
  // The 3 is kBoardByte | kCellByte. '-' and '_' count as cells although they mean floor, so a row
  // made of them keeps a board going where a blank line would end it. Bytes not entered here stay
  // 0 and disqualify their line.
  for (const char c : std::string_view("@+$*.-_")) table[static_cast<unsigned char>(c)] = 3;
  table['#'] = kBoardByte | kCellByte | kWallByte;
  table[' '] = kBoardByte;
  table['|'] = kBoardByte | kRunLengthByte;
  for (char c = '0'; c <= '9'; ++c)
    table[static_cast<unsigned char>(c)] = kBoardByte | kRunLengthByte;
  return table;
}();

// Whether the line can be a row of a board: a board starts at a line holding a wall and goes on
// through lines of board characters that hold at least one cell (a line of digits is a number).
// `plain` tells whether it has no run-length form to expand.
bool IsBoardLine(std::string_view line, bool continuing, bool& plain) {
  std::size_t end = line.size();
  while (end > 0 && IsBlank(line[end - 1])) --end;
  if (end == 0) return false;
  // The classes of the bytes are merged, so one pass answers both questions at the end: "----" can
  // continue a board but not start one, and "12" can do neither.
  uint8_t seen = 0;
  for (std::size_t i = 0; i < end; ++i) {
    const uint8_t kind = kBoardClass[static_cast<unsigned char>(line[i])];
    if (!(kind & kBoardByte)) return false;
    seen |= kind;
  }
  plain = !(seen & kRunLengthByte);
  return continuing ? (seen & kCellByte) != 0 : (seen & kWallByte) != 0;
}

// The grid of a board: rows stacked, padded with floor; '-', '_' and every other byte that is no
// cell character is floor.
void BuildGrid(const std::string& cells, const std::vector<uint32_t>& starts, int64_t width,
               TLevel& level) {
  if (starts.empty() || width == 0) return;
  // The callback hands out the next row at each call, so it relies on being called once per row,
  // from the top. A row ends where the next starts: cells "####@#" with starts 0 and 4 give "####"
  // and "@#".
  std::size_t y = 0;
  FillGrid(level, static_cast<int32_t>(width), static_cast<int32_t>(starts.size()), [&] {
    const std::size_t begin = starts[y];
    const std::size_t end = ++y < starts.size() ? starts[y] : cells.size();
    return std::string_view(cells).substr(begin, end - begin);
  });
}
}  // namespace

// A count repeats the character after it and '|' ends a row: "3#-2$|#" gives "###-$$" and "#".
// Rows are added to what the vector holds, and some may already be there when the answer is false,
// so the caller clears it first.
bool ExpandRunLength(std::string_view line, std::vector<std::string>& rows) {
  std::string row;
  int64_t count = 0;
  bool counting = false;
  for (const char c : line) {
    if (c >= '0' && c <= '9') {
      count = count * 10 + (c - '0');
      // Testing after each digit stops a long run of digits before the count can overflow.
      if (count > MaxLevelCells) return false;
      counting = true;
      continue;
    }
    if (c == '|') {
      if (counting) return false;
      rows.push_back(std::move(row));
      row.clear();
      continue;
    }
    const int64_t times = counting ? count : 1;
    // The row's new length is checked before it is built, so a huge count costs no memory. A count
    // of 0 passes and drops its character.
    if (static_cast<int64_t>(row.size()) + times > MaxLevelCells) return false;
    row.append(static_cast<std::size_t>(times), c);
    count = 0;
    counting = false;
  }
  if (counting) return false;
  // The last row needs no '|' behind it, so a line that ends in '|' adds an empty row: "##|" gives
  // "##" and "".
  rows.push_back(std::move(row));
  return true;
}

namespace {
// ---------------------------------------------------------------------------------------------
// Text collections

// Where each key of a collection file goes: an index of LevelTexts, or one of these.
enum : int { kUnknown = -1, kComment = -2, kCommentEnd = -3, kSolution = -4 };

// Only `a` is folded to lower case, so `b` must be given in lower case; letters outside ASCII are
// compared as they are.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const char x = a[i] >= 'A' && a[i] <= 'Z' ? static_cast<char>(a[i] + 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

// The numbers 0 to 5 are positions in LevelTexts and must keep step with that table; several
// spellings may share one. A solution is known by its first eight letters, because move counts or
// a name may follow them.
int KeyIndex(std::string_view key) {
  static constexpr std::pair<std::string_view, int> kKeys[] = {{"title", 0},
                                                               {"name", 0},
                                                               {"collection", 1},
                                                               {"set", 1},
                                                               {"date", 2},
                                                               {"author", 3},
                                                               {"email", 4},
                                                               {"e-mail", 4},
                                                               {"authormail", 4},
                                                               {"homepage", 5},
                                                               {"url", 5},
                                                               {"authorpage", 5},
                                                               {"comment", kComment},
                                                               {"comment-end", kCommentEnd},
                                                               {"comment_end", kCommentEnd}};
  for (const auto& [name, index] : kKeys)
    if (SameWord(key, name)) return index;
  if (key.size() >= 8 && SameWord(key.substr(0, 8), "solution")) return kSolution;
  return kUnknown;
}

// "Key: value", the key a word or a few (letters, blanks, '-' and '_'), or "Solution" followed by
// anything ("Solution (moves 230, pushes 76):").
bool SplitKey(std::string_view line, std::string_view& key, std::string_view& value) {
  // A colon in first place makes no key, which leaves "::" lines for Take to skip. A digit in the
  // key rules it out as well, so "Level 12: Attic" is a plain text and not a key, unless the key
  // begins with "solution".
  const std::string_view trimmed = TrimmedView(line);
  const std::size_t colon = trimmed.find(':');
  if (colon == std::string_view::npos || colon == 0) return false;
  key = TrimmedView(trimmed.substr(0, colon));
  if (key.empty()) return false;
  const bool solution = key.size() >= 8 && SameWord(key.substr(0, 8), "solution");
  const auto isLetter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!isLetter(key[0])) return false;
  if (!solution)
    for (const char c : key)
      if (!isLetter(c) && c != ' ' && c != '-' && c != '_') return false;
  value = TrimmedView(trimmed.substr(colon + 1));
  return true;
}

// Digits and parentheses are let in for shortened moves such as "3r2(lu)". An empty line is not
// move text, so it ends a solution.
bool IsMoveText(std::string_view line) {
  const std::string_view trimmed = TrimmedView(line);
  if (trimmed.empty()) return false;
  for (const char c : trimmed)
    if (!std::strchr("lurdLURD0123456789() ", c)) return false;
  return true;
}

using TTexts = std::array<std::optional<std::string>, LevelTextCount>;

// Reads a text collection line by line, with flags that say what the next line may belong to.
// Texts ahead of a board wait in Pending, Plain and Defaults until FinishBoard builds the level;
// those straight after it go to the level just added. Levels and Solutions grow together, so one
// index serves both. The text is only viewed and must outlive the reader, and Read moves the
// result out, so a reader serves once.
class TCollectionReader {
 public:
  TCollectionReader(std::string_view text, int64_t budget)
      : Text(text), Budget(budget), Utf8(LooksLikeUtf8(text)) {}

  TCollection Read() {
    TLineCursor cursor(Text);
    std::string_view line;
    while (cursor.Next(line) && Out.Error.empty()) {
      ++LineNumber;
      Take(line);
    }
    // A board is normally finished by the line after it; at the end of the text there is none.
    if (Out.Error.empty() && InBoard) FinishBoard();
    if (!Out.Error.empty()) {
      Out.Levels.clear();
      Out.Solutions.clear();
    }
    return std::move(Out);
  }

 private:
  void Fail(const std::string& what) {
    // The first error is kept, as later ones may only follow from it. Lines count from 1, since
    // Read steps the number before it calls Take.
    if (Out.Error.empty()) Out.Error = "line " + std::to_string(LineNumber) + ": " + what;
  }

  void Take(std::string_view line) {
    std::string_view key, value;
    const bool keyed = SplitKey(line, key, value);
    const int index = keyed ? KeyIndex(key) : kUnknown;
    // Tested before anything else, so boards and keys inside a comment block are passed over until
    // its end key.
    if (InComment) {
      InComment = !(keyed && index == kCommentEnd);
      return;
    }
    if (InSolution) {
      // Tested before boards, so a line of digits still belongs to the solution. Lines are joined
      // with nothing between them; the first that is no move text ends the solution and is then
      // handled like any other line.
      if (IsMoveText(line)) {
        Out.Solutions.back() += TrimmedView(line);  // letters and digits, the same in any encoding
        return;
      }
      InSolution = false;
    }
    bool plain = true;
    if (IsBoardLine(line, InBoard, plain)) {
      if (!InBoard) StartBoard();
      if (!AddRows(line, plain))
        Fail("a run-length count stands before nothing, or a row is too long");
      return;
    }
    // This must come before the test for an empty line: FinishBoard sets AfterBoard and an empty
    // line clears it again, so keys below a gap go to the next level instead of the last.
    if (InBoard) FinishBoard();
    const std::string_view trimmed = TrimmedView(line);
    if (trimmed.empty()) {
      AfterBoard = false;
      return;
    }
    if (trimmed.substr(0, 2) == "::") return;
    if (keyed && index != kUnknown) {
      TakeKey(index, value);
      return;
    }
    if (keyed) return;  // a key of some other program's
    AfterBoard = false;
    // The latest plain line wins and becomes the title of the next board if no title key was
    // given: "; Attic" yields "Attic".
    Plain = TextFromFile(trimmed[0] == ';' ? TrimmedView(trimmed.substr(1)) : trimmed, Utf8);
    HasPlain = true;
  }

  void TakeKey(int index, std::string_view value) {
    // With a value the comment is that one line and is dropped; without one it opens a block that
    // runs to the end key.
    if (index == kComment) {
      InComment = value.empty();
      return;
    }
    if (index == kCommentEnd) return;
    if (index == kSolution) {
      // A solution goes to the last level even across an empty line, and a second one replaces the
      // first. Before the first level it has no owner and is ignored.
      if (Out.Levels.empty()) return;
      Out.Solutions.back() = TextFromFile(value, Utf8);
      InSolution = true;
      return;
    }
    std::string text = TextFromFile(value, Utf8);
    const auto i = static_cast<std::size_t>(index);
    if (AfterBoard) {
      // FinishBoard has already charged this level, so a text that arrives later is added to the
      // cost by itself.
      Cost += static_cast<int64_t>(text.size());
      if (Cost > Budget) return Fail("the levels are too large to hold");
      Out.Levels.back().*LevelTexts[i].Member = std::move(text);
      return;
    }
    // Keys above the first board also serve as defaults for later levels, such as one author for
    // the whole file. The title is left out, or each untitled level would carry the same one.
    if (Out.Levels.empty() && index != 0) Defaults[i] = text;
    Pending[i] = std::move(text);
  }

  void StartBoard() {
    InBoard = true;
    Cells.clear();
    Starts.clear();
    Width = 0;
  }

  bool AddRows(std::string_view line, bool plain) {
    std::size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1])) --end;
    // A plain line goes straight in as a view; only the run-length form needs the detour through
    // Rows, where one line may yield several rows.
    if (plain) return AddRow(line.substr(0, end));
    Rows.clear();
    if (!ExpandRunLength(line.substr(0, end), Rows)) return false;
    for (const std::string& row : Rows)
      if (!AddRow(row)) return false;
    return true;
  }

  bool AddRow(std::string_view row) {
    // The start is noted before the cells are added, so an empty row has the same start as the one
    // after it.
    Starts.push_back(static_cast<uint32_t>(Cells.size()));
    Cells += row;
    Width = std::max<int64_t>(Width, static_cast<int64_t>(row.size()));
    // The grid is a rectangle, so the widest row counts for all of them: one row of 1,000 and 999
    // rows of 1 need 1,000,000 cells, though only 1,999 characters were read. Testing here refuses
    // such a board before BuildGrid makes the grid.
    return FitsLevelCells(Width, static_cast<int64_t>(Starts.size())) &&
           Cost + LevelCostConstant + Width * static_cast<int64_t>(Starts.size()) <= Budget;
  }

  void FinishBoard() {
    InBoard = false;
    AfterBoard = true;
    TLevel level;
    BuildGrid(Cells, Starts, Width, level);
    for (std::size_t i = 0; i < LevelTextCount; ++i) {
      // The level's own key comes first, then for the title the last plain line, then the file's
      // default. Defaults and Plain are copied into Pending, so the move below empties only the
      // pending text and the default remains for later levels.
      std::optional<std::string>& text = Pending[i];
      if (!text && i == 0 && HasPlain) text = Plain;
      if (!text && Defaults[i]) text = Defaults[i];
      if (text) level.*LevelTexts[i].Member = std::move(*text);
    }
    // Cleared so that this level's texts do not pass on to the next one; Defaults stay.
    Pending = {};
    HasPlain = false;
    Cost += LevelCost(level);
    if (Cost > Budget) return Fail("the levels are too large to hold");
    Out.Levels.push_back(std::move(level));
    // An empty solution keeps the two lists the same length and gives TakeKey a place to write.
    Out.Solutions.emplace_back();
  }

  std::string_view Text;
  int64_t Budget;
  bool Utf8;
  TCollection Out;
  // Cost covers finished levels and the texts added to them; AddRow counts the board still being
  // read on top of it without storing that sum.
  int64_t LineNumber = 0, Cost = 0;
  bool InBoard = false, AfterBoard = false, InComment = false, InSolution = false;
  // The board being read: its rows back to back, where each starts, its width.
  std::string Cells;
  // Offsets rather than views, because Cells may move in memory as it grows.
  std::vector<uint32_t> Starts;
  std::vector<std::string> Rows;
  int64_t Width = 0;
  // Pending is used up by the next board, while Defaults last for the whole file; an unset entry
  // differs from an empty text, which overrides a default.
  TTexts Pending, Defaults;
  std::string Plain;
  bool HasPlain = false;
};

// ---------------------------------------------------------------------------------------------
// SLC

std::string DecodeEntities(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const std::size_t end = text.find(';', i);
    // An '&' with no ';' within 12 bytes is ordinary text. Only the '&' is written and `i` stays
    // on it, so what follows is read normally and "R&D" comes through whole.
    if (end == std::string_view::npos || end - i > 12) {
      out += '&';
      continue;
    }
    const std::string_view name = text.substr(i + 1, end - i - 1);
    uint32_t c = 0;
    if (name == "amp")
      c = '&';
    else if (name == "lt")
      c = '<';
    else if (name == "gt")
      c = '>';
    else if (name == "quot")
      c = '"';
    else if (name == "apos")
      c = '\'';
    else if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      for (const char d : name.substr(hex ? 2 : 1)) {
        const int digit = d >= '0' && d <= '9'          ? d - '0'
                          : hex && d >= 'a' && d <= 'f' ? d - 'a' + 10
                          : hex && d >= 'A' && d <= 'F' ? d - 'A' + 10
                                                        : -1;
        // The size test comes before the multiplication: a value of at most 0x10FFFF times 16
        // still fits 32 bits. A wrong digit or a number already too large gives U+FFFD.
        if (digit < 0 || c > 0x10FFFF) {
          c = 0xFFFD;
          break;
        }
        c = c * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
      }
    }
    // Zero means an unknown name, a number without digits or the number 0; these keep their '&'
    // and the text after it. "&#233;" passes with 233 and is written as C3 A9.
    if (c == 0 || c > 0x10FFFF) {
      out += '&';
      continue;
    }
    AppendUtf8(c, out);
    i = end;
  }
  return out;
}

// The value of an attribute in a tag's text, entities decoded; empty when it has none.
std::string Attribute(std::string_view tag, std::string_view name) {
  // A hit counts only with white space before it and '=' after it, so looking for "Id" passes over
  // the one in GridId="3". The value ends at the same kind of quote that opened it and may hold
  // the other kind.
  std::size_t at = 0;
  while ((at = tag.find(name, at)) != std::string_view::npos) {
    const bool starts = at > 0 && (tag[at - 1] == ' ' || tag[at - 1] == '\t' ||
                                   tag[at - 1] == '\n' || tag[at - 1] == '\r');
    std::size_t i = at + name.size();
    while (i < tag.size() && IsBlank(tag[i])) ++i;
    if (starts && i < tag.size() && tag[i] == '=') {
      ++i;
      while (i < tag.size() && IsBlank(tag[i])) ++i;
      if (i < tag.size() && (tag[i] == '"' || tag[i] == '\'')) {
        const std::size_t end = tag.find(tag[i], i + 1);
        if (end != std::string_view::npos) return DecodeEntities(tag.substr(i + 1, end - i - 1));
      }
    }
    at += name.size();
  }
  return {};
}

// Walks from tag to tag without building a tree. A level takes the collection's title, mail, page
// and author as they stand when it opens, so those have to come earlier in the text. A failure
// drops the levels read so far, and the answer is either complete or just an error.
TCollection ReadSlc(std::string_view text, int64_t budget) {
  TCollection out;
  int64_t cost = 0;
  // Lines are counted from the start only when an error needs the number, which spares the normal
  // path the bookkeeping.
  auto lineAt = [&](std::size_t at) {
    return 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n');
  };
  auto fail = [&](std::size_t at, const std::string& what) {
    out.Levels.clear();
    out.Solutions.clear();
    out.Error = "line " + std::to_string(lineAt(at)) + ": " + what;
    return std::move(out);
  };
  // A declared ISO-8859-1 overrules the look of the bytes, since Latin-1 text can happen to form
  // valid UTF-8.
  const bool utf8 = text.find("encoding=\"ISO-8859-1\"") == std::string_view::npos &&
                    text.find("encoding=\"iso-8859-1\"") == std::string_view::npos &&
                    LooksLikeUtf8(text);
  std::string collection, author, mail, page;
  bool inLevel = false, inRow = false;
  std::string element;  // the element whose text is being gathered
  std::size_t textStart = 0;
  TLevel level;
  std::string cells;
  std::vector<uint32_t> starts;
  int64_t width = 0;
  std::size_t at = 0;
  while ((at = text.find('<', at)) != std::string_view::npos) {
    const std::size_t tagStart = at;
    // Comments are skipped before the search for '>', because they may hold '>' or whole tags that
    // must not be read.
    if (text.substr(at, 4) == "<!--") {
      const std::size_t end = text.find("-->", at + 4);
      if (end == std::string_view::npos) return fail(at, "a comment is not closed");
      at = end + 3;
      continue;
    }
    const std::size_t end = text.find('>', at);
    if (end == std::string_view::npos) return fail(at, "a tag is not closed");
    const std::string_view tag = text.substr(at + 1, end - at - 1);
    at = end + 1;
    if (tag.empty() || tag[0] == '?' || tag[0] == '!') continue;
    const bool closing = tag[0] == '/';
    const bool selfClosing = tag.back() == '/';
    std::string_view name = tag.substr(closing ? 1 : 0);
    // find_first_of gives npos when the name fills the tag; min turns that into the full length.
    // "L/" gives "L".
    name = name.substr(0, std::min(name.find_first_of(" \t\r\n/"), name.size()));
    if (!closing) {
      if (name == "Level") {
        if (inLevel) return fail(tagStart, "a Level inside a Level");
        inLevel = true;
        // The previous level was moved into the result, so a fresh one is needed here.
        level = TLevel{};
        level.Title = TextFromFile(Attribute(tag, "Id"), utf8);
        const std::string copyright = Attribute(tag, "Copyright");
        level.Author = TextFromFile(copyright.empty() ? author : copyright, utf8);
        level.Collection = collection;
        level.AuthorMail = mail;
        level.AuthorPage = page;
        cells.clear();
        starts.clear();
        width = 0;
        if (selfClosing) return fail(tagStart, "a Level without rows");
      } else if (name == "LevelCollection") {
        author = Attribute(tag, "Copyright");
      } else if (name == "L") {
        if (!inLevel) return fail(tagStart, "a row outside a Level");
        // A row closed in its own tag is an empty row: it has a start but no cells, and still
        // counts toward the height.
        if (selfClosing) {
          starts.push_back(static_cast<uint32_t>(cells.size()));
        } else {
          inRow = true;
        }
      }
      // Remembers the latest opened tag and where its text begins. Closing any tag clears the
      // name, so the end of an outer element does not pass for a text of its own.
      element = std::string(name);
      textStart = at;
      continue;
    }
    const std::string body = DecodeEntities(text.substr(textStart, tagStart - textStart));
    if (name == "L" && inRow) {
      inRow = false;
      starts.push_back(static_cast<uint32_t>(cells.size()));
      cells += body;
      width = std::max<int64_t>(width, static_cast<int64_t>(body.size()));
      // The same limits as in AddRow, tested at each row so that an oversized board is refused
      // before its grid is built.
      if (!FitsLevelCells(width, static_cast<int64_t>(starts.size())) ||
          cost + LevelCostConstant + width * static_cast<int64_t>(starts.size()) > budget)
        return fail(tagStart, "the levels are too large to hold");
    } else if (name == "Level") {
      if (!inLevel) return fail(tagStart, "a Level closed that was not opened");
      inLevel = false;
      BuildGrid(cells, starts, width, level);
      cost += LevelCost(level);
      if (cost > budget) return fail(tagStart, "the levels are too large to hold");
      out.Levels.push_back(std::move(level));
      out.Solutions.emplace_back();
    } else if (!inLevel && element == name) {
      // Reached only outside a Level, so a Title within a level does not rename the collection.
      const std::string value = TextFromFile(Trim(body), utf8);
      if (name == "Title") collection = value;
      if (name == "Email") mail = value;
      if (name == "Url") page = value;
    }
    element.clear();
  }
  if (inLevel) return fail(text.size(), "a Level is not closed");
  return out;
}
}  // namespace

TCollection ParseCollection(std::string_view text, int64_t budget) {
  std::string_view body = text;
  // The byte order mark has to go first, or it would hide the '<' looked for below and stick to
  // the first line of a text collection.
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  // Only the first 4096 bytes are searched for the first character that is not blank: '<' means
  // SLC, anything else a text collection.
  const std::string_view start = TrimmedView(body.substr(0, 4096));
  if (!start.empty() && start[0] == '<') return ReadSlc(body, budget);
  return TCollectionReader(body, budget).Read();
}

// -----------------------------------------------------------------------------------------------
// Writing

namespace {
// A text as one line, in UTF-8: a collection says what its bytes mean, so it reads back as it was
// whatever other text it holds. A '#' may stay: a "Key: value" line holds letters, so it is never
// taken for a row.
std::string Writable(std::string_view text) {
  // Each byte is a Latin-1 character, so its value is its code point. Line ends inside the text
  // become one space per byte, "a\r\nb" turning into "a", two spaces and "b", since a second line
  // would be read as something else.
  std::string out;
  for (const char c : TrimmedView(text))
    AppendUtf8(c == '\r' || c == '\n' ? ' ' : static_cast<unsigned char>(c), out);
  return out;
}

std::vector<std::string> BoardRows(const TLevel& level) {
  std::vector<std::string> rows;
  if (level.Width <= 0 || level.Height <= 0) return rows;
  for (int32_t y = 0; y < level.Height; ++y) {
    std::string row(static_cast<std::size_t>(level.Width), ' ');
    // Cells is indexed by column first, so a row has to be gathered one cell at a time.
    for (int32_t x = 0; x < level.Width; ++x) row[static_cast<std::size_t>(x)] = level.Cells[x][y];
    rows.push_back(TrimRight(row));
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  // Empty rows go from the top and the bottom, but those between others stay, as they hold the
  // distance between parts of the board. Blanks on the left stay too.
  std::size_t first = 0;
  while (first < rows.size() && rows[first].empty()) ++first;
  rows.erase(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(first));
  return rows;
}

// Both quotes are escaped because the result also goes into attributes. Control characters become
// spaces, as XML 1.0 does not allow most of them.
void AppendEscaped(std::string_view latin1, std::string& out) {
  for (const char c : latin1) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&apos;";
        break;
      default:
        if (static_cast<unsigned char>(c) < 32)
          out += ' ';
        else
          AppendUtf8(static_cast<unsigned char>(c), out);
    }
  }
}
}  // namespace

// Solutions are matched by a level's place in the input, not among the levels written, and the
// list may be shorter than the levels. `skipped` may be null.
std::string WriteCollection(std::span<const TLevel> levels, std::span<const std::string> solutions,
                            int* skipped) {
  std::string out;
  int left = 0;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const TLevel& level = levels[i];
    std::vector<std::string> rows = BoardRows(level);
    // A board starts at a row holding a wall: any other first row would be read as a text.
    if (rows.empty() || rows.front().find('#') == std::string::npos) {
      ++left;
      continue;
    }
    for (std::string& row : rows) {
      // An empty line would end the board when read back; '-' is floor that counts as a cell and
      // keeps it going.
      if (row.empty()) row.assign(1, '-');
      out += row;
      out += "\r\n";
    }
    // The texts follow the rows without a gap, because the reader gives keys to the level above
    // only until an empty line.
    for (const TLevelText& text : LevelTexts) {
      const std::string value = Writable(level.*text.Member);
      if (value.empty()) continue;
      out += text.Key;
      out += ": ";
      out += value;
      out += "\r\n";
    }
    if (i < solutions.size() && !TrimmedView(solutions[i]).empty()) {
      out += "Solution: ";
      out += Writable(solutions[i]);
      out += "\r\n";
    }
    out += "\r\n";
  }
  if (skipped) *skipped = left;
  return out;
}

// No level is left out here: one without rows is written with width and height 0. Solutions, and
// texts other than title and author, are not written.
std::string WriteSlc(std::span<const TLevel> levels, std::string_view title) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<SokobanLevels>\r\n  <Title>";
  AppendEscaped(title, out);
  out += "</Title>\r\n  <LevelCollection>\r\n";
  for (const TLevel& level : levels) {
    const std::vector<std::string> rows = BoardRows(level);
    // Rows come without their trailing blanks, so the width is that of the longest row left and
    // can be less than level.Width.
    std::size_t width = 0;
    for (const std::string& row : rows) width = std::max(width, row.size());
    out += "    <Level Id=\"";
    AppendEscaped(TrimmedView(level.Title), out);
    out +=
        "\" Width=\"" + std::to_string(width) + "\" Height=\"" + std::to_string(rows.size()) + "\"";
    if (!TrimmedView(level.Author).empty()) {
      out += " Copyright=\"";
      AppendEscaped(TrimmedView(level.Author), out);
      out += "\"";
    }
    out += ">\r\n";
    // An empty row becomes an L element without text, which ReadSlc counts as a row, so the height
    // is kept.
    for (const std::string& row : rows) {
      out += "      <L>";
      AppendEscaped(row, out);
      out += "</L>\r\n";
    }
    out += "    </Level>\r\n";
  }
  out += "  </LevelCollection>\r\n</SokobanLevels>\r\n";
  return out;
}
