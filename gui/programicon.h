// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program's icon: the pusher, a box and a target in a stretch of corridor between two rows of
// wall, in the colours and the look of the board's own tiles. The title bars, the task bar and
// the icons installed for the desktop's menu all come from here, so they show one picture.
//
// From 48 pixels up it is the board's tiles themselves, each of their pixels a square of whole
// pixels; below that a tile would lose its lines, so 16, 24 and 32 pixels are set by hand.

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QList>

// The sizes drawn for their own sake: the window manager gets these, and the desktop files
// install them.
QList<int> ProgramIconSizes();

// The icon as a square of `size` pixels (QImage::Format_ARGB32; what is not picture is
// transparent). Each size of ProgramIconSizes() has its own drawing: the hand-set pictures at 16,
// 24 and 32, the 48-pixel corridor of tiles at 48, and from 64 up that corridor at the largest
// whole factor that leaves at least an eighth of the side free all round. Any other size gets the
// largest of these that fits, centred, and below 16 the 16-pixel picture made smaller.
QImage ProgramIconImage(int size);

// The scalable icon: the 48-pixel corridor as SVG rectangles, one unit a pixel, on a square of
// 64 units with the same free border as the 64-pixel icon, so that it draws what the 64, 128
// and 256-pixel icons show.
QByteArray ProgramIconSvg();

// The icon every window carries, drawn at the size that is asked for when it is asked for.
QIcon ProgramIcon();
