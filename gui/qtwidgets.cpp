// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/qtwidgets.h"

#include <QDir>
#include <QFontDatabase>
#include <QWidget>

void SetHint(QWidget* widget, const QString& hint) {
  // Only the first bar splits, so "Open|Open a file|x" gives the tooltip "Open" and the status
  // text "Open a file|x".
  const qsizetype bar = hint.indexOf('|');
  widget->setToolTip(bar < 0 ? hint : hint.left(bar));
  widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
  // A picture button has no text of its own: a screen reader says the hint instead.
  widget->setAccessibleName(widget->toolTip());
  widget->setAccessibleDescription(widget->statusTip());
}

void SetAccessibleTexts(QWidget* widget, const QString& name, const QString& description) {
  if (widget->accessibleName() != name) widget->setAccessibleName(name);
  if (widget->accessibleDescription() != description) widget->setAccessibleDescription(description);
}

QImage WithTransparentGround(const QImage& picture) {
  // The conversion guarantees an alpha channel and one QRgb per pixel, which the cast of scanLine
  // below relies on. A null picture stays null and leaves before its height of 0 could ask for row
  // -1.
  QImage image = picture.convertToFormat(QImage::Format_ARGB32);
  if (image.isNull()) return image;
  // Taken before the loop, because the loop clears this very pixel. The comparison covers the
  // whole picture, so an enclosed spot of the same colour turns transparent as well.
  const QRgb ground = image.pixel(0, image.height() - 1);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (line[x] == ground) line[x] = qRgba(0, 0, 0, 0);
    }
  }
  return image;
}

void SetBackground(QWidget* widget, QColor colour) {
  QPalette palette = widget->palette();
  palette.setColor(QPalette::Window, colour);
  widget->setPalette(palette);
  // A child widget does not paint its palette's Window colour by itself; without this flag the new
  // colour would not show.
  widget->setAutoFillBackground(true);
}

QFont WindowFont() {
  // Runs once, on the first call. Qt's font database needs the application object, so that call
  // has to come after the object is created.
  static const QFont font = [] {
    // fonts-wine installs a Tahoma face outside the fontconfig path; register it once if there.
    for (const QString& dir : {QStringLiteral("/usr/share/wine/fonts")}) {
      for (const QString& file : QDir(dir).entryList({QStringLiteral("tahoma*.ttf")}, QDir::Files))
        QFontDatabase::addApplicationFont(dir + '/' + file);
    }
    QFont result(QStringLiteral("Tahoma"));
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(11);
    return result;
  }();
  return font;
}

QString FromBytes(const std::string& bytes) {
  // The explicit length keeps zero bytes inside the text instead of stopping at the first one.
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

std::string ToBytes(const QString& text) {
  // A character outside Latin-1 has no byte of its own and is lost here, so the round trip is
  // exact only for texts that FromBytes could have made.
  const QByteArray latin1 = text.toLatin1();
  return std::string(latin1.constData(), static_cast<std::size_t>(latin1.size()));
}
