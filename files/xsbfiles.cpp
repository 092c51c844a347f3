#include <algorithm>

#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "store/ufunctions.h"

namespace {
std::vector<std::string> XsbBlock(std::string_view text) {
  std::vector<std::string> lines = SplitLines(text);
  for (std::string& line : lines) std::replace(line.begin(), line.end(), ':', '=');
  return lines;
}
}  // namespace

std::vector<std::string> XsbLines(const TLevel& level) {
  std::vector<std::string> lines;
  std::string row;
  for (int32_t y = 0; y < level.Height; ++y) {
    row.assign(static_cast<std::size_t>(std::max(level.Width, 0)), ' ');
    for (int32_t x = 0; x < level.Width; ++x) row[x] = level.Cells[x][y];
    lines.push_back(TrimRight(row));
  }
  const std::pair<const char*, const std::string*> fields[] = {{"Title: ", &level.Title},
                                                               {"Collection: ", &level.Collection},
                                                               {"Date: ", &level.Date},
                                                               {"Author: ", &level.Author},
                                                               {"AuthorMail: ", &level.AuthorMail},
                                                               {"AuthorPage: ", &level.AuthorPage}};
  for (const auto& [label, value] : fields) {
    if (!value->empty()) lines.push_back(label + *value);
  }
  return lines;
}

void ReadXsbText(std::string_view text) { AddLevelFromLines(XsbBlock(text)); }

void ImportXsbLevels() {
  const int32_t firstImported = LevelCount;
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::openxsb);
  if (files.empty()) return;
  for (const std::string& path : files) {
    std::string text, error;
    if (!ReadWholeFile(path, text, error)) {
      Platform().ShowError(error);
      return;
    }
    std::vector<std::string> block = XsbBlock(text);
    if (BlockCellCount(block) > MaxLevelCells) {
      Platform().ShowError("Cannot read file \"" + path + "\". The level in it is too large.");
      return;
    }
    AddLevelFromLines(block);
  }
  CurrentLevel = firstImported;
  RefreshViews();
}

void ExportXsbLevel() {
  if (!IsLevelSelected()) return;
  AutoAdjust();
  TLevel& level = Levels[CurrentLevel];
  for (std::string* field : {&level.Title, &level.Collection, &level.Date, &level.Author,
                             &level.AuthorMail, &level.AuthorPage})
    *field = Trim(*field);
  const std::vector<std::string> files = Platform().ChooseFiles(TFileDialog::savexsb);
  if (files.empty()) return;
  std::string error;
  if (!ReplaceFile(files.front(), JoinLines(XsbLines(level)), error)) Platform().ShowError(error);
}
