// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Editor window driven as a user drives it: tool buttons, mouse edits on the level picture,
// key commands, the Play command, Level > New, and who owns which window.

#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <algorithm>

#include "app/fmain.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/levelbuilder.h"
#include "windows/feditor.h"
#include "windows/fplay2d.h"

namespace {
const QRgb Black = qRgb(0, 0, 0);
const QRgb Grey = qRgb(128, 128, 128);
const QRgb WallFill = qRgb(0x60, 0x60, 0x60);
const QRgb WallLine = qRgb(0xC0, 0xC0, 0xC0);
const QRgb BoxFill = qRgb(0x80, 0, 0);
const QRgb BoxLine = qRgb(0xFF, 0, 0);
const QRgb Cyan = qRgb(0, 0xFF, 0xFF);

const std::vector<std::string> Seven = {"#######", "#     #", "#     #", "#  @  #",
                                        "#     #", "#     #", "#######"};

// Replaces the database with these levels, selects the first and tells every open window.
void UseLevels(std::vector<TLevel> levels) {
  SetDatabase(std::move(levels));
  RefreshViews();
}

TFRMEditor* OpenEditorFromMenu() {
  Trigger("MNUViewEditor");
  return FRMEditor;
}

QWidget* EditorDisplay() { return FRMEditor->findChild<QWidget*>(QStringLiteral("IMGDisplay")); }

QToolButton* Button(QWidget* form, const char* name) {
  return form->findChild<QToolButton*>(QString::fromLatin1(name));
}

std::vector<std::string> Rows() { return RowsOf(Levels[CurrentLevel]); }

void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
  QWidget* display = EditorDisplay();
  QMouseEvent event(type, QPointF(at), QPointF(display->mapToGlobal(at)), button, held,
                    Qt::NoModifier);
  QApplication::sendEvent(display, &event);
}

// Where a point inside cell (x, y) lies in the image area, for the picture's current offset.
QPoint InCell(int x, int y, QPoint offset) { return offset + QPoint(x * 17 + 8, y * 17 + 8); }

// True when all of the widget that can be seen was painted: a whole-picture redraw. (The frame
// cascades its children, so part of the Editor may lie outside its client area.)
bool PaintedWhole(const QRegion& painted, const QWidget* widget) {
  return !widget->visibleRegion().isEmpty() && (widget->visibleRegion() - painted).isEmpty();
}

}  // namespace

class TestEditor : public QObject {
  Q_OBJECT

 private slots:
  void ToolBarAndLayout();
  void PictureShowsGridAndTiles();
  void HugeLevelShowsItsMiddle();
  void MouseMapping_data();
  void MouseMapping();
  void MouseMappingOnWideLevelAndAfterResize();
  void RightClickPicksAndShowsTheTile();
  void ButtonCombinations();
  void DraggingPaintsEachReportedCellButNotThePlayBoard();
  void MouseEditRepaintsOneSquare();
  void KeyCommands_data();
  void KeyCommands();
  void HelpMessagesAndAutoAdjust();
  void PlayCommandRaisesMinimisedPlayWindow();
  void PlayCommandCreatesPlayWindowOwnedByEditor();
  void NewLevel_data();
  void NewLevel();
  void NewLevelRestoresMinimisedEditor();
  void OwnershipAndOpenOrRaise();
  void NoLevelSelected();
  void GridsWithoutCellsOrWithoutWalls();
};

void TestEditor::ToolBarAndLayout() {
  TGuiSession session;
  TFRMEditor* editor = OpenEditorFromMenu();
  QVERIFY(editor);
  QCOMPARE(editor->objectName(), QStringLiteral("FRMEditor"));
  QCOMPARE(SubWindowOf(editor)->windowTitle(), QStringLiteral("Editor"));
  QCOMPARE(editor->size(), QSize(472, 333));
  QCOMPARE(EditorDisplay()->geometry(), QRect(0, 24, 472, 309));
  QCOMPARE(editor->findChild<QWidget*>("PNLButtons")->geometry(), QRect(0, 0, 472, 24));
  QCOMPARE(editor->font().pixelSize(), 11);
  QCOMPARE(editor->palette().color(QPalette::Window), QColor(Qt::black));
  QCOMPARE(editor->GetCurrentCell(), '#');

  struct TItem {
    const char* Name;
    const char* ToolTip;
    const char* StatusTip;
  };
  const TItem items[] = {{"BTNWall", "Wall", "Wall"},
                         {"BTNTarget", "Target", "Target"},
                         {"BTNBox1", "Box", "Box"},
                         {"BTNBox2", "Box on target", "Box on target"},
                         {"BTNSokoban1", "Sokoban", "Sokoban"},
                         {"BTNSokoban2", "Sokoban on target", "Sokoban on target"},
                         {"BTNGround", "Ground", "Ground"},
                         {"IMGRightArrow", "", ""},
                         {"IMGCurrentCell", "", ""},
                         {"BVL1", "", ""},
                         {"BTNMoveLevel", "Move", "Move (Arrows)"},
                         {"BTNResizeLevel", "Resize", "Resize (CTRL + Arrows)"},
                         {"BTNAutoAdjust", "Auto Adjust", "Auto Adjust (CTRL + Return)"},
                         {"BVL2", "", ""},
                         {"BTNPlay", "Play", "Play"},
                         {"BTNExtraInfos", "Extra Infos", "Extra Infos"}};
  int left = 0;
  for (const TItem& item : items) {
    auto* widget = editor->findChild<QWidget*>(QString::fromLatin1(item.Name));
    QVERIFY2(widget, item.Name);
    QCOMPARE(widget->parentWidget()->objectName(), QStringLiteral("PNLButtons"));
    QCOMPARE(widget->geometry(), QRect(left, 0, 24, 24));
    QCOMPARE(widget->toolTip(), QString::fromLatin1(item.ToolTip));
    QCOMPARE(widget->statusTip(), QString::fromLatin1(item.StatusTip));
    if (auto* button = qobject_cast<QToolButton*>(widget)) {
      QVERIFY(!button->icon().isNull());
      QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
    left += 24;
  }
  // The framed cell pictures: the tile inside, the white frame transparent.
  const QImage wall = Button(editor, "BTNWall")->icon().pixmap(18, 18).toImage();
  QCOMPARE(wall.size(), QSize(18, 18));
  QCOMPARE(qAlpha(wall.pixel(0, 0)), 0);
  QCOMPARE(wall.pixel(1, 1) & 0xFFFFFF, WallFill & 0xFFFFFF);
  QCOMPARE(wall.pixel(2, 2) & 0xFFFFFF, WallLine & 0xFFFFFF);

  const char* tiles[] = {"IMGWall",     "IMGTarget",   "IMGBox1",  "IMGBox2",
                         "IMGSokoban1", "IMGSokoban2", "IMGGround"};
  for (const char* name : tiles) {
    auto* image = editor->findChild<QLabel*>(QString::fromLatin1(name));
    QVERIFY2(image, name);
    QVERIFY(image->isHidden());
    QCOMPARE(image->pixmap().size(), QSize(16, 16));
  }
  // At creation the preview shows the wall tile, centred in its 24 x 24 place.
  const QImage preview = editor->findChild<QWidget*>("IMGCurrentCell")->grab().toImage();
  QCOMPARE(preview.pixel(4, 4), WallFill);
  QCOMPARE(preview.pixel(5, 5), WallLine);
}

void TestEditor::PictureShowsGridAndTiles() {
  TGuiSession session;
  UseLevels({MakeLevel(Seven)});
  OpenEditorFromMenu();
  const QImage picture = EditorDisplay()->grab().toImage();
  // 120 x 120 at (176, 94).
  const QPoint o(176, 94);
  for (int i = 0; i <= 7; ++i) {
    QCOMPARE(picture.pixel(o.x() + i * 17, o.y() + 40), Grey);  // vertical lines
    QCOMPARE(picture.pixel(o.x() + 40, o.y() + i * 17), Grey);  // horizontal lines
  }
  QCOMPARE(picture.pixel(o.x() - 1, o.y() + 40), Black);
  QCOMPARE(picture.pixel(o.x() + 121, o.y() + 40), Black);
  QCOMPARE(picture.pixel(o.x() + 40, o.y() - 1), Black);
  QCOMPARE(picture.pixel(o.x() + 40, o.y() + 121), Black);
  // Cell (0, 0) is a wall: fill at its first pixel, outline one pixel in.
  QCOMPARE(picture.pixel(o.x() + 1, o.y() + 1), WallFill);
  QCOMPARE(picture.pixel(o.x() + 2, o.y() + 2), WallLine);
  QCOMPARE(picture.pixel(o.x() + 16, o.y() + 16), WallFill);
  // Cell (3, 3) is the pusher: blue ring, cyan face, cyan eye centre at (4, 4).
  const QPoint pusher = o + QPoint(3 * 17 + 1, 3 * 17 + 1);
  QCOMPARE(picture.pixel(pusher + QPoint(4, 4)), Cyan);
  QCOMPARE(picture.pixel(pusher + QPoint(3, 4)), qRgb(0, 0, 0xFF));
  // Cell (1, 1) is floor: black inside its grey frame.
  QCOMPARE(picture.pixel(o.x() + 17 + 8, o.y() + 17 + 8), Black);
}

void TestEditor::HugeLevelShowsItsMiddle() {
  TGuiSession session;
  // 2000 x 2000: a picture of 34001 pixels a side, painted only where it is seen.
  std::vector<std::string> rows(2000, std::string(2000, ' '));
  rows[1000][1000] = '#';
  UseLevels({MakeLevel(rows)});
  OpenEditorFromMenu();
  // Offsets (472 - 34001) / 2 = -16764 and (309 - 34001) / 2 = -16846: cell (1000, 1000) starts
  // at (237, 155), its grid lines at x = 236 and y = 154.
  const QImage picture = EditorDisplay()->grab().toImage();
  QCOMPARE(picture.pixel(237, 155), WallFill);
  QCOMPARE(picture.pixel(238, 156), WallLine);
  QCOMPARE(picture.pixel(236, 160), Grey);
  QCOMPARE(picture.pixel(240, 154), Grey);
  QCOMPARE(picture.pixel(0, 154), Grey);
  QCOMPARE(picture.pixel(5, 160), Black);
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, QPoint(236 + 17, 160));
  QCOMPARE(Levels[0].Cells[1001][1000], '#');
}

void TestEditor::MouseMapping_data() {
  QTest::addColumn<QPoint>("at");
  QTest::addColumn<QPoint>("cell");  // (-1, -1): nothing painted
  QTest::newRow("centre cell") << QPoint(234, 152) << QPoint(3, 3);
  QTest::newRow("right border line") << QPoint(295, 152) << QPoint(6, 3);
  QTest::newRow("just right of the picture") << QPoint(296, 152) << QPoint(-1, -1);
  QTest::newRow("bottom border line") << QPoint(234, 213) << QPoint(3, 6);
  QTest::newRow("just below the picture") << QPoint(234, 214) << QPoint(-1, -1);
  QTest::newRow("top-left corner") << QPoint(176, 94) << QPoint(0, 0);
  QTest::newRow("left of the picture") << QPoint(175, 152) << QPoint(-1, -1);
  QTest::newRow("above the picture") << QPoint(234, 93) << QPoint(-1, -1);
  QTest::newRow("px 16 is column 0") << QPoint(192, 100) << QPoint(0, 0);
  QTest::newRow("line px 17 belongs to column 1") << QPoint(193, 100) << QPoint(1, 0);
  QTest::newRow("black margin") << QPoint(10, 10) << QPoint(-1, -1);
}

void TestEditor::MouseMapping() {
  QFETCH(QPoint, at);
  QFETCH(QPoint, cell);
  TGuiSession session;
  UseLevels({MakeLevel(Seven)});
  OpenEditorFromMenu();
  QCOMPARE(EditorDisplay()->size(), QSize(472, 309));
  QTest::mouseClick(Button(FRMEditor, "BTNBox1"), Qt::LeftButton);
  QCOMPARE(FRMEditor->GetCurrentCell(), '$');

  std::vector<std::string> expected = Seven;
  if (cell.x() >= 0) expected[cell.y()][cell.x()] = '$';
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, at);
  QCOMPARE(Rows(), expected);
}

void TestEditor::MouseMappingOnWideLevelAndAfterResize() {
  TGuiSession session;
  // 40 columns, 3 rows: the picture is 681 x 52 and lies at (-104, 128).
  const std::string wide(40, ' ');
  UseLevels({MakeLevel({wide, wide, wide})});
  OpenEditorFromMenu();
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, QPoint(0, 150));
  QCOMPARE(Levels[0].Cells[6][1], '#');
  const std::string row = Rows()[1];
  QCOMPARE(std::count(row.begin(), row.end(), '#'), 1);
  // The picture is cut off equally: the wall tile of (6, 1) starts at x = -104 + 6 * 17 + 1 = -1,
  // so its outline column 1 is on screen at x = 0 and the grid line after it at x = 15.
  const QImage picture = EditorDisplay()->grab().toImage();
  QCOMPARE(picture.pixel(0, 128 + 17 + 1 + 5), WallLine);
  QCOMPARE(picture.pixel(1, 128 + 17 + 1 + 5), WallFill);
  QCOMPARE(picture.pixel(15, 150), Grey);
  QCOMPARE(picture.pixel(16, 150), Black);
  QCOMPARE(picture.pixel(20, 128 + 17), Grey);

  // Truncation, not flooring, decides the last pixels: X = 14 is px 118, still column 6, and
  // X = 15 is px 119, the grid line of column 7 (with -105 both would be one column further).
  QTest::mouseClick(Button(FRMEditor, "BTNBox1"), Qt::LeftButton);
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, QPoint(14, 150));
  QCOMPARE(Rows()[1].substr(5, 4), std::string(" $  "));
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, QPoint(15, 150));
  QCOMPARE(Rows()[1].substr(5, 4), std::string(" $$ "));

  // A bigger window moves the picture: 572 x 409 puts a 7 x 7 level at (226, 144).
  UseLevels({MakeLevel(Seven)});
  QMdiSubWindow* window = SubWindowOf(FRMEditor);
  window->resize(window->size() + QSize(100, 100));
  QCOMPARE(EditorDisplay()->size(), QSize(572, 409));
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier,
                    InCell(2, 1, QPoint(226, 144)));
  QCOMPARE(Rows()[1], std::string("# $   #"));
  QCOMPARE(EditorDisplay()->grab().toImage().pixel(226, 144 + 50), Grey);
}

void TestEditor::RightClickPicksAndShowsTheTile() {
  TGuiSession session;
  UseLevels({MakeLevel({"#####", "#@$.#", "#####"})});
  OpenEditorFromMenu();
  // 5 x 3: picture 86 x 52 at (193, 128).
  const QPoint o(193, 128);
  QTest::mouseClick(EditorDisplay(), Qt::RightButton, Qt::NoModifier, InCell(2, 1, o));
  QCOMPARE(FRMEditor->GetCurrentCell(), '$');
  QCOMPARE(Rows()[1], std::string("#@$.#"));
  const QImage preview = FRMEditor->findChild<QWidget*>("IMGCurrentCell")->grab().toImage();
  QCOMPARE(preview.pixel(4, 4), BoxFill);
  QCOMPARE(preview.pixel(5, 5), BoxLine);
  QCOMPARE(preview.pixel(10, 10), BoxFill);

  // The picked character is what the left button paints next.
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, InCell(3, 1, o));
  QCOMPARE(Rows()[1], std::string("#@$$#"));
  // The cell buttons set the preview too.
  QTest::mouseClick(Button(FRMEditor, "BTNSokoban1"), Qt::LeftButton);
  QCOMPARE(FRMEditor->GetCurrentCell(), '@');
  const QImage pusher = FRMEditor->findChild<QWidget*>("IMGCurrentCell")->grab().toImage();
  QCOMPARE(pusher.pixel(4 + 4, 4 + 4), Cyan);
}

void TestEditor::ButtonCombinations() {
  TGuiSession session;
  UseLevels({MakeLevel({"#####", "#@$.#", "#####"})});
  OpenEditorFromMenu();
  const QPoint o(193, 128);
  const QPoint wall = InCell(0, 0, o);
  const QPoint box = InCell(2, 1, o);
  const QPoint target = InCell(3, 1, o);

  // Both buttons over a wall: picked, then painted back; the cell stays, '#' is current.
  QTest::mouseClick(Button(FRMEditor, "BTNGround"), Qt::LeftButton);
  Mouse(QEvent::MouseButtonPress, wall, Qt::LeftButton, Qt::LeftButton | Qt::RightButton);
  QCOMPARE(Rows()[0], std::string("#####"));
  QCOMPARE(FRMEditor->GetCurrentCell(), '#');

  // Releasing the right button while the left stays held paints once more where it is.
  Mouse(QEvent::MouseButtonRelease, target, Qt::RightButton, Qt::LeftButton);
  QCOMPARE(Rows()[1], std::string("#@$##"));
  // Releasing the last button paints nothing more.
  Mouse(QEvent::MouseButtonRelease, InCell(1, 1, o), Qt::LeftButton, Qt::NoButton);
  QCOMPARE(Rows()[1], std::string("#@$##"));

  // Releasing the left button while the right stays held picks once more.
  Mouse(QEvent::MouseButtonPress, wall, Qt::RightButton, Qt::LeftButton | Qt::RightButton);
  Mouse(QEvent::MouseButtonRelease, box, Qt::LeftButton, Qt::RightButton);
  QCOMPARE(FRMEditor->GetCurrentCell(), '$');
  QCOMPARE(Rows()[1], std::string("#@$##"));

  // The middle button does nothing, and neither do keyboard modifiers with it.
  QTest::mouseClick(EditorDisplay(), Qt::MiddleButton, Qt::NoModifier, InCell(1, 1, o));
  QTest::mouseClick(EditorDisplay(), Qt::MiddleButton, Qt::ControlModifier, InCell(1, 1, o));
  QCOMPARE(Rows()[1], std::string("#@$##"));
  QCOMPARE(FRMEditor->GetCurrentCell(), '$');
  // Modifiers do not matter to the left button.
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::ShiftModifier, InCell(1, 1, o));
  QCOMPARE(Rows()[1], std::string("#$$##"));
}

void TestEditor::DraggingPaintsEachReportedCellButNotThePlayBoard() {
  TGuiSession session;
  UseLevels({MakeLevel(Seven)});
  OpenEditorFromMenu();
  QVERIFY(FRMPlay);
  QVERIFY(!EditorDisplay()->hasMouseTracking());
  const QPoint o(176, 94);
  QTest::mouseClick(Button(FRMEditor, "BTNTarget"), Qt::LeftButton);

  Mouse(QEvent::MouseButtonPress, InCell(1, 1, o), Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, InCell(2, 1, o), Qt::NoButton, Qt::LeftButton);
  // Cell 3 is skipped by the pointer: no filling-in between reported positions.
  Mouse(QEvent::MouseMove, InCell(4, 1, o), Qt::NoButton, Qt::LeftButton);
  // Moves outside the picture while the button is held are ignored.
  Mouse(QEvent::MouseMove, QPoint(-30, 100), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseMove, QPoint(600, 100), Qt::NoButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, InCell(5, 1, o), Qt::LeftButton, Qt::NoButton);
  // A move without a button held does nothing.
  Mouse(QEvent::MouseMove, InCell(5, 2, o), Qt::NoButton, Qt::NoButton);
  QCOMPARE(Rows()[1], std::string("#.. . #"));
  QCOMPARE(Rows()[2], std::string("#     #"));

  // The Play window keeps its board until it reloads.
  QCOMPARE(RowsOf(FRMPlay->PlayBoard().Board)[1], std::string("#     #"));
}

void TestEditor::MouseEditRepaintsOneSquare() {
  TGuiSession session;
  UseLevels({MakeLevel(Seven)});
  OpenEditorFromMenu();
  const QPoint o(176, 94);
  TPaintRecorder recorder(EditorDisplay());
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, InCell(2, 4, o));
  Settle();
  QCOMPARE(Rows()[4], std::string("# #   #"));
  QCOMPARE(recorder.Painted, QRegion(o.x() + 2 * 17 + 1, o.y() + 4 * 17 + 1, 16, 16));
  QCOMPARE(EditorDisplay()->grab().toImage().pixel(o.x() + 2 * 17 + 2, o.y() + 4 * 17 + 2),
           WallLine);

  // A pick repaints nothing of the picture; a click in the margin neither.
  recorder.Painted = QRegion();
  QTest::mouseClick(EditorDisplay(), Qt::RightButton, Qt::NoModifier, InCell(3, 3, o));
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  Settle();
  QCOMPARE(recorder.Painted, QRegion());

  // Level > Export trims the level without telling the Editor. The next paint notices the new
  // size and draws the whole picture again rather than mixing two sizes on screen.
  QTemporaryDir dir;
  session.Fake.AnswerFiles(TFileDialog::savexsb, {dir.filePath("room.xsb").toStdString()});
  Levels[0] = MakeLevel({"   ", " # ", "   "});
  Trigger("MNULevelExport");
  QCOMPARE(Rows(), std::vector<std::string>{"#"});
  Settle();
  recorder.Painted = QRegion();
  // 1 x 1: 18 x 18 at (227, 145); the pusher picked above goes into it.
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, QPoint(236, 154));
  Settle();
  QCOMPARE(Rows(), std::vector<std::string>{"@"});
  QVERIFY(PaintedWhole(recorder.Painted, EditorDisplay()));
  const QImage trimmed = EditorDisplay()->grab().toImage();
  QCOMPARE(trimmed.pixel(227, 145), Grey);
  QCOMPARE(trimmed.pixel(244, 162), Grey);
  QCOMPARE(trimmed.pixel(176, 94), Black);
}

void TestEditor::KeyCommands_data() {
  using Rows = std::vector<std::string>;
  QTest::addColumn<int>("key");
  QTest::addColumn<int>("modifiers");
  QTest::addColumn<Rows>("before");
  QTest::addColumn<Rows>("after");
  QTest::addColumn<bool>("redraw");
  const int none = Qt::NoModifier;
  const int ctrl = Qt::ControlModifier;
  const int keypad = Qt::KeypadModifier;
  QTest::newRow("Right moves") << int(Qt::Key_Right) << none << Rows{"#  ", "   "}
                               << Rows{" # ", "   "} << true;
  QTest::newRow("Right past a wall grows")
      << int(Qt::Key_Right) << none << Rows{"# #", "   "} << Rows{" # #", "    "} << true;
  QTest::newRow("Left moves") << int(Qt::Key_Left) << none << Rows{" #", "  "} << Rows{"# ", "  "}
                              << true;
  QTest::newRow("Left blocked widens")
      << int(Qt::Key_Left) << none << Rows{"# ", "  "} << Rows{"#  ", "   "} << true;
  QTest::newRow("Up moves") << int(Qt::Key_Up) << none << Rows{"  ", "# "} << Rows{"# ", "  "}
                            << true;
  QTest::newRow("Down moves") << int(Qt::Key_Down) << none << Rows{"# ", "  "} << Rows{"  ", "# "}
                              << true;
  QTest::newRow("Down blocked grows")
      << int(Qt::Key_Down) << none << Rows{"# ", "$ "} << Rows{"  ", "# ", "$ "} << true;
  QTest::newRow("keypad Left moves")
      << int(Qt::Key_Left) << keypad << Rows{" #"} << Rows{"# "} << true;
  QTest::newRow("Ctrl+Right adds a column")
      << int(Qt::Key_Right) << ctrl << Rows{"#", "$"} << Rows{"# ", "$ "} << true;
  QTest::newRow("Ctrl+Left drops a column")
      << int(Qt::Key_Left) << ctrl << Rows{"#$"} << Rows{"#"} << true;
  QTest::newRow("Ctrl+Left on width 1")
      << int(Qt::Key_Left) << ctrl << Rows{"#", "$"} << Rows{"#", "$"} << true;
  QTest::newRow("Ctrl+Up drops a row")
      << int(Qt::Key_Up) << ctrl << Rows{"#", "$"} << Rows{"#"} << true;
  QTest::newRow("Ctrl+Up on height 1")
      << int(Qt::Key_Up) << ctrl << Rows{"#$"} << Rows{"#$"} << true;
  QTest::newRow("Ctrl+Down adds a row")
      << int(Qt::Key_Down) << ctrl << Rows{"#$"} << Rows{"#$", "  "} << true;
  QTest::newRow("Ctrl+Return trims")
      << int(Qt::Key_Return) << ctrl << Rows{"    ", " #. ", "    "} << Rows{"#."} << true;
  QTest::newRow("Ctrl+keypad Enter trims")
      << int(Qt::Key_Enter) << (ctrl | keypad) << Rows{"   ", " @ "} << Rows{"@"} << true;
  QTest::newRow("Return alone") << int(Qt::Key_Return) << none << Rows{"   ", " @ "}
                                << Rows{"   ", " @ "} << false;
  QTest::newRow("Shift+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier) << Rows{"#  "}
                               << Rows{"#  "} << false;
  QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << Rows{" # "}
                            << Rows{" # "} << false;
  QTest::newRow("Ctrl+Shift+Down")
      << int(Qt::Key_Down) << int(Qt::ControlModifier | Qt::ShiftModifier) << Rows{"#"} << Rows{"#"}
      << false;
  QTest::newRow("Ctrl+Alt+Right") << int(Qt::Key_Right)
                                  << int(Qt::ControlModifier | Qt::AltModifier) << Rows{"#"}
                                  << Rows{"#"} << false;
  QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl << Rows{" # "} << Rows{" # "} << false;
  QTest::newRow("letter") << int(Qt::Key_A) << none << Rows{" # "} << Rows{" # "} << false;
}

void TestEditor::KeyCommands() {
  using Rows = std::vector<std::string>;
  QFETCH(int, key);
  QFETCH(int, modifiers);
  QFETCH(Rows, before);
  QFETCH(Rows, after);
  QFETCH(bool, redraw);
  TGuiSession session;
  // A second level makes sure the commands act on the selected one only.
  UseLevels({MakeLevel({"#"}), MakeLevel(before)});
  SelectLastLevel();
  OpenEditorFromMenu();
  TPaintRecorder recorder(EditorDisplay());
  QTest::keyClick(FRMEditor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
  Settle();
  QCOMPARE(RowsOf(Levels[1]), after);
  QCOMPARE(RowsOf(Levels[0]), Rows{"#"});
  QCOMPARE(PaintedWhole(recorder.Painted, EditorDisplay()), redraw);
  if (!redraw) QCOMPARE(recorder.Painted, QRegion());
  // The play board does not see key commands.
  QCOMPARE(RowsOf(FRMPlay->PlayBoard().Board), before);
  QVERIFY(session.Fake.Messages.empty());
}

void TestEditor::HelpMessagesAndAutoAdjust() {
  TGuiSession session;
  UseLevels({MakeLevel({"      ", "  #$  ", "   .  ", "      "})});
  OpenEditorFromMenu();
  QTest::mouseClick(Button(FRMEditor, "BTNMoveLevel"), Qt::LeftButton);
  QTest::mouseClick(Button(FRMEditor, "BTNResizeLevel"), Qt::LeftButton);
  const std::vector<std::string> expected = {
      "You can move the cells of the current level with the arrow keys.",
      "You can resize the current level using :\r\n\r\n"
      "(CTRL + Left)\t= Decrease level width\r\n"
      "(CTRL + Right)\t= Increase level width\r\n"
      "(CTRL + Up)\t= Decrease level height\r\n"
      "(CTRL + Down)\t= Increase level height"};
  QCOMPARE(session.Fake.Messages, expected);
  QCOMPARE(Rows().size(), std::size_t{4});

  // Auto Adjust trims to the non-blank cells and rebuilds the picture at the new size.
  TPaintRecorder recorder(EditorDisplay());
  QTest::mouseClick(Button(FRMEditor, "BTNAutoAdjust"), Qt::LeftButton);
  Settle();
  QCOMPARE(Rows(), (std::vector<std::string>{"#$", " ."}));
  QVERIFY(PaintedWhole(recorder.Painted, EditorDisplay()));
  // 2 x 2: 35 x 35 at (218, 137); (1, 1) is the target.
  const QImage picture = EditorDisplay()->grab().toImage();
  QCOMPARE(picture.pixel(218, 137), Grey);
  QCOMPARE(picture.pixel(218 + 34, 137 + 34), Grey);
  QCOMPARE(picture.pixel(218 + 17 + 1 + 5, 137 + 17 + 1 + 5), qRgb(0, 0xFF, 0));
  QCOMPARE(session.Fake.Messages.size(), std::size_t{2});
}

void TestEditor::PlayCommandRaisesMinimisedPlayWindow() {
  TGuiSession session;
  UseLevels({MakeLevel({"        ", " #####  ", " #@$.#  ", " #####  ", "        "})});
  OpenEditorFromMenu();
  TFRMPlay* play = FRMPlay;
  QVERIFY(play);
  QMdiSubWindow* playWindow = SubWindowOf(play);
  playWindow->showMinimized();
  QVERIFY(playWindow->isMinimized());
  // An edit the Play window has not seen yet: the box moves onto the target.
  QTest::mouseClick(Button(FRMEditor, "BTNGround"), Qt::LeftButton);
  // 8 x 5: picture 137 x 86 at (167, 111).
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier,
                    InCell(3, 2, QPoint(167, 111)));
  QTest::mouseClick(Button(FRMEditor, "BTNBox2"), Qt::LeftButton);
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier,
                    InCell(4, 2, QPoint(167, 111)));

  QTest::mouseClick(Button(FRMEditor, "BTNPlay"), Qt::LeftButton);
  const std::vector<std::string> trimmed = {"#####", "#@ *#", "#####"};
  QCOMPARE(Rows(), trimmed);
  QCOMPARE(FRMPlay, play);  // the same window, reloaded
  QCOMPARE(RowsOf(play->PlayBoard().Board), trimmed);
  QVERIFY(!playWindow->isMinimized());
  QCOMPARE(FRMMain->MdiArea()->activeSubWindow(), playWindow);
  // The Editor's picture was rebuilt at the trimmed size: 86 x 52 at (193, 128).
  QCOMPARE(EditorDisplay()->grab().toImage().pixel(193, 128), Grey);
  QCOMPARE(EditorDisplay()->grab().toImage().pixel(193 + 85, 128 + 51), Grey);
}

void TestEditor::PlayCommandCreatesPlayWindowOwnedByEditor() {
  TGuiSession session;
  UseLevels({MakeLevel({" ### ", " #@# ", " ### "})});
  OpenEditorFromMenu();
  SubWindowOf(FRMPlay)->close();
  FlushDeletes();
  QVERIFY(!FRMPlay);

  QTest::mouseClick(Button(FRMEditor, "BTNPlay"), Qt::LeftButton);
  QVERIFY(FRMPlay);
  const std::vector<std::string> trimmed = {"###", "#@#", "###"};
  QCOMPARE(RowsOf(FRMPlay->PlayBoard().Board), trimmed);
  // A second Play click reloads the same window rather than making another.
  TFRMPlay* play = FRMPlay;
  QTest::mouseClick(Button(FRMEditor, "BTNPlay"), Qt::LeftButton);
  QCOMPARE(FRMPlay, play);
  QCOMPARE(FRMMain->MdiArea()->subWindowList().size(), 2);

  // The Play window belongs to the Editor that made it.
  SubWindowOf(FRMEditor)->close();
  FlushDeletes();
  QVERIFY(!FRMEditor);
  QVERIFY(!FRMPlay);
  QVERIFY(FRMMain->MdiArea()->subWindowList().isEmpty());
}

void TestEditor::NewLevel_data() {
  QTest::addColumn<int>("levels");
  QTest::newRow("full database") << 300;
  QTest::newRow("empty database") << 0;
}

void TestEditor::NewLevel() {
  QFETCH(int, levels);
  TGuiSession session;
  std::vector<TLevel> database;
  for (int i = 0; i < levels; ++i) database.push_back(MakeLevel({"#@$.#"}));
  UseLevels(database);
  QVERIFY(FRMPlay);
  QVERIFY(!FRMEditor);

  Trigger("MNULevelNew");
  QCOMPARE(LevelCount, levels + 1);
  QCOMPARE(CurrentLevel, levels);
  QCOMPARE(RowsOf(Levels[levels]), Seven);
  QVERIFY(Levels[levels].Title.empty());
  QVERIFY(FRMEditor);
  const QString info = FRMPlay->findChild<QLabel*>("LBLInfos")->text();
  QVERIFY2(info.contains(QStringLiteral("Level: %1/%1").arg(levels + 1)), qPrintable(info));
  QCOMPARE(RowsOf(FRMPlay->PlayBoard().Board), Seven);
  QCOMPARE(session.Fake.Messages,
           std::vector<std::string>{
               "You now work on a new level.\r\nDon't forget to save your changes."});
  // The Editor shows the template: 120 x 120 at (176, 94), the pusher in the middle.
  const QImage picture = EditorDisplay()->grab().toImage();
  QCOMPARE(picture.pixel(176, 94), Grey);
  QCOMPARE(picture.pixel(295, 213), Grey);
  QCOMPARE(picture.pixel(176 + 3 * 17 + 1 + 4, 94 + 3 * 17 + 1 + 4), Cyan);
  // The Editor belongs to the main window: closing the Play window leaves it open.
  SubWindowOf(FRMPlay)->close();
  FlushDeletes();
  QVERIFY(FRMEditor);
}

void TestEditor::NewLevelRestoresMinimisedEditor() {
  TGuiSession session;
  TFRMEditor* editor = OpenEditorFromMenu();
  QTest::mouseClick(Button(editor, "BTNBox1"), Qt::LeftButton);
  SubWindowOf(editor)->showMinimized();
  const int32_t before = LevelCount;
  Trigger("MNULevelNew");
  QCOMPARE(FRMEditor, editor);
  QVERIFY(!SubWindowOf(editor)->isMinimized());
  QCOMPARE(FRMMain->MdiArea()->activeSubWindow(), SubWindowOf(editor));
  QCOMPARE(LevelCount, before + 1);
  // The same window keeps its current cell, and paints into the new level.
  QCOMPARE(editor->GetCurrentCell(), '$');
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, InCell(1, 1, QPoint(176, 94)));
  QCOMPARE(Rows()[1], std::string("#$    #"));
}

void TestEditor::OwnershipAndOpenOrRaise() {
  TGuiSession session;
  // The Play window's Edit button: the Editor belongs to the Play window.
  QTest::mouseClick(Button(FRMPlay, "BTNEdit"), Qt::LeftButton);
  QVERIFY(FRMEditor);
  SubWindowOf(FRMPlay)->close();
  FlushDeletes();
  QVERIFY(!FRMPlay);
  QVERIFY(!FRMEditor);

  // View > Editor twice: one Editor, owned by the main window.
  Trigger("MNUViewPlay");
  TFRMEditor* editor = OpenEditorFromMenu();
  QTest::mouseClick(Button(editor, "BTNTarget"), Qt::LeftButton);
  QCOMPARE(OpenEditorFromMenu(), editor);
  QCOMPARE(editor->GetCurrentCell(), '.');
  // Edit on an Editor that already exists only raises it.
  QTest::mouseClick(Button(FRMPlay, "BTNEdit"), Qt::LeftButton);
  QCOMPARE(FRMEditor, editor);
  QCOMPARE(FRMMain->MdiArea()->subWindowList().size(), 2);
  SubWindowOf(FRMPlay)->close();
  FlushDeletes();
  QCOMPARE(FRMEditor, editor);
  // Extra Infos opened from the Editor goes when the Editor goes.
  QTest::mouseClick(Button(editor, "BTNExtraInfos"), Qt::LeftButton);
  QVERIFY(FRMExtraInfos);
  // Closing it clears its reference and its view hook; the next opening starts afresh.
  SubWindowOf(editor)->close();
  FlushDeletes();
  QVERIFY(!FRMEditor);
  QVERIFY(!FRMExtraInfos);
  QVERIFY(!RedrawEditorView);
  QCOMPARE(OpenEditorFromMenu()->GetCurrentCell(), '#');
  QVERIFY(RedrawEditorView);
}

void TestEditor::NoLevelSelected() {
  TGuiSession session;
  UseLevels({});
  OpenEditorFromMenu();
  QImage picture = EditorDisplay()->grab().toImage();
  QCOMPARE(picture.pixel(236, 154), Black);
  QCOMPARE(picture.pixel(0, 0), Black);
  QCOMPARE(picture.pixel(471, 308), Black);

  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, QPoint(236, 154));
  QTest::mouseClick(EditorDisplay(), Qt::RightButton, Qt::NoModifier, QPoint(0, 0));
  QCOMPARE(FRMEditor->GetCurrentCell(), '#');
  for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down})
    QTest::keyClick(FRMEditor, Qt::Key(key));
  for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Down, Qt::Key_Return})
    QTest::keyClick(FRMEditor, Qt::Key(key), Qt::ControlModifier);
  QTest::mouseClick(Button(FRMEditor, "BTNAutoAdjust"), Qt::LeftButton);
  QTest::mouseClick(Button(FRMEditor, "BTNPlay"), Qt::LeftButton);
  QCOMPARE(LevelCount, 0);
  QVERIFY(Levels.empty());
  QCOMPARE(CurrentLevel, -1);
  QVERIFY(FRMPlay);
  QCOMPARE(EditorDisplay()->grab().toImage().pixel(236, 154), Black);

  // A level arriving through Level > New shows at once.
  Trigger("MNULevelNew");
  QCOMPARE(EditorDisplay()->grab().toImage().pixel(176, 94), Grey);
}

void TestEditor::GridsWithoutCellsOrWithoutWalls() {
  TGuiSession session;
  // Width 0 with three rows, and three columns of height 0: no cell at all.
  TLevel noColumns;
  noColumns.Height = 3;
  noColumns.Cells.Resize(0, 3, ' ');
  TLevel noRows;
  noRows.Width = 3;
  noRows.Cells.Resize(3, 0, ' ');
  for (const TLevel& empty : {noColumns, noRows}) {
    UseLevels({empty});
    if (!FRMEditor) OpenEditorFromMenu();
    // The picture is a single pixel line through the middle; every point near it is no cell.
    for (const QPoint at :
         {QPoint(236, 154), QPoint(235, 130), QPoint(236, 130), QPoint(200, 154)}) {
      QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier, at);
      QTest::mouseClick(EditorDisplay(), Qt::RightButton, Qt::NoModifier, at);
    }
    QCOMPARE(FRMEditor->GetCurrentCell(), '#');
    QCOMPARE(Levels[0].Width, empty.Width);
    QCOMPARE(Levels[0].Height, empty.Height);
    QCOMPARE(Levels[0].Cells, empty.Cells);
    QCOMPARE(EditorDisplay()->grab().toImage().pixel(236, 154), Black);
    QTest::keyClick(FRMEditor, Qt::Key_Return, Qt::ControlModifier);
    QTest::mouseClick(Button(FRMEditor, "BTNAutoAdjust"), Qt::LeftButton);
    QCOMPARE(Levels[0].Width, empty.Width);
    QCOMPARE(Levels[0].Height, empty.Height);
  }

  // A grid of floor only stays as it is under Ctrl+Return, Auto Adjust and Play.
  const std::vector<std::string> floor = {"   ", "   "};
  UseLevels({MakeLevel(floor)});
  QTest::keyClick(FRMEditor, Qt::Key_Return, Qt::ControlModifier);
  QCOMPARE(Rows(), floor);
  QTest::mouseClick(Button(FRMEditor, "BTNAutoAdjust"), Qt::LeftButton);
  QCOMPARE(Rows(), floor);
  QTest::mouseClick(Button(FRMEditor, "BTNPlay"), Qt::LeftButton);
  QCOMPARE(Rows(), floor);
  QVERIFY(FRMPlay);
  QCOMPARE(RowsOf(FRMPlay->PlayBoard().Board), floor);
  // And it can still be painted on: 3 x 2 is 52 x 35 at (210, 137).
  QTest::mouseClick(EditorDisplay(), Qt::LeftButton, Qt::NoModifier,
                    InCell(2, 1, QPoint(210, 137)));
  QCOMPARE(Rows()[1], std::string("  #"));
}

QTEST_MAIN(TestEditor)
#include "test_editor.moc"
