// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolbar.h"

#include "gui/picturewidgets.h"
#include "gui/qtwidgets.h"

TPictureButton* MakeToolButton(QWidget* parent, const char* objectName, const QString& hint,
                               const QImage& picture) {
  auto* button = new TPictureButton(picture, parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  // Fixes both the minimum and the maximum size, so a later setGeometry alone cannot make the
  // button wider.
  button->setFixedSize(ToolBarHeight, ToolBarHeight);
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  SetHint(button, hint);
  return button;
}

// The form owns the panel through Qt's parent link; this object only remembers the pointer and
// must not be used after the form is gone.
TToolBar::TToolBar(QWidget* form) : PNLButtons(new QWidget(form)) {
  PNLButtons->setObjectName(QStringLiteral("PNLButtons"));
}

// Left is the x position of the next free pixel, so the order of calls is the order on screen.
// Items 24, 24 and 40 wide start at 0, 24 and 48, and the next one at 88.
void TToolBar::Place(QWidget* item, int width) {
  item->setGeometry(Left, 0, width, ToolBarHeight);
  Left += width;
}

TPictureButton* TToolBar::Button(const char* objectName, const QString& hint, const QImage& picture,
                                 int width) {
  TPictureButton* button = MakeToolButton(PNLButtons, objectName, hint, picture);
  // Has to come before Place: the button was made 24 wide and fixed, and its geometry would be
  // held to that width.
  button->setFixedWidth(width);
  Place(button, width);
  return button;
}

TPictureLabel* TToolBar::Picture(const char* objectName, const QImage& picture) {
  auto* label = new TPictureLabel(PNLButtons);
  label->setObjectName(QString::fromLatin1(objectName));
  label->SetPicture(picture);
  Place(label, ToolBarHeight);
  return label;
}

void TToolBar::Gap(const char* objectName) {
  auto* gap = new QWidget(PNLButtons);
  gap->setObjectName(QString::fromLatin1(objectName));
  Place(gap, ToolBarHeight);
}
