// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The yardstick for the program's start-up: a bare Qt program that shows a main window with an
// MDI area holding one empty child window of the Play window's client size. Run with
// CRATEFOLD_EXIT_AFTER_FIRST_PAINT=1 (as bench/startup-time does), it prints the wall-clock time
// of the child's first paint, as seconds since the epoch, and quits, exactly as cratefold does
// for its Play window.

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "gui/firstpaint.h"

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  auto* area = new QMdiArea(&window);
  window.setCentralWidget(area);
  auto* child = new QWidget;
  child->setWindowTitle(QStringLiteral("Play"));
  QMdiSubWindow* sub = area->addSubWindow(child);
  sub->resize(480, 360);
  if (TExitAfterFirstPaint::Requested()) child->installEventFilter(new TExitAfterFirstPaint(child));
  window.resize(640, 480);
  window.show();
  return application.exec();
}
