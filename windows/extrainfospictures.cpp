// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/extrainfospictures.h"

#include <QPainter>
#include <QPen>

#include "gui/pixelkit.h"

namespace {
// The classic sixteen colours only, and no antialiasing (which would mix in colours of its own),
// so that these look like the rest of the tool bars and stay crisp.
using namespace Colour;

QImage Ground() { return Canvas(16, 16, Olive); }

void Line(QPainter& painter, QRgb colour, int x1, int y1, int x2, int y2) {
  painter.setPen(QPen(QColor(colour), 1));
  painter.drawLine(x1, y1, x2, y2);
}

void Box(QPainter& painter, QRgb border, QRgb fill, int x, int y, int w, int h) {
  painter.fillRect(x, y, w, h, fill);
  painter.setPen(QPen(QColor(border), 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(x, y, w - 1, h - 1);
}
}  // namespace

QImage UpdatePicture() {
  QImage image = Ground();
  QPainter painter(&image);
  // The sheet, with lines of writing.
  Box(painter, Black, White, 1, 4, 10, 12);
  for (int y = 7; y <= 13; y += 2) Line(painter, Grey, 3, y, 8, y);
  // The pencil, from its point on the sheet up to the hand.
  Line(painter, Black, 4, 12, 4, 12);
  Line(painter, Silver, 5, 11, 5, 11);
  Line(painter, Yellow, 6, 10, 11, 5);
  Line(painter, Yellow, 6, 11, 11, 6);
  Line(painter, Black, 6, 9, 11, 4);
  Line(painter, Black, 7, 11, 12, 6);
  Line(painter, Red, 12, 3, 13, 3);
  // The hand closing round the pencil's end: a fist with its knuckles and thumb.
  painter.setPen(QPen(QColor(Black), 1));
  painter.setBrush(QColor(White));
  painter.drawEllipse(9, 0, 6, 7);
  painter.setBrush(Qt::NoBrush);
  Line(painter, Grey, 12, 2, 14, 2);
  Line(painter, Grey, 12, 4, 14, 4);
  Line(painter, Black, 10, 5, 11, 6);
  Line(painter, Black, 8, 4, 9, 3);
  return image;
}

QImage ApplyPicture() {
  QImage image = Ground();
  QPainter painter(&image);
  for (int shift = 0; shift < 3; ++shift) {
    QRgb colour = shift == 0 ? Lime : Green;
    Line(painter, colour, 2, 7 + shift, 5, 10 + shift);
    Line(painter, colour, 5, 10 + shift, 13, 2 + shift);
  }
  return image;
}

QImage CancelPicture() {
  QImage image = Ground();
  // Two strokes, two pixels thick, crossing in the middle.
  for (int i = 0; i < 10; ++i) {
    const int y = 3 + i;
    image.setPixel(3 + i, y, Maroon);
    image.setPixel(4 + i, y, Maroon);
    image.setPixel(12 - i, y, Maroon);
    image.setPixel(11 - i, y, Maroon);
  }
  return image;
}

QImage SendMailPicture() {
  QImage image = Ground();
  QPainter painter(&image);
  Box(painter, Black, White, 1, 3, 14, 10);
  // The closed flap meets in the middle; the lower folds run to the bottom corners.
  Line(painter, Black, 2, 4, 7, 8);
  Line(painter, Black, 8, 8, 13, 4);
  Line(painter, Grey, 2, 11, 5, 8);
  Line(painter, Grey, 13, 11, 10, 8);
  Line(painter, Silver, 2, 12, 13, 12);
  return image;
}

QImage WebSitePicture() {
  QImage image = Ground();
  QPainter painter(&image);
  Box(painter, Black, White, 0, 1, 16, 14);
  painter.fillRect(1, 2, 14, 2, Navy);
  painter.fillRect(12, 2, 2, 1, Blue);
  // Blocks of text on the left.
  for (int y = 5; y <= 11; y += 2) Line(painter, Grey, 2, y, 7, y);
  Line(painter, Grey, 2, 13, 5, 13);
  // A small bar chart on the right.
  painter.fillRect(9, 10, 2, 3, Red);
  painter.fillRect(11, 7, 2, 6, Blue);
  painter.fillRect(13, 9, 1, 4, Green);
  Line(painter, Black, 9, 13, 14, 13);
  return image;
}
