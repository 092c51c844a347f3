// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one tool bar every window has: a strip along the top of the form, filled from the left
// with picture buttons, picture labels and empty gaps, each as wide as the bar is high unless
// told otherwise.

#include <QImage>
#include <QString>

class QWidget;
class TPictureButton;
class TPictureLabel;

inline constexpr int ToolBarHeight = 24;

// A flat picture-only tool button with the hand cursor, named and hinted ("short|long", see
// SetHint); it never takes the keyboard focus, which stays with the form.
TPictureButton* MakeToolButton(QWidget* parent, const char* objectName, const QString& hint,
                               const QImage& picture);

class TToolBar {
 public:
  // Creates the bar, named "PNLButtons", as a child of form; the form places and colours it.
  explicit TToolBar(QWidget* form);

  QWidget* Panel() const { return PNLButtons; }
  TPictureButton* Button(const char* objectName, const QString& hint, const QImage& picture,
                         int width = ToolBarHeight);
  // A picture shown centred in its square, with no button around it.
  TPictureLabel* Picture(const char* objectName, const QImage& picture);
  // An empty square that keeps the buttons in their groups.
  void Gap(const char* objectName);

 private:
  void Place(QWidget* item, int width);
  QWidget* PNLButtons;
  int Left = 0;
};
