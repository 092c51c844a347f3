// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/gui/support/guitest.h"

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPaintEvent>
#include <QTest>

#include "app/fmain.h"

// Sets up a running main window for a test and lets the test drive it: actions triggered by object
// name, events pumped, paint regions recorded. Pumping takes three rounds, as handling one event
// may queue others.
void FlushDeletes() {
  for (int i = 0; i < 3; ++i) {
    // processEvents() by itself can leave DeferredDelete events pending, so they are sent
    // explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
}

void Settle() {
  for (int i = 0; i < 3; ++i) QCoreApplication::processEvents();
}

void Trigger(const char* action) {
  auto* item = FRMMain->findChild<QAction*>(QString::fromLatin1(action));
  QVERIFY2(item, action);
  item->trigger();
}

QMdiSubWindow* SubWindowOf(QObject* form) {
  return form ? qobject_cast<QMdiSubWindow*>(form->parent()) : nullptr;
}

TPaintRecorder::TPaintRecorder(QWidget* widget) {
  Settle();
  widget->installEventFilter(this);
}

bool TPaintRecorder::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Paint) Painted += static_cast<QPaintEvent*>(event)->region();
  // False passes the event on, so the watched widget still paints.
  return false;
}

TGuiSession::TGuiSession() {
  CreateStartupWindows();
  SetPlatform(&Fake);
  FRMMain->show();
  [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(FRMMain);
}

TGuiSession::~TGuiSession() {
  // The windows go first, while the fake is still installed.
  delete FRMMain;
  FlushDeletes();
  SetPlatform(nullptr);
}
