#include "gui/toolbar.h"

#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QToolButton>

#include "gui/qtwidgets.h"

QToolButton* MakeToolButton(QWidget* parent, const char* objectName, const QString& hint,
                            const QImage& picture) {
  auto* button = new QToolButton(parent);
  button->setObjectName(QString::fromLatin1(objectName));
  button->setAutoRaise(true);
  button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  button->setFixedSize(ToolBarHeight, ToolBarHeight);
  button->setIconSize(picture.size());
  button->setIcon(QIcon(QPixmap::fromImage(WithTransparentGround(picture))));
  button->setCursor(Qt::PointingHandCursor);
  button->setFocusPolicy(Qt::NoFocus);
  SetHint(button, hint);
  return button;
}

TToolBar::TToolBar(QWidget* form) : PNLButtons(new QWidget(form)) {
  PNLButtons->setObjectName(QStringLiteral("PNLButtons"));
}

void TToolBar::Place(QWidget* item, int width) {
  item->setGeometry(Left, 0, width, ToolBarHeight);
  Left += width;
}

QToolButton* TToolBar::Button(const char* objectName, const QString& hint, const QImage& picture,
                              int width) {
  QToolButton* button = MakeToolButton(PNLButtons, objectName, hint, picture);
  button->setFixedWidth(width);
  Place(button, width);
  return button;
}

QLabel* TToolBar::Picture(const char* objectName, const QImage& picture) {
  auto* label = new QLabel(PNLButtons);
  label->setObjectName(QString::fromLatin1(objectName));
  label->setAlignment(Qt::AlignCenter);
  label->setPixmap(QPixmap::fromImage(picture));
  Place(label, ToolBarHeight);
  return label;
}

void TToolBar::Gap(const char* objectName) {
  auto* gap = new QWidget(PNLButtons);
  gap->setObjectName(QString::fromLatin1(objectName));
  Place(gap, ToolBarHeight);
}
