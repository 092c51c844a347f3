// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/fmain.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <chrono>

#include "files/levelfiles.h"
#include "gui/qtplatform.h"
#include "gui/qtwidgets.h"
#include "gui/windowframe.h"
#include "platform/platform.h"
#include "store/ufunctions.h"
#include "windows/fabout.h"
#include "windows/feditor.h"
#include "windows/fextrainfos.h"
#include "windows/fplay2d.h"

TFRMMain* FRMMain = nullptr;

namespace {
// The children that take part in arranging: shown and not minimised, in creation order.
QList<QMdiSubWindow*> ArrangedChildren(QMdiArea* area, QMdiArea::WindowOrder order) {
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* window : area->subWindowList(order)) {
    if (window->isVisible() && !window->isMinimized()) windows.append(window);
  }
  return windows;
}

// Minimised children lined up from the left along the bottom of the client area. Answers the
// top of the lowest free space above them (the area's height when there is none).
int ArrangeIcons(QMdiArea* area) {
  const QRect space = area->viewport()->rect();
  int left = 0;
  int bottom = space.height();
  int top = space.height();
  for (QMdiSubWindow* window : area->subWindowList(QMdiArea::CreationOrder)) {
    if (!window->isMinimized()) continue;
    const QSize size = window->size();
    if (left > 0 && left + size.width() > space.width()) {
      left = 0;
      bottom -= size.height();
    }
    window->move(left, bottom - size.height());
    top = std::min(top, bottom - size.height());
    left += size.width();
  }
  return top;
}

// The size a child keeps through tiling, so that Cascade can give it back.
const char* const kOwnSize = "cratefoldOwnSize";

int childrenPlaced = 0;
constexpr QSize kFrameSize(640, 480);

// The one way a child window comes to be: an open form is raised; otherwise a new one gets its
// subwindow at the designed size, its owner, and a form pointer that is cleared when the form is
// destroyed (by closing its subwindow, by its owner going, or at the end). Answers the new form,
// for the caller to wire, or nullptr when an open one was raised.
template <class TForm>
TForm* OpenChild(TForm*& form, QObject* owner) {
  if (form) {
    RaiseChildWindow(form);
    return nullptr;
  }
  auto* created = new TForm();
  form = created;
  // Compared as an address: the form is being destroyed when this runs.
  QObject::connect(created, &QObject::destroyed,
                   [&form, address = static_cast<const void*>(created)] {
                     if (static_cast<const void*>(form) == address) form = nullptr;
                   });
  ShowChildWindow(created, TForm::DesignSize(), owner);
  return created;
}
}  // namespace

void OpenPlayWindow(QObject* owner) {
  TFRMPlay* play = OpenChild(FRMPlay, owner);
  if (!play) return;
  QObject::connect(play, &TFRMPlay::EditRequested, play, [play] { OpenEditorWindow(play); });
  QObject::connect(play, &TFRMPlay::ExtraInfosRequested, play,
                   [play] { OpenExtraInfosWindow(play); });
  play->setFocus();
}

void OpenEditorWindow(QObject* owner) {
  TFRMEditor* editor = OpenChild(FRMEditor, owner);
  if (!editor) return;
  // The one opening command that also reloads: the Play window starts afresh from the edit.
  QObject::connect(editor, &TFRMEditor::PlayRequested, editor, [editor] {
    if (FRMPlay) FRMPlay->ReloadLevel();
    OpenPlayWindow(editor);
  });
  QObject::connect(editor, &TFRMEditor::ExtraInfosRequested, editor,
                   [editor] { OpenExtraInfosWindow(editor); });
}

void OpenExtraInfosWindow(QObject* owner) { OpenChild(FRMExtraInfos, owner); }

void OpenAboutWindow(QObject* owner) { OpenChild(FRMAbout, owner); }

void NewLevel() {
  if (!AddNewLevel()) return;
  OpenEditorWindow(FRMMain);
  RefreshViews();
  Platform().ShowMessage("You now work on a new level.\r\nDon't forget to save your changes.");
}

void CreateStartupWindows() {
  FRMMain = new TFRMMain();
  OpenPlayWindow(nullptr);
}

TFRMMain::TFRMMain(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("FRMMain"));
  setWindowTitle(QStringLiteral("Cratefold"));
  setFont(WindowFont());

  MDIArea = new QMdiArea(this);
  MDIArea->setObjectName(QStringLiteral("MDIArea"));
  MDIArea->setBackground(QColor(128, 128, 128));
  setCentralWidget(MDIArea);

  CreateMenu();
  auto* status = new QStatusBar(this);
  status->setObjectName(QStringLiteral("STBMain"));
  status->setSizeGripEnabled(false);
  status->setFixedHeight(19);
  setStatusBar(status);

  QtPlatform = new TQtPlatform(this);
  SetPlatform(QtPlatform);

  // F10 opens the first menu, as on every desktop; the arrow keys, Return and Escape then work
  // in the menus as Qt makes them. The menu items themselves keep no access key or shortcut.
  auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
  menuKey->setObjectName(QStringLiteral("MenuKey"));
  connect(menuKey, &QShortcut::activated, this, [this] {
    const QList<QAction*> menus = menuBar()->actions();
    if (!menus.isEmpty()) menuBar()->setActiveAction(menus.front());
  });
  // A child opening, closing or coming forward under a still pointer.
  connect(MDIArea, &QMdiArea::subWindowActivated, this,
          [this] { QTimer::singleShot(0, this, [this] { RefreshHint(); }); });

  // The outer size includes the frame, which is only known once the window manager has put it
  // on (FitFrame corrects it); until then the client area is sized as if the frame were thin.
  resize(kFrameSize);
  LoadDefaultDatabase();
  SeedRandom(static_cast<uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
}

TFRMMain::~TFRMMain() {
  if (FRMMain == this) FRMMain = nullptr;
}

void TFRMMain::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (Placed) return;
  Placed = true;
  Placing = true;
  PlacingFor.start();
  FitFrame();
  // The window manager frames the window some time after it is mapped (later on a busy
  // machine), so the frame is looked at every tenth of a second. After the frame has stood for
  // half a second the user places the window.
  auto* poll = new QTimer(this);
  connect(poll, &QTimer::timeout, this, [this, poll] {
    FitFrame();
    if (!Placing) poll->deleteLater();
  });
  poll->start(100);
}

void TFRMMain::FitFrame() {
  if (!Placing) return;
  const QMargins frame = WindowManagerFrame(this);
  QRect wanted(QPoint(0, 0), kFrameSize);
  if (const QScreen* screen = this->screen())
    wanted.moveCenter(screen->availableGeometry().center());
  // The client's rectangle inside that frame, asked for again as long as the window is not
  // there: a window manager that is busy framing the window may put it back where and as large
  // as it was mapped.
  wanted = wanted.marginsRemoved(frame);
  if (geometry() != wanted) setGeometry(wanted);
  if (frame != FittedFrame) {
    FittedFrame = frame;
    if (!frame.isNull()) FramedFor.start();
  }
  // Without a window manager no frame comes; placing ends after ten seconds either way.
  if ((FramedFor.isValid() && FramedFor.elapsed() > 500) || PlacingFor.elapsed() > 10000)
    Placing = false;
}

bool TFRMMain::eventFilter(QObject* watched, QEvent* event) {
  // A child's own size is the one the user gives it, not the one arranging gives it.
  if (event->type() == QEvent::Resize && !Arranging) {
    if (auto* window = qobject_cast<QMdiSubWindow*>(watched);
        window && !window->isMinimized() && !window->isMaximized())
      window->setProperty(kOwnSize, window->size());
  }
  return QMainWindow::eventFilter(watched, event);
}

void TFRMMain::CascadeChildren() {
  Arranging = true;
  const QRect space = MDIArea->viewport()->rect();
  // Each child a title bar further down and right, in their order from back to front, so the
  // active one stays in front; a child that would leave the area starts again at the corner.
  int step = 24;
  int at = 0;
  for (QMdiSubWindow* window : ArrangedChildren(MDIArea, QMdiArea::StackingOrder)) {
    step = std::max(step, window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window));
    if (window->isMaximized()) window->showNormal();
    const QSize size = window->property(kOwnSize).toSize();
    if (size.isValid()) window->resize(size);
    if (at > 0 && (at + window->width() > space.width() || at + window->height() > space.height()))
      at = 0;
    window->move(at, at);
    at += step;
  }
  Arranging = false;
  RefreshHint();
}

void TFRMMain::TileChildren(Qt::Orientation strips) {
  const QList<QMdiSubWindow*> windows = ArrangedChildren(MDIArea, QMdiArea::CreationOrder);
  if (windows.isEmpty()) return;
  Arranging = true;
  const QRect space(0, 0, MDIArea->viewport()->width(), ArrangeIcons(MDIArea));
  const int count = static_cast<int>(windows.size());
  for (int i = 0; i < count; ++i) {
    windows[i]->showNormal();
    if (strips == Qt::Vertical) {
      const int top = space.height() * i / count;
      const int bottom = space.height() * (i + 1) / count;
      windows[i]->setGeometry(0, top, space.width(), bottom - top);
    } else {
      const int left = space.width() * i / count;
      const int right = space.width() * (i + 1) / count;
      windows[i]->setGeometry(left, 0, right - left, space.height());
    }
  }
  Arranging = false;
  RefreshHint();
}

void TFRMMain::RefreshHint() {
  QString hint;
  for (QWidget* widget = QApplication::widgetAt(QCursor::pos()); widget;
       widget = widget->parentWidget()) {
    if (!widget->statusTip().isEmpty()) {
      hint = widget->statusTip();
      break;
    }
    if (widget->isWindow()) break;
  }
  if (statusBar()->currentMessage() != hint) statusBar()->showMessage(hint);
}

void TFRMMain::closeEvent(QCloseEvent* event) {
  if (Platform().Confirm("Do you really want to exit ?"))
    event->accept();
  else
    event->ignore();
}

void TFRMMain::CreateMenu() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MNUMain"));
  auto menu = [bar](const char* name, const char* caption) {
    QMenu* m = bar->addMenu(QString::fromLatin1(caption));
    m->setObjectName(QString::fromLatin1(name));
    m->menuAction()->setObjectName(QString::fromLatin1(name));
    return m;
  };
  auto item = [this](QMenu* m, const char* name, const char* caption, auto handler) {
    QAction* action = m->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
  };
  auto separator = [](QMenu* m, const char* name) {
    m->addSeparator()->setObjectName(QString::fromLatin1(name));
  };

  QMenu* file = menu("MNUFile", "File");
  item(file, "MNUFileOpen", "Open", [] { OpenDatabase(); });
  item(file, "MNUFileSave", "Save", [] { SaveDatabase(); });
  separator(file, "N1");
  item(file, "MNUFileExit", "Exit", [this] { close(); });

  QMenu* level = menu("MNULevel", "Level");
  item(level, "MNULevelNew", "New", [] { NewLevel(); });
  separator(level, "N2");
  item(level, "MNULevelImport", "Import", [] { ImportXsbLevels(); });
  item(level, "MNULevelExport", "Export", [] { ExportXsbLevel(); });
  separator(level, "N3");
  item(level, "MNULevelClose", "Close", [] { WorkInProgress(); });

  QMenu* view = menu("MNUView", "View");
  item(view, "MNUViewPlay", "Play", [this] { OpenPlayWindow(this); });
  item(view, "MNUViewEditor", "Editor", [this] { OpenEditorWindow(this); });
  item(view, "MNUViewExtraInfos", "Extra Infos", [this] { OpenExtraInfosWindow(this); });

  QMenu* tools = menu("MNUTools", "Tools");
  item(tools, "MNUToolsClear", "Clear Current Database", [] { WorkInProgress(); });
  item(tools, "MNUToolsReload", "Reload Default Database", [] { ReloadDefaultDatabase(); });

  QMenu* windows = menu("MNUWindows", "Windows");
  item(windows, "MNUWindowsCascade", "Cascade", [this] { CascadeChildren(); });
  item(windows, "MNUWindowsHorizontalTile", "Horizontal Tile",
       [this] { TileChildren(Qt::Vertical); });
  item(windows, "MNUWindowsVerticalTile", "Vertical Tile",
       [this] { TileChildren(Qt::Horizontal); });
  item(windows, "MNUWindowsArrangeIcons", "Arrange Icons", [this] { ArrangeIcons(MDIArea); });

  QMenu* help = menu("MNUHelp", "Help");
  item(help, "MNUHelpAbout", "About", [this] { OpenAboutWindow(this); });
}

QMdiSubWindow* ShowChildWindow(QWidget* form, QSize clientSize, QObject* owner) {
  QMdiArea* area = FRMMain->MdiArea();
  QMdiSubWindow* window = area->addSubWindow(form);
  window->setAttribute(Qt::WA_DeleteOnClose);
  window->installEventFilter(FRMMain);
  window->setWindowTitle(form->windowTitle());
  // New children cascade: each a step down and to the right of the one before.
  const int step = 24;
  const int slot = childrenPlaced++ % 8;
  window->move(slot * step, slot * step);
  window->show();
  // The subwindow adds its frame around the form; the form keeps its designed client size. The
  // frame is read from the margins, because the form's own size is not laid out yet while the
  // main window is still hidden (as at start-up).
  QMargins frame = window->contentsMargins();
  if (const QLayout* layout = window->layout()) frame += layout->contentsMargins();
  window->resize(clientSize.grownBy(frame));
  window->setProperty(kOwnSize, window->size());
  if (owner) {
    QObject::connect(owner, &QObject::destroyed, window,
                     [guarded = QPointer<QMdiSubWindow>(window)] { delete guarded.data(); });
  }
  return window;
}

void RaiseChildWindow(QWidget* form) {
  auto* window = qobject_cast<QMdiSubWindow*>(form->parentWidget());
  if (!window) return;
  window->showNormal();
  window->raise();
  if (QMdiArea* area = window->mdiArea()) area->setActiveSubWindow(window);
  // Restoring a minimised child leaves the keyboard on its frame; hand it back to the control
  // that last had it (the Play window itself takes the arrow keys).
  QWidget* target = form->focusWidget() ? form->focusWidget() : form;
  if (target->focusPolicy() != Qt::NoFocus) target->setFocus();
}
