// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The About window: the program's name, version and date and the contact lines, as centred
// silver text on black. It takes no input.
//
// The frame creates the form and puts it in a subwindow, owned by the frame (Help > About); it
// registers no view hook, since nothing it shows depends on the levels.

#include <QSize>
#include <QWidget>

class QLabel;

// The ten lines of the About text joined by CR LF, without a line end after the last.
QString AboutText();

class TFRMAbout : public QWidget {
  Q_OBJECT

 public:
  explicit TFRMAbout(QWidget* parent = nullptr);  // FormCreate
  ~TFRMAbout() override;                          // FormDestroy

  // The client size the form is designed for.
  static constexpr QSize DesignSize() { return {472, 333}; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLabel* LBLAbout = nullptr;
};
