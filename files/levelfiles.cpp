#include "files/levelfiles.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <string_view>

#include "files/fileio.h"
#include "files/leveltexts.h"
#include "files/levelwriter.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

extern const char DefaultDatabaseBytes[];
extern const std::size_t DefaultDatabaseSize;

namespace {
// The level record itself, and what its grid and texts keep beside their bytes.
constexpr int64_t kLevelCostConstant = static_cast<int64_t>(sizeof(TLevel));

bool IsMapRow(std::string_view line) { return line.find('#') != std::string_view::npos; }

// The cell each byte stands for: the seven cell characters stay, every other byte is floor.
constexpr std::array<char, 256> kCellOf = [] {
  std::array<char, 256> table{};
  table.fill(' ');
  for (const char c : {'#', '$', '*', '+', '.', '@'}) table[static_cast<unsigned char>(c)] = c;
  return table;
}();

char AsCell(char c) { return kCellOf[static_cast<unsigned char>(c)]; }

enum class TTag { none, open, close };

TTag TagOf(std::string_view line) {
  const std::string_view trimmed = TrimmedView(line);
  if (trimmed == kOpenTag) return TTag::open;
  if (trimmed == kCloseTag) return TTag::close;
  return TTag::none;
}

// The block reader proper, on views of the lines. `rows` and `others` (the map rows and the rest)
// are scratch space that a caller reading many blocks keeps, so that it is not allocated again
// for every level.
TLevel BuildLevel(std::span<const std::string_view> lines, std::vector<std::string_view>& rows,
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
    level.Cells.Resize(level.Width, level.Height, ' ');
    // A band of rows at a time: each column is then written along a short stretch of memory
    // while the band's rows stay in the cache. Row by row, a level of thousands of rows would
    // miss the cache at every cell.
    constexpr std::size_t kBand = 64;
    for (std::size_t top = 0; top < cells; top += kBand) {
      const std::size_t bottom = std::min(cells, top + kBand);
      bool fullWidth = true;  // then no row of the band needs its length checked
      for (std::size_t y = top; y < bottom; ++y) fullWidth = fullWidth && rows[y].size() == columns;
      for (std::size_t x = 0; x < columns; ++x) {
        char* column = level.Cells[static_cast<int32_t>(x)].data();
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
  return level;
}

void AddLevel(std::span<const std::string_view> lines, std::vector<std::string_view>& rows,
              std::vector<std::string_view>& others) {
  Levels.push_back(BuildLevel(lines, rows, others));
  LevelCount = static_cast<int32_t>(Levels.size());
  if (CurrentLevel < 0) CurrentLevel = 0;
}
}  // namespace

int64_t LevelCost(const TLevel& level) {
  int64_t cost = kLevelCostConstant + int64_t{level.Cells.Columns()} * level.Cells.Rows();
  for (const TLevelText& text : LevelTexts)
    cost += static_cast<int64_t>((level.*text.Member).size());
  return cost;
}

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

namespace {
// The least that the rest of a text must cost, its cells and a constant per level, counted
// without building anything; above MaxDatabaseBytes as soon as it passes it.
int64_t LeastCostFrom(TLineCursor cursor, int64_t rows, int64_t width) {
  int64_t cost = 0;
  std::string_view line;
  while (cursor.Next(line) && cost <= MaxDatabaseBytes) {
    switch (TagOf(line)) {
      case TTag::open:
        rows = width = 0;
        break;
      case TTag::none:
        if (IsMapRow(line)) {
          ++rows;
          width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
        }
        break;
      case TTag::close:
        if (rows > 0 && width > MaxLevelCells / rows) return MaxDatabaseBytes + 1;
        cost += kLevelCostConstant + rows * width;
        break;
    }
  }
  return cost;
}
}  // namespace

bool TryReadDatabaseText(std::string_view text) {
  // The levels are built beside the database and take its place only when the whole text has
  // been read, so a text refused half-way (or memory running out) leaves the database as it was.
  // What the levels cost is counted as they are built: closing tags without opening ones hand
  // the same lines to the reader again and again, so a small hostile text could otherwise demand
  // quadratic time and memory.
  int64_t cost = 0;
  int64_t pendingRows = 0, pendingWidth = 0;
  bool opened = false, lookedAhead = false;
  std::vector<TLevel> read;
  // Room for as many levels as the database holds: a text read over a database of its own size
  // then never moves the levels it has read to a larger list.
  read.reserve(Levels.size());
  std::vector<std::string_view> pending, rows, others;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) {
    switch (TagOf(line)) {
      case TTag::open:
        pending.clear();
        pendingRows = pendingWidth = 0;
        opened = true;
        break;
      case TTag::none:
        // Once the block is too large to hold, its lines are only counted: its closing tag, if
        // one comes, refuses the text, and a text of millions of rows costs no list of them.
        if (pendingRows == 0 || pendingWidth <= MaxLevelCells / pendingRows)
          pending.push_back(line);
        if (IsMapRow(line)) {
          ++pendingRows;
          pendingWidth = std::max<int64_t>(pendingWidth, static_cast<int64_t>(line.size()));
        }
        break;
      case TTag::close: {
        if (pendingRows > 0 && pendingWidth > MaxLevelCells / pendingRows) return false;
        // A closing tag without an opening one is where a hostile text starts re-reading its
        // lines; one look ahead, building nothing, refuses such a text at once instead of after
        // building a quarter of a gigabyte. Well-formed texts never need it.
        if (!opened && !lookedAhead) {
          lookedAhead = true;
          if (cost + LeastCostFrom(cursor, pendingRows, pendingWidth) + kLevelCostConstant +
                  pendingRows * pendingWidth >
              MaxDatabaseBytes)
            return false;
        }
        opened = false;
        // The grid is counted before it is made, the texts once they are known.
        if (cost + kLevelCostConstant + pendingRows * pendingWidth > MaxDatabaseBytes) return false;
        // The pending lines stay: a second closing tag reads them again.
        TLevel& level = read.emplace_back(BuildLevel(pending, rows, others));
        cost += LevelCost(level);
        if (cost > MaxDatabaseBytes) return false;
        break;
      }
    }
  }
  Levels.swap(read);
  LevelCount = static_cast<int32_t>(Levels.size());
  CurrentLevel = Levels.empty() ? -1 : 0;
  return true;
}

void ReadDatabaseText(std::string_view text) { TryReadDatabaseText(text); }

namespace {
// The whole database's written form, in one buffer made once for all of it.
TTextOut DatabaseBytes() {
  std::size_t size = 0;
  for (const TLevel& level : Levels) size += WrittenSizeBound(level, kOpenTag.size() + 2);
  TTextOut text;
  text.MakeRoom(size);
  for (const TLevel& level : Levels) WriteDatabaseLevel(level, text);
  return text;
}
}  // namespace

std::string DatabaseText() { return std::string(DatabaseBytes().View()); }

// No line of the written form holds a CR or LF, so splitting the text gives back its lines.
std::vector<std::string> DatabaseLines() { return SplitLines(DatabaseText()); }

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
  std::string error;
  try {
    std::string text;
    if (!ReadWholeFile(path, text, error, MaxFileBytes)) {
      Platform().ShowError(error);
      return;
    }
    if (!TryReadDatabaseText(text)) {
      Platform().ShowError("Cannot read file \"" + path + "\". Its levels are too large to hold.");
      return;
    }
  } catch (const std::bad_alloc&) {
    // The levels were built beside the database, which is still as it was.
    Platform().ShowError("Cannot read file \"" + path + "\". There is not enough memory.");
    return;
  }
  RefreshViews();
}

void SaveDatabase() {
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::savelvc);
  if (files.empty()) return;
  std::string error;
  try {
    const TTextOut text = DatabaseBytes();
    if (!ReplaceFile(files.front(), text.View(), error)) Platform().ShowError(error);
  } catch (const std::bad_alloc&) {
    Platform().ShowError("Cannot write file \"" + files.front() +
                         "\". There is not enough memory.");
  }
}
