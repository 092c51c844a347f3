// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/pixelkit.h"

// Draws shapes into an image pixel by pixel. Rectangles and frames are made of lines, and lines of
// Dot, which alone checks the bounds, so a shape may overhang the picture and only its visible
// part is drawn.
QImage Canvas(int width, int height, QRgb ground) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(ground);
  return image;
}

void Dot(QImage& image, int x, int y, QRgb colour) {
  if (image.valid(x, y)) image.setPixel(x, y, colour);
}

// Both ends are drawn: 2 to 4 gives three pixels, and x1 below x0 gives none.
void HLine(QImage& image, int x0, int x1, int y, QRgb colour) {
  for (int x = x0; x <= x1; ++x) Dot(image, x, y, colour);
}

void VLine(QImage& image, int x, int y0, int y1, QRgb colour) {
  for (int y = y0; y <= y1; ++y) Dot(image, x, y, colour);
}

void FillRect(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
  for (int y = y0; y <= y1; ++y) HLine(image, x0, x1, y, colour);
}

void Frame(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
  HLine(image, x0, x1, y0, colour);
  HLine(image, x0, x1, y1, colour);
  VLine(image, x0, y0, y1, colour);
  VLine(image, x1, y0, y1, colour);
}
