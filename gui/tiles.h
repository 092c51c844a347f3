// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The seven 16 x 16 tile pictures and the one mapping from cell character to tile that the Play
// window, the Editor's level picture and its current-cell preview all use.

#include <QImage>

class QWidget;

enum class TTile { Wall, Target, Box1, Box2, Sokoban1, Sokoban2, Ground };
inline constexpr int TileCount = 7;
// A tile's side in pixels: the Play board's pitch, and the square inside each Editor grid cell.
inline constexpr int TileSize = 16;
// The face of the wall tile, between its silver lines (the icon's walls share it).
inline constexpr QRgb WallFace = qRgb(0x60, 0x60, 0x60);

// '#' wall, '.' target, '$' box, '*' box on target, '@' pusher, '+' pusher on target, anything
// else floor.
TTile TileFor(char cell);
// Opaque 16 x 16 pictures (QImage::Format_RGB32), drawn once and shared.
const QImage& TileImage(TTile tile);
const QImage& TileImageFor(char cell);
// The same pictures drawn at `size` device pixels a side, for a scaled screen: every tile of a
// kind is the same picture, and one that is symmetric at 16 pixels stays symmetric.
const QImage& TileImage(TTile tile, int size);
const QImage& TileImageFor(char cell, int size);
// The form-designer names of the hidden image controls: "IMGWall", "IMGTarget", ...
const char* TileControlName(TTile tile);
// The seven hidden image controls ("IMGWall", ...) that the Play and Editor forms carry.
void AddTileControls(QWidget* form);
