// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starts the program's windows as main() does, with a scripted platform answering every dialog
// and recording every box, and tears everything down again at the end of the test. Also the
// small pieces every window test reaches for: menu commands, child frames and paint records.

#include <QObject>
#include <QRegion>

#include "tests/support/fakeplatform.h"

class QEvent;
class QMdiSubWindow;
class QWidget;

class TGuiSession {
 public:
  TFakePlatform Fake;

  TGuiSession();   // CreateStartupWindows(), the fake installed, the main window shown
  ~TGuiSession();  // every window destroyed (no exit question), the silent platform back
  TGuiSession(const TGuiSession&) = delete;
  TGuiSession& operator=(const TGuiSession&) = delete;
};

// Runs pending deferred deletions, so that a closed child window is really gone.
void FlushDeletes();

// Lets the queued events (paints, layouts, resizes) run before the test looks.
void Settle();

// Triggers the main window's menu action of that object name; the test fails when there is none.
void Trigger(const char* action);

// The frame of the main window's work area that holds this form; null for no form or one that
// sits in no frame.
QMdiSubWindow* SubWindowOf(QObject* form);

// Collects the regions that Qt asks a widget to paint.
class TPaintRecorder : public QObject {
 public:
  QRegion Painted;

  // Records nothing until it is installed as the event filter of a widget.
  TPaintRecorder() = default;
  // Settles first, so that what was already queued is not counted, then watches the widget.
  explicit TPaintRecorder(QWidget* widget);
  bool eventFilter(QObject* watched, QEvent* event) override;
};
