// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/devicepixels.h"

#include <QPainter>
#include <QTransform>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

// Converts sizes, rectangles and positions between logical and device pixels, and resizes pictures
// by repeating or dropping whole pixels. A TDeviceArea carries the ratio, the shift and the
// logical size: going to device pixels multiplies by the ratio and subtracts the shift, and
// ToLogical does the reverse. Of derives the shift from the widget's place in its window,
// PaintInDevicePixels from the painter's transform. The 1e-9 terms absorb floating-point noise, so
// that a value a hair off a whole number does not gain or lose a pixel.
int DevicePixels(int logical, qreal ratio) {
  return static_cast<int>(std::floor(logical * ratio + 0.5));
}

QSize DevicePixels(QSize logical, qreal ratio) {
  return QSize(DevicePixels(logical.width(), ratio), DevicePixels(logical.height(), ratio));
}

namespace {
// For each of `size` device pixels, the picture's pixel it shows. Pixel i of `count` covers the
// device pixels from edge[i] to edge[i + 1]; the edges of the first half are rounded from the
// exact ones and those of the second half mirror them.
std::vector<int> SourceIndex(int count, int size) {
  std::vector<int> edge(static_cast<std::size_t>(count) + 1);
  for (int i = 0; 2 * i <= count; ++i) {
    edge[static_cast<std::size_t>(i)] =
        static_cast<int>(std::floor(static_cast<double>(i) * size / count + 0.5));
    // Scaling 16 pixels to 20 gives the edges 0, 1, 3, 4, 5 on the left and 15, 16, 17, 19, 20 on
    // the right, so the two-pixel blocks sit at matching places. With an even count the middle
    // edge is written twice and the mirrored value stays.
    edge[static_cast<std::size_t>(count - i)] = size - edge[static_cast<std::size_t>(i)];
  }
  std::vector<int> index(static_cast<std::size_t>(std::max(size, 0)));
  for (int i = 0; i < count; ++i) {
    // When shrinking, two edges can coincide; that pixel's range is then empty and it is left out.
    for (int at = edge[static_cast<std::size_t>(i)]; at < edge[static_cast<std::size_t>(i) + 1];
         ++at)
      index[static_cast<std::size_t>(at)] = i;
  }
  return index;
}
}  // namespace

QImage ScaledPicture(const QImage& picture, QSize size) {
  if (picture.isNull() || size.isEmpty()) return {};
  if (size == picture.size()) return picture;
  // The copy below reads and writes whole QRgb values, so the source must have 32 bits a pixel.
  const QImage source =
      picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32
          ? picture
          : picture.convertToFormat(QImage::Format_ARGB32);
  const std::vector<int> columns = SourceIndex(source.width(), size.width());
  const std::vector<int> rows = SourceIndex(source.height(), size.height());
  QImage scaled(size, source.format());
  for (int y = 0; y < size.height(); ++y) {
    const auto* from = reinterpret_cast<const QRgb*>(source.constScanLine(rows[y]));
    auto* to = reinterpret_cast<QRgb*>(scaled.scanLine(y));
    for (int x = 0; x < size.width(); ++x) to[x] = from[columns[x]];
  }
  return scaled;
}

TDeviceArea::TDeviceArea(qreal ratio, QPointF shift, QSize logicalSize)
    : DeviceRatio(ratio), Shift(shift), LogicalSize(logicalSize) {}

namespace {
// The distance up to the next whole device pixel: an offset of 3.75 gives 0.25, a whole one gives
// 0.
qreal ShiftFrom(qreal offset) { return std::ceil(offset - 1e-9) - offset; }
}  // namespace

TDeviceArea TDeviceArea::Of(const QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  const QPoint offset = widget->mapTo(widget->window(), QPoint(0, 0));
  return TDeviceArea(ratio, QPointF(ShiftFrom(offset.x() * ratio), ShiftFrom(offset.y() * ratio)),
                     widget->size());
}

QSize TDeviceArea::Size() const {
  return QSize(static_cast<int>(std::floor(LogicalSize.width() * DeviceRatio - Shift.x() + 1e-9)),
               static_cast<int>(std::floor(LogicalSize.height() * DeviceRatio - Shift.y() + 1e-9)));
}

// Rounds outwards. At ratio 1.25 and shift 0.25, x = 2 with width 2 runs from 2.25 to 4.75 and
// becomes pixels 2 to 4; QRect's corners are inclusive, hence the - 1.
QRect TDeviceArea::ToDevice(const QRect& logical) const {
  const int left = static_cast<int>(std::floor(logical.x() * DeviceRatio - Shift.x() + 1e-9));
  const int top = static_cast<int>(std::floor(logical.y() * DeviceRatio - Shift.y() + 1e-9));
  const int right =
      static_cast<int>(std::ceil((logical.x() + logical.width()) * DeviceRatio - Shift.x() - 1e-9));
  const int bottom = static_cast<int>(
      std::ceil((logical.y() + logical.height()) * DeviceRatio - Shift.y() - 1e-9));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Also rounds outwards, so a round trip may grow: those pixels 2 to 4 come back as logical 1 to 4.
QRect TDeviceArea::ToLogical(const QRect& device) const {
  const int left = static_cast<int>(std::floor((device.x() + Shift.x()) / DeviceRatio + 1e-9));
  const int top = static_cast<int>(std::floor((device.y() + Shift.y()) / DeviceRatio + 1e-9));
  const int right =
      static_cast<int>(std::ceil((device.x() + device.width() + Shift.x()) / DeviceRatio - 1e-9));
  const int bottom =
      static_cast<int>(std::ceil((device.y() + device.height() + Shift.y()) / DeviceRatio - 1e-9));
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Not clamped to Size(): with a shift of 0.25, logical 0 gives -1.
QPoint TDeviceArea::ToDevice(QPointF logical) const {
  return QPoint(static_cast<int>(std::floor(logical.x() * DeviceRatio - Shift.x() + 1e-9)),
                static_cast<int>(std::floor(logical.y() * DeviceRatio - Shift.y() + 1e-9)));
}

// The change is combined with the painter's transform and stays in force, so a caller that needs
// the old coordinates again must save the painter first and restore it afterwards.
TDeviceArea PaintInDevicePixels(QPainter& painter, const QWidget* widget) {
  const qreal ratio = widget->devicePixelRatioF();
  // Where the widget's origin lies on the painter's device (a window's back buffer, or the
  // image of a grab), which may be a fraction of a device pixel.
  const QTransform device = painter.deviceTransform();
  const QPointF shift(ShiftFrom(device.dx()), ShiftFrom(device.dy()));
  painter.setWorldTransform(
      QTransform(1 / ratio, 0, 0, 1 / ratio, -shift.x() / ratio, -shift.y() / ratio), true);
  return TDeviceArea(ratio, shift, widget->size());
}
