// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/feditor.h"

#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <cmath>

#include "gui/buttonpictures.h"
#include "gui/devicepixels.h"
#include "gui/picturewidgets.h"
#include "gui/qtwidgets.h"
#include "gui/tiles.h"
#include "gui/toolbar.h"
#include "platform/platform.h"
#include "store/leveldescriptions.h"
#include "store/ufunctions.h"
#include "store/uglobal.h"
#include "windows/editorpictures.h"

namespace {
const QColor GridGrey(128, 128, 128);
// The tool bar carries black-on-white pictures, so it keeps the desktop's light button face
// rather than the window's black.
const QColor ToolBarFace(240, 240, 240);

const TLevel* SelectedLevel() { return IsLevelSelected() ? &Levels[CurrentLevel] : nullptr; }

// A grid with no cell (one dimension 0) has nothing to show or edit.
bool HasCells(const TLevel& level) { return level.Width > 0 && level.Height > 0; }
}  // namespace

// ---------------------------------------------------------------------------------------------
// The level picture

TEditorDisplay::TEditorDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("IMGDisplay"));
  // Every pixel of the widget is painted each time, so Qt need not clear it first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(false);  // moves arrive only while a button is held
}

int TEditorDisplay::Tile() const { return DevicePixels(TileSize, devicePixelRatioF()); }

int TEditorDisplay::Pitch() const { return DevicePixels(EditorPitch, devicePixelRatioF()); }

QSize TEditorDisplay::PictureSize() const {
  const TLevel* level = SelectedLevel();
  if (!level) return QSize(0, 0);
  const int line = Pitch() - Tile();
  return QSize(level->Width * Pitch() + line, level->Height * Pitch() + line);
}

QPoint TEditorDisplay::PictureOffset() const {
  const QSize picture = PictureSize();
  const QSize area = TDeviceArea::Of(this).Size();
  // Signed integer division truncates toward zero, as the mouse mapping expects.
  return QPoint((area.width() - picture.width()) / 2, (area.height() - picture.height()) / 2);
}

std::optional<QPoint> TEditorDisplay::CellAt(QPoint device) const {
  const TLevel* level = SelectedLevel();
  // Without a level, or on a grid without cells, no point of the area is a cell.
  if (!level || !HasCells(*level)) return std::nullopt;
  const QPoint offset = PictureOffset();
  const QSize picture = PictureSize();
  const int64_t px = int64_t{device.x()} - offset.x();
  const int64_t py = int64_t{device.y()} - offset.y();
  if (px < 0 || px >= picture.width() || py < 0 || py >= picture.height()) return std::nullopt;
  // The picture's last line (its right and bottom border) belongs to the last cell.
  const int64_t pitch = Pitch();
  return QPoint(static_cast<int>(std::min<int64_t>(px / pitch, level->Width - 1)),
                static_cast<int>(std::min<int64_t>(py / pitch, level->Height - 1)));
}

void TEditorDisplay::RepaintAll() {
  const TLevel* level = SelectedLevel();
  PaintedCells = level ? QSize(level->Width, level->Height) : QSize(0, 0);
  update();
}

void TEditorDisplay::RepaintCell(int32_t x, int32_t y) {
  const QPoint offset = PictureOffset();
  const int pitch = Pitch();
  const int line = pitch - Tile();
  update(TDeviceArea::Of(this).ToLogical(
      QRect(offset.x() + x * pitch + line, offset.y() + y * pitch + line, Tile(), Tile())));
}

void TEditorDisplay::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  const TDeviceArea device = PaintInDevicePixels(painter, this);
  const QRect exposed = device.ToDevice(event->rect());
  painter.fillRect(exposed, Qt::black);
  const TLevel* level = SelectedLevel();
  if (!level || !HasCells(*level)) return;

  const QSize cells(level->Width, level->Height);
  if (cells != PaintedCells) {
    // The grid was reshaped without a redraw of the Editor (an export trims the level): the
    // rest of the picture would be drawn at the old size, so paint all of it again.
    PaintedCells = cells;
    update();
  }

  // Tiles and lines have whole numbers of device pixels, so every line of the grid is as wide
  // as every other on any screen.
  const int tile = Tile();
  const int pitch = Pitch();
  const int line = pitch - tile;
  const QPoint offset = PictureOffset();
  const QRect picture(offset, PictureSize());
  const QRect area = exposed & picture;
  if (area.isEmpty()) return;
  // Only the cells whose squares or lines meet the exposed rectangle; the last line of the
  // picture belongs to the last column or row.
  const int32_t x0 = (area.left() - offset.x()) / pitch;
  const int32_t y0 = (area.top() - offset.y()) / pitch;
  const int32_t x1 = std::min(level->Width - 1, (area.right() - offset.x()) / pitch);
  const int32_t y1 = std::min(level->Height - 1, (area.bottom() - offset.y()) / pitch);

  const int lineTop = offset.y() + y0 * pitch;
  const int lineLength = (y1 - y0 + 1) * pitch + line;
  for (int32_t x = x0; x <= x1 + 1; ++x)
    painter.fillRect(offset.x() + x * pitch, lineTop, line, lineLength, GridGrey);
  const int lineLeft = offset.x() + x0 * pitch;
  const int lineWidth = (x1 - x0 + 1) * pitch + line;
  for (int32_t y = y0; y <= y1 + 1; ++y)
    painter.fillRect(lineLeft, offset.y() + y * pitch, lineWidth, line, GridGrey);

  for (int32_t y = y0; y <= y1; ++y) {
    for (int32_t x = x0; x <= x1; ++x) {
      const char cell = SelectedCell(x, y).value_or(' ');
      painter.drawImage(QPoint(offset.x() + x * pitch + line, offset.y() + y * pitch + line),
                        TileImageFor(cell, tile));
    }
  }
}

void TEditorDisplay::Edit(QMouseEvent* event) {
  event->accept();
  // The picture is laid out in device pixels, so the mouse is mapped with the same numbers.
  const QPoint at = TDeviceArea::Of(this).ToDevice(event->position());
  if (OnEdit) OnEdit(event->buttons(), at.x(), at.y());
}

void TEditorDisplay::mousePressEvent(QMouseEvent* event) { Edit(event); }
void TEditorDisplay::mouseMoveEvent(QMouseEvent* event) { Edit(event); }
// Qt leaves the released button out of buttons(), which is what the edit wants.
void TEditorDisplay::mouseReleaseEvent(QMouseEvent* event) { Edit(event); }

// ---------------------------------------------------------------------------------------------
// The window

TFRMEditor::TFRMEditor() {
  setObjectName(QStringLiteral("FRMEditor"));
  setWindowTitle(QStringLiteral("Editor"));
  setAccessibleName(windowTitle());
  setFont(WindowFont());
  SetBackground(this, Qt::black);
  setFocusPolicy(Qt::StrongFocus);

  CreateToolBar();
  AddTileControls(this);
  IMGDisplay = new TEditorDisplay(this);
  IMGDisplay->OnEdit = [this](Qt::MouseButtons buttons, int x, int y) {
    EditAtPoint(buttons, x, y);
  };
  resize(DesignSize());

  CurrentCell = '#';
  RedrawEditorView = [this] { RedrawEditor(); };
  RedrawEditor();
}

TFRMEditor::~TFRMEditor() { RedrawEditorView = nullptr; }

void TFRMEditor::CreateToolBar() {
  TToolBar toolBar(this);
  PNLButtons = toolBar.Panel();
  QPalette face = PNLButtons->palette();
  face.setColor(QPalette::Window, ToolBarFace);
  face.setColor(QPalette::Button, ToolBarFace);
  PNLButtons->setPalette(face);
  PNLButtons->setAutoFillBackground(true);

  auto cellButton = [&](const char* name, const char* hint, TTile tile, char cell) {
    QToolButton* button = toolBar.Button(name, QString::fromLatin1(hint), FramedTilePicture(tile));
    connect(button, &QToolButton::clicked, this, [this, cell] { SetCurrentCell(cell); });
  };
  auto commandButton = [&](const char* name, const char* hint, const QImage& image, auto handler) {
    TPictureButton* button = toolBar.Button(name, QString::fromLatin1(hint), image);
    connect(button, &QToolButton::clicked, this, handler);
    return button;
  };

  cellButton("BTNWall", "Wall", TTile::Wall, '#');
  cellButton("BTNTarget", "Target", TTile::Target, '.');
  cellButton("BTNBox1", "Box", TTile::Box1, '$');
  cellButton("BTNBox2", "Box on target", TTile::Box2, '*');
  cellButton("BTNSokoban1", "Sokoban", TTile::Sokoban1, '@');
  cellButton("BTNSokoban2", "Sokoban on target", TTile::Sokoban2, '+');
  cellButton("BTNGround", "Ground", TTile::Ground, ' ');
  toolBar.Picture("IMGRightArrow", WithTransparentGround(RightArrowPicture()));
  IMGCurrentCell = toolBar.Picture("IMGCurrentCell", TileImage(TTile::Wall));
  toolBar.Gap("BVL1");
  commandButton("BTNMoveLevel", "Move|Move (Arrows)", MoveLevelPicture(),
                &TFRMEditor::BTNMoveLevelClick);
  commandButton("BTNResizeLevel", "Resize|Resize (CTRL + Arrows)", ResizeLevelPicture(),
                &TFRMEditor::BTNResizeLevelClick);
  commandButton("BTNAutoAdjust", "Auto Adjust|Auto Adjust (CTRL + Return)", AutoAdjustPicture(),
                &TFRMEditor::BTNAutoAdjustClick);
  toolBar.Gap("BVL2");
  TPictureButton* play =
      commandButton("BTNPlay", "Play", PlayLevelPicture(), &TFRMEditor::BTNPlayClick);
  play->SetDisabledPicture(PlayLevelDisabledPicture());
  commandButton("BTNExtraInfos", "Extra Infos", ExtraInfosPicture(),
                &TFRMEditor::ExtraInfosRequested);
}

void TFRMEditor::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  PNLButtons->setGeometry(0, 0, width(), ToolBarHeight);
  IMGDisplay->setGeometry(0, ToolBarHeight, width(), std::max(0, height() - ToolBarHeight));
}

void TFRMEditor::RedrawEditor() {
  PaintGrid();
  PaintAllCells();
  DescribeLevel();
}

void TFRMEditor::DescribeLevel() {
  const TLevel* level = SelectedLevel();
  std::optional<TTouchedCell> touched;
  // The clicked cell as it is now: a key may have shifted the level or cut the cell off.
  if (TouchedCell) {
    if (const std::optional<char> cell = SelectedCell(TouchedCell->x(), TouchedCell->y()))
      touched = TTouchedCell{TouchedCell->x(), TouchedCell->y(), *cell};
  }
  SetAccessibleTexts(IMGDisplay,
                     FromBytes(LevelCaption(CurrentLevel, LevelCount, level ? level->Title : "")),
                     FromBytes(EditorDescription(touched, CurrentCell)));
}

// The picture is painted from the level when Qt asks for it, so laying out the grid and
// painting every cell both come down to asking for the whole picture once.
void TFRMEditor::PaintGrid() { IMGDisplay->RepaintAll(); }
void TFRMEditor::PaintAllCells() { IMGDisplay->RepaintAll(); }

void TFRMEditor::PaintCell(int32_t x, int32_t y) {
  if (SelectedCell(x, y)) IMGDisplay->RepaintCell(x, y);
}

void TFRMEditor::SetCurrentCell(char cell) {
  CurrentCell = cell;
  IMGCurrentCell->SetPicture(TileImageFor(cell));
  DescribeLevel();
}

void TFRMEditor::PickCell(int32_t x, int32_t y) {
  if (const std::optional<char> cell = SelectedCell(x, y)) CurrentCell = *cell;
}

void TFRMEditor::PutCell(int32_t x, int32_t y) { PutSelectedCell(x, y, CurrentCell); }

void TFRMEditor::EditAtPoint(Qt::MouseButtons buttons, int x, int y) {
  const std::optional<QPoint> cell = IMGDisplay->CellAt(QPoint(x, y));
  if (!cell) return;
  const int32_t col = cell->x();
  const int32_t row = cell->y();

  if (buttons & Qt::RightButton) {
    PickCell(col, row);
    SetCurrentCell(CurrentCell);
  }
  if (buttons & Qt::LeftButton) {
    PutCell(col, row);
    PaintCell(col, row);
  }
  TouchedCell = QPoint(col, row);
  DescribeLevel();
}

void TFRMEditor::keyPressEvent(QKeyEvent* event) {
  // The modifier set is compared whole: exactly none, or Ctrl alone. The keypad flag is no
  // modifier the user holds, so it does not count.
  const Qt::KeyboardModifiers held =
      event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
  void (*command)() = nullptr;
  if (held == Qt::NoModifier) {
    switch (event->key()) {
      case Qt::Key_Right:
        command = ShiftRight;
        break;
      case Qt::Key_Left:
        command = ShiftLeft;
        break;
      case Qt::Key_Up:
        command = ShiftUp;
        break;
      case Qt::Key_Down:
        command = ShiftDown;
        break;
      default:
        break;
    }
  } else if (held == Qt::ControlModifier) {
    switch (event->key()) {
      case Qt::Key_Right:
        command = AddColumn;
        break;
      case Qt::Key_Left:
        command = RemoveColumn;
        break;
      case Qt::Key_Up:
        command = RemoveRow;
        break;
      case Qt::Key_Down:
        command = AddRow;
        break;
      case Qt::Key_Return:
      case Qt::Key_Enter:
        command = AutoAdjust;
        break;
      default:
        break;
    }
  }
  if (!command) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  command();
  // Redrawn even when the routine changed nothing, so the picture always matches the level.
  RedrawEditor();
}

void TFRMEditor::BTNMoveLevelClick() {
  Platform().ShowMessage("You can move the cells of the current level with the arrow keys.");
}

void TFRMEditor::BTNResizeLevelClick() {
  Platform().ShowMessage(
      "You can resize the current level using :\r\n"
      "\r\n"
      "(CTRL + Left)\t= Decrease level width\r\n"
      "(CTRL + Right)\t= Increase level width\r\n"
      "(CTRL + Up)\t= Decrease level height\r\n"
      "(CTRL + Down)\t= Increase level height");
}

void TFRMEditor::BTNAutoAdjustClick() {
  AutoAdjust();
  RedrawEditor();
}

void TFRMEditor::BTNPlayClick() {
  AutoAdjust();
  RedrawEditor();
  emit PlayRequested();
}
