// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <cstdio>

#include "app/commandline.h"
#include "app/fmain.h"
#include "app/startupfiles.h"
#include "gui/firstpaint.h"
#include "gui/programicon.h"
#include "gui/qtwidgets.h"
#include "windows/fplay2d.h"

int main(int argc, char* argv[]) {
  // Read before QApplication exists: --help, --version and a wrong command line need no display.
  const TCommandLine commandLine = ParseCommandLine(argc, argv);
  if (commandLine.Action != TCommandLineAction::Start) {
    std::FILE* stream = commandLine.ToStandardError ? stderr : stdout;
    std::fwrite(commandLine.Output.data(), 1, commandLine.Output.size(), stream);
    return commandLine.ExitCode;
  }
  QApplication application(argc, argv);
  application.setApplicationName(QStringLiteral("Cratefold"));
  application.setApplicationVersion(QStringLiteral(CRATEFOLD_VERSION));
  // Lets the desktop match the windows to the installed menu entry and its icon.
  QGuiApplication::setDesktopFileName(QStringLiteral(CRATEFOLD_APP_ID));
  application.setFont(WindowFont());
  // The pusher, a box and a target say what the program is about, in the task bar and on every
  // child; the installed icons are the same pictures.
  application.setWindowIcon(ProgramIcon());
  CreateStartupWindows();
  OpenStartupFiles(commandLine.Database, commandLine.LevelFiles);
  if (TExitAfterFirstPaint::Requested() && FRMPlay) {
    if (QWidget* board = FRMPlay->findChild<QWidget*>(QStringLiteral("IMGDisplay")))
      board->installEventFilter(new TExitAfterFirstPaint(board));
  }
  FRMMain->show();
  const int result = application.exec();
  delete FRMMain;
  return result;
}
