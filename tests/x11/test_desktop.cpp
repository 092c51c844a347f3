// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows on a real X server with openbox, at the scale factor that QT_SCALE_FACTOR gives
// (run-on-x.sh runs this program at 1, 1.25, 1.5 and 2): the frame's outer size and place after
// the window manager has framed it, arranging children, message boxes, F10, and the pictures as
// they reach the screen, grabbed back from the X server.
// run-on-wayland.sh runs it again as a native Wayland client under weston, where no X server is
// there to reach: the frame, every window, play and editing must work the same. What only X
// allows a client (knowing where its window stands, moving the pointer, reading the screen back)
// is skipped or read from the window's own picture there.

#include <QApplication>
#include <QCursor>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <set>

#include "app/fmain.h"
#include "gui/devicepixels.h"
#include "gui/qtplatform.h"
#include "gui/qtwidgets.h"
#include "gui/tiles.h"
#include "gui/windowframe.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/levelbuilder.h"
#include "windows/fabout.h"
#include "windows/feditor.h"
#include "windows/fextrainfos.h"
#include "windows/fplay2d.h"
#include "windows/playpictures.h"

namespace {
bool OnX() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

qreal Ratio() { return FRMMain->devicePixelRatioF(); }

// Logical pixels are whole device pixels only at whole-number factors; at 1.25 or 1.5 the frame
// that the window manager draws in device pixels comes out a pixel off either way.
int Tolerance() { return Ratio() == std::floor(Ratio()) ? 0 : 1; }

bool Near(QSize size, QSize expected) {
  return std::abs(size.width() - expected.width()) <= Tolerance() &&
         std::abs(size.height() - expected.height()) <= Tolerance();
}

QString WindowManagerSays() {
  if (!OnX())
    return QStringLiteral("no window manager to ask on ") + QGuiApplication::platformName();
  QProcess xprop;
  xprop.start(QStringLiteral("xprop"),
              {QStringLiteral("-id"), QString::number(FRMMain->winId()),
               QStringLiteral("_NET_FRAME_EXTENTS"), QStringLiteral("WM_STATE")});
  xprop.waitForFinished(3000);
  return QString::fromLocal8Bit(xprop.readAllStandardOutput()).simplified();
}

// The main window's outer rectangle: its client area and the frame the window manager reports
// on the X server (Qt's own copy of the frame can miss the framing).
QRect Outer() { return FRMMain->geometry().marginsAdded(WindowManagerFrame(FRMMain)); }

// Waits until the window manager has framed the main window and the frame has fitted it.
void WaitForFrame() {
  QVERIFY(QTest::qWaitForWindowExposed(FRMMain));
  // Before the window manager frames it, the window is 640 x 480 without a frame.
  QTRY_VERIFY2_WITH_TIMEOUT(
      Outer().size() != FRMMain->size() && Near(Outer().size(), QSize(640, 480)),
      qPrintable(QStringLiteral("frame %1x%2 at %3,%4, client %5x%6")
                     .arg(Outer().width())
                     .arg(Outer().height())
                     .arg(Outer().x())
                     .arg(Outer().y())
                     .arg(FRMMain->width())
                     .arg(FRMMain->height()) +
                 QStringLiteral("; ") + WindowManagerSays()),
      5000);
  QTest::qWait(150);
  Settle();
}

// The main window's client area as the X server shows it, in device pixels. A Wayland client
// cannot read the screen back; there it is the picture the window draws for the compositor.
QImage GrabFrame() {
  Settle();
  QTest::qWait(100);
  QApplication::processEvents();
  if (!OnX()) return FRMMain->grab().toImage().convertToFormat(QImage::Format_RGB32);
  return FRMMain->screen()
      ->grabWindow(FRMMain->winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Where a widget's first whole device pixel lies in the grab of its window.
QPoint DeviceOriginOf(const QWidget* widget) {
  const QPoint offset = widget->mapTo(widget->window(), QPoint(0, 0));
  return QPoint(static_cast<int>(std::ceil(offset.x() * Ratio() - 1e-9)),
                static_cast<int>(std::ceil(offset.y() * Ratio() - 1e-9)));
}

bool Symmetric(const QImage& image) {
  return image == image.mirrored(true, false) && image == image.mirrored(false, true);
}
}  // namespace

class TDesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    const QString platform = QGuiApplication::platformName();
    QVERIFY2(platform == QStringLiteral("xcb") || platform == QStringLiteral("wayland"),
             qPrintable(platform));
  }

  void TheFrameIs640By480OutsideAndCentred() {
    TGuiSession session;
    WaitForFrame();
    const QRect outer = Outer();
    QVERIFY2(outer.size() != FRMMain->size(), "the window manager put no frame on the window");
    if (!OnX()) QSKIP("a Wayland compositor places windows itself and tells no client where");
    const QPoint centre = FRMMain->screen()->availableGeometry().center();
    QVERIFY2(std::abs(outer.center().x() - centre.x()) <= 1 + Tolerance() &&
                 std::abs(outer.center().y() - centre.y()) <= 1 + Tolerance(),
             qPrintable(QStringLiteral("frame centred at %1,%2, screen at %3,%4")
                            .arg(outer.center().x())
                            .arg(outer.center().y())
                            .arg(centre.x())
                            .arg(centre.y())));
  }

  // Every tile of a kind on the screen is the picture drawn for the scale, pixel for pixel, and
  // the symmetric ones (wall, target) are symmetric there.
  void TilesOnScreenAreIdenticalAndSymmetric() {
    TGuiSession session;
    SetDatabase({MakeLevel({"#######", "#.$@  #", "# *.$ #", "#######"})});
    FRMPlay->ReloadLevel();
    WaitForFrame();
    const QImage grab = GrabFrame();
    auto* display = FRMPlay->findChild<TPlayDisplay*>();
    QVERIFY(display);
    const int tile = DevicePixels(TileSize, Ratio());
    const QPoint origin = DeviceOriginOf(display);
    const TLevel& board = FRMPlay->PlayBoard().Board;
    std::set<char> seen;
    for (int32_t y = 0; y < board.Height; ++y) {
      for (int32_t x = 0; x < board.Width; ++x) {
        const QRect cell = display->DeviceCellRect(x, y).translated(origin);
        QCOMPARE(cell.size(), QSize(tile, tile));
        const char c = FRMPlay->PlayBoard().CellAt(x, y);
        const QImage shown = grab.copy(cell);
        QVERIFY2(shown == TileImageFor(c, tile).convertToFormat(QImage::Format_RGB32),
                 qPrintable(QStringLiteral("cell %1,%2 '%3'").arg(x).arg(y).arg(QChar(c))));
        if (c == '#' || c == '.') QVERIFY2(Symmetric(shown), qPrintable(QString(QChar(c))));
        seen.insert(c);
      }
    }
    QCOMPARE(seen, (std::set<char>{'#', '.', '$', '@', ' ', '*'}));
  }

  // Every window opens in the frame, and a move played from the keyboard reaches the screen: the
  // pusher and the box it pushed stand a cell further on, drawn as they are everywhere else.
  void EveryWindowOpensAndAMoveReachesTheScreen() {
    TGuiSession session;
    SetDatabase({MakeLevel({"######", "#@$ .#", "######"})});
    FRMPlay->ReloadLevel();
    WaitForFrame();
    for (const char* view : {"MNUViewEditor", "MNUViewExtraInfos", "MNUHelpAbout", "MNUViewPlay"})
      Trigger(view);
    Settle();
    const QList<QWidget*> forms{FRMPlay, FRMEditor, FRMExtraInfos, FRMAbout};
    for (QWidget* form : forms) {
      QVERIFY(form);
      QVERIFY2(form->isVisible() && SubWindowOf(form) && SubWindowOf(form)->isVisible(),
               qPrintable(form->objectName()));
    }
    QCOMPARE(FRMMain->MdiArea()->activeSubWindow(), SubWindowOf(FRMPlay));
    QTest::keyClick(FRMPlay, Qt::Key_Right);
    const TPlayBoard& board = FRMPlay->PlayBoard();
    QCOMPARE(QString(QChar(board.CellAt(2, 1))) + QChar(board.CellAt(3, 1)), QStringLiteral("@$"));
    auto* display = FRMPlay->findChild<TPlayDisplay*>();
    QVERIFY(display);
    const QImage grab = GrabFrame();
    const int tile = DevicePixels(TileSize, Ratio());
    const QPoint origin = DeviceOriginOf(display);
    for (int32_t x = 1; x <= 4; ++x) {
      const char c = board.CellAt(x, 1);
      QVERIFY2(grab.copy(display->DeviceCellRect(x, 1).translated(origin)) ==
                   TileImageFor(c, tile).convertToFormat(QImage::Format_RGB32),
               qPrintable(QStringLiteral("cell %1,1 '%2'").arg(x).arg(QChar(c))));
    }
  }

  void EditorGridLinesHaveOneWidth() {
    TGuiSession session;
    SetDatabase({MakeLevel({"#####", "#@$.#", "#####"})});
    Trigger("MNUViewEditor");
    WaitForFrame();
    auto* display = FRMEditor->findChild<TEditorDisplay*>();
    QVERIFY(display);
    const QImage grab = GrabFrame();
    const QPoint picture = DeviceOriginOf(display) + display->PictureOffset();
    const int line = display->Pitch() - display->Tile();
    QCOMPARE(display->Tile(), DevicePixels(TileSize, Ratio()));
    QCOMPARE(display->Pitch(), DevicePixels(EditorPitch, Ratio()));
    const QRgb grid = grab.pixel(picture);
    // Across the middle of the first row of cells: a line, a tile, a line, ... a line.
    const int y = picture.y() + line + display->Tile() / 2;
    QList<int> lines;
    int run = 0;
    for (int x = picture.x(); x < picture.x() + display->PictureSize().width(); ++x) {
      if (grab.pixel(x, y) == grid) {
        ++run;
      } else if (run > 0) {
        lines.append(run);
        run = 0;
      }
    }
    if (run > 0) lines.append(run);
    QCOMPARE(lines, QList<int>(6, line));
  }

  // A click on any device pixel of a tile on the screen paints that tile's cell: the mouse is
  // mapped with the numbers the picture is drawn with. The tiles are found in the grab itself.
  void EditorClicksPaintTheTileUnderThePointer() {
    TGuiSession session;
    SetDatabase({MakeLevel({"#     #", "#     #", "#  @  #", "#######"})});
    Trigger("MNUViewEditor");
    WaitForFrame();
    auto* display = FRMEditor->findChild<TEditorDisplay*>();
    QVERIFY(display);
    const int tile = DevicePixels(TileSize, Ratio());
    const QImage wall = TileImage(TTile::Wall, tile).convertToFormat(QImage::Format_RGB32);
    QImage grab = GrabFrame();
    // Across the second row of cells, the black floor tiles are runs of `tile` black pixels.
    const QPoint origin = DeviceOriginOf(display) + display->PictureOffset();
    const int y = origin.y() + display->Pitch() + display->Pitch() / 2;
    QList<int> starts;
    for (int x = origin.x(); x < origin.x() + display->PictureSize().width(); ++x) {
      if (grab.pixel(x, y) == qRgb(0, 0, 0) && grab.pixel(x - 1, y) != qRgb(0, 0, 0))
        starts.append(x);
    }
    QCOMPARE(starts.size(), 5);
    int top = y;
    while (grab.pixel(starts[0], top - 1) == qRgb(0, 0, 0)) --top;
    for (const int left : {starts[0], starts[2], starts[4]}) {
      for (const QPoint at : {QPoint(left, top), QPoint(left + tile - 1, top + tile - 1)}) {
        // The pointer on device pixel `at` of the window, as the X server would report it.
        const QPointF inWindow((at.x() + 0.5) / Ratio(), (at.y() + 0.5) / Ratio());
        const QPointF local = inWindow - QPointF(display->mapTo(FRMMain, QPoint(0, 0)));
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
          QMouseEvent event(type, local, display->mapToGlobal(local), Qt::LeftButton,
                            type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                            Qt::NoModifier);
          QApplication::sendEvent(display, &event);
        }
        grab = GrabFrame();
        QVERIFY2(grab.copy(left, top, tile, tile) == wall,
                 qPrintable(QStringLiteral("pixel %1,%2").arg(at.x()).arg(at.y())));
        // Paint the floor back, so that the next click shows its own tile.
        SetDatabase({MakeLevel({"#     #", "#     #", "#  @  #", "#######"})});
        FRMEditor->RedrawEditor();
      }
    }
  }

  // A tool button's picture reaches the screen at whole device pixels, no blur: every opaque
  // pixel of the picture drawn for the scale is on the screen where it belongs.
  void ToolButtonPicturesAreCrisp() {
    TGuiSession session;
    WaitForFrame();
    auto* button = FRMPlay->findChild<QToolButton*>(QStringLiteral("BTNFirst"));
    QVERIFY(button);
    const QImage grab = GrabFrame();
    const QImage drawn = WithTransparentGround(FirstPicture());
    const QSize size = DevicePixels(drawn.size(), Ratio());
    const QImage scaled = ScaledPicture(drawn, size);
    const QSize room = TDeviceArea::Of(button).Size();
    const QPoint at = DeviceOriginOf(button) + QPoint((room.width() - size.width()) / 2,
                                                      (room.height() - size.height()) / 2);
    int opaque = 0;
    for (int y = 0; y < size.height(); ++y) {
      for (int x = 0; x < size.width(); ++x) {
        if (qAlpha(scaled.pixel(x, y)) == 0) continue;
        ++opaque;
        QCOMPARE(grab.pixel(at + QPoint(x, y)), scaled.pixel(x, y));
      }
    }
    QVERIFY(opaque > 0);
  }

  // Cascade after tiling gives every child back its own size; tiling leaves the icons of
  // minimised children visible.
  void ArrangingKeepsSizesAndIcons() {
    TGuiSession session;
    WaitForFrame();
    Trigger("MNUViewEditor");
    Trigger("MNUViewExtraInfos");
    Settle();
    QMdiArea* area = FRMMain->MdiArea();
    const QList<QMdiSubWindow*> windows = area->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.size(), qsizetype(3));
    QList<QSize> sizes;
    for (QMdiSubWindow* window : windows) sizes.append(window->size());
    for (const char* tile : {"MNUWindowsHorizontalTile", "MNUWindowsVerticalTile"}) {
      Trigger(tile);
      Trigger("MNUWindowsCascade");
      Settle();
      for (qsizetype i = 0; i < windows.size(); ++i) QCOMPARE(windows[i]->size(), sizes[i]);
    }
    windows[2]->showMinimized();
    Trigger("MNUWindowsHorizontalTile");
    Settle();
    QVERIFY(windows[1]->geometry().bottom() < windows[2]->geometry().top());
    QVERIFY(area->viewport()->rect().contains(windows[2]->geometry()));
  }

  void MessageBoxesAreDialogsWithTheirWholeCaption() {
    TGuiSession session;
    WaitForFrame();
    TQtPlatform platform(FRMMain);
    // What the box was like, looked at while it is open; it is closed whatever was found, so
    // that a failure cannot leave the test waiting on it.
    Qt::WindowFlags flags;
    Qt::WindowType type = Qt::Widget;
    int width = 0, caption = -1;
    QTimer look;
    look.setInterval(50);
    connect(&look, &QTimer::timeout, this, [&] {
      QWidget* box = QApplication::activeModalWidget();
      if (!box || !box->isVisible()) return;
      look.stop();
      flags = box->windowFlags();
      type = box->windowType();
      width = box->width();
      caption = QFontMetrics(box->font()).horizontalAdvance(box->windowTitle());
      QTimer::singleShot(200, box, [box] { QTest::keyClick(box, Qt::Key_Escape); });
    });
    look.start();
    platform.ShowMessage("CONGRATULATIONS !");
    QVERIFY(caption >= 0);
    QCOMPARE(type, Qt::Dialog);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(width >= caption + 120);
  }

  // A window that opens over a control under a still pointer takes that control's hint away.
  void HintsGoWhenTheirControlIsCovered() {
    if (!OnX()) QSKIP("a Wayland client cannot move the pointer (QCursor::setPos)");
    TGuiSession session;
    WaitForFrame();
    auto* button = FRMPlay->findChild<QToolButton*>(QStringLiteral("BTNRetry"));
    QVERIFY(button);
    QCursor::setPos(button->mapToGlobal(button->rect().center()));
    QTRY_COMPARE(FRMMain->statusBar()->currentMessage(), button->statusTip());
    Trigger("MNUViewEditor");
    QVERIFY(SubWindowOf(FRMEditor)->geometry().contains(
        FRMMain->MdiArea()->viewport()->mapFromGlobal(QCursor::pos())));
    QTRY_VERIFY(FRMMain->statusBar()->currentMessage() != button->statusTip());
    QCursor::setPos(FRMMain->frameGeometry().bottomRight() + QPoint(50, 50));
  }

  void F10OpensTheFirstMenu() {
    TGuiSession session;
    WaitForFrame();
    // A window's shortcuts fire only while it is the active one, which needs a keyboard.
    if (!OnX() && !QApplication::activeWindow())
      QSKIP("the compositor has no keyboard (weston's headless backend), so no window is active");
    FRMPlay->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(QApplication::activePopupWidget());
    QCOMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("MNUFile"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
    QTRY_COMPARE(QApplication::activePopupWidget()->objectName(), QStringLiteral("MNULevel"));
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!QApplication::activePopupWidget());
  }
};

QTEST_MAIN(TDesktopTest)
#include "test_desktop.moc"
