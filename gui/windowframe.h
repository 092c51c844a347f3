// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The frame the window manager has put around a top-level window, read from the X server when
// the program runs on X. Qt keeps its own copy of it, which can miss the window manager's
// framing when the two race (the program then believes for good that its window has no frame).

#include <QMargins>

class QWidget;

// The frame's widths in the window's logical pixels; Qt's own reading where the X server cannot
// be asked (another platform, or no frame set yet).
QMargins WindowManagerFrame(const QWidget* window);
