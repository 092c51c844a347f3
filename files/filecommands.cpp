// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The file commands of the menus and the command line: they ask the platform for files, read or
// write them through the format functions, and change the database only once a file has been
// read whole. Save and Export share one way to the disk.

#include <functional>
#include <new>

#include "files/collection.h"
#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/leveltexts.h"
#include "files/levelwriter.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

namespace {
// Asks for the file, makes its bytes and replaces it as a trusted editor would; every failure,
// running out of memory included, is the error box naming the file.
void SaveThroughDialog(TFileDialog dialog, const std::function<TTextOut()>& bytes) {
  const std::vector<std::string> files = Platform().ChooseFiles(dialog);
  if (files.empty()) return;
  std::string error;
  try {
    const TTextOut text = bytes();
    if (!ReplaceFile(files.front(), text.View(), error)) Platform().ShowError(error);
  } catch (const std::bad_alloc&) {
    Platform().ShowError("Cannot write file \"" + files.front() +
                         "\". There is not enough memory.");
  }
}
// The error box of a file that was read but not taken: its name, then why (". It holds no
// levels.").
void RefuseFile(const std::string& path, const std::string& why) {
  Platform().ShowError("Cannot read file \"" + path + "\"" + why);
}
}  // namespace

bool AddNewLevel() {
  // A walled room with the pusher in the middle: something to paint on at once.
  static constexpr std::string_view kRows[] = {"#######", "#     #", "#     #", "#  @  #",
                                               "#     #", "#     #", "#######"};
  TLevel level = ParseBlock(kRows);
  if (!DatabaseCanGrow(LevelCost(level))) {
    Platform().ShowError(
        "There is no room for another level: the levels in memory are at their limit.");
    return false;
  }
  AppendLevel(std::move(level));
  CurrentLevel = LevelCount - 1;
  return true;
}

void LoadDefaultDatabase() { ReadDatabaseText(DefaultDatabaseText()); }

void ReloadDefaultDatabase() {
  if (!Platform().Confirm("Do you really want to reload default database ?")) return;
  LoadDefaultDatabase();
  RefreshViews();
}

void OpenDatabase() {
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::openlvc);
  if (files.empty()) return;
  const std::string& path = files.front();
  std::string error;
  try {
    std::string text;
    if (!ReadWholeFile(path, text, error, MaxFileBytes)) {
      Platform().ShowError(error);
      return;
    }
    TReadLevels read = ParseDatabase(text, MaxDatabaseBytes, Levels.size());
    if (read.Error != TReadError::none)
      return RefuseFile(path, ". Its levels are too large to hold.");
    // A README or a picture chosen by mistake would otherwise empty the database without a word.
    // A file of no bytes at all is what an empty database saves, and opens as one.
    if (read.Levels.empty() && !text.empty()) return RefuseFile(path, ". It holds no levels.");
    ReplaceLevels(read.Levels);
  } catch (const std::bad_alloc&) {
    // The levels were built beside the database, which is still as it was.
    return RefuseFile(path, ". There is not enough memory.");
  }
  RefreshViews();
}

void SaveDatabase() {
  SaveThroughDialog(TFileDialog::savelvc, [] { return WriteDatabaseBytes(Levels); });
}

void ImportXsbLevels() {
  const int32_t firstImported = LevelCount;
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::openxsb);
  if (files.empty()) return;
  // One budget for the whole database: the levels imported so far count against the next file.
  int64_t room = MaxDatabaseBytes - DatabaseCost();
  for (const std::string& path : files) {
    // Each file appends its level whole or not at all, so running out of memory keeps what the
    // files before it brought.
    try {
      std::string text, error;
      if (!ReadWholeFile(path, text, error, MaxFileBytes)) {
        Platform().ShowError(error);
        return;
      }
      TReadLevels read = ParseXsb(text, room);
      if (read.Error == TReadError::levelTooLarge)
        return RefuseFile(path, ". The level in it is too large.");
      if (read.Error != TReadError::none)
        return RefuseFile(path, ". There is no room for its level beside the levels in memory.");
      TLevel& level = read.Levels.front();
      room -= LevelCost(level);
      AppendLevel(std::move(level));
    } catch (const std::bad_alloc&) {
      return RefuseFile(path, ". There is not enough memory.");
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
  SaveThroughDialog(TFileDialog::savexsb, [&level] { return WriteXsbBytes(level); });
}

bool AddLevelCollections(const std::vector<std::string>& paths) {
  std::vector<TLevel> added;
  int64_t room = MaxDatabaseBytes - DatabaseCost();
  for (const std::string& path : paths) {
    try {
      std::string text, error;
      if (!ReadWholeFile(path, text, error, MaxFileBytes)) {
        Platform().ShowError(error);
        return false;
      }
      TCollection collection = ParseCollection(text, room);
      if (collection.Failed()) {
        RefuseFile(path, ", " + collection.Error + ".");
        return false;
      }
      if (collection.Levels.empty()) {
        RefuseFile(path, ". It holds no levels.");
        return false;
      }
      for (TLevel& level : collection.Levels) {
        room -= LevelCost(level);
        added.push_back(std::move(level));
      }
    } catch (const std::bad_alloc&) {
      RefuseFile(path, ". There is not enough memory.");
      return false;
    }
  }
  if (added.empty()) return true;
  const int32_t first = LevelCount;
  for (TLevel& level : added) AppendLevel(std::move(level));
  CurrentLevel = first;
  RefreshViews();
  return true;
}
