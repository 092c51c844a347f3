// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/picturewidgets.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "gui/devicepixels.h"
#include "gui/qtwidgets.h"

// Paints pictures over a plain tool button or label, at a size counted in device pixels. Both
// widgets hand their TDevicePicture to PaintCentred, which keeps the scaled copy until the wanted
// size changes. Setting a new picture replaces the whole TDevicePicture, which also discards the
// old copy.
void TDevicePicture::PaintCentred(QPainter& painter, const QWidget* widget) {
  if (Source.isNull()) return;
  painter.save();
  const TDeviceArea area = PaintInDevicePixels(painter, widget);
  const QSize size = DevicePixels(Source.size(), area.Ratio());
  if (Scaled.size() != size) Scaled = ScaledPicture(Source, size);
  const QSize room = area.Size();
  // Whole-number division keeps the position a whole number: a room of 29 and a picture of 20 give
  // 4.
  painter.drawImage(QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2),
                    Scaled);
  painter.restore();
}

TPictureButton::TPictureButton(const QImage& picture, QWidget* parent)
    : QToolButton(parent), Shown(WithTransparentGround(picture)) {
  setIconSize(picture.size());
  setIcon(QIcon(QPixmap::fromImage(Shown.Picture())));
}

void TPictureButton::SetDisabledPicture(const QImage& picture) {
  ShownWhenDisabled = TDevicePicture(WithTransparentGround(picture));
  // Starts from a copy of the present icon, so the normal picture set in the constructor is kept.
  QIcon withDisabled = icon();
  withDisabled.addPixmap(QPixmap::fromImage(ShownWhenDisabled.Picture()), QIcon::Disabled);
  setIcon(withDisabled);
}

void TPictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  // With icon and text emptied, the style has no picture of its own to draw under ours.
  initStyleOption(&option);
  // The style draws the button; the picture is drawn here, in device pixels.
  option.icon = QIcon();
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  if (isEnabled()) {
    Shown.PaintCentred(painter, this);
    return;
  }
  // A picture from SetDisabledPicture is not null and so takes precedence; a generated one is kept
  // for later paints.
  if (ShownWhenDisabled.IsNull()) {
    // The desktop's own greying, made once from the picture at its drawn size.
    ShownWhenDisabled = TDevicePicture(
        style()
            ->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(Shown.Picture()), &option)
            .toImage());
  }
  ShownWhenDisabled.PaintCentred(painter, this);
}

TPictureLabel::TPictureLabel(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void TPictureLabel::SetPicture(const QImage& picture) {
  Shown = TDevicePicture(picture);
  setPixmap(QPixmap::fromImage(picture));
}

// QLabel's own painting is not called, as it would draw the pixmap a second time.
void TPictureLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  Shown.PaintCentred(painter, this);
}
