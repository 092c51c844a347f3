// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Drawing small pictures pixel by pixel, so that every tile and button looks the same on every
// desktop whatever its style, scaling or antialiasing. Coordinates are inclusive, and a pixel
// outside the picture is left out rather than written.

#include <QImage>

// The classic sixteen-colour palette that the pictures keep to.
namespace Colour {
inline constexpr QRgb Black = qRgb(0x00, 0x00, 0x00);
inline constexpr QRgb White = qRgb(0xFF, 0xFF, 0xFF);
inline constexpr QRgb Grey = qRgb(0x80, 0x80, 0x80);
inline constexpr QRgb Silver = qRgb(0xC0, 0xC0, 0xC0);
inline constexpr QRgb Maroon = qRgb(0x80, 0x00, 0x00);
inline constexpr QRgb Red = qRgb(0xFF, 0x00, 0x00);
inline constexpr QRgb Green = qRgb(0x00, 0x80, 0x00);
inline constexpr QRgb Lime = qRgb(0x00, 0xFF, 0x00);
inline constexpr QRgb Olive = qRgb(0x80, 0x80, 0x00);
inline constexpr QRgb Yellow = qRgb(0xFF, 0xFF, 0x00);
inline constexpr QRgb Navy = qRgb(0x00, 0x00, 0x80);
inline constexpr QRgb Blue = qRgb(0x00, 0x00, 0xFF);
inline constexpr QRgb Purple = qRgb(0x80, 0x00, 0x80);
inline constexpr QRgb Cyan = qRgb(0x00, 0xFF, 0xFF);
}  // namespace Colour

// An opaque picture (QImage::Format_RGB32) filled with its ground colour.
QImage Canvas(int width, int height, QRgb ground);
void Dot(QImage& image, int x, int y, QRgb colour);
void HLine(QImage& image, int x0, int x1, int y, QRgb colour);
void VLine(QImage& image, int x, int y0, int y1, QRgb colour);
void FillRect(QImage& image, int x0, int y0, int x1, int y1, QRgb colour);
// The one-pixel border of the rectangle.
void Frame(QImage& image, int x0, int y0, int x1, int y1, QRgb colour);
