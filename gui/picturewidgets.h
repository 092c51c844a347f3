// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A tool button and a label that show a pixel picture at the screen's device resolution. Qt would
// stretch an icon of 16 pixels smoothly (blurred at twice the size) or by fractions of a pixel;
// these redraw the picture once per scale with whole device pixels per picture pixel and put it
// on whole device pixels. The picture is also set as the usual icon or pixmap, for what reads
// them (accessibility, tests); only the painting differs.

#include <QImage>
#include <QLabel>
#include <QToolButton>
#include <utility>

// A picture and its last drawing at a device size: a button is painted again at every hover,
// and the picture is redrawn only when the screen's scale changes.
class TDevicePicture {
 public:
  TDevicePicture() = default;
  explicit TDevicePicture(QImage picture) : Source(std::move(picture)) {}
  bool IsNull() const { return Source.isNull(); }
  const QImage& Picture() const { return Source; }
  // The picture at the painter's device resolution, centred in the widget.
  void PaintCentred(QPainter& painter, const QWidget* widget);

 private:
  QImage Source;
  QImage Scaled;
};

class TPictureButton : public QToolButton {
  Q_OBJECT

 public:
  // `picture` as drawn: its ground colour (bottom-left pixel) is shown transparent.
  TPictureButton(const QImage& picture, QWidget* parent);
  // The picture shown while the button is disabled (the desktop's greyed one otherwise).
  void SetDisabledPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TDevicePicture Shown;
  TDevicePicture ShownWhenDisabled;
};

class TPictureLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TPictureLabel(QWidget* parent);
  // Shows the picture centred, as it is (no transparent ground).
  void SetPicture(const QImage& picture);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  TDevicePicture Shown;
};
