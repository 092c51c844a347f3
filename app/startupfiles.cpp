// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startupfiles.h"

#include <QCoreApplication>
#include <QTimer>
#include <cstdint>

#include "files/levelfiles.h"
#include "platform/platform.h"
#include "store/uglobal.h"

namespace {
// Stands in for the desktop while the commands run: the file dialog "chooses" the files of the
// command line, and the boxes are kept for later instead of blocking before the frame is up.
// Nothing else is expected to ask; a question would get No, the safe answer.
class TCommandLinePlatform final : public TPlatform {
 public:
  explicit TCommandLinePlatform(std::string database) : Database(std::move(database)) {}

  std::vector<std::string> ChooseFiles(TFileDialog dialog) override {
    if (dialog == TFileDialog::openlvc && !Database.empty()) return {Database};
    return {};
  }
  bool Confirm(const std::string&) override { return false; }
  void ShowMessage(const std::string& text) override { Boxes.push_back({false, text}); }
  void ShowError(const std::string& text) override { Boxes.push_back({true, text}); }

  struct TBox {
    bool Error;
    std::string Text;
  };
  std::vector<TBox> Boxes;

 private:
  std::string Database;
};

// Puts the desktop's platform back however the commands end.
class TPlatformSwap {
 public:
  explicit TPlatformSwap(TPlatform& stand) : Desktop(Platform()) { SetPlatform(&stand); }
  ~TPlatformSwap() { SetPlatform(&Desktop); }
  TPlatformSwap(const TPlatformSwap&) = delete;
  TPlatformSwap& operator=(const TPlatformSwap&) = delete;

 private:
  TPlatform& Desktop;
};

}  // namespace

void OpenStartupFiles(const std::string& database, const std::vector<std::string>& levelFiles) {
  if (database.empty() && levelFiles.empty()) return;
  TCommandLinePlatform commandLine(database);
  {
    const TPlatformSwap swap(commandLine);
    if (!database.empty()) {
      // Open reads the whole file before it replaces anything.
      OpenDatabase();
    } else {
      // Every level of every file, or none of them.
      AddLevelCollections(levelFiles);
    }
  }
  if (commandLine.Boxes.empty()) return;
  QTimer::singleShot(0, QCoreApplication::instance(), [boxes = std::move(commandLine.Boxes)] {
    for (const auto& box : boxes) {
      if (box.Error)
        Platform().ShowError(box.Text);
      else
        Platform().ShowMessage(box.Text);
    }
  });
}
