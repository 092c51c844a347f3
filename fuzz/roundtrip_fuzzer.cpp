// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writing is stable after one round trip: for any text, A = write(read(text)) and
// B = write(read(A)) are the same bytes, for database files and for XSB files alike. What the
// formats lose (blank rows, rows without '#', right floor columns, untrimmed or '#'-holding
// fields) is lost in the first trip, never in the second.

#include <string>
#include <string_view>

#include "files/levelfiles.h"
#include "files/textlines.h"
#include "fuzz/fuzzsupport.h"

namespace {
void DatabaseRoundTrip(std::string_view text) {
  ResetDatabase();
  if (!TryReadDatabaseText(text)) return;  // refused texts are the reader fuzzer's business
  const int32_t count = LevelCount;
  const std::string a = JoinLines(DatabaseLines());
  ResetDatabase();
  FUZZ_CHECK(TryReadDatabaseText(a));
  FUZZ_CHECK(LevelCount == count);
  CheckDatabase();
  const std::string b = JoinLines(DatabaseLines());
  FUZZ_CHECK(a == b);
}

void XsbRoundTrip(std::string_view text) {
  ResetDatabase();
  ReadXsbText(text);
  const std::string a = JoinLines(XsbLines(Levels.back()));
  ResetDatabase();
  ReadXsbText(a);
  FUZZ_CHECK(LevelCount == 1);
  CheckDatabase();
  const std::string b = JoinLines(XsbLines(Levels.back()));
  FUZZ_CHECK(a == b);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  DatabaseRoundTrip(text);
  XsbRoundTrip(text);
  ResetDatabase();
  return 0;
}
