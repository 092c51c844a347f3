// SPDX-FileCopyrightText: 2026 The Cratefold authors
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-icons: writes the program's icons for the hicolor theme from the picture the windows
// carry, a box on its target, so the launcher and the title bars show one and the same thing.
//
//   cratefold-icons OUTPUT_FOLDER ICON_NAME SIZE...
//
// Each SIZE (a multiple of 16) becomes SIZExSIZE/apps/ICON_NAME.png, every pixel of the 16 x 16
// picture a square of whole pixels, never smoothed. scalable/apps/ICON_NAME.svg draws the same
// pixels as rectangles.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <cstdio>
#include <map>
#include <vector>

#include "gui/tiles.h"

namespace {
bool WritePng(int size, const QString& folder, const QString& name) {
  const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
  if (!QDir().mkpath(apps)) return false;
  // The window's own icon at that size: at a whole factor each pixel of the tile becomes a
  // square of equal pixels.
  const QImage icon = ProgramIcon().pixmap(QSize(size, size)).toImage();
  return icon.save(QStringLiteral("%1/%2.png").arg(apps, name), "PNG");
}

// The pixels as rectangles: the most common colour fills the square, and every run of another
// colour along a row becomes one rectangle, stretched down over the rows that repeat it exactly.
QByteArray SvgOf(const QImage& tile) {
  const int width = tile.width(), height = tile.height();
  std::map<QRgb, int> counts;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) ++counts[tile.pixel(x, y)];
  QRgb ground = counts.begin()->first;
  for (const auto& [colour, count] : counts)
    if (count > counts[ground]) ground = colour;

  struct TRun {
    int X, Y, Width, Height;
    QRgb Colour;
  };
  std::vector<TRun> done, open;
  for (int y = 0; y < height; ++y) {
    std::vector<TRun> row;
    for (int x = 0; x < width;) {
      const QRgb colour = tile.pixel(x, y);
      int end = x + 1;
      while (end < width && tile.pixel(end, y) == colour) ++end;
      if (colour != ground) row.push_back({x, y, end - x, 1, colour});
      x = end;
    }
    std::vector<TRun> next;
    for (TRun run : row) {
      for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->X == run.X && it->Width == run.Width && it->Colour == run.Colour) {
          run.Y = it->Y;
          run.Height = it->Height + 1;
          open.erase(it);
          break;
        }
      }
      next.push_back(run);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());

  auto hex = [](QRgb colour) {
    return QStringLiteral("#%1").arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')).toLatin1();
  };
  QByteArray svg;
  svg += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  svg += QStringLiteral(
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" "
             "viewBox=\"0 0 %1 %2\" shape-rendering=\"crispEdges\">\n")
             .arg(width)
             .arg(height)
             .toLatin1();
  svg += QStringLiteral("  <rect width=\"%1\" height=\"%2\" fill=\"")
             .arg(width)
             .arg(height)
             .toLatin1() +
         hex(ground) + "\"/>\n";
  for (const TRun& run : done) {
    svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"")
               .arg(run.X)
               .arg(run.Y)
               .arg(run.Width)
               .arg(run.Height)
               .toLatin1() +
           hex(run.Colour) + "\"/>\n";
  }
  svg += "</svg>\n";
  return svg;
}

bool WriteSvg(const QImage& tile, const QString& folder, const QString& name) {
  const QString apps = folder + QStringLiteral("/scalable/apps");
  if (!QDir().mkpath(apps)) return false;
  QFile file(QStringLiteral("%1/%2.svg").arg(apps, name));
  const QByteArray svg = SvgOf(tile);
  return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(svg) == svg.size();
}
}  // namespace

int main(int argc, char* argv[]) {
  QGuiApplication application(argc, argv);
  const QStringList arguments = application.arguments();
  if (arguments.size() < 4) {
    std::fputs("Usage: cratefold-icons OUTPUT_FOLDER ICON_NAME SIZE...\n", stderr);
    return 2;
  }
  const QString folder = arguments[1];
  const QString name = arguments[2];
  // The window icon of the program (app/main.cpp), drawn by the same routine.
  const QImage& tile = TileImage(TTile::Box2);
  for (int i = 3; i < arguments.size(); ++i) {
    bool number = false;
    const int size = arguments[i].toInt(&number);
    if (!number || size <= 0 || size % tile.width() != 0) {
      std::fprintf(stderr, "cratefold-icons: %s is no multiple of %d\n", qPrintable(arguments[i]),
                   tile.width());
      return 2;
    }
    if (!WritePng(size, folder, name)) {
      std::fprintf(stderr, "cratefold-icons: cannot write the %d pixel icon\n", size);
      return 1;
    }
  }
  if (!WriteSvg(tile, folder, name)) {
    std::fputs("cratefold-icons: cannot write the scalable icon\n", stderr);
    return 1;
  }
  return 0;
}
