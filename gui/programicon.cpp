// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "gui/programicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QString>
#include <algorithm>
#include <map>
#include <vector>

#include "gui/devicepixels.h"
#include "gui/pixelkit.h"
#include "gui/tiles.h"

namespace {
// The corridor in the board's own letters: wall above and below, and between them the pusher,
// the box it is about to push and the target the box is heading for.
constexpr const char* CorridorRows[] = {"###", "@$.", "###"};
constexpr int CorridorCells = 3;
constexpr int CorridorSide = CorridorCells * TileSize;  // 48
// The scalable icon's square: the corridor with an eighth of the side free all round, as at 64.
constexpr int ScalableSide = 64;

// One letter a pixel, in the tiles' colours: k black floor, d the wall's face, l its silver
// lines, c and b the pusher's cyan and blue, m and r the box's maroon and red, g the target's
// lime; '.' is transparent.
QRgb ColourOf(char letter) {
  switch (letter) {
    case 'k':
      return Colour::Black;
    case 'd':
      return WallFace;
    case 'l':
      return Colour::Silver;
    case 'c':
      return Colour::Cyan;
    case 'b':
      return Colour::Blue;
    case 'm':
      return Colour::Maroon;
    case 'r':
      return Colour::Red;
    case 'g':
      return Colour::Lime;
    default:
      return qRgba(0, 0, 0, 0);
  }
}

using TPixelMap = std::vector<const char*>;

// The small sizes, where a tile scaled down would lose its frame, its eyes or its cross: the same
// corridor with every tile drawn again in 5 or 6, 8 and 10 pixels. The 32-pixel picture keeps a
// free pixel all round, as the larger icons keep their free border.
// clang-format off
const TPixelMap Map16 = {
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
};
const TPixelMap Map24 = {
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
};
const TPixelMap Map32 = {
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
};
// clang-format on

QImage FromMap(const TPixelMap& map) {
  const int side = static_cast<int>(map.size());
  QImage image(side, side, QImage::Format_ARGB32);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) image.setPixel(x, y, ColourOf(map[y][x]));
  return image;
}

// The corridor in the board's tiles, 16 pixels each, exactly as the Play window paints them.
const QImage& Corridor() {
  static const QImage corridor = [] {
    QImage image(CorridorSide, CorridorSide, QImage::Format_ARGB32);
    for (int y = 0; y < CorridorCells; ++y) {
      for (int x = 0; x < CorridorCells; ++x) {
        const QImage& tile = TileImageFor(CorridorRows[y][x]);
        for (int ty = 0; ty < TileSize; ++ty)
          for (int tx = 0; tx < TileSize; ++tx)
            image.setPixel(x * TileSize + tx, y * TileSize + ty, tile.pixel(tx, ty) | 0xFF000000u);
      }
    }
    return image;
  }();
  return corridor;
}

// The picture in the middle of a transparent square of `size` pixels.
QImage Centred(const QImage& picture, int size) {
  if (picture.width() == size) return picture;
  QImage square(size, size, QImage::Format_ARGB32);
  square.fill(Qt::transparent);
  const int at = (size - picture.width()) / 2;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) square.setPixel(at + x, at + y, picture.pixel(x, y));
  return square;
}

// The rectangles of one colour that the picture is made of: the most common colour fills the
// picture's square, and every run of another colour along a row becomes one rectangle, stretched
// down over the rows that repeat it exactly.
struct TRun {
  int X, Y, Width, Height;
  QRgb Colour;
};
std::vector<TRun> Runs(const QImage& picture, QRgb ground) {
  std::vector<TRun> done, open;
  for (int y = 0; y < picture.height(); ++y) {
    std::vector<TRun> next;
    for (int x = 0; x < picture.width();) {
      const QRgb colour = picture.pixel(x, y);
      int end = x + 1;
      while (end < picture.width() && picture.pixel(end, y) == colour) ++end;
      if (colour != ground) {
        TRun run{x, y, end - x, 1, colour};
        const auto above = std::find_if(open.begin(), open.end(), [&](const TRun& o) {
          return o.X == run.X && o.Width == run.Width && o.Colour == run.Colour;
        });
        if (above != open.end()) {
          run.Y = above->Y;
          run.Height = above->Height + 1;
          open.erase(above);
        }
        next.push_back(run);
      }
      x = end;
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

QRgb MostCommonColour(const QImage& picture) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < picture.height(); ++y)
    for (int x = 0; x < picture.width(); ++x) ++counts[picture.pixel(x, y)];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

// Draws the icon at the size asked for, when it is asked for: the window manager wants one or
// two sizes, and drawing all of them at start-up would cost time before the first window.
class TProgramIconEngine : public QIconEngine {
 public:
  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    return QPixmap::fromImage(ProgramIconImage(std::max(1, std::min(size.width(), size.height()))));
  }
  // The styles paint the icon of a title bar this way, in logical pixels: on a scaled screen the
  // picture is drawn at the screen's own pixels, where a 16-pixel one stretched by the painter
  // would blur.
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    QPixmap picture = pixmap(DevicePixels(rect.size(), ratio), mode, state);
    picture.setDevicePixelRatio(ratio);
    painter->drawPixmap(rect.topLeft(), picture);
  }
  QIconEngine* clone() const override { return new TProgramIconEngine; }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    for (const int side : ProgramIconSizes()) sizes.append(QSize(side, side));
    return sizes;
  }
};
}  // namespace

QList<int> ProgramIconSizes() { return {16, 24, 32, 48, 64, 128, 256}; }

QImage ProgramIconImage(int size) {
  if (size <= 0) return {};
  if (size < 16) return ScaledPicture(FromMap(Map16), QSize(size, size));
  // A whole factor keeps every pixel of a tile a square of equal pixels.
  if (size >= 64) {
    const int side = CorridorSide * (size / 64);
    return Centred(ScaledPicture(Corridor(), QSize(side, side)), size);
  }
  if (size >= CorridorSide) return Centred(Corridor(), size);
  if (size >= 32) return Centred(FromMap(Map32), size);
  if (size >= 24) return Centred(FromMap(Map24), size);
  return Centred(FromMap(Map16), size);
}

QByteArray ProgramIconSvg() {
  const QImage& corridor = Corridor();
  const int border = (ScalableSide - CorridorSide) / 2;
  const QRgb ground = MostCommonColour(corridor);
  auto hex = [](QRgb colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0'));
  };
  auto rect = [&](int x, int y, int width, int height, QRgb colour) {
    return QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>\n")
        .arg(x + border)
        .arg(y + border)
        .arg(width)
        .arg(height)
        .arg(hex(colour));
  };
  QString svg = QStringLiteral(
                    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" "
                    "viewBox=\"0 0 %1 %1\" shape-rendering=\"crispEdges\">\n")
                    .arg(ScalableSide);
  svg += rect(0, 0, CorridorSide, CorridorSide, ground);
  for (const TRun& run : Runs(corridor, ground))
    svg += rect(run.X, run.Y, run.Width, run.Height, run.Colour);
  svg += QStringLiteral("</svg>\n");
  return svg.toLatin1();
}

QIcon ProgramIcon() { return QIcon(new TProgramIconEngine); }
