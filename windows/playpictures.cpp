// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/playpictures.h"

#include <cmath>
#include <cstdlib>

#include "gui/pixelkit.h"

namespace {
using namespace Colour;

// A triangle 6 columns wide and 11 rows high whose tip is at (tipX, 8); it opens towards
// direction (+1 right, -1 left).
void Triangle(QImage& image, int tipX, int direction) {
  for (int c = 0; c < 6; ++c)
    FillRect(image, tipX + direction * c, 8 - c, tipX + direction * c, 8 + c, Green);
}
}  // namespace

QImage FirstPicture() {
  QImage image = Canvas(17, 17, White);
  FillRect(image, 3, 3, 4, 13, Green);
  Triangle(image, 6, +1);
  return image;
}

QImage PreviousPicture() {
  QImage image = Canvas(17, 17, White);
  Triangle(image, 5, +1);
  return image;
}

QImage RandomPicture() {
  QImage image = Canvas(17, 17, White);
  for (int y = 3; y <= 13; ++y) {
    for (int x = 3; x <= 13; ++x) {
      if (std::abs(x - 8) + std::abs(y - 8) <= 5) image.setPixel(x, y, Purple);
    }
  }
  return image;
}

QImage NextPicture() {
  QImage image = Canvas(17, 17, White);
  Triangle(image, 11, -1);
  return image;
}

QImage LastPicture() {
  QImage image = Canvas(17, 17, White);
  Triangle(image, 10, -1);
  FillRect(image, 12, 3, 13, 13, Green);
  return image;
}

QImage RetryPicture() {
  QImage image = Canvas(16, 16, Olive);
  // A ring round the centre, open at the upper right where the arrow head points into the gap.
  const double pi = std::acos(-1.0);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const double dx = x - 7.5;
      const double dy = y - 7.5;
      const double radius = std::sqrt(dx * dx + dy * dy);
      const double angle = std::atan2(-dy, dx) * 180.0 / pi;  // counter-clockwise from the right
      if (radius >= 5.0 && radius <= 6.9 && !(angle > 20.0 && angle < 75.0))
        image.setPixel(x, y, Red);
    }
  }
  // The arrow head at the ring's upper end, pointing right into the gap.
  for (int c = 0; c < 4; ++c) FillRect(image, 9 + c, 0 + c, 9 + c, 6 - c, Red);
  // The exclamation mark.
  FillRect(image, 7, 4, 8, 8, Black);
  FillRect(image, 7, 10, 8, 11, Black);
  return image;
}

QImage EditPicture() {
  QImage image = Canvas(16, 16, Purple);
  // The hammer on the left: a black head across the top and an olive handle down from it.
  FillRect(image, 0, 1, 5, 3, Black);
  FillRect(image, 2, 4, 3, 14, Olive);
  // The wrench in the middle: a white shaft under an open jaw, edged in grey so that it still
  // shows on a light tool bar.
  FillRect(image, 6, 1, 10, 4, Grey);
  FillRect(image, 7, 1, 9, 3, White);
  image.setPixel(8, 1, Purple);
  image.setPixel(8, 2, Purple);
  FillRect(image, 7, 4, 9, 14, Grey);
  FillRect(image, 8, 4, 8, 14, White);
  // The screwdriver on the right: a silver blade above a red handle.
  FillRect(image, 12, 1, 13, 7, Silver);
  FillRect(image, 11, 8, 14, 14, Red);
  return image;
}
