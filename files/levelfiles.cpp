#include "files/levelfiles.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "files/fileio.h"
#include "files/leveltexts.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

extern const char DefaultDatabaseBytes[];
extern const std::size_t DefaultDatabaseSize;

namespace {
bool IsMapRow(std::string_view line) { return line.find('#') != std::string_view::npos; }

// The cell each byte stands for: the seven cell characters stay, every other byte is floor.
constexpr std::array<char, 256> kCellOf = [] {
  std::array<char, 256> table{};
  table.fill(' ');
  for (const char c : {'#', '$', '*', '+', '.', '@'}) table[static_cast<unsigned char>(c)] = c;
  return table;
}();

char AsCell(char c) { return kCellOf[static_cast<unsigned char>(c)]; }

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }

// Trim without building a string: the reader and the writer look at millions of lines.
std::string_view TrimmedView(std::string_view s) {
  std::size_t begin = 0, end = s.size();
  while (begin < end && IsBlank(s[begin])) ++begin;
  while (end > begin && IsBlank(s[end - 1])) --end;
  return s.substr(begin, end - begin);
}

constexpr std::string_view kOpenTag = "[LEVEL]";
constexpr std::string_view kCloseTag = "[/LEVEL]";

enum class TTag { none, open, close };

TTag TagOf(std::string_view line) {
  const std::string_view trimmed = TrimmedView(line);
  if (trimmed == kOpenTag) return TTag::open;
  if (trimmed == kCloseTag) return TTag::close;
  return TTag::none;
}

// Everything a database text asks the block reader to build, measured without building it, and
// the number of levels it yields. Closing tags without opening ones hand the same lines to the
// reader again and again, so a small hostile text could otherwise demand quadratic time and
// memory.
bool FitsBudget(std::string_view text, std::size_t& levels) {
  const int64_t budget = MaxLevelCells + 32 * static_cast<int64_t>(text.size());
  int64_t cost = 0;
  int64_t pendingBytes = 0, pendingRows = 0, pendingWidth = 0;
  levels = 0;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) {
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
        ++levels;
        break;
      }
    }
  }
  return true;
}

// The block reader proper, on views of the lines. `rows` and `others` (the map rows and the rest)
// are scratch space that a caller reading many blocks keeps, so that it is not allocated again
// for every level.
void AddLevel(std::span<const std::string_view> lines, std::vector<std::string_view>& rows,
              std::vector<std::string_view>& others) {
  rows.clear();
  others.clear();
  int64_t width = 0;
  for (const std::string_view line : lines) {
    if (!IsMapRow(line)) {
      others.push_back(line);
      continue;
    }
    rows.push_back(line);
    width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
  }
  const auto height = static_cast<int64_t>(rows.size());
  TLevel level;
  // The grid is sized once from the rows counted above, never regrown row by row.
  if (height > 0 && width <= MaxLevelCells / height) {
    level.Width = static_cast<int32_t>(width);
    level.Height = static_cast<int32_t>(height);
    const auto columns = static_cast<std::size_t>(width);
    const auto cells = static_cast<std::size_t>(height);
    level.Cells.reserve(columns);
    for (std::size_t x = 0; x < columns; ++x) level.Cells.emplace_back(cells, ' ');
    // A band of rows at a time: each column is then written along a short stretch of memory
    // while the band's rows stay in the cache. Row by row, a level of thousands of rows would
    // miss the cache at every cell.
    constexpr std::size_t kBand = 64;
    for (std::size_t top = 0; top < cells; top += kBand) {
      const std::size_t bottom = std::min(cells, top + kBand);
      bool fullWidth = true;  // then no row of the band needs its length checked
      for (std::size_t y = top; y < bottom; ++y) fullWidth = fullWidth && rows[y].size() == columns;
      for (std::size_t x = 0; x < columns; ++x) {
        char* column = level.Cells[x].data();
        if (fullWidth) {
          for (std::size_t y = top; y < bottom; ++y) column[y] = AsCell(rows[y][x]);
        } else {
          for (std::size_t y = top; y < bottom; ++y) {
            if (x < rows[y].size()) column[y] = AsCell(rows[y][x]);
          }
        }
      }
    }
  }
  // Fields in text order, so a later line of the same key wins; map rows are no field lines.
  for (const std::string_view line : others) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) continue;
    if (std::string* field = LevelTextFor(level, TrimmedView(line.substr(0, equals))))
      field->assign(TrimmedView(line.substr(equals + 1)));
  }
  Levels.push_back(std::move(level));
  LevelCount = static_cast<int32_t>(Levels.size());
  if (CurrentLevel < 0) CurrentLevel = 0;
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
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  std::vector<std::string_view> rows, others;
  AddLevel(views, rows, others);
}

std::string_view DefaultDatabaseText() { return {DefaultDatabaseBytes, DefaultDatabaseSize}; }

bool TryReadDatabaseText(std::string_view text) {
  std::size_t levels = 0;
  if (!FitsBudget(text, levels)) return false;
  Levels.clear();
  LevelCount = 0;
  CurrentLevel = -1;
  Levels.reserve(levels);  // no regrowth moving every level read so far
  std::vector<std::string_view> pending, rows, others;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) {
    switch (TagOf(line)) {
      case TTag::open:
        pending.clear();
        break;
      case TTag::none:
        pending.push_back(line);
        break;
      case TTag::close:
        // The pending lines stay: a second closing tag reads them again.
        AddLevel(pending, rows, others);
        break;
    }
  }
  return true;
}

void ReadDatabaseText(std::string_view text) { TryReadDatabaseText(text); }

std::vector<std::string> DatabaseLines() {
  std::size_t count = 0;
  for (const TLevel& level : Levels)
    count += 8 + static_cast<std::size_t>(std::max(0, level.Height));
  std::vector<std::string> lines;
  lines.reserve(count);
  // One level's cells row after row. Copying a column at a time keeps each column's address in
  // a register; reading a row across the columns would look every column up again at each cell.
  std::string grid;
  for (const TLevel& level : Levels) {
    lines.emplace_back(kOpenTag);
    if (level.Width > 0 && level.Height > 0) {
      const auto width = static_cast<std::size_t>(level.Width);
      const auto height = static_cast<std::size_t>(level.Height);
      grid.resize(width * height);
      for (std::size_t x = 0; x < width; ++x) {
        const char* column = level.Cells[x].data();
        char* cell = grid.data() + x;
        for (std::size_t y = 0; y < height; ++y, cell += width) *cell = column[y];
      }
      for (std::size_t y = 0; y < height; ++y) {
        const std::string_view row(grid.data() + y * width, width);
        std::size_t end = width;
        while (end > 0 && IsBlank(row[end - 1])) --end;
        if (end > 0) lines.emplace_back(row.substr(0, end));
      }
    }
    for (const TLevelText& text : LevelTexts) {
      const std::string_view trimmed = TrimmedView(level.*text.Member);
      if (trimmed.empty()) continue;
      std::string& line = lines.emplace_back();
      line.reserve(text.Key.size() + 1 + trimmed.size());
      line.append(text.Key).append(1, '=').append(trimmed);
    }
    lines.emplace_back(kCloseTag);
  }
  return lines;
}

void AddNewLevel() {
  // A walled room with the pusher in the middle: something to paint on at once.
  AddLevelFromLines({"#######", "#     #", "#     #", "#  @  #", "#     #", "#     #", "#######"});
  CurrentLevel = LevelCount - 1;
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
