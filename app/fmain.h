// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The main frame window: the menus, the MDI area, and the one place where child windows are
// created, raised and wired to each other. The children never include this header; a child
// that wants another window says so by a signal, which the frame connects when it creates it.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QSize>

#include "windows/forms.h"

class QMdiArea;
class QMdiSubWindow;
class TQtPlatform;

class TFRMMain;
extern TFRMMain* FRMMain;

// Start-up steps 2 and 3: the main window (which loads the default database and seeds the
// generator), then the Play window owned by the application. Shared by main() and the tests.
void CreateStartupWindows();

class TFRMMain : public QMainWindow {
  Q_OBJECT

 public:
  explicit TFRMMain(QWidget* parent = nullptr);
  ~TFRMMain() override;

  QMdiArea* MdiArea() const { return MDIArea; }

  // Windows > Cascade: every child that is neither minimised nor maximised goes back to its own
  // size (the designed one, or the one the user gave it) and is set a step down and to the
  // right of the one behind it.
  void CascadeChildren();
  // Windows > Horizontal Tile and Vertical Tile: strips across the area above the icons of the
  // minimised children.
  void TileChildren(Qt::Orientation strips);
  // Shows the hint of the control under the pointer, or none: a window that opens or closes
  // under a still pointer sends no leave event to the control that showed the last one.
  void RefreshHint();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;  // asks before the program ends

 private:
  void CreateMenu();
  // Gives the window its outer size of 640 x 480 and centres it, once the window manager has
  // put its frame on (the frame is not known before) and again if the frame changes soon after.
  // Only while placing, right after the first show.
  void FitFrame();
  QMdiArea* MDIArea = nullptr;
  TQtPlatform* QtPlatform = nullptr;
  bool Placed = false;   // once, at the first show
  bool Placing = false;  // until the window manager's frame has stood for a while
  QElapsedTimer PlacingFor, FramedFor;
  QMargins FittedFrame{-1, -1, -1, -1};
  bool Arranging = false;  // the frame itself is moving and sizing children
};

// Child windows. A form is a QWidget named after its form ("FRMEditor") that lives in its own
// subwindow of the frame. ShowChildWindow puts a freshly created form there, gives its client
// area the designed size, shows it, and ties its life to owner: when owner is destroyed the form
// is destroyed too (nullptr: it lives until it is closed or the program ends).
QMdiSubWindow* ShowChildWindow(QWidget* form, QSize clientSize, QObject* owner);
// Restores a minimised or maximised child to its normal state and brings it to the front.
void RaiseChildWindow(QWidget* form);

// The open-or-raise commands. Each raises the window when its form pointer is set and otherwise
// creates it with the owner given; the pointer is cleared when the form is destroyed.
void OpenPlayWindow(QObject* owner);
void OpenEditorWindow(QObject* owner);
void OpenExtraInfosWindow(QObject* owner);
void OpenAboutWindow(QObject* owner);
// Level > New: appends the template level, selects it, opens the Editor on it.
void NewLevel();
