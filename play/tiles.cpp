/*
 * Turns level characters into 16 by 16 pictures and control names, with no image files involved. A
 * character is first mapped to a TTile; that value then selects a picture from a table that is
 * drawn in code once, on first use, and shared by later callers. The control names are a separate
 * lookup on the same TTile and touch no image.
 */
#include "play/tiles.h"

#include <array>

namespace {
QImage Filled(QRgb colour) {
  QImage image(16, 16, QImage::Format_RGB32);
  // A QImage made from a size starts with uninitialised pixels, so the fill must come before any
  // drawing.
  image.fill(colour);
  return image;
}

// Draws a one-pixel square ring whose corners are (from, from) and (to, to), both ends included.
// Both must stay within 0 to 15 for these images: 1 and 14 leave a one-pixel margin, 0 and 15
// follow the edge.
void Outline(QImage& image, int from, int to, QRgb colour) {
  for (int i = from; i <= to; ++i) {
    image.setPixel(i, from, colour);
    image.setPixel(i, to, colour);
    image.setPixel(from, i, colour);
    image.setPixel(to, i, colour);
  }
}

// Both corners are inclusive, so 7, 2, 8, 6 fills two columns by five rows.
void FillRect(QImage& image, int x0, int y0, int x1, int y1, QRgb colour) {
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) image.setPixel(x, y, colour);
  }
}

QImage Draw(TTile tile) {
  const QRgb black = qRgb(0, 0, 0);
  const QRgb lightGrey = qRgb(0xC0, 0xC0, 0xC0);
  const QRgb cyan = qRgb(0, 0xFF, 0xFF);
  const QRgb blue = qRgb(0, 0, 0xFF);
  switch (tile) {
    case TTile::Ground:
      return Filled(black);
    case TTile::Wall: {
      QImage image = Filled(qRgb(0x60, 0x60, 0x60));
      Outline(image, 1, 14, lightGrey);
      for (const auto& [x, y] : {std::pair{3, 3}, {12, 3}, {3, 12}, {12, 12}})
        image.setPixel(x, y, lightGrey);
      return image;
    }
    case TTile::Target: {
      QImage image = Filled(black);
      // Two diagonals cross: i = 0 sets (5, 5) and (10, 5), i = 5 sets (10, 10) and (5, 10).
      for (int i = 0; i < 6; ++i) {
        image.setPixel(5 + i, 5 + i, qRgb(0, 0xFF, 0));
        image.setPixel(10 - i, 5 + i, qRgb(0, 0xFF, 0));
      }
      return image;
    }
    case TTile::Box1: {
      QImage image = Filled(qRgb(0x80, 0, 0));
      Outline(image, 1, 14, qRgb(0xFF, 0, 0));
      return image;
    }
    case TTile::Box2: {
      QImage image = Filled(qRgb(0x80, 0x80, 0));
      Outline(image, 1, 14, qRgb(0xFF, 0xFF, 0));
      return image;
    }
    case TTile::Sokoban1: {
      QImage image = Filled(cyan);
      Outline(image, 0, 15, blue);
      FillRect(image, 2, 2, 6, 6, blue);
      FillRect(image, 9, 2, 13, 6, blue);
      // The centre of the 5 by 5 square from 2 to 6; set after the fill, which would otherwise
      // cover it.
      image.setPixel(4, 4, cyan);
      image.setPixel(11, 4, cyan);
      FillRect(image, 2, 11, 13, 11, blue);
      return image;
    }
    case TTile::Sokoban2: {
      QImage image = Filled(blue);
      Outline(image, 1, 14, cyan);
      FillRect(image, 7, 2, 8, 6, cyan);
      for (const auto& [x, y] : {std::pair{3, 3},
                                 {5, 3},
                                 {4, 4},
                                 {3, 5},
                                 {5, 5},
                                 {10, 3},
                                 {12, 3},
                                 {11, 4},
                                 {10, 5},
                                 {12, 5}})
        image.setPixel(x, y, cyan);
      FillRect(image, 2, 7, 13, 8, cyan);
      FillRect(image, 5, 12, 10, 12, cyan);
      return image;
    }
  }
  return Filled(black);
}
}  // namespace

TTile TileFor(char cell) {
  switch (cell) {
    case '#':
      return TTile::Wall;
    case '.':
      return TTile::Target;
    case '$':
      return TTile::Box1;
    case '*':
      return TTile::Box2;
    case '@':
      return TTile::Sokoban1;
    case '+':
      return TTile::Sokoban2;
    // A space and any unrecognised character both become ground.
    default:
      return TTile::Ground;
  }
}

const QImage& TileImage(TTile tile) {
  static const std::array<QImage, 7> tiles = [] {
    std::array<QImage, 7> images;
    // Slot i holds the picture for enum value i, which the lookup below relies on; a further TTile
    // value needs both 7s raised.
    for (int i = 0; i < 7; ++i) images[i] = Draw(static_cast<TTile>(i));
    return images;
  }();
  return tiles[static_cast<int>(tile)];
}

const QImage& TileImageFor(char cell) { return TileImage(TileFor(cell)); }

const char* TileControlName(TTile tile) {
  switch (tile) {
    case TTile::Wall:
      return "IMGWall";
    case TTile::Target:
      return "IMGTarget";
    case TTile::Box1:
      return "IMGBox1";
    case TTile::Box2:
      return "IMGBox2";
    case TTile::Sokoban1:
      return "IMGSokoban1";
    case TTile::Sokoban2:
      return "IMGSokoban2";
    case TTile::Ground:
      return "IMGGround";
  }
  return "IMGGround";
}
