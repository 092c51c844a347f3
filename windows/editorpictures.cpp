// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/editorpictures.h"

#include <cmath>

#include "gui/pixelkit.h"

namespace {
using namespace Colour;

// Arrowheads of "size" pixels whose tip is at (x, y), opening away from the direction named.
void HeadLeft(QImage& image, int x, int y, int size) {
  for (int i = 0; i < size; ++i) VLine(image, x + i, y - i, y + i, Black);
}
void HeadRight(QImage& image, int x, int y, int size) {
  for (int i = 0; i < size; ++i) VLine(image, x - i, y - i, y + i, Black);
}
void HeadUp(QImage& image, int x, int y, int size) {
  for (int i = 0; i < size; ++i) HLine(image, x - i, x + i, y + i, Black);
}
void HeadDown(QImage& image, int x, int y, int size) {
  for (int i = 0; i < size; ++i) HLine(image, x - i, x + i, y - i, Black);
}
}  // namespace

QImage FramedTilePicture(TTile tile) {
  QImage image = Canvas(TileSize + 2, TileSize + 2, White);
  const QImage& picture = TileImage(tile);
  for (int y = 0; y < TileSize; ++y) {
    for (int x = 0; x < TileSize; ++x) image.setPixel(x + 1, y + 1, picture.pixel(x, y));
  }
  return image;
}

QImage RightArrowPicture() {
  QImage image = Canvas(15, 15, White);
  FillRect(image, 2, 6, 8, 8, Black);
  HeadRight(image, 12, 7, 5);
  return image;
}

QImage MoveLevelPicture() {
  QImage image = Canvas(15, 15, White);
  HLine(image, 1, 13, 7, Black);
  VLine(image, 7, 1, 13, Black);
  HeadLeft(image, 0, 7, 3);
  HeadRight(image, 14, 7, 3);
  HeadUp(image, 7, 0, 3);
  HeadDown(image, 7, 14, 3);
  return image;
}

QImage ResizeLevelPicture() {
  QImage image = Canvas(15, 15, White);
  // Width: a double arrow along the top right.
  HLine(image, 7, 13, 2, Black);
  HeadLeft(image, 6, 2, 3);
  HeadRight(image, 14, 2, 3);
  // Height: a double arrow down the lower left.
  VLine(image, 2, 7, 13, Black);
  HeadUp(image, 2, 6, 3);
  HeadDown(image, 2, 14, 3);
  // The grid that changes size: 3 x 3 cells of 2 x 2 pixels inside its rulings.
  for (int i = 0; i <= 3; ++i) {
    HLine(image, 5, 14, 5 + 3 * i, Black);
    VLine(image, 5 + 3 * i, 5, 14, Black);
  }
  // Keep the ground colour in the bottom-left corner, where transparency is read.
  Dot(image, 0, 14, White);
  return image;
}

QImage AutoAdjustPicture() {
  QImage image = Canvas(15, 15, White);
  for (int i = 0; i < 15; i += 2) {
    Dot(image, i, 0, Black);
    Dot(image, i, 14, Black);
    Dot(image, 0, i, Black);
    Dot(image, 14, i, Black);
  }
  Dot(image, 0, 14, White);
  // Four short arrows aiming at the centre, their tips one pixel short of it.
  HLine(image, 2, 3, 7, Black);
  HeadRight(image, 6, 7, 3);
  HLine(image, 11, 12, 7, Black);
  HeadLeft(image, 8, 7, 3);
  VLine(image, 7, 2, 3, Black);
  HeadDown(image, 7, 6, 3);
  VLine(image, 7, 11, 12, Black);
  HeadUp(image, 7, 8, 3);
  return image;
}

namespace {
struct TPlayColours {
  QRgb Ground, Outline, Square, Cross, Triangle;
};

QImage DrawPlay(const TPlayColours& c) {
  QImage image = Canvas(16, 16, c.Ground);
  // The circle: a ring of radius about 6.5 around the centre of the upper-left part.
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double d = std::hypot(x - 6.5, y - 6.5);
      if (d >= 5.6 && d <= 6.6) Dot(image, x, y, c.Outline);
    }
  }
  // The framed red square inside the circle.
  FillRect(image, 3, 3, 7, 7, c.Square);
  Frame(image, 3, 3, 7, 7, c.Outline);
  // The small ring with its yellow cross, lower right.
  Frame(image, 11, 9, 15, 13, c.Outline);
  Dot(image, 11, 9, c.Ground);
  Dot(image, 15, 9, c.Ground);
  Dot(image, 11, 13, c.Ground);
  Dot(image, 15, 13, c.Ground);
  HLine(image, 12, 14, 11, c.Cross);
  VLine(image, 13, 10, 12, c.Cross);
  // The framed blue triangle, pointing up, along the bottom.
  for (int i = 0; i <= 4; ++i) HLine(image, 6 - i, 6 + i, 10 + i, c.Triangle);
  for (int i = 0; i <= 4; ++i) {
    Dot(image, 6 - i, 10 + i, c.Outline);
    Dot(image, 6 + i, 10 + i, c.Outline);
  }
  HLine(image, 2, 10, 14, c.Outline);
  Dot(image, 0, 15, c.Ground);
  return image;
}
}  // namespace

QImage PlayLevelPicture() { return DrawPlay({Olive, Black, Red, Yellow, Blue}); }

QImage PlayLevelDisabledPicture() { return DrawPlay({Olive, Grey, White, White, White}); }
