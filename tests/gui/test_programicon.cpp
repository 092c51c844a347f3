// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's icon at every size it is drawn for: the hand-set small pictures pixel by pixel,
// the board's tiles in whole-pixel squares from 48 up, the window icon and the installed files
// the same pictures, and the scalable icon a well-formed SVG that draws the large sizes.

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSet>
#include <QTest>
#include <QXmlStreamReader>
#include <map>
#include <vector>

#include "gui/programicon.h"
#include "gui/tiles.h"

namespace {
// The colours by the letters of the pictures below; '.' is transparent.
QRgb Colour(char letter) {
  static const std::map<char, QRgb> colours = {
      {'k', qRgb(0x00, 0x00, 0x00)}, {'d', qRgb(0x60, 0x60, 0x60)}, {'l', qRgb(0xC0, 0xC0, 0xC0)},
      {'g', qRgb(0x00, 0xFF, 0x00)}, {'m', qRgb(0x80, 0x00, 0x00)}, {'r', qRgb(0xFF, 0x00, 0x00)},
      {'c', qRgb(0x00, 0xFF, 0xFF)}, {'b', qRgb(0x00, 0x00, 0xFF)}, {'.', qRgba(0, 0, 0, 0)},
  };
  return colours.at(letter);
}

// The small sizes as they are meant to look: wall above and below, and the pusher, a box and a
// target between.
const std::map<int, std::vector<const char*>>& SmallPictures() {
  // clang-format off
  static const std::map<int, std::vector<const char*>> pictures = {
      {16,
       {
           "dddddddddddddddd",
           "dlllddllllddllld",
           "dldlddlddlddldld",
           "dlllddllllddllld",
           "dddddddddddddddd",
           "cccccmmmmmmkkkkk",
           "cbcbcmrrrrmgkkkg",
           "cccccmrmmrmkgkgk",
           "cccccmrmmrmkkgkk",
           "cbbbcmrrrrmkgkgk",
           "cccccmmmmmmgkkkg",
           "dddddddddddddddd",
           "dlllddllllddllld",
           "dldlddlddlddldld",
           "dlllddllllddllld",
           "dddddddddddddddd",
       }},
      {24,
       {
           "dddddddddddddddddddddddd",
           "dllllllddllllllddlllllld",
           "dlddddlddlddddlddlddddld",
           "dlddddlddlddddlddlddddld",
           "dlddddlddlddddlddlddddld",
           "dlddddlddlddddlddlddddld",
           "dllllllddllllllddlllllld",
           "dddddddddddddddddddddddd",
           "bbbbbbbbmmmmmmmmkkkkkkkk",
           "bccccccbmrrrrrrmkkkkkkkk",
           "bcbccbcbmrmmmmrmkkgkkgkk",
           "bccccccbmrmmmmrmkkkggkkk",
           "bccccccbmrmmmmrmkkkggkkk",
           "bcbbbbcbmrmmmmrmkkgkkgkk",
           "bccccccbmrrrrrrmkkkkkkkk",
           "bbbbbbbbmmmmmmmmkkkkkkkk",
           "dddddddddddddddddddddddd",
           "dllllllddllllllddlllllld",
           "dlddddlddlddddlddlddddld",
           "dlddddlddlddddlddlddddld",
           "dlddddlddlddddlddlddddld",
           "dlddddlddlddddlddlddddld",
           "dllllllddllllllddlllllld",
           "dddddddddddddddddddddddd",
       }},
      {32,
       {
           "................................",
           ".dddddddddddddddddddddddddddddd.",
           ".dllllllllddllllllllddlllllllld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dllllllllddllllllllddlllllllld.",
           ".dddddddddddddddddddddddddddddd.",
           ".bbbbbbbbbbmmmmmmmmmmkkkkkkkkkk.",
           ".bccccccccbmrrrrrrrrmkkkkkkkkkk.",
           ".bcbbccbbcbmrmmmmmmrmkkgkkkkgkk.",
           ".bcbbccbbcbmrmmmmmmrmkkkgkkgkkk.",
           ".bccccccccbmrmmmmmmrmkkkkggkkkk.",
           ".bccccccccbmrmmmmmmrmkkkkggkkkk.",
           ".bcbbbbbbcbmrmmmmmmrmkkkgkkgkkk.",
           ".bccccccccbmrmmmmmmrmkkgkkkkgkk.",
           ".bccccccccbmrrrrrrrrmkkkkkkkkkk.",
           ".bbbbbbbbbbmmmmmmmmmmkkkkkkkkkk.",
           ".dddddddddddddddddddddddddddddd.",
           ".dllllllllddllllllllddlllllllld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dlddddddlddlddddddlddlddddddld.",
           ".dllllllllddllllllllddlllllllld.",
           ".dddddddddddddddddddddddddddddd.",
           "................................",
       }},
  };
  // clang-format on
  return pictures;
}

QImage Argb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

// The first pixel where two pictures differ, as "(x, y)", or empty when they are the same.
QString FirstDifference(const QImage& actual, const QImage& expected) {
  if (actual.size() != expected.size())
    return QStringLiteral("size %1x%2").arg(actual.width()).arg(actual.height());
  const QImage a = Argb(actual), e = Argb(expected);
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != e.pixel(x, y)) return QStringLiteral("(%1, %2)").arg(x).arg(y);
  return {};
}

// The corridor of board tiles that the large sizes show, 48 pixels a side.
QImage Corridor() {
  const char* rows[] = {"###", "@$.", "###"};
  QImage image(48, 48, QImage::Format_ARGB32);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x)
      image.setPixel(x, y, TileImageFor(rows[y / 16][x / 16]).pixel(x % 16, y % 16) | 0xFF000000u);
  return image;
}

// The corridor with each pixel a square of `factor` pixels, `border` free pixels all round.
QImage CorridorAt(int factor, int border) {
  const QImage corridor = Corridor();
  const int side = 48 * factor + 2 * border;
  QImage image(side, side, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 48 * factor; ++y)
    for (int x = 0; x < 48 * factor; ++x)
      image.setPixel(border + x, border + y, corridor.pixel(x / factor, y / factor));
  return image;
}

QImage Centred(const QImage& picture, int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const int at = (size - picture.width()) / 2;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) image.setPixel(at + x, at + y, picture.pixel(x, y));
  return image;
}

// What each size must show.
QImage Expected(int size) {
  if (const auto small = SmallPictures().find(size); small != SmallPictures().end()) {
    QImage image(size, size, QImage::Format_ARGB32);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) image.setPixel(x, y, Colour(small->second[y][x]));
    return image;
  }
  if (size == 48) return CorridorAt(1, 0);
  return CorridorAt(size / 64, size / 8);
}

// Draws the rectangles of the scalable icon on a transparent square of `size` pixels; fails the
// test on anything that is not an SVG of rectangles on whole units of the expected 64 x 64.
QImage DrawSvg(const QByteArray& svg, int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QXmlStreamReader reader(svg);
  bool root = true;
  const int scale = size / 64;
  while (reader.readNextStartElement()) {
    const QXmlStreamAttributes a = reader.attributes();
    if (root) {
      root = false;
      if (reader.name() != QLatin1String("svg") ||
          reader.namespaceUri() != QLatin1String("http://www.w3.org/2000/svg") ||
          a.value(QLatin1String("width")) != QLatin1String("64") ||
          a.value(QLatin1String("height")) != QLatin1String("64") ||
          a.value(QLatin1String("viewBox")) != QLatin1String("0 0 64 64"))
        return {};
      continue;
    }
    if (reader.name() != QLatin1String("rect")) return {};
    const int x = a.value(QLatin1String("x")).toInt(), y = a.value(QLatin1String("y")).toInt();
    const int w = a.value(QLatin1String("width")).toInt();
    const int h = a.value(QLatin1String("height")).toInt();
    const QColor fill(a.value(QLatin1String("fill")).toString());
    if (w <= 0 || h <= 0 || !fill.isValid() || x + w > 64 || y + h > 64) return {};
    for (int py = y * scale; py < (y + h) * scale; ++py)
      for (int px = x * scale; px < (x + w) * scale; ++px) image.setPixel(px, py, fill.rgb());
    reader.skipCurrentElement();
  }
  if (reader.hasError() || root) return {};
  return image;
}

QString InstalledIcon(const QString& folder) {
  return QStringLiteral(CRATEFOLD_ICON_DIR "/%1/apps/" CRATEFOLD_APP_ID).arg(folder);
}
}  // namespace

class TProgramIconTest : public QObject {
  Q_OBJECT

 private slots:
  void EverySizeShowsItsPicture_data() {
    QTest::addColumn<int>("size");
    for (const int size : ProgramIconSizes()) QTest::addRow("%d", size) << size;
  }
  void EverySizeShowsItsPicture() {
    QFETCH(int, size);
    const QImage image = ProgramIconImage(size);
    QVERIFY2(FirstDifference(image, Expected(size)).isEmpty(),
             qPrintable(FirstDifference(image, Expected(size))));
    // The pusher's cyan, the box's red and the target's lime are there to be seen.
    QSet<QRgb> colours;
    const QImage argb = Argb(image);
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) colours.insert(argb.pixel(x, y));
    for (const char letter : {'c', 'r', 'g', 'd'})
      QVERIFY2(colours.contains(Colour(letter)), &letter);
  }

  void WindowIconIsTheSamePictureAtEverySize_data() { EverySizeShowsItsPicture_data(); }
  void WindowIconIsTheSamePictureAtEverySize() {
    QFETCH(int, size);
    const QIcon icon = ProgramIcon();
    QVERIFY(icon.availableSizes().contains(QSize(size, size)));
    const QImage image = icon.pixmap(QSize(size, size)).toImage();
    QVERIFY2(FirstDifference(image, Expected(size)).isEmpty(),
             qPrintable(FirstDifference(image, Expected(size))));
  }

  // The files the package installs are the pictures the windows carry.
  void InstalledIconsAreTheWindowIcon_data() { EverySizeShowsItsPicture_data(); }
  void InstalledIconsAreTheWindowIcon() {
    QFETCH(int, size);
    const QImage installed(InstalledIcon(QStringLiteral("%1x%1").arg(size)) + ".png");
    QVERIFY2(!installed.isNull(), "the icon file is missing or not a PNG");
    QVERIFY2(FirstDifference(installed, Expected(size)).isEmpty(),
             qPrintable(FirstDifference(installed, Expected(size))));
  }

  // Sizes the icon has no drawing of: below 64 the largest drawing that fits, unstretched and
  // centred; from 64 up the corridor at the largest whole factor that leaves an eighth free.
  void OtherSizesGetWholePixels() {
    const std::pair<int, QImage> table[] = {
        {20, Centred(Expected(16), 20)}, {40, Centred(Expected(32), 40)},
        {56, Centred(Expected(48), 56)}, {96, CorridorAt(1, 24)},
        {200, CorridorAt(3, 28)},        {512, CorridorAt(8, 64)},
    };
    for (const auto& [size, expected] : table) {
      const QImage image = ProgramIconImage(size);
      QVERIFY2(
          FirstDifference(image, expected).isEmpty(),
          qPrintable(QStringLiteral("%1: %2").arg(size).arg(FirstDifference(image, expected))));
    }
    QCOMPARE(ProgramIconImage(8).size(), QSize(8, 8));
  }

  // A title bar paints the icon in a 16-pixel square of logical pixels; on a scaled screen it
  // gets the drawing made for the screen's own pixels, not the 16-pixel one stretched.
  void PaintsAtTheScreensOwnPixels() {
    const std::pair<qreal, int> table[] = {{1.0, 16}, {1.5, 24}, {2.0, 32}};
    for (const auto& [ratio, side] : table) {
      QImage canvas(side, side, QImage::Format_ARGB32);
      canvas.fill(Qt::transparent);
      canvas.setDevicePixelRatio(ratio);
      QPainter painter(&canvas);
      ProgramIcon().paint(&painter, QRect(0, 0, 16, 16));
      painter.end();
      canvas.setDevicePixelRatio(1.0);
      QVERIFY2(FirstDifference(canvas, Expected(side)).isEmpty(),
               qPrintable(QStringLiteral("%1: %2").arg(ratio).arg(
                   FirstDifference(canvas, Expected(side)))));
    }
  }

  void ScalableIconDrawsTheLargeSizes() {
    const QByteArray svg = ProgramIconSvg();
    for (const int size : {64, 128, 256}) {
      const QImage drawn = DrawSvg(svg, size);
      QVERIFY2(!drawn.isNull(), "not an SVG of rectangles on a 64-unit square");
      QVERIFY2(FirstDifference(drawn, Expected(size)).isEmpty(),
               qPrintable(QString::number(size) + ": " + FirstDifference(drawn, Expected(size))));
    }
    QFile installed(InstalledIcon(QStringLiteral("scalable")) + ".svg");
    QVERIFY(installed.open(QIODevice::ReadOnly));
    QCOMPARE(installed.readAll(), svg);
  }
};

QTEST_MAIN(TProgramIconTest)
#include "test_programicon.moc"
