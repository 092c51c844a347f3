// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Extra Infos window driven as a user would: through the menu, its tool buttons, the
// keyboard and the Play window's buttons, with the level database checked behind it.

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "app/fmain.h"
#include "gui/qtwidgets.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "tests/gui/support/guitest.h"
#include "tests/support/levelbuilder.h"
#include "windows/fextrainfos.h"

namespace {
const char* const EditNames[6] = {"EDTTitle",  "EDTCollection", "EDTDate",
                                  "EDTAuthor", "EDTAuthorMail", "EDTAuthorPage"};

// The six texts of a level in the order of the edit boxes.
std::vector<std::string> TextsOf(const TLevel& level) {
  return {level.Title,  level.Collection, level.Date,
          level.Author, level.AuthorMail, level.AuthorPage};
}

TLevel LevelWithTexts(const std::vector<std::string>& texts) {
  TLevel level = MakeLevel({"#####", "#@$.#", "#####"});
  level.Title = texts[0];
  level.Collection = texts[1];
  level.Date = texts[2];
  level.Author = texts[3];
  level.AuthorMail = texts[4];
  level.AuthorPage = texts[5];
  return level;
}

// Two levels whose texts carry blanks, tabs and bytes of 128 and above around and inside.
const std::vector<std::string> FirstTexts{"  First \t",       " Coll\xE9\x63tion ", "2009-08-02",
                                          "\t\xC9mile Z\xFF", "mail@example.org ",  ""};
const std::vector<std::string> SecondTexts{"Second", "Other", "", "Someone", "", " page "};

void TwoLevels() {
  SetDatabase({LevelWithTexts(FirstTexts), LevelWithTexts(SecondTexts)});
  RefreshViews();
}

QWidget* Main() { return FRMMain; }
QWidget* Form() { return Main()->findChild<QWidget*>(QStringLiteral("FRMExtraInfos")); }
QWidget* PlayForm() { return Main()->findChild<QWidget*>(QStringLiteral("FRMPlay")); }
QLineEdit* Edit(const char* name) {
  return Form() ? Form()->findChild<QLineEdit*>(QString::fromLatin1(name)) : nullptr;
}
QWidget* Infos() { return Form()->findChild<QWidget*>(QStringLiteral("PNLInfos")); }
void Click(QWidget* parent, const char* button) {
  auto* target = parent->findChild<QToolButton*>(QString::fromLatin1(button));
  QVERIFY2(target, button);
  QTest::mouseClick(target, Qt::LeftButton);
}

QStringList EditTexts() {
  QStringList texts;
  for (const char* name : EditNames) texts << Edit(name)->text();
  return texts;
}
QStringList Shown(const std::vector<std::string>& texts) {
  QStringList result;
  for (const std::string& text : texts) result << FromBytes(text);
  return result;
}
std::vector<std::string> Trimmed(std::vector<std::string> texts) {
  for (std::string& text : texts) {
    const auto first = text.find_first_not_of(std::string("\t\n\r \x0B\x0C", 6));
    const auto last = text.find_last_not_of(std::string("\t\n\r \x0B\x0C", 6));
    text = first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
  }
  return texts;
}
QString PlayInfoLine() {
  return PlayForm()->findChild<QLabel*>(QStringLiteral("LBLInfos"))->text();
}
// Types text key by key. Qt Test's own keyClicks takes ASCII only; beyond it a key press carries
// just the character, as a keyboard layout with that letter sends it.
void KeyClicks(QWidget* widget, const QString& text) {
  for (const QChar c : text) {
    if (c.unicode() < 128)
      QTest::keyClick(widget, c.toLatin1());
    else
      QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
  }
}
// Replaces the text of a box the way a user does: select all, then type.
void TypeInto(QLineEdit* edit, const QString& text) {
  edit->setFocus();
  QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
  KeyClicks(edit, text);
}
}  // namespace

class TestExtraInfos : public QObject {
  Q_OBJECT

 private slots:
  void opensWithTheDesignedLayoutAndTrimmedTexts();
  void editBoxesStretchWithTheWindowAndTabDownTheList();
  void updateApplyStoresTrimmedTextsAndLeavesThePlayWindowUntilItReloads();
  void everyByteSurvivesShowingAndApplying();
  void longTextsAndPastedLineBreaks();
  void cancelThrowsEditsAway();
  void selectionChangeWhileEditingLoadsTheNewLevel_data();
  void selectionChangeWhileEditingLoadsTheNewLevel();
  void emptyDatabaseStoresNothing();
  void openingAgainRaisesWithoutReloading();
  void ownerDecidesWhenTheWindowCloses_data();
  void ownerDecidesWhenTheWindowCloses();
  void workInProgressButtonsStartNothing_data();
  void workInProgressButtonsStartNothing();
  void viewingLooksLikeEditingButTakesNoInput();
};

void TestExtraInfos::opensWithTheDesignedLayoutAndTrimmedTexts() {
  TGuiSession session;
  TwoLevels();
  Trigger("MNUViewExtraInfos");
  QWidget* form = Form();
  QVERIFY(form);
  QCOMPARE(static_cast<QWidget*>(FRMExtraInfos), form);
  QCOMPARE(SubWindowOf(form)->windowTitle(), QStringLiteral("Extra Infos"));
  QCOMPARE(form->size(), QSize(312, 213));

  // The texts of the selected level, trimmed for showing only; read-only until Update.
  QCOMPARE(EditTexts(), Shown(Trimmed(FirstTexts)));
  QCOMPARE(TextsOf(Levels[0]), FirstTexts);
  QVERIFY(!Infos()->isEnabled());
  for (const char* name : EditNames) QVERIFY(!Edit(name)->isEnabled());

  QCOMPARE(form->findChild<QWidget*>(QStringLiteral("PNLButtons"))->geometry(),
           QRect(0, 0, 312, 24));
  QCOMPARE(Infos()->geometry(), QRect(0, 24, 312, 189));
  struct TButton {
    const char* Name;
    int Left;
    int Width;
    const char* Hint;
  };
  for (const TButton& b :
       {TButton{"BTNUpdate", 0, 24, "Update Extra Infos"}, TButton{"BTNApply", 48, 24, "Apply"},
        TButton{"BTNCancel", 72, 23, "Cancel"}, TButton{"BTNSendMail", 119, 24, "Send Mail"},
        TButton{"BTNWebSite", 143, 24, "Website"}}) {
    auto* button = form->findChild<QToolButton*>(QString::fromLatin1(b.Name));
    QVERIFY2(button, b.Name);
    QCOMPARE(button->geometry(), QRect(b.Left, 0, b.Width, 24));
    QCOMPARE(button->toolTip(), QString::fromLatin1(b.Hint));
    QCOMPARE(button->statusTip(), QString::fromLatin1(b.Hint));
    // The olive ground is see-through, the subject is not.
    const QImage picture = button->icon().pixmap(16, 16).toImage();
    QCOMPARE(qAlpha(picture.pixel(0, 15)), 0);
    int opaque = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) opaque += qAlpha(picture.pixel(x, y)) == 255 ? 1 : 0;
    QVERIFY2(opaque >= 20, b.Name);
  }
  for (const auto& [name, left] : {std::pair{"Bevel1", 24}, std::pair{"BVL1", 95}})
    QCOMPARE(form->findChild<QWidget*>(QString::fromLatin1(name))->geometry(),
             QRect(left, 0, 24, 24));

  const int tops[6][2] = {{20, 16}, {47, 43}, {74, 70}, {101, 97}, {128, 124}, {156, 152}};
  const char* const labels[6][2] = {
      {"LBLTitle", "Title"},   {"LBLCollection", "Collection"},  {"LBLDate", "Date"},
      {"LBLAuthor", "Author"}, {"LBLAuthorMail", "Author Mail"}, {"LBLAuthorPage", "Author Page"}};
  for (int i = 0; i < 6; ++i) {
    auto* label = form->findChild<QLabel*>(QString::fromLatin1(labels[i][0]));
    QVERIFY2(label, labels[i][0]);
    QCOMPARE(label->text(), QString::fromLatin1(labels[i][1]));
    QCOMPARE(label->pos(), QPoint(8, tops[i][0]));
    QCOMPARE(Edit(EditNames[i])->geometry(), QRect(80, tops[i][1], 225, 21));
  }
}

void TestExtraInfos::editBoxesStretchWithTheWindowAndTabDownTheList() {
  TGuiSession session;
  TwoLevels();
  Trigger("MNUViewExtraInfos");
  QMdiSubWindow* window = SubWindowOf(Form());
  for (const int extra : {100, -60}) {
    window->resize(window->size() + QSize(extra, 0));
    QCOMPARE(Form()->width(), 312 + extra);
    for (const char* name : EditNames)
      QCOMPARE(Edit(name)->geometry(), QRect(80, Edit(name)->y(), 225 + extra, 21));
    window->resize(window->size() - QSize(extra, 0));
  }

  QVERIFY(QTest::qWaitForWindowActive(FRMMain));
  Click(Form(), "BTNUpdate");
  QCOMPARE(QApplication::focusWidget(), Edit("EDTTitle"));
  for (int i = 1; i < 6; ++i) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), Edit(EditNames[i]));
  }
}

void TestExtraInfos::updateApplyStoresTrimmedTextsAndLeavesThePlayWindowUntilItReloads() {
  TGuiSession session;
  TwoLevels();
  QVERIFY(PlayForm());
  const QString infoBefore = PlayInfoLine();
  QVERIFY(infoBefore.contains(QStringLiteral("First")));
  Trigger("MNUViewExtraInfos");
  QVERIFY(QTest::qWaitForWindowActive(FRMMain));

  Click(Form(), "BTNUpdate");
  QVERIFY(Infos()->isEnabled());
  QCOMPARE(QApplication::focusWidget(), Edit("EDTTitle"));
  // Update leaves the texts as they were.
  QCOMPARE(EditTexts(), Shown(Trimmed(FirstTexts)));

  const QString typedTitle = QStringLiteral("  Caf") + QChar(0xE9) + QStringLiteral(" du port   ");
  QTest::keyClick(Edit("EDTTitle"), Qt::Key_A, Qt::ControlModifier);
  KeyClicks(Edit("EDTTitle"), typedTitle);
  TypeInto(Edit("EDTAuthor"), QStringLiteral("   Ann ") + QChar(0xC5) + QStringLiteral("sa   "));
  QCOMPARE(Edit("EDTTitle")->text(), typedTitle);
  QCOMPARE(Levels[0].Title, FirstTexts[0]);  // nothing stored while typing

  Click(Form(), "BTNApply");
  std::vector<std::string> expected = Trimmed(FirstTexts);
  expected[0] = "Caf\xE9 du port";
  expected[3] = "Ann \xC5sa";
  QCOMPARE(TextsOf(Levels[0]), expected);
  QCOMPARE(TextsOf(Levels[1]), SecondTexts);
  QVERIFY(!Infos()->isEnabled());
  // The box keeps what was typed; the trimmed form shows at the next load.
  QCOMPARE(Edit("EDTTitle")->text(), typedTitle);

  // Apply tells no other window: the Play window shows the new title only once it reloads.
  QCOMPARE(PlayInfoLine(), infoBefore);
  Click(PlayForm(), "BTNRetry");
  QVERIFY2(PlayInfoLine().contains(FromBytes("Caf\xE9 du port")), qPrintable(PlayInfoLine()));
  QVERIFY2(PlayInfoLine().contains(FromBytes("Ann \xC5sa")), qPrintable(PlayInfoLine()));
  // Retry reloads the Play window alone; the next load of this window shows the trimmed text.
  QCOMPARE(Edit("EDTTitle")->text(), typedTitle);
  Click(Form(), "BTNCancel");
  QCOMPARE(Edit("EDTTitle")->text(), FromBytes("Caf\xE9 du port"));
}

void TestExtraInfos::everyByteSurvivesShowingAndApplying() {
  TGuiSession session;
  // Every byte but '#', which no text read from a file can hold (its line would be a map row).
  std::string everyByte;
  for (int c = 33; c <= 255; ++c)
    if (c != '#') everyByte += static_cast<char>(c);
  std::vector<std::string> texts(6, everyByte);
  texts[1] = " \x80\x81\x9F\xA0\xAD\xFF ";
  SetDatabase({LevelWithTexts(texts)});
  Trigger("MNUViewExtraInfos");
  QCOMPARE(Edit("EDTTitle")->text().size(), qsizetype(222));
  QCOMPARE(EditTexts(), Shown(Trimmed(texts)));

  Click(Form(), "BTNUpdate");
  Click(Form(), "BTNApply");
  QCOMPARE(TextsOf(Levels[0]), Trimmed(texts));

  // A character that has no byte cannot be typed in, so nothing else is ever stored for it.
  Click(Form(), "BTNUpdate");
  TypeInto(Edit("EDTDate"), QStringLiteral("10 ") + QChar(0x20AC) + QChar(0xE9));
  QCOMPARE(Edit("EDTDate")->text(), QStringLiteral("10 ") + QChar(0xE9));
  Click(Form(), "BTNApply");
  QCOMPARE(Levels[0].Date, std::string("10 \xE9"));
}

void TestExtraInfos::longTextsAndPastedLineBreaks() {
  TGuiSession session;
  // Longer than Qt's usual limit of an edit box: shown, kept and stored whole.
  std::string longTitle(100'000, 'x');
  longTitle[50'000] = 'y';
  SetDatabase({LevelWithTexts({longTitle, "", "", "", "", ""})});
  Trigger("MNUViewExtraInfos");
  QCOMPARE(Edit("EDTTitle")->text().size(), qsizetype(100'000));
  Click(Form(), "BTNUpdate");
  Click(Form(), "BTNApply");
  QCOMPARE(Levels[0].Title, longTitle);

  // A paste of several lines is one line: each line break and each '#' a blank, so no text can
  // carry a tag or a map row into the file.
  Click(Form(), "BTNUpdate");
  QApplication::clipboard()->setText(QStringLiteral("Spiral\r\n[/LEVEL]\r\n[LEVEL]\n#####\r#@$.#"));
  Edit("EDTTitle")->selectAll();
  Edit("EDTTitle")->paste();
  QCOMPARE(Edit("EDTTitle")->text(), QStringLiteral("Spiral [/LEVEL] [LEVEL]        @$. "));
  Click(Form(), "BTNApply");
  QCOMPARE(Levels[0].Title, std::string("Spiral [/LEVEL] [LEVEL]        @$."));

  // Typed, "Puzzle #3" is "Puzzle  3": saved and opened again it is still the title, not a row.
  Click(Form(), "BTNUpdate");
  Edit("EDTTitle")->clear();
  TypeInto(Edit("EDTTitle"), QStringLiteral("Puzzle #3"));
  QCOMPARE(Edit("EDTTitle")->text(), QStringLiteral("Puzzle  3"));
  Click(Form(), "BTNApply");
  QCOMPARE(Levels[0].Title, std::string("Puzzle  3"));
}

void TestExtraInfos::cancelThrowsEditsAway() {
  TGuiSession session;
  TwoLevels();
  Trigger("MNUViewExtraInfos");
  Click(Form(), "BTNUpdate");
  TypeInto(Edit("EDTTitle"), QStringLiteral("Never stored"));
  TypeInto(Edit("EDTAuthorPage"), QStringLiteral("Nor this"));
  Click(Form(), "BTNCancel");
  QCOMPARE(TextsOf(Levels[0]), FirstTexts);
  QCOMPARE(EditTexts(), Shown(Trimmed(FirstTexts)));
  QVERIFY(!Infos()->isEnabled());
}

void TestExtraInfos::selectionChangeWhileEditingLoadsTheNewLevel_data() {
  QTest::addColumn<bool>("byPlayButton");
  QTest::newRow("SelectNextLevel") << false;
  QTest::newRow("Play window's Next button") << true;
}

void TestExtraInfos::selectionChangeWhileEditingLoadsTheNewLevel() {
  QFETCH(bool, byPlayButton);
  TGuiSession session;
  TwoLevels();
  Trigger("MNUViewExtraInfos");
  Click(Form(), "BTNUpdate");
  TypeInto(Edit("EDTTitle"), QStringLiteral("Unapplied"));
  if (byPlayButton)
    Click(PlayForm(), "BTNNext");
  else
    SelectNextLevel();
  QCOMPARE(CurrentLevel, 1);
  QCOMPARE(EditTexts(), Shown(Trimmed(SecondTexts)));
  QVERIFY(!Infos()->isEnabled());
  QCOMPARE(TextsOf(Levels[0]), FirstTexts);
  QCOMPARE(TextsOf(Levels[1]), SecondTexts);
}

void TestExtraInfos::emptyDatabaseStoresNothing() {
  TGuiSession session;
  SetDatabase({});
  RefreshViews();
  Trigger("MNUViewExtraInfos");
  QCOMPARE(EditTexts(), QStringList(6, QString()));
  Click(Form(), "BTNUpdate");
  QVERIFY(Infos()->isEnabled());
  TypeInto(Edit("EDTTitle"), QStringLiteral("Nowhere to go"));
  TypeInto(Edit("EDTAuthor"), QStringLiteral("Nobody"));
  Click(Form(), "BTNApply");
  QCOMPARE(EditTexts(), QStringList(6, QString()));
  QVERIFY(!Infos()->isEnabled());
  QVERIFY(Levels.empty());
  QCOMPARE(LevelCount, 0);
  QCOMPARE(CurrentLevel, -1);
}

void TestExtraInfos::openingAgainRaisesWithoutReloading() {
  TGuiSession session;
  TwoLevels();
  Trigger("MNUViewExtraInfos");
  QWidget* form = Form();
  Click(form, "BTNUpdate");
  TypeInto(Edit("EDTTitle"), QStringLiteral("  Half typed"));
  // A change behind the window's back, which a reload would show.
  Levels[0].Author = "Changed elsewhere";

  QMdiSubWindow* window = SubWindowOf(form);
  window->showMinimized();
  QVERIFY(window->isMinimized());
  Trigger("MNUViewPlay");  // another window to the front
  Trigger("MNUViewExtraInfos");
  QVERIFY(!window->isMinimized());
  QCOMPARE(FRMMain->MdiArea()->activeSubWindow(), window);
  QCOMPARE(Form(), form);
  QCOMPARE(Main()->findChildren<QWidget*>(QStringLiteral("FRMExtraInfos")).size(), qsizetype(1));
  QCOMPARE(Edit("EDTTitle")->text(), QStringLiteral("  Half typed"));
  QCOMPARE(Edit("EDTAuthor")->text(), FromBytes(Trimmed(FirstTexts)[3]));
  QVERIFY(Infos()->isEnabled());
}

void TestExtraInfos::ownerDecidesWhenTheWindowCloses_data() {
  QTest::addColumn<QString>("opener");     // the window whose command opens Extra Infos
  QTest::addColumn<QString>("closed");     // the window then closed
  QTest::addColumn<bool>("closesWithIt");  // whether Extra Infos goes with it
  QTest::newRow("Play window's button") << "FRMPlay"
                                        << "FRMPlay" << true;
  QTest::newRow("Editor's button") << "FRMEditor"
                                   << "FRMEditor" << true;
  QTest::newRow("View menu, Play closed") << "FRMMain"
                                          << "FRMPlay" << false;
}

void TestExtraInfos::ownerDecidesWhenTheWindowCloses() {
  QFETCH(QString, opener);
  QFETCH(QString, closed);
  QFETCH(bool, closesWithIt);
  TGuiSession session;
  TwoLevels();
  if (opener == "FRMEditor") Trigger("MNUViewEditor");
  if (opener == "FRMMain")
    Trigger("MNUViewExtraInfos");
  else
    Click(Main()->findChild<QWidget*>(opener), "BTNExtraInfos");
  QVERIFY(Form());
  QCOMPARE(EditTexts(), Shown(Trimmed(FirstTexts)));

  QVERIFY(SubWindowOf(Main()->findChild<QWidget*>(closed))->close());
  FlushDeletes();
  QVERIFY(!Main()->findChild<QWidget*>(closed));
  if (closesWithIt) {
    QVERIFY(!Form());
    QVERIFY(!FRMExtraInfos);
    QVERIFY(!LoadExtraInfosView);
  } else {
    QVERIFY(Form());
    QCOMPARE(static_cast<QWidget*>(FRMExtraInfos), Form());
  }

  // With or without the old window, the views stay consistent with the database.
  SelectNextLevel();
  Trigger("MNUViewExtraInfos");
  QVERIFY(Form());
  QCOMPARE(EditTexts(), Shown(Trimmed(SecondTexts)));
  QVERIFY(!Infos()->isEnabled());

  // Closing it itself clears the reference and the view hook too.
  QVERIFY(SubWindowOf(Form())->close());
  FlushDeletes();
  QVERIFY(!Form());
  QVERIFY(!FRMExtraInfos);
  QVERIFY(!LoadExtraInfosView);
  SelectFirstLevel();
}

void TestExtraInfos::workInProgressButtonsStartNothing_data() {
  QTest::addColumn<QString>("button");
  QTest::newRow("Send Mail") << QStringLiteral("BTNSendMail");
  QTest::newRow("Website") << QStringLiteral("BTNWebSite");
}

void TestExtraInfos::workInProgressButtonsStartNothing() {
  QFETCH(QString, button);
  TGuiSession session;
  TwoLevels();
  Trigger("MNUViewExtraInfos");
  Click(Form(), "BTNUpdate");
  TypeInto(Edit("EDTAuthorMail"), QStringLiteral("someone@example.org"));
  const QStringList typed = EditTexts();
  Click(Form(), button.toLatin1().constData());
  QCOMPARE(session.Fake.Messages, std::vector<std::string>{"+++ WORK IN PROGRESS +++"});
  QVERIFY(session.Fake.DialogsShown.empty());
  QCOMPARE(EditTexts(), typed);
  QVERIFY(Infos()->isEnabled());
  QCOMPARE(TextsOf(Levels[0]), FirstTexts);
}

// While viewing, the boxes and labels look as they do while editing (Qt would grey them), yet a
// key, a paste or the context menu changes nothing.
void TestExtraInfos::viewingLooksLikeEditingButTakesNoInput() {
  TGuiSession session;
  TwoLevels();
  Trigger("MNUViewExtraInfos");
  Settle();
  QVERIFY(!Infos()->isEnabled());
  const QImage viewing = Infos()->grab().toImage();
  QLineEdit* title = Edit("EDTTitle");
  const QString before = title->text();
  QTest::keyClicks(title, QStringLiteral("xyz"));
  QApplication::clipboard()->setText(QStringLiteral("pasted"));
  QTest::keyClick(title, Qt::Key_V, Qt::ControlModifier);
  QCOMPARE(title->text(), before);

  QTest::mouseClick(Form()->findChild<QToolButton*>(QStringLiteral("BTNUpdate")), Qt::LeftButton);
  QVERIFY(Infos()->isEnabled());
  QApplication::focusWidget()->clearFocus();
  Settle();
  QCOMPARE(Infos()->grab().toImage(), viewing);
}

QTEST_MAIN(TestExtraInfos)
#include "test_extrainfos.moc"
