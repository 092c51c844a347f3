#include "files/leveltexts.h"

#include "files/textlines.h"

namespace {
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool KeyMatches(std::string_view key, std::string_view wanted) {
  if (key.size() != wanted.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (Upper(key[i]) != Upper(wanted[i])) return false;
  }
  return true;
}
}  // namespace

std::string* LevelTextFor(TLevel& level, std::string_view key) {
  for (const TLevelText& text : LevelTexts) {
    if (KeyMatches(key, text.Key)) return &(level.*text.Member);
  }
  return nullptr;
}

void TrimLevelTexts(TLevel& level) {
  for (const TLevelText& text : LevelTexts) level.*text.Member = Trim(level.*text.Member);
}

TLevelTextValues SelectedLevelTexts() {
  TLevelTextValues values;
  if (!IsLevelSelected()) return values;
  const TLevel& level = Levels[CurrentLevel];
  for (std::size_t i = 0; i < LevelTextCount; ++i) values[i] = Trim(level.*LevelTexts[i].Member);
  return values;
}

bool StoreSelectedLevelTexts(const TLevelTextValues& texts) {
  if (!IsLevelSelected()) return false;
  TLevel& level = Levels[CurrentLevel];
  for (std::size_t i = 0; i < LevelTextCount; ++i) level.*LevelTexts[i].Member = Trim(texts[i]);
  return true;
}
