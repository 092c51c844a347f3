// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/fabout.h"

#include <QLabel>
#include <QPainter>
#include <QStringList>

#include "gui/qtwidgets.h"

QString AboutText() {
  // The project speaks for itself: no person's name and no private contact details.
  const QStringList lines{
      QStringLiteral("Cratefold"),
      QString(),
      QStringLiteral("Author : The Cratefold developers"),
      QStringLiteral("Version : 1.0.3"),
      QStringLiteral("Date : 2009-08-02"),
      QString(),
      QStringLiteral("URL : "),
      QStringLiteral("Mail : "),
      QStringLiteral("ICQ : "),
      QStringLiteral("MSN : "),
  };
  return lines.join(QStringLiteral("\r\n"));
}

namespace {
// A label whose text stays centred both ways even when it is larger than the label: a plain
// QLabel pins text that does not fit to its top edge, and the About text should lose its first
// and last lines equally as the window shrinks.
class TCentredLabel : public QLabel {
 public:
  using QLabel::QLabel;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QRect block(QPoint(0, 0), fontMetrics().size(0, text()));
    block.moveCenter(rect().center());
    painter.drawText(block, Qt::AlignCenter, text());
  }
};
}  // namespace

TFRMAbout::TFRMAbout(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMAbout"));
  setWindowTitle(QStringLiteral("About"));
  setAccessibleName(windowTitle());
  resize(DesignSize());

  QFont font = WindowFont();
  setFont(font);
  QPalette colours = palette();
  colours.setColor(QPalette::Window, Qt::black);
  colours.setColor(QPalette::WindowText, Silver());
  setPalette(colours);
  setAutoFillBackground(true);

  // The label is placed by hand, not by a layout, so that its text never sets a minimum size:
  // a window smaller than the text simply cuts it off.
  LBLAbout = new TCentredLabel(this);
  LBLAbout->setObjectName(QStringLiteral("LBLAbout"));
  LBLAbout->setAlignment(Qt::AlignCenter);
  LBLAbout->setWordWrap(false);
  LBLAbout->setTextFormat(Qt::PlainText);
  LBLAbout->setGeometry(rect());
  LBLAbout->setText(AboutText());
}

TFRMAbout::~TFRMAbout() = default;

void TFRMAbout::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  LBLAbout->setGeometry(rect());
}
