// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/tiles.h"

#include <QLabel>
#include <QPixmap>
#include <array>
#include <cmath>
#include <map>

#include "gui/devicepixels.h"
#include "gui/pixelkit.h"

namespace {
QImage Filled(QRgb colour) { return Canvas(TileSize, TileSize, colour); }

// The target's cross is drawn at the size it is shown: blocks laid along a diagonal step by
// whole blocks and look lumpy at 1.5 times, so the strokes are squares of about the scale's
// width, moved one device pixel at a time. At 16 pixels it is six single pixels each way.
QImage TargetImage(int size) {
  QImage image = Canvas(size, size, Colour::Black);
  // The cross keeps 5/16 of the side free at each edge, rounded to whole pixels. Size 16 gives
  // begin 5, end 11 and thickness 1; size 24 gives begin 8, end 16 and thickness 2.
  const int begin = static_cast<int>(std::floor(5.0 * size / TileSize + 0.5));
  const int end = size - begin;
  const int thickness = std::max(1, static_cast<int>(std::floor(size / double(TileSize) + 0.5)));
  // A square is laid only while it fits before end: at size 24 that is k = 0 to 6, the last one
  // covering pixels 14 and 15.
  for (int k = 0; begin + k + thickness <= end; ++k) {
    const int at = begin + k;
    FillRect(image, at, at, at + thickness - 1, at + thickness - 1, Colour::Lime);
    // The mirror image of the square above: column c goes to size - 1 - c, so at size 16 column 5
    // pairs with column 10. This keeps the cross symmetric at any size.
    FillRect(image, size - at - thickness, at, size - at - 1, at + thickness - 1, Colour::Lime);
  }
  return image;
}

// Draws one tile at 16 pixels, with coordinates from 0 to 15. Parts meant to be symmetric sit at
// pairs that add up to 15, such as 3 and 12, so moving one means moving its partner.
QImage Draw(TTile tile) {
  using namespace Colour;
  switch (tile) {
    case TTile::Ground:
      return Filled(Black);
    case TTile::Wall: {
      QImage image = Filled(WallFace);
      Frame(image, 1, 1, 14, 14, Silver);
      for (const auto& [x, y] : {std::pair{3, 3}, {12, 3}, {3, 12}, {12, 12}})
        image.setPixel(x, y, Silver);
      return image;
    }
    case TTile::Target:
      return TargetImage(TileSize);
    case TTile::Box1: {
      QImage image = Filled(Maroon);
      Frame(image, 1, 1, 14, 14, Red);
      return image;
    }
    case TTile::Box2: {
      QImage image = Filled(Olive);
      Frame(image, 1, 1, 14, 14, Yellow);
      return image;
    }
    case TTile::Sokoban1: {
      QImage image = Filled(Cyan);
      Frame(image, 0, 0, 15, 15, Blue);
      FillRect(image, 2, 2, 6, 6, Blue);
      FillRect(image, 9, 2, 13, 6, Blue);
      image.setPixel(4, 4, Cyan);
      image.setPixel(11, 4, Cyan);
      FillRect(image, 2, 11, 13, 11, Blue);
      return image;
    }
    // The colours of Sokoban1 swapped, blue ground with cyan marks, so that the pusher on a target
    // can be told from the one on plain floor. The ten single pixels form two small crosses
    // centred on (4, 4) and (11, 4).
    case TTile::Sokoban2: {
      QImage image = Filled(Blue);
      Frame(image, 1, 1, 14, 14, Cyan);
      FillRect(image, 7, 2, 8, 6, Cyan);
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
        image.setPixel(x, y, Cyan);
      FillRect(image, 2, 7, 13, 8, Cyan);
      FillRect(image, 5, 12, 10, 12, Cyan);
      return image;
    }
  }
  // Reached only by a value that is no enumerator, which then looks like floor.
  return Filled(Black);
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
    default:
      // Besides the space, this takes the 'X' that TPlayBoard::CellAt answers off the grid.
      return TTile::Ground;
  }
}

const QImage& TileImage(TTile tile) {
  // Filled on the first call and indexed by the enumerator's value, so TileCount has to match the
  // number of enumerators in TTile. The returned references stay good until the program ends.
  static const std::array<QImage, TileCount> tiles = [] {
    std::array<QImage, TileCount> images;
    for (int i = 0; i < TileCount; ++i) images[i] = Draw(static_cast<TTile>(i));
    return images;
  }();
  return tiles[static_cast<int>(tile)];
}

const QImage& TileImageFor(char cell) { return TileImage(TileFor(cell)); }

const QImage& TileImage(TTile tile, int size) {
  // A size of zero or less falls back to the 16 pixel picture, so no empty pictures enter the map
  // below.
  if (size == TileSize || size <= 0) return TileImage(tile);
  // A handful of sizes at most (one per screen scale), each drawn on first use.
  static std::map<int, std::array<QImage, TileCount>> scaled;
  // One lookup both finds and inserts; fresh is true only when this size was not there yet. Map
  // entries do not move when others are added, so references handed out for one size survive the
  // arrival of another.
  auto [at, fresh] = scaled.try_emplace(size);
  if (fresh) {
    for (int i = 0; i < TileCount; ++i) {
      const auto kind = static_cast<TTile>(i);
      // The target is drawn anew from its strokes at this size; the other kinds are scaled from
      // their 16 pixel pictures.
      at->second[i] = kind == TTile::Target ? TargetImage(size)
                                            : ScaledPicture(TileImage(kind), QSize(size, size));
    }
  }
  return at->second[static_cast<int>(tile)];
}

const QImage& TileImageFor(char cell, int size) { return TileImage(TileFor(cell), size); }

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

void AddTileControls(QWidget* form) {
  for (int i = 0; i < TileCount; ++i) {
    const auto tile = static_cast<TTile>(i);
    // The form is the parent and deletes the label, so no pointer is kept; the object name set
    // next is the way to find it again.
    auto* image = new QLabel(form);
    image->setObjectName(QString::fromLatin1(TileControlName(tile)));
    image->setPixmap(QPixmap::fromImage(TileImage(tile)));
    image->setGeometry(0, 0, TileSize, TileSize);
    // An explicitly hidden child stays hidden when its form is shown. Without this all seven
    // labels would appear on top of each other in the top left corner.
    image->hide();
  }
}
