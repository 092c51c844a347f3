// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/fplay2d.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <string>

#include "gui/buttonpictures.h"
#include "gui/devicepixels.h"
#include "gui/picturewidgets.h"
#include "gui/qtwidgets.h"
#include "gui/tiles.h"
#include "gui/toolbar.h"
#include "store/leveldescriptions.h"
#include "store/ufunctions.h"
#include "windows/playpictures.h"

namespace {
constexpr int kInfoLineHeight = 13;

// Floor division, so that cells left of or above the picture's origin land on negative indices.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

}  // namespace

TPlayDisplay::TPlayDisplay(const TPlayBoard& game, QWidget* parent) : QWidget(parent), Game(game) {
  // Every pixel is painted below, so Qt need not clear the exposed part first.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint TPlayDisplay::Origin(const TDeviceArea& area, int tile) const {
  const QSize size = area.Size();
  const int64_t boardWidth = int64_t{Game.Board.Width} * tile;
  const int64_t boardHeight = int64_t{Game.Board.Height} * tile;
  return QPoint(static_cast<int>(FloorDiv(size.width() - boardWidth, 2)),
                static_cast<int>(FloorDiv(size.height() - boardHeight, 2)));
}

QRect TPlayDisplay::DeviceCellRect(int32_t x, int32_t y) const {
  const TDeviceArea area = TDeviceArea::Of(this);
  const int tile = DevicePixels(TileSize, area.Ratio());
  const QPoint origin = Origin(area, tile);
  return QRect(origin.x() + x * tile, origin.y() + y * tile, tile, tile);
}

QRect TPlayDisplay::CellRect(int32_t x, int32_t y) const {
  return TDeviceArea::Of(this).ToLogical(DeviceCellRect(x, y));
}

void TPlayDisplay::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const TDeviceArea area = PaintInDevicePixels(painter, this);
  const QRect exposed = area.ToDevice(event->rect());
  painter.fillRect(exposed, Qt::black);
  const TLevel& board = Game.Board;
  if (board.Width <= 0 || board.Height <= 0) return;
  // Only the cells under the exposed part are drawn, so a huge level costs no more than a
  // small one. Each tile has a whole number of device pixels, so every tile of a kind is the
  // same picture on any screen.
  const int tile = DevicePixels(TileSize, area.Ratio());
  const QPoint origin = Origin(area, tile);
  const int64_t left = std::max<int64_t>(0, FloorDiv(exposed.left() - origin.x(), tile));
  const int64_t right =
      std::min<int64_t>(board.Width - 1, FloorDiv(exposed.right() - origin.x(), tile));
  const int64_t top = std::max<int64_t>(0, FloorDiv(exposed.top() - origin.y(), tile));
  const int64_t bottom =
      std::min<int64_t>(board.Height - 1, FloorDiv(exposed.bottom() - origin.y(), tile));
  for (int64_t y = top; y <= bottom; ++y) {
    for (int64_t x = left; x <= right; ++x) {
      const char cell = Game.CellAt(static_cast<int32_t>(x), static_cast<int32_t>(y));
      painter.drawImage(
          QPoint(origin.x() + static_cast<int>(x) * tile, origin.y() + static_cast<int>(y) * tile),
          TileImageFor(cell, tile));
    }
  }
}

TFRMPlay::TFRMPlay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("FRMPlay"));
  setWindowTitle(QStringLiteral("Play"));
  setAccessibleName(windowTitle());
  setFont(WindowFont());
  SetBackground(this, Qt::black);
  // The form itself takes the keys: the buttons never hold the focus, and a click anywhere in
  // the window brings it back here.
  setFocusPolicy(Qt::StrongFocus);

  TToolBar toolBar(this);
  PNLButtons = toolBar.Panel();
  // The tool bar keeps the desktop's button face, so the pictures stand out from the black.
  SetBackground(PNLButtons, palette().color(QPalette::Button));
  struct TButtonDesign {
    const char* name;
    const char* hint;
    QImage (*picture)();
    void (TFRMPlay::*click)();
  };
  const TButtonDesign navigation[] = {
      {"BTNFirst", "First|Play The First Level (CTRL + Home)", FirstPicture,
       &TFRMPlay::BTNFirstClick},
      {"BTNPrevious", "Previous|Play The Previous Level (CTRL + PageUp)", PreviousPicture,
       &TFRMPlay::BTNPreviousClick},
      {"BTNRandom", "Random|Play A Random Level (CTRL + F5)", RandomPicture,
       &TFRMPlay::BTNRandomClick},
      {"BTNNext", "Next|Play The Next Level (CTRL + PageDown)", NextPicture,
       &TFRMPlay::BTNNextClick},
      {"BTNLast", "Last|Play The Last Level (CTRL + End)", LastPicture, &TFRMPlay::BTNLastClick},
  };
  const TButtonDesign tools[] = {
      {"BTNRetry", "Retry", RetryPicture, &TFRMPlay::BTNRetryClick},
      {"BTNEdit", "Edit", EditPicture, &TFRMPlay::BTNEditClick},
      {"BTNExtraInfos", "Extra Infos", ExtraInfosPicture, &TFRMPlay::BTNExtraInfosClick},
  };
  auto place = [this, &toolBar](const TButtonDesign& design) {
    QToolButton* button =
        toolBar.Button(design.name, QString::fromLatin1(design.hint), design.picture());
    connect(button, &QToolButton::clicked, this, design.click);
  };
  for (const TButtonDesign& design : navigation) place(design);
  toolBar.Gap("Bevel1");  // the empty gap between the two groups
  for (const TButtonDesign& design : tools) place(design);

  IMGDisplay = new TPlayDisplay(Game, this);
  IMGDisplay->setObjectName(QStringLiteral("IMGDisplay"));

  LBLInfos = new QLabel(this);
  LBLInfos->setObjectName(QStringLiteral("LBLInfos"));
  LBLInfos->setAlignment(Qt::AlignCenter);
  LBLInfos->setTextFormat(Qt::PlainText);
  QPalette infoPalette = LBLInfos->palette();
  infoPalette.setColor(QPalette::WindowText, Silver());
  LBLInfos->setPalette(infoPalette);

  AddTileControls(this);

  Game.DrawCell = [this](int32_t x, int32_t y) { DrawCell(x, y); };
  ReloadPlayView = [this] { ReloadLevel(); };
  resize(DesignSize());
  ReloadLevel();
}

TFRMPlay::~TFRMPlay() { ReloadPlayView = nullptr; }

void TFRMPlay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // Tool bar along the top, info line along the bottom, the picture in between.
  const int w = width();
  const int h = height();
  PNLButtons->setGeometry(0, 0, w, ToolBarHeight);
  LBLInfos->setGeometry(0, h - kInfoLineHeight, w, kInfoLineHeight);
  IMGDisplay->setGeometry(0, ToolBarHeight, w, std::max(0, h - ToolBarHeight - kInfoLineHeight));
}

void TFRMPlay::ReloadLevel() {
  if (IsLevelSelected()) {
    Game.LoadBoard();
    DrawBoard();
    Game.FindSokoban();
    LBLInfos->show();
    IMGDisplay->show();
  } else {
    IMGDisplay->hide();
    LBLInfos->hide();
    DescribeBoard();
  }
}

void TFRMPlay::DrawBoard() {
  // The picture is painted from the board on demand, so drawing every cell is one repaint of
  // the whole control.
  IMGDisplay->update();
  std::string line =
      "Level: " + std::to_string(CurrentLevel + 1) + "/" + std::to_string(LevelCount);
  if (!Game.Board.Title.empty()) line += " - Title: " + Game.Board.Title;
  if (!Game.Board.Author.empty()) line += " - Author: " + Game.Board.Author;
  LBLInfos->setText(FromBytes(line));
  DescribeBoard();
}

void TFRMPlay::DrawCell(int32_t x, int32_t y) {
  IMGDisplay->update(IMGDisplay->CellRect(x, y));
  // A step has written all its cells before it redraws them, so the count is already the new one.
  DescribeBoard();
}

void TFRMPlay::DescribeBoard() {
  const bool selected = IsLevelSelected();
  SetAccessibleTexts(
      IMGDisplay, FromBytes(LevelCaption(CurrentLevel, LevelCount, Game.Board.Title)),
      selected ? FromBytes(BoxesOnTargets(Game.BoxesOnTargets(), Game.Boxes())) : QString());
}

void TFRMPlay::FormKeyDown(QKeyEvent* event) {
  // Only Shift, Ctrl and Alt count; the keypad flag of the arrow keys on the number pad does not.
  const Qt::KeyboardModifiers held =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  bool handled = true;
  if (held == Qt::NoModifier) {
    // A hidden board (no level selected) is not played.
    const bool shown = !IMGDisplay->isHidden();
    switch (event->key()) {
      case Qt::Key_Left:
        if (shown) Game.MoveLeft();
        break;
      case Qt::Key_Up:
        if (shown) Game.MoveUp();
        break;
      case Qt::Key_Right:
        if (shown) Game.MoveRight();
        break;
      case Qt::Key_Down:
        if (shown) Game.MoveDown();
        break;
      default:
        handled = false;
    }
  } else if (held == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_Home:
        SelectFirstLevel();
        break;
      case Qt::Key_PageUp:
        SelectPreviousLevel();
        break;
      case Qt::Key_F5:
        SelectRandomLevel();
        break;
      case Qt::Key_PageDown:
        SelectNextLevel();
        break;
      case Qt::Key_End:
        SelectLastLevel();
        break;
      default:
        handled = false;
    }
  } else {
    handled = false;
  }
  event->setAccepted(handled);
}

void TFRMPlay::keyPressEvent(QKeyEvent* event) {
  FormKeyDown(event);
  if (!event->isAccepted()) QWidget::keyPressEvent(event);
}

void TFRMPlay::BTNFirstClick() { SelectFirstLevel(); }
void TFRMPlay::BTNPreviousClick() { SelectPreviousLevel(); }
void TFRMPlay::BTNRandomClick() { SelectRandomLevel(); }
void TFRMPlay::BTNNextClick() { SelectNextLevel(); }
void TFRMPlay::BTNLastClick() { SelectLastLevel(); }
// Only this window starts over; the other views keep what they show.
void TFRMPlay::BTNRetryClick() { ReloadLevel(); }
void TFRMPlay::BTNEditClick() { emit EditRequested(); }
void TFRMPlay::BTNExtraInfosClick() { emit ExtraInfosRequested(); }
