// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-screenshots: the README's pictures of the Play window and the Editor, taken from the
// program's own windows, so that a change to what the windows show is one command away from new
// screenshots (scripts/make-screenshots runs it on Qt's offscreen platform).
//
//   cratefold-screenshots OUTPUT_FOLDER LEVEL MOVES
//
// LEVEL numbers a level of the built-in database from 1; MOVES are the LURD letters the pusher
// walks in the Play window before its picture is taken (upper or lower case alike, as the arrow
// keys do not tell a walk from a push). Writes OUTPUT_FOLDER/play.png, then opens the Editor on
// the same level as View > Editor does and writes OUTPUT_FOLDER/editor.png.

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <cstdio>

#include "app/fmain.h"
#include "gui/programicon.h"
#include "gui/qtwidgets.h"
#include "platform/platform.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "windows/fplay2d.h"

namespace {
void Settle() {
  for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

bool Save(const QString& folder, const char* name) {
  Settle();
  const QString path = QDir(folder).filePath(QString::fromLatin1(name));
  if (!FRMMain->grab().save(path, "PNG")) {
    std::fprintf(stderr, "cratefold-screenshots: cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}
}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  // Set up as main() sets up the program, so that the pictures show what a player sees.
  application.setApplicationName(QStringLiteral("Cratefold"));
  application.setFont(WindowFont());
  application.setWindowIcon(ProgramIcon());
  const QStringList arguments = application.arguments();
  if (arguments.size() != 4) {
    std::fputs("Usage: cratefold-screenshots OUTPUT_FOLDER LEVEL MOVES\n", stderr);
    return 2;
  }
  const QString folder = arguments[1];
  bool isNumber = false;
  const int level = arguments[2].toInt(&isNumber);
  const QString moves = arguments[3];

  CreateStartupWindows();
  // No box may wait for a click that never comes: should the moves win the level, its message
  // goes to the silent platform instead.
  SetPlatform(nullptr);
  if (!isNumber || level < 1 || level > LevelCount) {
    std::fprintf(stderr, "cratefold-screenshots: no level %s among the %d built-in ones\n",
                 qPrintable(arguments[2]), static_cast<int>(LevelCount));
    delete FRMMain;
    return 2;
  }
  FRMMain->show();
  if (!QTest::qWaitForWindowExposed(FRMMain)) {
    std::fputs("cratefold-screenshots: the main window was never shown\n", stderr);
    delete FRMMain;
    return 1;
  }

  CurrentLevel = level - 1;
  RefreshViews();
  for (const QChar move : moves) {
    Qt::Key key;
    switch (move.toLower().toLatin1()) {
      case 'l':
        key = Qt::Key_Left;
        break;
      case 'u':
        key = Qt::Key_Up;
        break;
      case 'r':
        key = Qt::Key_Right;
        break;
      case 'd':
        key = Qt::Key_Down;
        break;
      default:
        std::fprintf(stderr, "cratefold-screenshots: '%c' is not a move (LURD)\n", move.toLatin1());
        delete FRMMain;
        return 2;
    }
    QTest::keyClick(FRMPlay, key);
  }
  bool saved = Save(folder, "play.png");

  QAction* editor = FRMMain->findChild<QAction*>(QStringLiteral("MNUViewEditor"));
  if (editor) editor->trigger();
  saved = editor && Save(folder, "editor.png") && saved;
  delete FRMMain;
  return saved ? 0 : 1;
}
