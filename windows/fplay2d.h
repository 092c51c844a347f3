// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The Play window: the board of the selected level, the tool bar that steps through the
// database, and the arrow keys that walk the pusher.
//
// The frame creates the form, puts it in a subwindow and owns it (nullptr owner at start-up, so
// it lives until it is closed); the form registers ReloadPlayView while it exists. Edit and
// Extra Infos leave it as the signals EditRequested and ExtraInfosRequested, which the frame
// answers by opening or raising those windows.

#include <QSize>
#include <QWidget>
#include <cstdint>

#include "play/playboard.h"

class QKeyEvent;
class QLabel;
class QToolButton;
class TDeviceArea;
class TPlayDisplay;

class TFRMPlay : public QWidget {
  Q_OBJECT

 public:
  // FormCreate: black, Tahoma, the controls, the view hook, and the selected level loaded.
  explicit TFRMPlay(QWidget* parent = nullptr);
  // FormDestroy: clears the view hook.
  ~TFRMPlay() override;

  // The client size the form is designed for.
  static constexpr QSize DesignSize() { return {472, 333}; }

  // Starts the selected level afresh, or hides the board when no level is selected.
  void ReloadLevel();
  // Shows the whole board again and rebuilds the info line.
  void DrawBoard();
  // Repaints the square of one board cell; nothing else is touched.
  void DrawCell(int32_t x, int32_t y);
  // Names the board picture for screen readers ("Level 3 of 300: title") and describes it ("2 of
  // 5 boxes on targets"), as of the last step.
  void DescribeBoard();
  // The player's keys: arrows walk, Ctrl with Home, PageUp, F5, PageDown or End select a level.
  void FormKeyDown(QKeyEvent* event);

  // The game in progress, for reading only.
  const TPlayBoard& PlayBoard() const { return Game; }

 signals:
  void EditRequested();
  void ExtraInfosRequested();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BTNFirstClick();
  void BTNPreviousClick();
  void BTNRandomClick();
  void BTNNextClick();
  void BTNLastClick();
  void BTNRetryClick();
  void BTNEditClick();
  void BTNExtraInfosClick();

  TPlayBoard Game;
  QWidget* PNLButtons = nullptr;
  TPlayDisplay* IMGDisplay = nullptr;
  QLabel* LBLInfos = nullptr;
};

// The board picture: paints the tiles of the exposed part straight from the board, centred, one
// tile a whole number of device pixels; a board larger than the control loses the same amount
// on both sides.
class TPlayDisplay : public QWidget {
  Q_OBJECT

 public:
  TPlayDisplay(const TPlayBoard& game, QWidget* parent);
  // The part of the control that board cell (x, y) is painted in, for update().
  QRect CellRect(int32_t x, int32_t y) const;
  // The device pixels of board cell (x, y), counted as TDeviceArea::Of(this) counts them.
  QRect DeviceCellRect(int32_t x, int32_t y) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Where cell (0, 0) is painted, in device pixels of the area, for tiles of `tile` pixels.
  QPoint Origin(const TDeviceArea& area, int tile) const;
  const TPlayBoard& Game;
};
