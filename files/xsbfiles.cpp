#include <new>

#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/leveltexts.h"
#include "files/levelwriter.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

std::string XsbText(const TLevel& level) { return std::string(WriteXsbBytes(level).View()); }

std::vector<std::string> XsbLines(const TLevel& level) { return SplitLines(XsbText(level)); }

void ReadXsbText(std::string_view text) {
  TReadLevels read = ParseXsb(text);
  for (TLevel& level : read.Levels) AppendLevel(std::move(level));
}

void ImportXsbLevels() {
  const int32_t firstImported = LevelCount;
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::openxsb);
  if (files.empty()) return;
  // One budget for the whole database: the levels imported so far count against the next file.
  int64_t room = MaxDatabaseBytes - DatabaseCost();
  for (const std::string& path : files) {
    auto refuse = [&path](const char* why) {
      Platform().ShowError("Cannot read file \"" + path + "\". " + why);
    };
    // Each file appends its level whole or not at all, so running out of memory keeps what the
    // files before it brought.
    try {
      std::string text, error;
      if (!ReadWholeFile(path, text, error, MaxFileBytes)) {
        Platform().ShowError(error);
        return;
      }
      TReadLevels read = ParseXsb(text, room);
      if (read.Error == TReadError::levelTooLarge) return refuse("The level in it is too large.");
      if (read.Error != TReadError::none)
        return refuse("There is no room for its level beside the levels in memory.");
      TLevel& level = read.Levels.front();
      room -= LevelCost(level);
      AppendLevel(std::move(level));
    } catch (const std::bad_alloc&) {
      return refuse("There is not enough memory.");
    }
  }
  CurrentLevel = firstImported;
  RefreshViews();
}

void ExportXsbLevel() {
  if (!IsLevelSelected()) return;
  AutoAdjust();
  TLevel& level = Levels[CurrentLevel];
  TrimLevelTexts(level);
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::savexsb);
  if (files.empty()) return;
  std::string error;
  try {
    const TTextOut text = WriteXsbBytes(level);
    if (!ReplaceFile(files.front(), text.View(), error)) Platform().ShowError(error);
  } catch (const std::bad_alloc&) {
    Platform().ShowError("Cannot write file \"" + files.front() +
                         "\". There is not enough memory.");
  }
}
