// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Play window driven as a player drives it: its look at start-up, the keys, the buttons,
// the win, the hidden board, and what a step and a huge level cost on screen.

#include <unistd.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <fstream>

#include "app/fmain.h"
#include "gui/tiles.h"
#include "store/ufunctions.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/levelbuilder.h"
#include "windows/fplay2d.h"

namespace {
QWidget* Child(const char* name) { return FRMPlay->findChild<QWidget*>(QString::fromLatin1(name)); }
QWidget* Picture() { return Child("IMGDisplay"); }
QString InfoLine() { return FRMPlay->findChild<QLabel*>(QStringLiteral("LBLInfos"))->text(); }
std::vector<std::string> BoardRows() { return RowsOf(FRMPlay->PlayBoard().Board); }
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(FRMPlay, key, modifiers);
}
void Click(const char* button) { QTest::mouseClick(Child(button), Qt::LeftButton); }

TLevel Titled(TLevel level, std::string title, std::string author = {}) {
  level.Title = std::move(title);
  level.Author = std::move(author);
  return level;
}

// An open room: the pusher can walk one step in every direction.
const std::vector<std::string> kRoom = {"#####", "#   #", "# @ #", "#   #", "#####"};
// Three levels told apart by their titles; the pusher of each can step right.
void ThreeLevels() {
  SetDatabase({Titled(MakeLevel(kRoom), "ONE"), Titled(MakeLevel(kRoom), "TWO"),
               Titled(MakeLevel(kRoom), "THREE")});
}

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0;
  statm >> size >> resident;
  return resident * sysconf(_SC_PAGESIZE);
}

// Colours without their alpha, so that grabbed pixels compare with plain RGB values.
QRgb At(const QImage& image, QPoint point) { return image.pixel(point) & 0xFFFFFF; }
constexpr QRgb Rgb(int r, int g, int b) { return (QRgb(r) << 16) | (QRgb(g) << 8) | QRgb(b); }
}  // namespace

class TPlayTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsOnTheFirstLevelWithItsLook() {
    TGuiSession session;
    QVERIFY(FRMPlay);
    QCOMPARE(FRMPlay->objectName(), QStringLiteral("FRMPlay"));
    QMdiSubWindow* window = SubWindowOf(FRMPlay);
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Play"));
    QCOMPARE(FRMPlay->size(), QSize(472, 333));
    QCOMPARE(FRMPlay->font().pixelSize(), 11);

    QCOMPARE(Child("PNLButtons")->geometry(), QRect(0, 0, 472, 24));
    QCOMPARE(Picture()->geometry(), QRect(0, 24, 472, 333 - 24 - 13));
    auto* info = FRMPlay->findChild<QLabel*>(QStringLiteral("LBLInfos"));
    QCOMPARE(info->geometry(), QRect(0, 333 - 13, 472, 13));
    QVERIFY(info->alignment() & Qt::AlignHCenter);
    QCOMPARE(info->palette().color(QPalette::WindowText), QColor(192, 192, 192));

    // The default database's first level, with its title and author in the info line.
    QVERIFY(LevelCount >= 1);
    QCOMPARE(CurrentLevel, 0);
    QVERIFY(!Levels[0].Title.empty());
    QVERIFY(InfoLine().startsWith(QStringLiteral("Level: 1/%1 - Title: %2")
                                      .arg(LevelCount)
                                      .arg(QString::fromLatin1(Levels[0].Title.c_str()))));
    QCOMPARE(BoardRows(), RowsOf(Levels[0]));

    // Black around the level: the picture's corners, the window's strip under the info text.
    const QImage shot = FRMPlay->grab().toImage();
    QCOMPARE(At(shot, QPoint(1, 30)), Rgb(0, 0, 0));
    QCOMPARE(At(shot, QPoint(470, 330)), Rgb(0, 0, 0));
    // The window takes the keys at once.
    QVERIFY(QTest::qWaitForWindowActive(FRMMain));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FRMPlay));
    // After another window had the keys, a click on the board brings them back.
    FRMMain->findChild<QAction*>(QStringLiteral("MNUViewExtraInfos"))->trigger();
    QVERIFY(QApplication::focusWidget() != FRMPlay);
    QTest::mouseClick(Picture(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FRMPlay));
  }

  void ToolBarHoldsNineItemsInOrder() {
    TGuiSession session;
    const std::pair<const char*, const char*> items[] = {
        {"BTNFirst", "First|Play The First Level (CTRL + Home)"},
        {"BTNPrevious", "Previous|Play The Previous Level (CTRL + PageUp)"},
        {"BTNRandom", "Random|Play A Random Level (CTRL + F5)"},
        {"BTNNext", "Next|Play The Next Level (CTRL + PageDown)"},
        {"BTNLast", "Last|Play The Last Level (CTRL + End)"},
        {"Bevel1", nullptr},
        {"BTNRetry", "Retry"},
        {"BTNEdit", "Edit"},
        {"BTNExtraInfos", "Extra Infos"},
    };
    int left = 0;
    for (const auto& [name, hint] : items) {
      QWidget* item = Child(name);
      QVERIFY2(item, name);
      QCOMPARE(item->geometry(), QRect(left, 0, 24, 24));
      left += 24;
      if (!hint) continue;
      auto* button = qobject_cast<QToolButton*>(item);
      QVERIFY2(button, name);
      const QString text = QString::fromLatin1(hint);
      const qsizetype bar = text.indexOf('|');
      QCOMPARE(button->toolTip(), bar < 0 ? text : text.left(bar));
      QCOMPARE(button->statusTip(), bar < 0 ? text : text.mid(bar + 1));
      QVERIFY(button->autoRaise());
      QVERIFY(button->text().isEmpty() || button->toolButtonStyle() == Qt::ToolButtonIconOnly);
      QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
      // The picture's ground (its bottom-left pixel) is see-through.
      const QImage icon = button->icon().pixmap(button->iconSize()).toImage();
      QCOMPARE(qAlpha(icon.pixel(0, icon.height() - 1)), 0);
    }
  }

  void InfoLineShowsNumbersTitleAndAuthor() {
    TGuiSession session;
    const struct {
      const char* title;
      const char* author;
      const char* expected;
    } cases[] = {
        {"Crossroads", "Smith", "Level: 2/3 - Title: Crossroads - Author: Smith"},
        {"", "Smith", "Level: 2/3 - Author: Smith"},
        {"Crossroads", "", "Level: 2/3 - Title: Crossroads"},
        {"", "", "Level: 2/3"},
        {"Caf\xE9", "M\xFCller", "Level: 2/3 - Title: Caf\u00E9 - Author: M\u00FCller"},
    };
    for (const auto& c : cases) {
      SetDatabase(
          {MakeLevel(kRoom), Titled(MakeLevel(kRoom), c.title, c.author), MakeLevel(kRoom)});
      CurrentLevel = 1;
      FRMPlay->ReloadLevel();
      QCOMPARE(InfoLine(), QString::fromUtf8(c.expected));
    }
  }

  void ArrowKeysWalkThePusher() {
    TGuiSession session;
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
      std::vector<std::string> after;
    } cases[] = {
        {Qt::Key_Left, Qt::NoModifier, {"#####", "#   #", "#@  #", "#   #", "#####"}},
        {Qt::Key_Up, Qt::NoModifier, {"#####", "# @ #", "#   #", "#   #", "#####"}},
        {Qt::Key_Right, Qt::NoModifier, {"#####", "#   #", "#  @#", "#   #", "#####"}},
        {Qt::Key_Down, Qt::NoModifier, {"#####", "#   #", "#   #", "# @ #", "#####"}},
        // The arrows of the number pad are arrows too.
        {Qt::Key_Left, Qt::KeypadModifier, {"#####", "#   #", "#@  #", "#   #", "#####"}},
    };
    for (const auto& c : cases) {
      SetDatabase({MakeLevel(kRoom)});
      FRMPlay->ReloadLevel();
      Press(c.key, c.modifiers);
      QCOMPARE(BoardRows(), c.after);
    }
    // What is on screen follows: the pusher's tile has moved.
    const QImage shot = Picture()->grab().toImage();
    const QPoint origin((Picture()->width() - 80) / 2, (Picture()->height() - 80) / 2);
    QCOMPARE(At(shot, origin + QPoint(1 * 16 + 1, 2 * 16 + 1)), Rgb(0, 0xFF, 0xFF));
    QCOMPARE(At(shot, origin + QPoint(2 * 16 + 1, 2 * 16 + 1)), Rgb(0, 0, 0));
  }

  void ControlKeysSelectAndRestart() {
    TGuiSession session;
    const struct {
      Qt::Key key;
      int from;
      int to;
    } cases[] = {
        {Qt::Key_Home, 1, 0}, {Qt::Key_PageUp, 1, 0}, {Qt::Key_PageDown, 1, 2},
        {Qt::Key_End, 1, 2},  {Qt::Key_PageUp, 0, 0}, {Qt::Key_PageDown, 2, 2},
        {Qt::Key_F5, 1, -1},  // any level
    };
    for (const auto& c : cases) {
      ThreeLevels();
      CurrentLevel = c.from;
      FRMPlay->ReloadLevel();
      Press(Qt::Key_Right);
      QVERIFY(BoardRows() != kRoom);
      Press(c.key, Qt::ControlModifier);
      if (c.to >= 0) QCOMPARE(CurrentLevel, c.to);
      QVERIFY(CurrentLevel >= 0 && CurrentLevel < 3);
      // Every selection starts the level afresh, also when it stays where it was.
      QCOMPARE(BoardRows(), kRoom);
      QCOMPARE(InfoLine(), QStringLiteral("Level: %1/3 - Title: %2")
                               .arg(CurrentLevel + 1)
                               .arg(QString::fromLatin1(Levels[CurrentLevel].Title.c_str())));
    }
  }

  void OtherKeysDoNothing() {
    TGuiSession session;
    const struct {
      Qt::Key key;
      Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {Qt::Key_Left, Qt::ShiftModifier},
        {Qt::Key_Right, Qt::ControlModifier},
        {Qt::Key_Up, Qt::AltModifier},
        {Qt::Key_Down, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier},
        {Qt::Key_End, Qt::ControlModifier | Qt::AltModifier},
        {Qt::Key_F5, Qt::AltModifier},
        {Qt::Key_F5, Qt::NoModifier},
        {Qt::Key_Home, Qt::NoModifier},
        {Qt::Key_PageDown, Qt::ShiftModifier},
        {Qt::Key_Space, Qt::NoModifier},
        {Qt::Key_A, Qt::ControlModifier},
    };
    for (const auto& c : cases) {
      ThreeLevels();
      CurrentLevel = 1;
      FRMPlay->ReloadLevel();
      Press(Qt::Key_Up);
      const std::vector<std::string> played = BoardRows();
      Press(c.key, c.modifiers);
      QCOMPARE(CurrentLevel, 1);
      QCOMPARE(BoardRows(), played);
    }
  }

  void NavigationButtonsSelectAndRestart() {
    TGuiSession session;
    const struct {
      const char* button;
      int to;
    } cases[] = {
        {"BTNFirst", 0}, {"BTNPrevious", 0}, {"BTNNext", 2}, {"BTNLast", 2}, {"BTNRandom", -1}};
    for (const auto& c : cases) {
      ThreeLevels();
      CurrentLevel = 1;
      FRMPlay->ReloadLevel();
      Press(Qt::Key_Down);
      Click(c.button);
      if (c.to >= 0) QCOMPARE(CurrentLevel, c.to);
      QCOMPARE(BoardRows(), kRoom);
      QVERIFY(InfoLine().startsWith(QStringLiteral("Level: %1/3").arg(CurrentLevel + 1)));
    }
  }

  // Retry starts this window's level again and leaves the other views alone.
  void RetryReloadsOnlyThisWindow() {
    TGuiSession session;
    ThreeLevels();
    RefreshViews();
    OpenExtraInfosWindow(FRMMain);
    auto* title = FRMMain->findChild<QLineEdit*>(QStringLiteral("EDTTitle"));
    QVERIFY(title);
    title->setText(QStringLiteral("typed, not applied"));
    Press(Qt::Key_Left);
    QVERIFY(BoardRows() != kRoom);
    Click("BTNRetry");
    QCOMPARE(BoardRows(), kRoom);
    QCOMPARE(title->text(), QStringLiteral("typed, not applied"));
    // Navigation, by contrast, refreshes every view.
    Click("BTNNext");
    QCOMPARE(title->text(), QStringLiteral("TWO"));
  }

  void WinIsAnnouncedOnceAndStopsTheArrows() {
    TGuiSession session;
    SetDatabase({MakeLevel({"######", "#@$ .#", "######"})});
    FRMPlay->ReloadLevel();
    Press(Qt::Key_Right);
    QVERIFY(session.Fake.Messages.empty());
    Press(Qt::Key_Right);
    QCOMPARE(session.Fake.Messages, std::vector<std::string>{"CONGRATULATIONS !"});
    const std::vector<std::string> solved = {"######", "#  @*#", "######"};
    QCOMPARE(BoardRows(), solved);
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right}) Press(key);
    QCOMPARE(BoardRows(), solved);
    QCOMPARE(session.Fake.Messages.size(), std::size_t{1});
    // The level in the database was never touched: Retry brings back its start, playable.
    Click("BTNRetry");
    QCOMPARE(BoardRows(), (std::vector<std::string>{"######", "#@$ .#", "######"}));
    Press(Qt::Key_Right);
    QCOMPARE(BoardRows(), (std::vector<std::string>{"######", "# @$.#", "######"}));
  }

  // With no level selected the board is hidden and the arrows reach nothing.
  void EmptyDatabaseHidesTheBoard() {
    TGuiSession session;
    SetDatabase({MakeLevel(kRoom)});
    FRMPlay->ReloadLevel();
    SetDatabase({});
    RefreshViews();
    QVERIFY(Picture()->isHidden());
    QVERIFY(Child("LBLInfos")->isHidden());
    QVERIFY(Child("BTNFirst")->isVisible());
    for (Qt::Key key : {Qt::Key_Left, Qt::Key_Up}) Press(key);
    QCOMPARE(BoardRows(), kRoom);
    Press(Qt::Key_Home, Qt::ControlModifier);
    Click("BTNNext");
    QCOMPARE(CurrentLevel, -1);
    SetDatabase({Titled(MakeLevel(kRoom), "BACK")});
    RefreshViews();
    QVERIFY(Picture()->isVisible());
    QCOMPARE(InfoLine(), QStringLiteral("Level: 1/1 - Title: BACK"));
  }

  // Edits reach the board and the info line only at the next reload.
  void ChangedLevelShowsAtTheNextReload() {
    TGuiSession session;
    SetDatabase({Titled(MakeLevel(kRoom), "OLD")});
    FRMPlay->ReloadLevel();
    Levels[0].Title = "NEW";
    Levels[0].Cells[1][1] = '$';
    Press(Qt::Key_Down);
    QCOMPARE(InfoLine(), QStringLiteral("Level: 1/1 - Title: OLD"));
    QCOMPARE(FRMPlay->PlayBoard().CellAt(1, 1), ' ');
    Click("BTNRetry");
    QCOMPARE(InfoLine(), QStringLiteral("Level: 1/1 - Title: NEW"));
    QCOMPARE(FRMPlay->PlayBoard().CellAt(1, 1), '$');
  }

  // A level larger than the picture shows its middle: equal parts are cut off on both sides.
  void LargeLevelIsCentredAndCutEqually() {
    TGuiSession session;
    std::vector<std::string> rows;
    for (int y = 0; y < 30; ++y) {
      std::string row;
      for (int x = 0; x < 40; ++x) row += "#$.*"[(x + 2 * y) % 4];
      rows.push_back(row);
    }
    SetDatabase({MakeLevel(rows)});
    FRMPlay->ReloadLevel();
    const QImage shot = Picture()->grab().toImage();
    const QSize area = Picture()->size();
    const QPoint cut((40 * 16 - area.width()) / 2, (30 * 16 - area.height()) / 2);
    QVERIFY(cut.x() > 0 && cut.y() > 0);
    for (int y = 0; y < area.height(); ++y) {
      for (int x = 0; x < area.width(); ++x) {
        const int bx = x + cut.x();
        const int by = y + cut.y();
        const QRgb expected = TileImageFor(rows[by / 16][bx / 16]).pixel(bx % 16, by % 16);
        if (At(shot, QPoint(x, y)) != (expected & 0xFFFFFF))
          QFAIL(qPrintable(QStringLiteral("pixel (%1, %2) differs").arg(x).arg(y)));
      }
    }
    for (QScrollBar* bar : FRMPlay->window()->findChildren<QScrollBar*>())
      QVERIFY(!bar->isVisible());
  }

  // A step repaints the squares of the cells it wrote and nothing else.
  void StepRepaintsOnlyItsCells() {
    TGuiSession session;
    SetDatabase({MakeLevel({"#######", "#@$  .#", "#######"})});
    FRMPlay->ReloadLevel();
    QCoreApplication::processEvents();
    const QPoint origin((Picture()->width() - 7 * 16) / 2, (Picture()->height() - 3 * 16) / 2);
    TPaintRecorder recorder;
    Picture()->installEventFilter(&recorder);
    Press(Qt::Key_Right);
    QCoreApplication::processEvents();
    QCOMPARE(recorder.Painted, QRegion(QRect(origin + QPoint(16, 16), QSize(48, 16))));
    // A blocked step still rewrites its three cells, and only those.
    recorder.Painted = QRegion();
    Press(Qt::Key_Up);
    QCoreApplication::processEvents();
    QCOMPARE(recorder.Painted, QRegion(QRect(origin + QPoint(32, 0), QSize(16, 32))));
    Picture()->removeEventFilter(&recorder);
  }

  // A 2000 x 2000 level opens without a picture of its size (that alone would take 4 GB).
  void HugeLevelOpensWithoutAFullPicture() {
    TGuiSession session;
    std::vector<std::string> rows(2000, std::string(2000, '#'));
    rows[1000][1000] = '@';
    SetDatabase({MakeLevel(rows)});
    rows.clear();
    const long before = ResidentBytes();
    FRMPlay->ReloadLevel();
    const QImage shot = Picture()->grab().toImage();
    Press(Qt::Key_Right);
    QCoreApplication::processEvents();
    QVERIFY2(ResidentBytes() - before < 256L * 1024 * 1024,
             qPrintable(QStringLiteral("%1 MB more").arg((ResidentBytes() - before) >> 20)));
    // The pusher in the middle of the level shows in the middle of the picture.
    QPoint first(-1, -1);
    for (int y = 0; y < shot.height() && first.x() < 0; ++y) {
      for (int x = 0; x < shot.width(); ++x) {
        if (At(shot, QPoint(x, y)) == Rgb(0, 0xFF, 0xFF)) {
          first = QPoint(x, y);
          break;
        }
      }
    }
    const QPoint tileCentre = first + QPoint(7, 7);  // (1, 1) is the first cyan pixel of the face
    const QPoint middle(Picture()->width() / 2, Picture()->height() / 2);
    QVERIFY2((tileCentre - middle).manhattanLength() <= 16,
             qPrintable(QStringLiteral("pusher at %1, %2").arg(first.x()).arg(first.y())));
  }

  // Closing the window drops the game; View > Play starts the selected level from its start.
  void ReopenedWindowStartsTheSelectedLevel() {
    TGuiSession session;
    ThreeLevels();
    CurrentLevel = 2;
    FRMPlay->ReloadLevel();
    Press(Qt::Key_Left);
    FRMPlay->parentWidget()->close();
    FlushDeletes();
    QVERIFY(!FRMPlay);
    QVERIFY(!ReloadPlayView);
    FRMMain->findChild<QAction*>(QStringLiteral("MNUViewPlay"))->trigger();
    QVERIFY(FRMPlay);
    QCOMPARE(FRMPlay->size(), QSize(472, 333));
    QCOMPARE(BoardRows(), kRoom);
    QCOMPARE(InfoLine(), QStringLiteral("Level: 3/3 - Title: THREE"));
  }
};

QTEST_MAIN(TPlayTest)
#include "test_play.moc"
