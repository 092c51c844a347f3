// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Editor window: paints cells of the selected level with the mouse, reshapes its grid with
// the keyboard and hands it to the Play window. It edits Levels[CurrentLevel] in place, through
// the grid routines of store/ufunctions.h.
//
// The frame creates the form and puts it in a subwindow, owned by the window that asked for it
// (Play, Level > New or View > Editor); the form registers RedrawEditorView while it exists.
// Play and Extra Infos leave it as the signals PlayRequested and ExtraInfosRequested, which the
// frame answers by opening or raising those windows.

#include <QPoint>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

// One grid line and one tile: the distance between two cells of the Editor's picture.
inline constexpr int EditorPitch = 17;

class QLabel;
class TPictureLabel;
class QToolButton;

// The level picture: a 17-pixel grid of grey lines with a 16 x 16 tile inside each square,
// centred in the widget and cut off equally on both sides when it is larger. It is painted from
// the selected level on demand, so a huge level costs no more memory than a small one.
class TEditorDisplay : public QWidget {
  Q_OBJECT

 public:
  explicit TEditorDisplay(QWidget* parent);

  // The picture is laid out in device pixels of the widget (TDeviceArea), which are its pixels
  // on a screen that is not scaled. A tile and a pitch are whole numbers of them, the nearest to
  // 16 and 17 times the scale; a grid line is the difference.
  int Tile() const;
  int Pitch() const;
  // Where the picture's top-left corner lies in the widget: (area - picture) / 2 per axis,
  // truncated toward zero, so it is negative when the picture is larger than the area.
  QPoint PictureOffset() const;
  // The picture's size: Width x pitch + line by Height x pitch + line (nothing without a
  // level); Width x 17 + 1 by Height x 17 + 1 unscaled.
  QSize PictureSize() const;
  // The cell (column, row) under a device pixel of the area; none outside the picture.
  std::optional<QPoint> CellAt(QPoint device) const;
  // Marks the whole widget, or the 16 x 16 square inside cell (x, y), for repainting.
  void RepaintAll();
  void RepaintCell(int32_t x, int32_t y);

  // Mouse presses, moves and releases, with the buttons held at the event.
  std::function<void(Qt::MouseButtons buttons, int x, int y)> OnEdit;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Edit(QMouseEvent* event);
  // The grid size last laid out, to notice a level that was reshaped behind the Editor's back.
  QSize PaintedCells{-1, -1};
};

class TFRMEditor : public QWidget {
  Q_OBJECT

 public:
  TFRMEditor();            // FormCreate
  ~TFRMEditor() override;  // FormDestroy

  // The client size the form is designed for.
  static constexpr QSize DesignSize() { return {472, 333}; }

  // The full redraw: PaintGrid, then PaintAllCells. Also the Editor's step of RefreshViews.
  void RedrawEditor();
  void PaintGrid();
  void PaintAllCells();
  // Shows the tile of Cells[x][y] in its square; only that square is repainted.
  void PaintCell(int32_t x, int32_t y);
  void SetCurrentCell(char cell);
  void PickCell(int32_t x, int32_t y);
  void PutCell(int32_t x, int32_t y);
  // Maps a point of the image area (in its device pixels) to a cell, picks it with the right button
  // and paints it with the left one (in that order). Points outside the picture do nothing.
  void EditAtPoint(Qt::MouseButtons buttons, int x, int y);

  // Names the level picture for screen readers ("Level 3 of 300: title") and describes the cell
  // last clicked and what a left click paints.
  void DescribeLevel();

  // The character a left click paints: '#' when the window is created.
  char GetCurrentCell() const { return CurrentCell; }

 signals:
  // After Play has trimmed the level: the Play window should start it afresh and come forward.
  void PlayRequested();
  void ExtraInfosRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateToolBar();
  void BTNMoveLevelClick();
  void BTNResizeLevelClick();
  void BTNAutoAdjustClick();
  void BTNPlayClick();

  char CurrentCell = '#';
  // The cell of the picture last clicked, whichever button; none before the first click.
  std::optional<QPoint> TouchedCell;
  QWidget* PNLButtons = nullptr;
  TEditorDisplay* IMGDisplay = nullptr;
  TPictureLabel* IMGCurrentCell = nullptr;
};
