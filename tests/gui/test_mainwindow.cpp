// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main frame window: its look at start-up, the menu, the status bar hints, the exit
// question, the rules of the child windows, the Windows menu and the file commands.

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include "app/fmain.h"
#include "store/ufunctions.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"
#include "windows/fplay2d.h"

namespace {
// Runs the main window through its menu commands, mouse moves and close events, and checks the
// result in the shared database variables, the child windows and the files on disk. Each test
// first builds a TGuiSession, because the lookup helpers start from FRMMain or FRMPlay and find
// actions and forms by object name. Answers to questions and file dialogs are handed to
// session.Fake before the command that needs them, and the fake also records what was asked or
// shown. Tests that bring their own levels put them in with SetDatabase and then trigger commands
// that read or change Levels, LevelCount and CurrentLevel.
QAction* Action(const char* name) {
  return FRMMain->findChild<QAction*>(QString::fromLatin1(name));
}
QMdiArea* Area() { return FRMMain->MdiArea(); }
QString StatusText() { return FRMMain->statusBar()->currentMessage(); }
QString InfoLine() { return FRMPlay->findChild<QLabel*>(QStringLiteral("LBLInfos"))->text(); }
// The search goes through the whole widget tree below FRMMain, so hidden and minimised forms count
// too. That is what lets a test tell one raised window from a second copy.
int CountOf(const char* formName) {
  return static_cast<int>(FRMMain->findChildren<QWidget*>(QString::fromLatin1(formName)).size());
}
// Gives null when no form of that name is open, so callers open the form first.
QWidget* Form(const char* formName) {
  return FRMMain->findChild<QWidget*>(QString::fromLatin1(formName));
}
// Callers check straight after this that pointers are null and counts have dropped, so pending
// deletions are carried out here and not left for a later turn of the event loop.
void CloseForm(QWidget* form) {
  SubWindowOf(form)->close();
  FlushDeletes();
}

// The paths here are QStrings from QTemporaryDir; the bytes go through the shared file helpers.
std::string ReadFile(const QString& path) { return ReadBytes(path.toStdString()); }
void WriteFile(const QString& path, const std::string& text) {
  WriteBytes(path.toStdString(), text);
}

// Takes the level by value and hands the changed copy back, so a titled level can be written
// directly inside the list given to SetDatabase.
TLevel Titled(TLevel level, std::string title) {
  level.Title = std::move(title);
  return level;
}
}  // namespace

// Qt Test runs the private slots in the order they are declared. A failing QCOMPARE or QVERIFY
// returns from its slot at once, so the rest of that test is skipped, while the local session is
// still destroyed and the next slot builds its own.
class TMainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void StartsCentredGreyAndSized() {
    TGuiSession session;
    QCOMPARE(FRMMain->objectName(), QStringLiteral("FRMMain"));
    QCOMPARE(FRMMain->windowTitle(), QStringLiteral("Cratefold"));
    // frameGeometry includes the title bar and borders, so 640 by 480 is the outer size, not the
    // room left for the contents.
    QCOMPARE(FRMMain->frameGeometry().size(), QSize(640, 480));
    const QPoint screenCentre = FRMMain->screen()->availableGeometry().center();
    // QRect::center rounds to whole pixels (a width of 640 starting at 0 gives 319), so each axis
    // may be off by one. The Manhattan length adds both axes, hence 2.
    QVERIFY((FRMMain->frameGeometry().center() - screenCentre).manhattanLength() <= 2);
    // pixelSize is -1 for a font set in points, so this also checks that the size was given in
    // pixels.
    QCOMPARE(FRMMain->font().pixelSize(), 11);
    QCOMPARE(Area()->background().color(), QColor(128, 128, 128));
    // Grey beside and below the Play window.
    const QImage shot = Area()->viewport()->grab().toImage();
    const QPoint corner(shot.width() - 3, shot.height() - 3);
    // Without this check the pixel below could belong to the Play window, and its colour would say
    // nothing about the area's background.
    QVERIFY(!SubWindowOf(FRMPlay)->geometry().contains(corner));
    QCOMPARE(QColor(shot.pixel(corner)), QColor(128, 128, 128));

    QStatusBar* status = FRMMain->statusBar();
    QCOMPARE(status->objectName(), QStringLiteral("STBMain"));
    QCOMPARE(status->height(), 19);
    QVERIFY(StatusText().isEmpty());
    // The Play window shows the first level of the built-in database.
    QVERIFY(FRMPlay);
    QCOMPARE(SubWindowOf(FRMPlay)->mdiArea(), Area());
    QCOMPARE(FRMPlay->size(), QSize(472, 333));
    // Only the start is compared, because the title and author that may follow depend on the
    // built-in level. The shown number counts from 1.
    QVERIFY(InfoLine().startsWith(QStringLiteral("Level: 1/%1").arg(LevelCount)));
  }

  void MenuHoldsEveryItemInOrder() {
    TGuiSession session;
    // Each row pairs a menu's object name with its items in order, and each item pairs an object
    // name with its caption. A null caption marks a separator.
    const std::vector<std::pair<const char*, std::vector<std::pair<const char*, const char*>>>>
        menus = {
            {"MNUFile",
             {{"MNUFileOpen", "Open"},
              {"MNUFileSave", "Save"},
              {"N1", nullptr},
              {"MNUFileExit", "Exit"}}},
            {"MNULevel",
             {{"MNULevelNew", "New"},
              {"N2", nullptr},
              {"MNULevelImport", "Import"},
              {"MNULevelExport", "Export"},
              {"N3", nullptr},
              {"MNULevelClose", "Close"}}},
            {"MNUView",
             {{"MNUViewPlay", "Play"},
              {"MNUViewEditor", "Editor"},
              {"MNUViewExtraInfos", "Extra Infos"}}},
            {"MNUTools",
             {{"MNUToolsClear", "Clear Current Database"},
              {"MNUToolsReload", "Reload Default Database"}}},
            {"MNUWindows",
             {{"MNUWindowsCascade", "Cascade"},
              {"MNUWindowsHorizontalTile", "Horizontal Tile"},
              {"MNUWindowsVerticalTile", "Vertical Tile"},
              {"MNUWindowsArrangeIcons", "Arrange Icons"}}},
            {"MNUHelp", {{"MNUHelpAbout", "About"}}},
        };
    // Runs parallel to the table above: entry m is the title of menu m, so a new menu needs an
    // entry in both, at the same position.
    const char* captions[] = {"File", "Level", "View", "Tools", "Windows", "Help"};
    QMenuBar* bar = FRMMain->menuBar();
    QCOMPARE(bar->objectName(), QStringLiteral("MNUMain"));
    const QList<QAction*> titles = bar->actions();
    // The sizes are compared before the loop so that indexing titles by m stays in range; the item
    // count below does the same for the inner loop.
    QCOMPARE(titles.size(), qsizetype(menus.size()));
    for (std::size_t m = 0; m < menus.size(); ++m) {
      QMenu* menu = titles[qsizetype(m)]->menu();
      QVERIFY(menu);
      QCOMPARE(menu->objectName(), QString::fromLatin1(menus[m].first));
      QCOMPARE(menu->title(), QString::fromLatin1(captions[m]));
      const QList<QAction*> items = menu->actions();
      QCOMPARE(items.size(), qsizetype(menus[m].second.size()));
      for (qsizetype i = 0; i < items.size(); ++i) {
        const auto& [name, caption] = menus[m].second[std::size_t(i)];
        QAction* item = items[i];
        QCOMPARE(item->objectName(), QString::fromLatin1(name));
        // Works both ways: N1 to N3 must be separators, and an item with a caption must not be
        // one.
        QCOMPARE(item->isSeparator(), caption == nullptr);
        if (caption) QCOMPARE(item->text(), QString::fromLatin1(caption));
        // No access keys, shortcuts or hints.
        QVERIFY(item->shortcut().isEmpty());
        QVERIFY(item->statusTip().isEmpty());
      }
    }
  }

  void HintsReachTheStatusBar() {
    TGuiSession session;
    const std::pair<const char*, const char*> cases[] = {
        {"BTNFirst", "Play The First Level (CTRL + Home)"},
        {"BTNNext", "Play The Next Level (CTRL + PageDown)"},
        {"BTNRetry", "Retry"},  // no '|': the whole hint
        {"BTNExtraInfos", "Extra Infos"},
        {"IMGDisplay", ""},  // no hint: nothing
    };
    // The order matters for the last case. IMGDisplay comes after a control with a hint, so the
    // empty text shows that the old hint was cleared and not merely that none had been set.
    for (const auto& [control, text] : cases) {
      QWidget* widget = FRMPlay->findChild<QWidget*>(QString::fromLatin1(control));
      QTest::mouseMove(widget, widget->rect().center());
      QCOMPARE(StatusText(), QString::fromLatin1(text));
    }
    // The menu in use shows no hint.
    QWidget* button = FRMPlay->findChild<QWidget*>(QStringLiteral("BTNLast"));
    QTest::mouseMove(button, button->rect().center());
    // A hint has to be showing before the menu opens, or the empty status bar at the end would
    // prove nothing.
    QVERIFY(!StatusText().isEmpty());
    QMenu* file = FRMMain->findChild<QMenu*>(QStringLiteral("MNUFile"));
    // popup returns at once, where exec would block until the menu was closed. The wait after it
    // makes sure the menu is on screen before the mouse moves over it.
    file->popup(FRMMain->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(file));
    QTest::mouseMove(file, file->actionGeometry(Action("MNUFileSave")).center());
    // Confirms that the move really reached the item, so the empty status text below is the answer
    // of a highlighted entry.
    QCOMPARE(file->activeAction(), Action("MNUFileSave"));
    QVERIFY(StatusText().isEmpty());
    file->close();
  }

  void ExitAsksFirst() {
    TGuiSession session;
    SetDatabase({Titled(MakeLevel({"#@$.#"}), "UNSAVED")});
    RefreshViews();
    // Every way of closing asks: File > Exit, the close box (a close event) and closing every
    // window of the application.
    const std::function<void()> ways[] = {
        [] { Trigger("MNUFileExit"); },
        [] { FRMMain->close(); },
        [] { QApplication::closeAllWindows(); },
    };
    for (const auto& way : ways) {
      // Cleared on each pass, so the comparison with a one-entry list shows that this way of
      // closing asked exactly once.
      session.Fake.Questions.clear();
      session.Fake.AnswerConfirm(false);
      way();
      QCOMPARE(session.Fake.Questions, std::vector<std::string>{"Do you really want to exit ?"});
      QVERIFY(FRMMain->isVisible());
      QVERIFY(FRMPlay && FRMPlay->isVisible());
      QCOMPARE(Levels[0].Title, std::string("UNSAVED"));
    }
    // Agreeing comes last because it closes the main window that the refused attempts need.
    session.Fake.AnswerConfirm(true);
    Trigger("MNUFileExit");
    QVERIFY(!FRMMain->isVisible());
  }

  void OpenOrRaiseKeepsOneOfEach() {
    TGuiSession session;
    const std::pair<const char*, const char*> commands[] = {
        {"MNUViewPlay", "FRMPlay"},
        {"MNUViewEditor", "FRMEditor"},
        {"MNUViewExtraInfos", "FRMExtraInfos"},
        {"MNUHelpAbout", "FRMAbout"},
    };
    for (const auto& [command, form] : commands) {
      // The first call opens the window, or raises it in the case of Play, which is open from the
      // start. The second must find the existing one, so the count stays at 1.
      Trigger(command);
      Trigger(command);
      QCOMPARE(CountOf(form), 1);
      QCOMPARE(Area()->activeSubWindow(), SubWindowOf(Form(form)));
    }
    // Play, Editor, Extra Infos and About are all children of the same area, and nothing else was
    // opened on the way.
    QCOMPARE(Area()->subWindowList().size(), qsizetype(4));
  }

  // Raising restores a minimised Play window and keeps the game in progress.
  void ViewPlayRestoresWithoutReloading() {
    TGuiSession session;
    SetDatabase({MakeLevel({"#####", "#@  #", "#####"})});
    FRMPlay->ReloadLevel();
    // The move leaves a trace to look for: the player goes from column 1 to column 2, turning "#@
    // #" into "# @ #". Had the level been reloaded on raising, the final comparison would find "#@
    // #" again.
    QTest::keyClick(FRMPlay, Qt::Key_Right);
    QMdiSubWindow* window = SubWindowOf(FRMPlay);
    window->showMinimized();
    // Makes another child active, so that Play has to be both restored and brought back to the
    // front.
    Trigger("MNUViewEditor");
    Trigger("MNUViewPlay");
    QVERIFY(!window->isMinimized());
    QCOMPARE(Area()->activeSubWindow(), window);
    // The raised window takes the keys again.
    QVERIFY(QTest::qWaitForWindowActive(FRMMain));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FRMPlay));
    QCOMPARE(RowsOf(FRMPlay->PlayBoard().Board),
             (std::vector<std::string>{"#####", "# @ #", "#####"}));
  }

  // A window made by a Play window's button lives and dies with it; one made from the menu
  // does not.
  void PlayWindowOwnsWhatItsButtonsOpened() {
    TGuiSession session;
    const std::pair<const char*, const char*> buttons[] = {{"BTNEdit", "FRMEditor"},
                                                           {"BTNExtraInfos", "FRMExtraInfos"}};
    for (const auto& [button, form] : buttons) {
      QTest::mouseClick(FRMPlay->findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
      QCOMPARE(CountOf(form), 1);
    }
    // Both forms were created by the buttons, so closing Play must take them along and leave the
    // area empty.
    CloseForm(FRMPlay);
    QVERIFY(!FRMPlay);
    QVERIFY(!FRMEditor);
    QVERIFY(!FRMExtraInfos);
    QCOMPARE(Area()->subWindowList().size(), qsizetype(0));

    // From the menu they stay when the Play window closes; the buttons then only raise them.
    Trigger("MNUViewPlay");
    Trigger("MNUViewEditor");
    Trigger("MNUViewExtraInfos");
    // The forms already exist here, so the clicks must not make the Play window their owner; if
    // they did, closing it would remove both.
    for (const auto& [button, form] : buttons)
      QTest::mouseClick(FRMPlay->findChild<QWidget*>(QString::fromLatin1(button)), Qt::LeftButton);
    CloseForm(FRMPlay);
    QCOMPARE(CountOf("FRMEditor"), 1);
    QCOMPARE(CountOf("FRMExtraInfos"), 1);

    // A Play window opened for the Editor goes with the Editor.
    OpenPlayWindow(Form("FRMEditor"));
    QVERIFY(FRMPlay);
    QCOMPARE(FRMPlay->size(), QSize(472, 333));
    CloseForm(Form("FRMEditor"));
    QVERIFY(!FRMPlay);
    // The reload hook must be empty once the Play window is gone, so that nothing reaches a closed
    // window through it.
    QVERIFY(!ReloadPlayView);
    QCOMPARE(CountOf("FRMExtraInfos"), 1);
  }

  void PlaceholdersChangeNothing() {
    TGuiSession session;
    // Two levels with the second selected make any effect visible: removing a level would lower
    // the count from 2, and resetting the selection would turn CurrentLevel from 1 to 0.
    SetDatabase({Titled(MakeLevel({"#@$.#"}), "KEPT"), MakeLevel({"#@$.#"})});
    CurrentLevel = 1;
    for (const char* command : {"MNULevelClose", "MNUToolsClear"}) {
      session.Fake.Messages.clear();
      Trigger(command);
      QCOMPARE(session.Fake.Messages, std::vector<std::string>{"+++ WORK IN PROGRESS +++"});
      QCOMPARE(LevelCount, 2);
      QCOMPARE(CurrentLevel, 1);
      QCOMPARE(Levels[0].Title, std::string("KEPT"));
    }
  }

  void TilingPutsChildrenInStrips() {
    TGuiSession session;
    Trigger("MNUViewEditor");
    Trigger("MNUViewExtraInfos");
    const QRect space = Area()->viewport()->rect();
    // Creation order keeps the indexes fixed while windows are activated and restacked: 0 is Play,
    // 1 the Editor and 2 Extra Infos.
    const QList<QMdiSubWindow*> windows = Area()->subWindowList(QMdiArea::CreationOrder);
    QCOMPARE(windows.size(), qsizetype(3));
    // One child keeps the size the user gave it, the others their designed sizes.
    windows[1]->resize(windows[1]->size() + QSize(30, 20));
    // Taken before the first tiling, because the cascade below must return to these sizes and not
    // to the tiled ones.
    QList<QSize> ownSizes;
    for (QMdiSubWindow* window : windows) ownSizes.append(window->size());

    Trigger("MNUWindowsHorizontalTile");
    // Each strip must start where the one before ended, and the sum must fill the area exactly.
    // Heights of 133, 133 and 134 would give tops of 0, 133 and 266 and end at 400, so rounding
    // may leave neither a gap nor an overlap.
    int top = 0;
    for (QMdiSubWindow* window : windows) {
      QCOMPARE(window->x(), 0);
      QCOMPARE(window->width(), space.width());
      QCOMPARE(window->y(), top);
      top += window->height();
    }
    QCOMPARE(top, space.height());

    Trigger("MNUWindowsVerticalTile");
    int left = 0;
    for (QMdiSubWindow* window : windows) {
      QCOMPARE(window->y(), 0);
      QCOMPARE(window->height(), space.height());
      QCOMPARE(window->x(), left);
      left += window->width();
    }
    QCOMPARE(left, space.width());

    // Cascade after tiling: every child back at its own size, nothing shrunk to a title bar.
    Trigger("MNUWindowsCascade");
    for (qsizetype i = 0; i < windows.size(); ++i) QCOMPARE(windows[i]->size(), ownSizes[i]);
    for (qsizetype i = 1; i < windows.size(); ++i) {
      // Stacking order lists the topmost window last, so each window must lie further right and
      // further down than the one beneath it.
      const QList<QMdiSubWindow*> stacked = Area()->subWindowList(QMdiArea::StackingOrder);
      QVERIFY(stacked[i]->x() > stacked[i - 1]->x());
      QVERIFY(stacked[i]->y() > stacked[i - 1]->y());
    }

    // Minimised children, wherever they were put, line up along the bottom.
    windows[0]->showMinimized();
    windows[2]->showMinimized();
    // Puts the first window to the right of the third, so the result below shows that the row
    // follows creation order and not the earlier positions.
    windows[0]->move(100, 20);
    windows[2]->move(30, 60);
    Trigger("MNUWindowsArrangeIcons");
    QCOMPARE(windows[0]->geometry().bottom(), space.bottom());
    QCOMPARE(windows[2]->geometry().bottom(), space.bottom());
    QCOMPARE(windows[0]->x(), 0);
    // The icons stand side by side without a gap, and windows[1], which is not minimised, takes no
    // place in the row.
    QCOMPARE(windows[2]->x(), windows[0]->width());
    // Tiling leaves them minimised, and visible: the others share the space above them.
    Trigger("MNUWindowsHorizontalTile");
    QVERIFY(windows[0]->isMinimized());
    QCOMPARE(windows[1]->y(), 0);
    // QRect::bottom is the last row inside the rectangle: a window at 0 with height 300 ends at
    // 299, and the icon row starts at 300.
    QCOMPARE(windows[1]->geometry().bottom() + 1, windows[0]->y());
    QCOMPARE(windows[0]->geometry().bottom(), space.bottom());
  }

  void FileOpenReplacesTheDatabase() {
    TGuiSession session;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("two.lvc"));
    WriteFile(path,
              "[LEVEL]\r\n#####\r\n#@$.#\r\n#####\r\nTitle=FIRST\r\nAuthor=ANN\r\n[/LEVEL]\r\n"
              "[LEVEL]\r\n####\r\n#@*#\r\n####\r\n[/LEVEL]\r\n");
    // An answer serves one dialog only. Triggering the command again without a new answer acts as
    // Cancel, which the later steps rely on.
    session.Fake.AnswerFiles(TFileDialog::openlvc, {path.toStdString()});
    Trigger("MNUFileOpen");
    QCOMPARE(session.Fake.DialogsShown, std::vector<TFileDialog>{TFileDialog::openlvc});
    QCOMPARE(LevelCount, 2);
    QCOMPARE(InfoLine(), QStringLiteral("Level: 1/2 - Title: FIRST - Author: ANN"));

    // Cancelled, or a file that is not there: nothing changes; the missing file is named.
    Trigger("MNUFileOpen");
    const QString missing = dir.filePath(QStringLiteral("missing.lvc"));
    session.Fake.AnswerFiles(TFileDialog::openlvc, {missing.toStdString()});
    Trigger("MNUFileOpen");
    // The cancelled attempt must add no error, so the single entry belongs to the missing file.
    // The size is checked before entry 0 is read.
    QCOMPARE(session.Fake.Errors.size(), std::size_t{1});
    QVERIFY(QString::fromStdString(session.Fake.Errors[0]).contains(missing));
    QCOMPARE(LevelCount, 2);
    QCOMPARE(InfoLine(), QStringLiteral("Level: 1/2 - Title: FIRST - Author: ANN"));

    // A file without levels empties the database and hides the board.
    const QString empty = dir.filePath(QStringLiteral("empty.lvc"));
    WriteFile(empty, "");
    session.Fake.AnswerFiles(TFileDialog::openlvc, {empty.toStdString()});
    Trigger("MNUFileOpen");
    QCOMPARE(LevelCount, 0);
    // isHidden looks at the widget's own state, so the result does not depend on whether its
    // parent windows are visible.
    QVERIFY(FRMPlay->findChild<QWidget*>(QStringLiteral("IMGDisplay"))->isHidden());
  }

  void FileSaveWritesEveryLevel() {
    TGuiSession session;
    SetDatabase({Titled(MakeLevel({"#####", "#@$.#", "#####"}), "A"), MakeLevel({"###", "#@#"})});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("saved.lvc"));
    session.Fake.AnswerFiles(TFileDialog::savelvc, {path.toStdString()});
    Trigger("MNUFileSave");
    // A title or author that is empty gets no line: the first level has only Title, the second
    // neither. Lines end in CR LF, the last one included.
    QCOMPARE(ReadFile(path), std::string("[LEVEL]\r\n#####\r\n#@$.#\r\n#####\r\nTitle=A\r\n"
                                         "[/LEVEL]\r\n[LEVEL]\r\n###\r\n#@#\r\n[/LEVEL]\r\n"));
    // Cancelled: nothing is written.
    WriteFile(path, "kept");
    // No answer was queued again, so this dialog is cancelled; any write would have replaced the
    // marker text.
    Trigger("MNUFileSave");
    QCOMPARE(ReadFile(path), std::string("kept"));
  }

  void ToolsReloadBringsBackTheDefaultDatabase() {
    TGuiSession session;
    // Read before SetDatabase replaces the built-in levels, since these values are what the reload
    // must bring back.
    const int32_t defaultCount = LevelCount;
    const std::string firstTitle = Levels[0].Title;
    SetDatabase({Titled(MakeLevel({"#@$.#"}), "MINE")});
    RefreshViews();
    session.Fake.AnswerConfirm(false);
    Trigger("MNUToolsReload");
    QCOMPARE(session.Fake.Questions,
             std::vector<std::string>{"Do you really want to reload default database ?"});
    // After the refusal the replaced database must still be in use: one level, and no author part
    // because the author is empty.
    QCOMPARE(InfoLine(), QStringLiteral("Level: 1/1 - Title: MINE"));
    session.Fake.AnswerConfirm(true);
    Trigger("MNUToolsReload");
    QCOMPARE(LevelCount, defaultCount);
    QCOMPARE(Levels[0].Title, firstTitle);
    QVERIFY(InfoLine().startsWith(QStringLiteral("Level: 1/%1 - Title: %2")
                                      .arg(defaultCount)
                                      .arg(QString::fromLatin1(firstTitle.c_str()))));
  }

  void LevelImportAppendsAndSelects() {
    TGuiSession session;
    SetDatabase({Titled(MakeLevel({"#@$.#"}), "OLD")});
    RefreshViews();
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("a.xsb"));
    const QString second = dir.filePath(QStringLiteral("b.xsb"));
    // The title itself contains a colon, so the line must be split at the first one only, giving
    // "10:30". The second file ends its lines with LF alone, and both endings must be accepted.
    WriteFile(first, "#####\r\n#@$.#\r\n#####\r\nTitle: 10:30\r\n");
    WriteFile(second, "####\n#@*#\n####\nAuthor: BOB\n");
    session.Fake.AnswerFiles(TFileDialog::openxsb, {first.toStdString(), second.toStdString()});
    Trigger("MNULevelImport");
    QCOMPARE(LevelCount, 3);
    // The old level keeps index 0 and the two imports get 1 and 2. The first imported one is
    // selected and shown as 2/3, since the display counts from 1.
    QCOMPARE(CurrentLevel, 1);
    QCOMPARE(InfoLine(), QStringLiteral("Level: 2/3 - Title: 10:30"));
    QCOMPARE(Levels[2].Author, std::string("BOB"));
    // Cancelled: nothing changes.
    Trigger("MNULevelImport");
    QCOMPARE(LevelCount, 3);
  }

  void LevelExportWritesTheSelectedLevel() {
    TGuiSession session;
    // The drawing is 6 columns by 5 rows with an empty column on the left and empty rows above and
    // below. The exported file must hold only the 5 by 3 part inside, and the title without its
    // outer spaces.
    TLevel level = MakeLevel({"      ", " #####", " #@$.#", " #####", "      "});
    level.Title = "  SPACED  ";
    level.Author = "ANN";
    SetDatabase({MakeLevel({"#@$.#"}), level});
    CurrentLevel = 1;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.xsb"));
    session.Fake.AnswerFiles(TFileDialog::savexsb, {path.toStdString()});
    Trigger("MNULevelExport");
    QCOMPARE(ReadFile(path),
             std::string("#####\r\n#@$.#\r\n#####\r\nTitle: SPACED\r\nAuthor: ANN\r\n"));
    QCOMPARE(CurrentLevel, 1);
    // The level in the database has the trimmed width after the export, 5 and not the 6 columns
    // drawn above.
    QCOMPARE(Levels[1].Width, 5);
  }
};

// Supplies a main that creates the application and runs the slots. As the class is declared in a
// source file, its meta-object code has to be included after it.
QTEST_MAIN(TMainWindowTest)
#include "test_mainwindow.moc"
