// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A storm of random user input: from a fixed seed, key presses, mouse presses, moves and
// releases, tool-button clicks, window closes and menu commands go to the Play, Editor and Extra
// Infos windows. After every event each level must still hold exactly Width x Height cell
// characters and LevelCount must still count the levels; nothing may crash on the way.
//
// 100,000 events by default. CRATEFOLD_STORM_EVENTS sets another number; under the sanitizer
// build (CRATEFOLD_SANITIZED set by `make check`) the default is 20,000, which keeps that run
// within minutes while still crossing every kind of event thousands of times.
// CRATEFOLD_STORM_SEED starts another storm than the fixed one, for runs by hand; a failure names
// the seed, so the storm that found it can be replayed.

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QToolButton>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "app/fmain.h"
#include "store/uglobal.h"
#include "tests/gui/support/guitest.h"
#include "windows/feditor.h"
#include "windows/fextrainfos.h"
#include "windows/fplay2d.h"

namespace {
// Empty when the level is sound, otherwise what is wrong with it.
std::string LevelFault(const TLevel& level, bool cellsToo) {
  if (level.Width < 0 || level.Height < 0) return "negative size";
  if (level.Cells.Columns() != level.Width) return "column count";
  if (level.Cells.Rows() != level.Height) return "column length";
  if (cellsToo)
    for (char c : level.Cells.All())
      if (!IsCellCharacter(c)) return "a character that is no cell";
  return {};
}

// Every level's shape after every event; the cell characters of the selected level after every
// event and of all levels now and then (only the selected level is edited in place).
std::string DatabaseFault(bool allCells) {
  if (LevelCount != static_cast<int32_t>(Levels.size())) return "LevelCount differs from Levels";
  if (LevelCount == 0 ? CurrentLevel != -1 : (CurrentLevel < 0 || CurrentLevel >= LevelCount))
    return "CurrentLevel out of range";
  for (int32_t i = 0; i < LevelCount; ++i) {
    const std::string fault = LevelFault(Levels[i], allCells || i == CurrentLevel);
    if (!fault.empty()) return "level " + std::to_string(i) + ": " + fault;
  }
  return {};
}

int EventCount() {
  if (const char* events = std::getenv("CRATEFOLD_STORM_EVENTS")) return std::atoi(events);
  return std::getenv("CRATEFOLD_SANITIZED") ? 20'000 : 100'000;
}

uint32_t StormSeed() {
  if (const char* seed = std::getenv("CRATEFOLD_STORM_SEED"))
    return static_cast<uint32_t>(std::strtoul(seed, nullptr, 10));
  return 20'240'229u;
}

// The menu commands a storm may use: all but Exit and those that show a file dialog.
std::vector<QAction*> MenuCommands() {
  const QStringList excluded = {"MNUFileExit", "MNUFileOpen", "MNUFileSave", "MNULevelImport",
                                "MNULevelExport"};
  std::vector<QAction*> commands;
  for (QAction* action : FRMMain->findChildren<QAction*>()) {
    const QString name = action->objectName();
    if (!name.startsWith(QStringLiteral("MNU")) || action->menu() || action->isSeparator() ||
        excluded.contains(name))
      continue;
    commands.push_back(action);
  }
  return commands;
}

class TStorm {
 public:
  TStorm(TGuiSession& session, uint32_t seed)
      : Session(session), Commands(MenuCommands()), Random(seed) {}

  // Sends one random event and says what it was.
  QString Next() {
    switch (Pick(20)) {
      case 0:
        return MenuCommand();
      case 1:
        return CloseWindow();
      case 2:
      case 3:
        return ToolButton();
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
        return Mouse();
      default:
        return Key();
    }
  }

  std::vector<QAction*> CommandsUsed() const { return Commands; }

 private:
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(Random); }

  std::vector<QWidget*> OpenForms() const {
    std::vector<QWidget*> forms;
    for (QWidget* form : {static_cast<QWidget*>(FRMPlay), static_cast<QWidget*>(FRMEditor),
                          static_cast<QWidget*>(FRMExtraInfos)})
      if (form && form->isVisible()) forms.push_back(form);
    return forms;
  }

  QString MenuCommand() {
    QAction* action = Commands[Pick(static_cast<int>(Commands.size()))];
    // Reloading the default database asks first; the answer is part of the storm.
    if (action->objectName() == QStringLiteral("MNUToolsReload"))
      Session.Fake.AnswerConfirm(Pick(2) == 0);
    action->trigger();
    return QStringLiteral("menu ") + action->objectName();
  }

  QString CloseWindow() {
    const std::vector<QWidget*> forms = OpenForms();
    if (forms.empty()) return QStringLiteral("close: nothing open");
    QWidget* form = forms[Pick(static_cast<int>(forms.size()))];
    const QString name = form->objectName();
    if (QMdiSubWindow* sub = SubWindowOf(form)) sub->close();
    FlushDeletes();
    return QStringLiteral("close ") + name;
  }

  QString ToolButton() {
    const std::vector<QWidget*> forms = OpenForms();
    if (forms.empty()) return QStringLiteral("button: nothing open");
    QWidget* form = forms[Pick(static_cast<int>(forms.size()))];
    const QList<QToolButton*> buttons = form->findChildren<QToolButton*>();
    if (buttons.isEmpty()) return QStringLiteral("button: none");
    QToolButton* button = buttons[Pick(static_cast<int>(buttons.size()))];
    const QString name = form->objectName() + "." + button->objectName();
    if (button->isEnabled() && button->isVisibleTo(form)) {
      QTest::mouseClick(button, Qt::LeftButton);
      FlushDeletes();  // a button may close or replace windows
    }
    return QStringLiteral("button ") + name;
  }

  // Presses, moves and releases on the Editor's picture, also beyond its edges, with any
  // combination of the two buttons held.
  QString Mouse() {
    if (!FRMEditor || !FRMEditor->isVisible()) return Key();
    auto* display = FRMEditor->findChild<QWidget*>(QStringLiteral("IMGDisplay"));
    if (!display) return QStringLiteral("mouse: no picture");
    const QPoint at(Pick(display->width() + 40) - 20, Pick(display->height() + 40) - 20);
    static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    QEvent::Type type;
    Qt::MouseButton button = Qt::NoButton;
    switch (Pick(3)) {
      case 0:
        type = QEvent::MouseButtonPress;
        button = buttons[Pick(3)];
        Held |= button;
        break;
      case 1:
        type = QEvent::MouseMove;
        break;
      default:
        type = QEvent::MouseButtonRelease;
        button = buttons[Pick(3)];
        Held &= ~Qt::MouseButtons(button);
        break;
    }
    QMouseEvent event(type, QPointF(at), QPointF(display->mapToGlobal(at)), button, Held,
                      Qt::NoModifier);
    QApplication::sendEvent(display, &event);
    return QStringLiteral("mouse %1 at %2,%3 held %4")
        .arg(int(type))
        .arg(at.x())
        .arg(at.y())
        .arg(int(Held));
  }

  QString Key() {
    const std::vector<QWidget*> forms = OpenForms();
    if (forms.empty()) return MenuCommand();
    QWidget* form = forms[Pick(static_cast<int>(forms.size()))];
    QWidget* target = form;
    // In Extra Infos the keys go to one of the edit boxes, as typing does.
    const QList<QLineEdit*> edits = form->findChildren<QLineEdit*>();
    if (!edits.isEmpty() && Pick(4) != 0) target = edits[Pick(static_cast<int>(edits.size()))];
    static const Qt::Key keys[] = {
        Qt::Key_Left,      Qt::Key_Right,  Qt::Key_Up,     Qt::Key_Down,
        Qt::Key_Home,      Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown,
        Qt::Key_F5,        Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape,
        Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Tab,    Qt::Key_Space};
    static const Qt::KeyboardModifiers modifiers[] = {
        Qt::NoModifier,      Qt::NoModifier,
        Qt::NoModifier,      Qt::ControlModifier,
        Qt::ControlModifier, Qt::ShiftModifier,
        Qt::AltModifier,     Qt::ControlModifier | Qt::ShiftModifier};
    const Qt::KeyboardModifiers modifier = modifiers[Pick(8)];
    if (Pick(3) == 0) {
      // A typed character, anything Latin-1, ':' and '#' included.
      // QTest types ASCII only, so the events are made here: key code and text as a Latin-1
      // keyboard sends them.
      const QChar typed(static_cast<char16_t>(32 + Pick(224)));
      const int code = typed.toUpper().unicode();
      QKeyEvent press(QEvent::KeyPress, code, modifier, QString(typed));
      QKeyEvent release(QEvent::KeyRelease, code, modifier, QString(typed));
      QApplication::sendEvent(target, &press);
      QApplication::sendEvent(target, &release);
      return QStringLiteral("type %1 to %2").arg(int(typed.unicode())).arg(target->objectName());
    }
    const Qt::Key key = keys[Pick(static_cast<int>(std::size(keys)))];
    QTest::keyClick(target, key, modifier);
    return QStringLiteral("key %1 mod %2 to %3")
        .arg(int(key))
        .arg(int(modifier))
        .arg(target->objectName());
  }

  TGuiSession& Session;
  std::vector<QAction*> Commands;
  std::mt19937 Random;
  Qt::MouseButtons Held = Qt::NoButton;
};
}  // namespace

class TestStorm : public QObject {
  Q_OBJECT

 private slots:
  void RandomEventsNeverBreakTheDatabase() {
    TGuiSession session;
    QVERIFY(FRMPlay);
    FRMMain->findChild<QAction*>(QStringLiteral("MNUViewEditor"))->trigger();
    FRMMain->findChild<QAction*>(QStringLiteral("MNUViewExtraInfos"))->trigger();
    QVERIFY(FRMEditor && FRMExtraInfos);

    const uint32_t seed = StormSeed();
    TStorm storm(session, seed);
    QVERIFY(storm.CommandsUsed().size() >= 10);
    const int events = EventCount();
    QElapsedTimer timer;
    timer.start();
    QString last;
    QMap<QString, int> kinds;  // how often each kind of event came, for the log
    for (int i = 1; i <= events; ++i) {
      last = storm.Next();
      ++kinds[last.section(QLatin1Char(' '), 0, 0)];
      // Painting is what the windows do between events; let it happen regularly.
      if (i % 16 == 0) QCoreApplication::processEvents();
      const std::string fault = DatabaseFault(i % 1000 == 0);
      if (!fault.empty())
        QFAIL(qPrintable(QStringLiteral("seed %1, after event %2 (%3): %4")
                             .arg(seed)
                             .arg(i)
                             .arg(last)
                             .arg(QString::fromStdString(fault))));
    }
    QCoreApplication::processEvents();
    QVERIFY2(DatabaseFault(true).empty(),
             qPrintable(QStringLiteral("seed %1, at the end").arg(seed)));
    qInfo("storm of seed %u: %d events in %.1f s, %d levels, %zu messages and %zu errors shown",
          seed, events, timer.elapsed() / 1000.0, LevelCount, session.Fake.Messages.size(),
          session.Fake.Errors.size());
    for (auto kind = kinds.cbegin(); kind != kinds.cend(); ++kind)
      qInfo("  %s: %d", qPrintable(kind.key()), kind.value());
    QVERIFY(session.Fake.Errors.empty());
  }
};

QTEST_MAIN(TestStorm)
#include "test_storm.moc"
