// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Pictures in whole device pixels. A screen scaled by a fractional factor (1.25, 1.5) would
// otherwise get each 16-pixel picture stretched by Qt at whatever fraction of a pixel it lands
// on: rivets of different sizes, lumpy crosses, neighbouring tiles that differ. Every picture is
// instead redrawn once at a whole number of device pixels and put down on whole device pixels.

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

class QPainter;
class QWidget;

// The whole number of device pixels nearest to `logical` pixels at the ratio (halves round up).
int DevicePixels(int logical, qreal ratio);
QSize DevicePixels(QSize logical, qreal ratio);

// The picture at a new size, each of its pixels a block of whole device pixels. The blocks are
// laid out mirror-wise from both edges, so a picture that is symmetric stays symmetric.
QImage ScaledPicture(const QImage& picture, QSize size);

// A widget's area counted in device pixels from the first device pixel wholly inside it.
class TDeviceArea {
 public:
  // `shift` is how far that first pixel lies inside the widget, in device pixels (0 <= shift < 1
  // on each axis; 0 at whole-number ratios).
  TDeviceArea(qreal ratio, QPointF shift, QSize logicalSize);
  // The area of a widget on its screen, for mouse positions and updates.
  static TDeviceArea Of(const QWidget* widget);

  qreal Ratio() const { return DeviceRatio; }
  // The device pixels wholly inside the widget.
  QSize Size() const;
  // The device pixels that a logical rectangle touches.
  QRect ToDevice(const QRect& logical) const;
  // The logical rectangle that covers the device pixels, for update().
  QRect ToLogical(const QRect& device) const;
  // The device pixel under a logical position (a mouse position).
  QPoint ToDevice(QPointF logical) const;

 private:
  qreal DeviceRatio;
  QPointF Shift;
  QSize LogicalSize;
};

// From here on the painter draws in whole device pixels of the widget's area (see
// TDeviceArea): a picture drawn at a whole device pixel lands on exactly its pixels.
TDeviceArea PaintInDevicePixels(QPainter& painter, const QWidget* widget);
