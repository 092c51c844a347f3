#include "files/levelfiles.h"

#include <algorithm>

#include "files/fileio.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

extern const char DefaultDatabaseBytes[];
extern const std::size_t DefaultDatabaseSize;

namespace {
bool IsMapRow(const std::string& line) { return line.find('#') != std::string::npos; }

char AsCell(char c) {
  switch (c) {
    case '#':
    case '$':
    case '*':
    case '+':
    case '.':
    case '@':
      return c;
    default:
      return ' ';
  }
}

std::string* FieldFor(TLevel& level, const std::string& key) {
  if (key == "TITLE") return &level.Title;
  if (key == "COLLECTION") return &level.Collection;
  if (key == "DATE") return &level.Date;
  if (key == "AUTHOR") return &level.Author;
  if (key == "AUTHORMAIL") return &level.AuthorMail;
  if (key == "AUTHORPAGE") return &level.AuthorPage;
  return nullptr;
}

constexpr std::string_view kOpenTag = "[LEVEL]";
constexpr std::string_view kCloseTag = "[/LEVEL]";

enum class TTag { none, open, close };

TTag TagOf(const std::string& line) {
  // Trimmed in place: this runs for every line of a file, most of them map rows.
  std::size_t begin = 0, end = line.size();
  while (begin < end && static_cast<unsigned char>(line[begin]) <= 32) ++begin;
  while (end > begin && static_cast<unsigned char>(line[end - 1]) <= 32) --end;
  const std::string_view trimmed(line.data() + begin, end - begin);
  if (trimmed == kOpenTag) return TTag::open;
  if (trimmed == kCloseTag) return TTag::close;
  return TTag::none;
}

// Everything a database text asks the block reader to build, measured without building it.
// Closing tags without opening ones hand the same lines to the reader again and again, so a
// small hostile text could otherwise demand quadratic time and memory.
bool FitsBudget(const std::vector<std::string>& lines, std::size_t textSize) {
  const int64_t budget = MaxLevelCells + 32 * static_cast<int64_t>(textSize);
  int64_t cost = 0;
  int64_t pendingBytes = 0, pendingRows = 0, pendingWidth = 0;
  for (const std::string& line : lines) {
    switch (TagOf(line)) {
      case TTag::open:
        pendingBytes = pendingRows = pendingWidth = 0;
        break;
      case TTag::none:
        pendingBytes += static_cast<int64_t>(line.size()) + 1;
        if (IsMapRow(line)) {
          ++pendingRows;
          pendingWidth = std::max<int64_t>(pendingWidth, static_cast<int64_t>(line.size()));
        }
        break;
      case TTag::close: {
        if (pendingRows > 0 && pendingWidth > MaxLevelCells / pendingRows) return false;
        cost += static_cast<int64_t>(sizeof(TLevel)) + pendingBytes + pendingRows * pendingWidth;
        if (cost > budget) return false;
        break;
      }
    }
  }
  return true;
}
}  // namespace

int64_t BlockCellCount(const std::vector<std::string>& lines) {
  int64_t width = 0, height = 0;
  for (const std::string& line : lines) {
    if (!IsMapRow(line)) continue;
    ++height;
    width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
  }
  return width * height;
}

void AddLevelFromLines(const std::vector<std::string>& lines) {
  TLevel level;
  // The rows are counted first so that the grid is allocated once, not regrown row by row.
  int64_t width = 0, height = 0;
  for (const std::string& line : lines) {
    if (!IsMapRow(line)) continue;
    ++height;
    width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
  }
  const bool withGrid = height > 0 && width <= MaxLevelCells / height;
  if (withGrid) {
    level.Width = static_cast<int32_t>(width);
    level.Height = static_cast<int32_t>(height);
    level.Cells.assign(static_cast<std::size_t>(width),
                       std::vector<char>(static_cast<std::size_t>(height), ' '));
  }
  std::size_t y = 0;
  for (const std::string& line : lines) {
    if (IsMapRow(line)) {
      if (withGrid) {
        for (std::size_t x = 0; x < line.size(); ++x) level.Cells[x][y] = AsCell(line[x]);
      }
      ++y;
      continue;
    }
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    if (std::string* field =
            FieldFor(level, UpperCase(Trim(std::string_view(line).substr(0, equals)))))
      *field = Trim(std::string_view(line).substr(equals + 1));
  }
  Levels.push_back(std::move(level));
  LevelCount = static_cast<int32_t>(Levels.size());
  if (CurrentLevel < 0) CurrentLevel = 0;
}

std::string_view DefaultDatabaseText() { return {DefaultDatabaseBytes, DefaultDatabaseSize}; }

bool TryReadDatabaseText(std::string_view text) {
  const std::vector<std::string> lines = SplitLines(text);
  if (!FitsBudget(lines, text.size())) return false;
  Levels.clear();
  LevelCount = 0;
  CurrentLevel = -1;
  std::vector<std::string> pending;
  for (const std::string& line : lines) {
    switch (TagOf(line)) {
      case TTag::open:
        pending.clear();
        break;
      case TTag::none:
        pending.push_back(line);
        break;
      case TTag::close:
        // The pending lines stay: a second closing tag reads them again.
        AddLevelFromLines(pending);
        break;
    }
  }
  return true;
}

void ReadDatabaseText(std::string_view text) { TryReadDatabaseText(text); }

std::vector<std::string> DatabaseLines() {
  std::vector<std::string> lines;
  std::string row;
  for (const TLevel& level : Levels) {
    lines.emplace_back(kOpenTag);
    for (int32_t y = 0; y < level.Height && level.Width > 0; ++y) {
      row.assign(static_cast<std::size_t>(level.Width), ' ');
      for (int32_t x = 0; x < level.Width; ++x) row[x] = level.Cells[x][y];
      std::string trimmed = TrimRight(row);
      if (!trimmed.empty()) lines.push_back(std::move(trimmed));
    }
    const std::pair<const char*, const std::string*> fields[] = {
        {"Title=", &level.Title},
        {"Collection=", &level.Collection},
        {"Date=", &level.Date},
        {"Author=", &level.Author},
        {"AuthorMail=", &level.AuthorMail},
        {"AuthorPage=", &level.AuthorPage}};
    for (const auto& [key, value] : fields) {
      std::string trimmed = Trim(*value);
      if (!trimmed.empty()) lines.push_back(key + trimmed);
    }
    lines.emplace_back(kCloseTag);
  }
  return lines;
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
  std::string text, error;
  if (!ReadWholeFile(path, text, error)) {
    Platform().ShowError(error);
    return;
  }
  if (!TryReadDatabaseText(text)) {
    Platform().ShowError("Cannot read file \"" + path + "\". A level in it is too large.");
    return;
  }
  RefreshViews();
}

void SaveDatabase() {
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::savelvc);
  if (files.empty()) return;
  std::string error;
  if (!ReplaceFile(files.front(), JoinLines(DatabaseLines()), error)) Platform().ShowError(error);
}
