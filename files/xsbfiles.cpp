#include <algorithm>
#include <new>

#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/leveltexts.h"
#include "files/levelwriter.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

namespace {
// The lines of an XSB text as the block reader gets them, every ':' read as '='. Lines with
// neither '#' nor a separator are left out here: the reader would ignore them anyway, and a
// file of millions of empty lines then costs no more than its own bytes.
std::vector<std::string> XsbBlock(std::string_view text) {
  std::vector<std::string> lines;
  for (std::string& line : SplitLines(text)) {
    if (line.find_first_of("#:=") == std::string::npos) continue;
    std::replace(line.begin(), line.end(), ':', '=');
    lines.push_back(std::move(line));
  }
  return lines;
}

// The cells of the one level an XSB text holds, counted on the text itself (':' and '=' change
// no length and no '#'), so that a file asking for an absurd grid is refused before any of its
// lines is copied.
int64_t XsbCellCount(std::string_view text) {
  int64_t width = 0, height = 0;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line)) {
    if (line.find('#') != std::string_view::npos) {
      ++height;
      width = std::max<int64_t>(width, static_cast<int64_t>(line.size()));
    }
  }
  return width * height;
}
}  // namespace

namespace {
TTextOut XsbBytes(const TLevel& level) {
  TTextOut text;
  text.MakeRoom(WrittenSizeBound(level, 0));
  WriteXsbLevel(level, text);
  return text;
}
}  // namespace

std::string XsbText(const TLevel& level) { return std::string(XsbBytes(level).View()); }

std::vector<std::string> XsbLines(const TLevel& level) { return SplitLines(XsbText(level)); }

void ReadXsbText(std::string_view text) { AddLevelFromLines(XsbBlock(text)); }

void ImportXsbLevels() {
  const int32_t firstImported = LevelCount;
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::openxsb);
  if (files.empty()) return;
  for (const std::string& path : files) {
    // Each file appends its level whole or not at all, so running out of memory keeps what the
    // files before it brought.
    try {
      std::string text, error;
      if (!ReadWholeFile(path, text, error, MaxFileBytes)) {
        Platform().ShowError(error);
        return;
      }
      if (XsbCellCount(text) > MaxLevelCells) {
        Platform().ShowError("Cannot read file \"" + path + "\". The level in it is too large.");
        return;
      }
      AddLevelFromLines(XsbBlock(text));
    } catch (const std::bad_alloc&) {
      Platform().ShowError("Cannot read file \"" + path + "\". There is not enough memory.");
      return;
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
    const TTextOut text = XsbBytes(level);
    if (!ReplaceFile(files.front(), text.View(), error)) Platform().ShowError(error);
  } catch (const std::bad_alloc&) {
    Platform().ShowError("Cannot write file \"" + files.front() +
                         "\". There is not enough memory.");
  }
}
