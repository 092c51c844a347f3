// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The five 16 x 16 pictures of the Extra Infos tool bar, drawn in code in the sixteen colours of
// the classic palette. Each one stands on an olive ground (128, 128, 0), which the tool buttons
// make transparent because it is the colour of the bottom-left pixel.

#include <QImage>

QImage UpdatePicture();    // a hand holding a pencil, writing on a white sheet
QImage ApplyPicture();     // a green check mark
QImage CancelPicture();    // a dark red cross
QImage SendMailPicture();  // a closed envelope
QImage WebSitePicture();   // a browser window with a blue title bar, text and a bar chart
