// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/buttonpictures.h"

#include "gui/pixelkit.h"

using namespace Colour;

QImage ExtraInfosPicture() {
  QImage image = Canvas(16, 16, Olive);
  FillRect(image, 1, 2, 14, 13, Black);
  FillRect(image, 2, 3, 13, 4, Blue);
  FillRect(image, 2, 5, 13, 12, White);
  // Ruled cells: one vertical rule and two horizontal ones.
  FillRect(image, 6, 5, 6, 12, Black);
  FillRect(image, 2, 7, 13, 7, Black);
  FillRect(image, 2, 10, 13, 10, Black);
  return image;
}
