// The XSB reader on any text: exactly one level is appended, with a sound grid and no ':' left
// in its fields.

#include <string_view>

#include "files/levelfiles.h"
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
    FUZZ_CHECK(field->find(':') == std::string::npos);
  // A second file is appended after the first and does not move the selection.
  ReadXsbText(text);
  FUZZ_CHECK(LevelCount == 2 && CurrentLevel == 0);
  CheckDatabase();
  ResetDatabase();
  return 0;
}
