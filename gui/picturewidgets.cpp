#include "gui/picturewidgets.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionToolButton>
#include <QStylePainter>

#include "gui/devicepixels.h"
#include "gui/qtwidgets.h"

void PaintPictureCentred(QPainter& painter, const QWidget* widget, const QImage& picture) {
  if (picture.isNull()) return;
  painter.save();
  const TDeviceArea area = PaintInDevicePixels(painter, widget);
  const QSize size = DevicePixels(picture.size(), area.Ratio());
  const QSize room = area.Size();
  const QPoint at((room.width() - size.width()) / 2, (room.height() - size.height()) / 2);
  painter.drawImage(at, ScaledPicture(picture, size));
  painter.restore();
}

TPictureButton::TPictureButton(const QImage& picture, QWidget* parent)
    : QToolButton(parent), Shown(WithTransparentGround(picture)) {
  setIconSize(picture.size());
  setIcon(QIcon(QPixmap::fromImage(Shown)));
}

void TPictureButton::SetDisabledPicture(const QImage& picture) {
  ShownWhenDisabled = WithTransparentGround(picture);
  QIcon withDisabled = icon();
  withDisabled.addPixmap(QPixmap::fromImage(ShownWhenDisabled), QIcon::Disabled);
  setIcon(withDisabled);
}

void TPictureButton::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionToolButton option;
  initStyleOption(&option);
  // The style draws the button; the picture is drawn here, in device pixels.
  option.icon = QIcon();
  option.text.clear();
  painter.drawComplexControl(QStyle::CC_ToolButton, option);
  if (isEnabled()) {
    PaintPictureCentred(painter, this, Shown);
  } else if (!ShownWhenDisabled.isNull()) {
    PaintPictureCentred(painter, this, ShownWhenDisabled);
  } else {
    // The desktop's own greying, made from the picture at its drawn size.
    const QPixmap greyed =
        style()->generatedIconPixmap(QIcon::Disabled, QPixmap::fromImage(Shown), &option);
    PaintPictureCentred(painter, this, greyed.toImage());
  }
}

TPictureLabel::TPictureLabel(QWidget* parent) : QLabel(parent) { setAlignment(Qt::AlignCenter); }

void TPictureLabel::SetPicture(const QImage& picture) {
  Shown = picture;
  setPixmap(QPixmap::fromImage(picture));
}

void TPictureLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintPictureCentred(painter, this, Shown);
}
