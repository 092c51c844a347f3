// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What a screen reader finds: every control of every window has a name, and the level pictures
// of the Play and Editor windows say what they show and tell when it changes.

#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <functional>

#include "app/fmain.h"
#include "store/ufunctions.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/levelbuilder.h"
#include "windows/feditor.h"
#include "windows/fplay2d.h"

namespace {
// The roles of the things a user works: whatever its focus policy, each needs a name.
bool IsControl(QAccessible::Role role) {
  switch (role) {
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::MenuItem:
    case QAccessible::PageTab:
    case QAccessible::Link:
      return true;
    default:
      return false;
  }
}

QString Describe(QAccessibleInterface* node) {
  const QObject* object = node->object();
  return QStringLiteral("%1 (%2, role %3)")
      .arg(object ? object->objectName() : QStringLiteral("?"),
           object ? QString::fromLatin1(object->metaObject()->className()) : QStringLiteral("?"))
      .arg(node->role());
}

// Every node of the accessible tree below `node` that takes the keyboard focus or is a control,
// and has no name.
void CollectUnnamed(QAccessibleInterface* node, int depth, QStringList& unnamed) {
  if (!node || !node->isValid() || depth > 40) return;
  const bool reachable = node->state().focusable || IsControl(node->role());
  if (reachable && node->text(QAccessible::Name).trimmed().isEmpty())
    unnamed.append(Describe(node));
  for (int i = 0; i < node->childCount(); ++i) CollectUnnamed(node->child(i), depth + 1, unnamed);
}

QStringList Unnamed(QObject* root) {
  QStringList unnamed;
  CollectUnnamed(QAccessible::queryAccessibleInterface(root), 0, unnamed);
  return unnamed;
}

bool Contains(QAccessibleInterface* node, const QObject* object, int depth = 0) {
  if (!node || !node->isValid() || depth > 40) return false;
  if (node->object() == object) return true;
  for (int i = 0; i < node->childCount(); ++i)
    if (Contains(node->child(i), object, depth + 1)) return true;
  return false;
}

void OpenEveryWindow() {
  Trigger("MNUViewEditor");
  Trigger("MNUViewExtraInfos");
  Trigger("MNUHelpAbout");
  Settle();
}

QWidget* Picture(QWidget* form) { return form->findChild<QWidget*>(QStringLiteral("IMGDisplay")); }

QString NameOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Name);
}
QString DescriptionOf(QObject* object) {
  return QAccessible::queryAccessibleInterface(object)->text(QAccessible::Description);
}

// The first cell's centre of the Editor's picture plus (x, y) cells, in its unscaled pixels.
QPoint InEditorCell(int x, int y) {
  auto* display = qobject_cast<TEditorDisplay*>(Picture(FRMEditor));
  return display->PictureOffset() + QPoint(x * EditorPitch + 8, y * EditorPitch + 8);
}
}  // namespace

class TAccessibilityTest : public QObject {
  Q_OBJECT

 private slots:
  // The frame with the Play, Editor, Extra Infos and About windows open in it.
  void EveryControlOfEveryWindowHasAName() {
    TGuiSession session;
    OpenEveryWindow();
    for (const char* form : {"FRMPlay", "FRMEditor", "FRMExtraInfos", "FRMAbout"}) {
      QWidget* widget = FRMMain->findChild<QWidget*>(QString::fromLatin1(form));
      QVERIFY2(widget, form);
      QVERIFY2(Contains(QAccessible::queryAccessibleInterface(FRMMain), widget), form);
    }
    const QStringList unnamed = Unnamed(FRMMain);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
  }

  // The walk does find a control once its name is taken away, in each kind of window.
  void AControlWithoutANameIsFound() {
    const std::pair<const char*, std::function<void()>> table[] = {
        {"BTNRetry", [] { FRMMain->findChild<QWidget*>("BTNRetry")->setAccessibleName({}); }},
        {"BTNSokoban1",
         [] { FRMEditor->findChild<QWidget*>("BTNSokoban1")->setAccessibleName({}); }},
        {"EDTAuthor", [] { FRMMain->findChild<QLabel*>("LBLAuthor")->setBuddy(nullptr); }},
        {"FRMPlay", [] { FRMPlay->setAccessibleName({}); }},
    };
    for (const auto& [name, takeAway] : table) {
      TGuiSession session;
      OpenEveryWindow();
      takeAway();
      const QStringList unnamed = Unnamed(FRMMain);
      QVERIFY2(unnamed.size() == 1 && unnamed[0].startsWith(QString::fromLatin1(name) + " "),
               qPrintable(QString::fromLatin1(name) + ": " + unnamed.join(QStringLiteral("; "))));
    }
  }

  void ToolButtonsAreNamedByTheirHints() {
    TGuiSession session;
    QWidget* first = FRMPlay->findChild<QWidget*>("BTNFirst");
    QCOMPARE(NameOf(first), QStringLiteral("First"));
    QCOMPARE(DescriptionOf(first), QStringLiteral("Play The First Level (CTRL + Home)"));
    QCOMPARE(NameOf(FRMPlay->findChild<QWidget*>("BTNRetry")), QStringLiteral("Retry"));
  }

  // The Play picture names its level and counts the boxes on targets after every step. (Qt tells
  // a listening screen reader of each change; the offscreen platform has none to tell.)
  void PlayPictureFollowsEveryStep() {
    TGuiSession session;
    TLevel corridor = MakeLevel({"#######", "#@$ . #", "# $.  #", "#######"});
    corridor.Title = "Corridor";
    SetDatabase({corridor, MakeLevel({"#@$.#"})});
    FRMPlay->ReloadLevel();
    QWidget* picture = Picture(FRMPlay);
    QCOMPARE(NameOf(picture), QStringLiteral("Level 1 of 2: Corridor"));
    QCOMPARE(DescriptionOf(picture), QStringLiteral("0 of 2 boxes on targets"));

    struct TStep {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      const char* Name;
      const char* Description;
    };
    const TStep steps[] = {
        {Qt::Key_Right, Qt::NoModifier, "Level 1 of 2: Corridor", "0 of 2 boxes on targets"},
        {Qt::Key_Right, Qt::NoModifier, "Level 1 of 2: Corridor", "1 of 2 boxes on targets"},
        {Qt::Key_Right, Qt::NoModifier, "Level 1 of 2: Corridor", "0 of 2 boxes on targets"},
        {Qt::Key_PageDown, Qt::ControlModifier, "Level 2 of 2", "0 of 1 box on a target"},
        {Qt::Key_Right, Qt::NoModifier, "Level 2 of 2", "1 of 1 box on a target"},
    };
    for (const TStep& step : steps) {
      QTest::keyClick(FRMPlay, step.Key, step.Modifiers);
      QCOMPARE(NameOf(picture), QString::fromLatin1(step.Name));
      QCOMPARE(DescriptionOf(picture), QString::fromLatin1(step.Description));
    }
    QCOMPARE(session.Fake.Messages.size(), std::size_t{1});  // the second level was won

    // Without a level the board is hidden and says so.
    SetDatabase({});
    RefreshViews();
    QCOMPARE(NameOf(picture), QStringLiteral("No level"));
    QCOMPARE(DescriptionOf(picture), QString());
  }

  // The Editor picture names its level and describes the cell last clicked as it is now, and
  // what a left click paints.
  void EditorPictureDescribesTheCellClicked() {
    TGuiSession session;
    TLevel level = MakeLevel({"#####", "#@$.#", "#####"});
    level.Title = "Small";
    SetDatabase({MakeLevel({"#@$.#"}), level});
    SelectLastLevel();
    Trigger("MNUViewEditor");
    Settle();
    QWidget* picture = Picture(FRMEditor);
    QCOMPARE(NameOf(picture), QStringLiteral("Level 2 of 2: Small"));
    QCOMPARE(DescriptionOf(picture), QStringLiteral("Paints wall."));

    QTest::mouseClick(picture, Qt::RightButton, Qt::NoModifier, InEditorCell(2, 1));
    QCOMPARE(DescriptionOf(picture), QStringLiteral("Column 3, row 2: box. Paints box."));
    QTest::mouseClick(FRMEditor->findChild<QWidget*>("BTNTarget"), Qt::LeftButton);
    QCOMPARE(DescriptionOf(picture), QStringLiteral("Column 3, row 2: box. Paints target."));
    QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, InEditorCell(1, 1));
    QCOMPARE(DescriptionOf(picture), QStringLiteral("Column 2, row 2: target. Paints target."));
    // A key moves the level under the cell: the description says what stands there now.
    QTest::keyClick(FRMEditor, Qt::Key_Right);
    QCOMPARE(DescriptionOf(picture), QStringLiteral("Column 2, row 2: wall. Paints target."));

    SelectFirstLevel();
    QCOMPARE(NameOf(picture), QStringLiteral("Level 1 of 2"));
  }
};

QTEST_MAIN(TAccessibilityTest)
#include "test_accessibility.moc"
