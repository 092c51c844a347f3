// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Tool-button pictures that more than one window shows, drawn in code like the others. The
// ground colour sits in the bottom-left pixel, which the tool button draws transparent.

#include <QImage>

// 16 x 16: a small table with a blue title bar on olive (the Extra Infos button of the Play
// window and of the Editor).
QImage ExtraInfosPicture();
