// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The pictures of the Play window's tool buttons, drawn pixel by pixel so that each one is the
// same on every desktop. Each keeps its ground colour in the bottom-left pixel, which the tool
// button draws transparent.

#include <QImage>

QImage FirstPicture();     // 17 x 17: a bar and a triangle pointing left, dark green on white
QImage PreviousPicture();  // 17 x 17: a triangle pointing left
QImage RandomPicture();    // 17 x 17: a purple diamond
QImage NextPicture();      // 17 x 17: a triangle pointing right
QImage LastPicture();      // 17 x 17: a triangle pointing right and a bar
QImage RetryPicture();     // 16 x 16: a red circular arrow round a black '!' on olive
QImage EditPicture();      // 16 x 16: hammer, wrench and screwdriver on purple
// The Extra Infos button is shared with the Editor: ExtraInfosPicture() of gui/buttonpictures.h.
