#include "files/levelfiles.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <string_view>

#include "files/fileio.h"
#include "files/levelformats.h"
#include "files/leveltexts.h"
#include "files/levelwriter.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

extern const char DefaultDatabaseBytes[];
extern const std::size_t DefaultDatabaseSize;

void AppendLevel(TLevel level) {
  Levels.push_back(std::move(level));
  LevelCount = static_cast<int32_t>(Levels.size());
  if (CurrentLevel < 0) CurrentLevel = 0;
}

namespace {
void Replace(std::vector<TLevel>& levels) {
  Levels.swap(levels);
  LevelCount = static_cast<int32_t>(Levels.size());
  CurrentLevel = Levels.empty() ? -1 : 0;
}
}  // namespace

int64_t BlockCellCount(const std::vector<std::string>& lines) {
  int64_t width = 0, height = 0;
  for (const std::string& line : lines) {
    if (line.find('#') == std::string::npos) continue;
    ++height;
    width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
  }
  return width * height;
}

void AddLevelFromLines(const std::vector<std::string>& lines) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  AppendLevel(ParseBlock(views));
}

std::string_view DefaultDatabaseText() { return {DefaultDatabaseBytes, DefaultDatabaseSize}; }

bool TryReadDatabaseText(std::string_view text) {
  // The levels are built beside the database and take its place only when the whole text has
  // been read, so a text refused half-way (or memory running out) leaves the database as it was.
  // Room for as many levels as the database holds: a text read over a database of its own size
  // then never moves the levels it has read to a larger list.
  TReadLevels read = ParseDatabase(text, MaxDatabaseBytes, Levels.size());
  if (read.Error != TReadError::none) return false;
  Replace(read.Levels);
  return true;
}

void ReadDatabaseText(std::string_view text) { TryReadDatabaseText(text); }

std::string DatabaseText() { return std::string(WriteDatabaseBytes(Levels).View()); }

// No line of the written form holds a CR or LF, so splitting the text gives back its lines.
std::vector<std::string> DatabaseLines() { return SplitLines(DatabaseText()); }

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
  auto refuse = [&path](const char* why) {
    Platform().ShowError("Cannot read file \"" + path + "\". " + why);
  };
  std::string error;
  try {
    std::string text;
    if (!ReadWholeFile(path, text, error, MaxFileBytes)) {
      Platform().ShowError(error);
      return;
    }
    TReadLevels read = ParseDatabase(text, MaxDatabaseBytes, Levels.size());
    if (read.Error != TReadError::none) return refuse("Its levels are too large to hold.");
    // A README or a picture chosen by mistake would otherwise empty the database without a word.
    // A file of no bytes at all is what an empty database saves, and opens as one.
    if (read.Levels.empty() && !text.empty()) return refuse("It holds no levels.");
    Replace(read.Levels);
  } catch (const std::bad_alloc&) {
    // The levels were built beside the database, which is still as it was.
    return refuse("There is not enough memory.");
  }
  RefreshViews();
}

void SaveDatabase() {
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::savelvc);
  if (files.empty()) return;
  std::string error;
  try {
    const TTextOut text = WriteDatabaseBytes(Levels);
    if (!ReplaceFile(files.front(), text.View(), error)) Platform().ShowError(error);
  } catch (const std::bad_alloc&) {
    Platform().ShowError("Cannot write file \"" + files.front() +
                         "\". There is not enough memory.");
  }
}
