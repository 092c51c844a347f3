// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Small pieces every window shares: hints, backgrounds, the window font, Latin-1 texts.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>
#include <string>

class QWidget;

// A hint "short|long": the tooltip shows the part before the first '|', the status bar the part
// after it; a hint without '|' is both. The same two parts are the widget's accessible name and
// description.
void SetHint(QWidget* widget, const QString& hint);
// The picture with the colour of its bottom-left pixel made transparent.
QImage WithTransparentGround(const QImage& picture);
// The widget fills its background with this colour.
void SetBackground(QWidget* widget, QColor colour);
// Tahoma 11 pixels when present (Debian's fonts-wine ships one), else the desktop's sans face.
QFont WindowFont();
// The silver of the Play window's info line and the About text.
inline QColor Silver() { return QColor(192, 192, 192); }
// What a screen reader says for the widget: its accessible name and description, each set only
// when it changes, so that Qt tells the screen reader once per change.
void SetAccessibleTexts(QWidget* widget, const QString& name, const QString& description);
// Level texts are bytes: each byte is one Latin-1 character on screen and back.
QString FromBytes(const std::string& bytes);
std::string ToBytes(const QString& text);
