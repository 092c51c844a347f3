#pragma once

// A tool button and a label that show a pixel picture at the screen's device resolution. Qt would
// stretch an icon of 16 pixels smoothly (blurred at twice the size) or by fractions of a pixel;
// these redraw the picture once per scale with whole device pixels per picture pixel and put it
// on whole device pixels. The picture is also set as the usual icon or pixmap, for what reads
// them (accessibility, tests); only the painting differs.

#include <QImage>
#include <QLabel>
#include <QToolButton>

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
  QImage Shown;
  QImage ShownWhenDisabled;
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
  QImage Shown;
};

// The picture at the painter's device resolution, centred in the widget.
void PaintPictureCentred(QPainter& painter, const QWidget* widget, const QImage& picture);
