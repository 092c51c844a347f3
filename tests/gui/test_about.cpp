// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The About window opened through Help > About: its text, its colours, its centring as painted,
// its cut-off in a small window, and the one-window rule.

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

#include "app/fmain.h"
#include "tests/gui/support/guitest.h"
#include "windows/fabout.h"

namespace {
void OpenAbout() {
  QAction* item = FRMMain->findChild<QAction*>(QStringLiteral("MNUHelpAbout"));
  QVERIFY(item);
  item->trigger();
}
QWidget* Form() { return FRMMain->findChild<QWidget*>(QStringLiteral("FRMAbout")); }
QMdiSubWindow* SubWindow() { return SubWindowOf(Form()); }

bool IsInk(QRgb pixel) { return qRed(pixel) > 40 || qGreen(pixel) > 40 || qBlue(pixel) > 40; }

// The smallest rectangle holding every pixel that is not black.
QRect InkBounds(const QImage& image) {
  QRect bounds;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (IsInk(image.pixel(x, y))) bounds |= QRect(x, y, 1, 1);
  return bounds;
}

// Runs of consecutive rows that hold ink: one per painted line of text.
QList<QPair<int, int>> InkRows(const QImage& image) {
  QList<QPair<int, int>> runs;
  int start = -1;
  for (int y = 0; y <= image.height(); ++y) {
    bool ink = false;
    for (int x = 0; y < image.height() && x < image.width() && !ink; ++x)
      ink = IsInk(image.pixel(x, y));
    if (ink && start < 0) start = y;
    if (!ink && start >= 0) {
      runs.append({start, y - 1});
      start = -1;
    }
  }
  return runs;
}

QImage Painted(QWidget* widget) {
  return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}
}  // namespace

class TestAbout : public QObject {
  Q_OBJECT

 private slots:
  void showsTheTenLinesSilverOnBlack();
  void textIsCentredAndCutOffWhenTheWindowIsSmaller();
  void secondAboutRaisesTheOneWindow();
};

void TestAbout::showsTheTenLinesSilverOnBlack() {
  TGuiSession session;
  OpenAbout();
  QWidget* form = Form();
  QVERIFY(form);
  QCOMPARE(static_cast<QWidget*>(FRMAbout), form);
  QCOMPARE(SubWindow()->windowTitle(), QStringLiteral("About"));
  QCOMPARE(form->size(), QSize(472, 333));

  auto* label = form->findChild<QLabel*>(QStringLiteral("LBLAbout"));
  QVERIFY(label);
  QCOMPARE(label->text(), QStringLiteral("Cratefold\r\n"
                                         "\r\n"
                                         "Author : The Cratefold developers\r\n"
                                         "Version : 1.0.3\r\n"
                                         "Date : 2009-08-02\r\n"
                                         "\r\n"
                                         "URL : \r\n"
                                         "Mail : \r\n"
                                         "ICQ : \r\n"
                                         "MSN : "));
  QCOMPARE(label->geometry(), form->rect());
  QVERIFY(!label->wordWrap());

  const QImage image = Painted(form);
  QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
  QCOMPARE(image.pixel(471, 332), qRgb(0, 0, 0));
  // Text is drawn in silver: its strongest pixels are (192, 192, 192), never brighter.
  int brightest = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      QVERIFY(qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel));
      brightest = qMax(brightest, qRed(pixel));
    }
  }
  QCOMPARE(brightest, 192);

  // Every painted line is centred on its own, not just the block as a whole (within three pixels:
  // the contact lines end in a blank, which counts in their width).
  const auto rows = InkRows(image);
  QVERIFY(rows.size() >= 3);
  for (const auto& [top, bottom] : rows) {
    const QRect line = InkBounds(image.copy(0, top, image.width(), bottom - top + 1));
    QVERIFY2(
        qAbs(line.left() + line.right() - (image.width() - 1)) <= 6,
        qPrintable(QStringLiteral("row %1: %2..%3").arg(top).arg(line.left()).arg(line.right())));
  }
  // Ten lines, one line step apart, the empty second and sixth keeping their height: the ink
  // falls in three groups that start at lines 1, 3 and 7.
  const int pitch = QFontMetrics(label->font()).lineSpacing();
  const int first = rows.first().first;
  QCOMPARE(rows.last().first - first, 9 * pitch);
  QList<int> groupStarts{first};
  for (int i = 1; i < rows.size(); ++i) {
    if (rows[i].first - rows[i - 1].second - 1 >= pitch) groupStarts.append(rows[i].first);
  }
  QCOMPARE(groupStarts, (QList<int>{first, first + 2 * pitch, first + 6 * pitch}));
}

void TestAbout::textIsCentredAndCutOffWhenTheWindowIsSmaller() {
  TGuiSession session;
  OpenAbout();
  QWidget* form = Form();
  const QImage large = Painted(form);
  const QRect ink = InkBounds(large);
  QVERIFY(ink.isValid());
  QVERIFY2(qAbs((ink.left() + ink.right()) - (large.width() - 1)) <= 4,
           qPrintable(QStringLiteral("%1..%2").arg(ink.left()).arg(ink.right())));
  QVERIFY2(qAbs((ink.top() + ink.bottom()) - (large.height() - 1)) <= 4,
           qPrintable(QStringLiteral("%1..%2").arg(ink.top()).arg(ink.bottom())));

  // Wider and taller: the block moves with the middle of the window.
  QMdiSubWindow* window = SubWindow();
  const QSize frame = window->size() - form->size();
  window->resize(QSize(640, 360) + frame);
  QCOMPARE(form->size(), QSize(640, 360));
  const QImage wide = Painted(form);
  const QRect moved = InkBounds(wide).translated(-(640 - 472) / 2, -(360 - 333) / 2);
  QVERIFY2(qAbs(moved.left() - ink.left()) <= 1 && qAbs(moved.top() - ink.top()) <= 1 &&
               moved.size() == ink.size(),
           "the text did not stay in the middle");

  // Smaller than the text: the middle of the same picture, cut off on every side, no scrolling.
  const QSize small(120, 60);
  window->resize(small + frame);
  QCOMPARE(form->size(), small);
  QCOMPARE(form->findChild<QLabel*>(QStringLiteral("LBLAbout"))->geometry(),
           QRect(QPoint(), small));
  QVERIFY(form->findChildren<QScrollBar*>().isEmpty());
  const QImage cut = Painted(form);
  const QRect inkCut = InkBounds(cut);
  QVERIFY(inkCut.left() <= 1 && inkCut.right() >= small.width() - 2);  // the Author line
  QVERIFY(inkCut.top() <= 3 && inkCut.bottom() >= small.height() - 4);
  // The small window shows the middle of the large picture: of the nearby places in the large
  // picture, the one that matches best is the centre (glyphs cut at the edge may differ in a few
  // antialiased pixels, a wrong place in hundreds).
  const QPoint centre((472 - small.width()) / 2, (333 - small.height()) / 2);
  QPoint best;
  int fewest = small.width() * small.height() + 1;
  for (int dy = -3; dy <= 3; ++dy) {
    for (int dx = -3; dx <= 3; ++dx) {
      const QImage part = large.copy(QRect(centre + QPoint(dx, dy), small));
      int differing = 0;
      for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x) differing += part.pixel(x, y) != cut.pixel(x, y);
      if (differing < fewest) {
        fewest = differing;
        best = QPoint(dx, dy);
      }
    }
  }
  QVERIFY2(qAbs(best.x()) <= 1 && qAbs(best.y()) <= 1,
           qPrintable(QStringLiteral("best match %1,%2").arg(best.x()).arg(best.y())));
  QVERIFY2(fewest < 100, qPrintable(QString::number(fewest)));
}

void TestAbout::secondAboutRaisesTheOneWindow() {
  TGuiSession session;
  OpenAbout();
  QWidget* first = Form();
  QMdiArea* area = FRMMain->MdiArea();
  const qsizetype windows = area->subWindowList().size();
  SubWindow()->showMinimized();
  OpenAbout();
  QCOMPARE(Form(), first);
  QCOMPARE(FRMMain->findChildren<QWidget*>(QStringLiteral("FRMAbout")).size(), qsizetype(1));
  QCOMPARE(area->subWindowList().size(), windows);
  QVERIFY(!SubWindow()->isMinimized());
  QCOMPARE(area->activeSubWindow(), SubWindow());

  // Closed, it is gone for good, and the next Help > About makes a new one.
  QVERIFY(SubWindow()->close());
  FlushDeletes();
  QVERIFY(!Form());
  QVERIFY(!FRMAbout);
  OpenAbout();
  QVERIFY(Form());
  QCOMPARE(static_cast<QWidget*>(FRMAbout), Form());
  QCOMPARE(area->subWindowList().size(), windows);
}

QTEST_MAIN(TestAbout)
#include "test_about.moc"
