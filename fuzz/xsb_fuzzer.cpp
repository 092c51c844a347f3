// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The XSB reader on any text: exactly one level is appended, with a sound grid and trimmed fields
// that hold no line break.

#include <string_view>

#include "files/levelfiles.h"
#include "files/textlines.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ResetDatabase();
  ReadXsbText(text);
  FUZZ_CHECK(LevelCount == 1 && CurrentLevel == 0);
  CheckDatabase();
  const TLevel& level = Levels[0];
  for (const std::string* field : {&level.Title, &level.Collection, &level.Date, &level.Author,
                                   &level.AuthorMail, &level.AuthorPage})
    FUZZ_CHECK(field->find_first_of("\r\n") == std::string::npos &&
               (field->empty() || (!IsBlank(field->front()) && !IsBlank(field->back()))));
  // A second file is appended after the first and does not move the selection.
  ReadXsbText(text);
  FUZZ_CHECK(LevelCount == 2 && CurrentLevel == 0);
  CheckDatabase();
  ResetDatabase();
  return 0;
}
