// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The collection reader on any text, and the run-length forms of rows and moves. A text is read or
// refused whole; what is read has sound grids and one solution slot per level; writing it as a
// collection is stable after one round trip (A = write(read(text)) and write(read(A)) are the
// same bytes), and it goes through SLC with the same number of levels.

#include <string>
#include <string_view>
#include <vector>

#include "files/collection.h"
#include "fuzz/fuzzsupport.h"
#include "solver/replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const TCollection read = ParseCollection(text);
  if (read.Failed()) {
    FUZZ_CHECK(read.Levels.empty() && read.Solutions.empty());
  } else {
    FUZZ_CHECK(read.Levels.size() == read.Solutions.size());
    for (const TLevel& level : read.Levels) CheckLevel(level);
    const std::string a = WriteCollection(read.Levels, read.Solutions);
    const TCollection again = ParseCollection(a);
    FUZZ_CHECK(!again.Failed());
    FUZZ_CHECK(WriteCollection(again.Levels, again.Solutions) == a);
    const TCollection slc = ParseCollection(WriteSlc(read.Levels, "x"));
    FUZZ_CHECK(!slc.Failed() && slc.Levels.size() == read.Levels.size());
  }

  std::vector<std::string> rows;
  if (ExpandRunLength(text.substr(0, text.find('\n')), rows)) {
    for (const std::string& row : rows)
      FUZZ_CHECK(row.find_first_of("|0123456789") == std::string::npos);
  }
  std::string moves;
  if (ExpandMoves(text, moves, 1 << 20)) {
    FUZZ_CHECK(moves.size() <= (1u << 20));
    FUZZ_CHECK(moves.find_first_not_of("lurdLURD") == std::string::npos);
  }
  return 0;
}
