// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The database reader on any text: it either reads the text or refuses it whole, and what it
// reads always keeps the database and every grid sound.

#include <string_view>

#include "files/levelfiles.h"
#include "fuzz/fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ResetDatabase();
  // A level that is already there shows whether a refused text left the database alone.
  ReadDatabaseText("[LEVEL]\r\n#@$.#\r\nTitle=Before\r\n[/LEVEL]\r\n");
  FUZZ_CHECK(LevelCount == 1);
  CurrentLevel = 0;
  if (TryReadDatabaseText(text)) {
    CheckDatabase();
  } else {
    FUZZ_CHECK(LevelCount == 1 && Levels.size() == 1 && CurrentLevel == 0);
    FUZZ_CHECK(Levels[0].Title == "Before" && Levels[0].Width == 5);
  }
  ResetDatabase();
  return 0;
}
