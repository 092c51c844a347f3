// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Editor's tool-bar pictures, drawn in code so the program carries no image files. Each
// picture keeps the ground colour in its bottom-left pixel, which the tool bar draws transparent.

#include <QImage>

#include "gui/tiles.h"

// The Extra Infos button shows the same picture as the Play window's: ExtraInfosPicture() of
// windows/playpictures.h.

// A tile inside a one-pixel white frame, 18 x 18 (the seven cell buttons).
QImage FramedTilePicture(TTile tile);
// 15 x 15, a black arrow pointing right on white.
QImage RightArrowPicture();
// 15 x 15, black on white: a cross with an outward arrowhead at each of its four ends.
QImage MoveLevelPicture();
// 15 x 15, black on white: a left-right double arrow at the top right, an up-down double arrow
// at the lower left, a small ruled 3 x 3 grid at the lower right.
QImage ResizeLevelPicture();
// 15 x 15, black on white: four arrows pointing at the centre inside a dotted frame.
QImage AutoAdjustPicture();
// 16 x 16 on olive: a black circle holding a framed red square, a small black ring with a yellow
// cross, and a framed blue triangle.
QImage PlayLevelPicture();
// The Play picture for the disabled state: the same shapes in grey and white.
QImage PlayLevelDisabledPicture();
