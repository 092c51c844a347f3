// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The desktop behind the core: the four lasting file dialogs of the main window, the plain
// message box, the confirmation box and the error box of failed file operations.

#include <QObject>
#include <QString>
#include <array>

#include "platform/platform.h"

class QFileDialog;
class QWidget;

class TQtPlatform : public QObject, public TPlatform {
  Q_OBJECT

 public:
  explicit TQtPlatform(QWidget* mainWindow);
  ~TQtPlatform() override;

  std::vector<std::string> ChooseFiles(TFileDialog dialog) override;
  bool Confirm(const std::string& question) override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;

  // The lasting dialog objects ("openlvc", "savelvc", "openxsb", "savexsb"), made on first use.
  QFileDialog* Dialog(TFileDialog dialog) const;

 private:
  QWidget* MainWindow;
  mutable std::array<QFileDialog*, 4> Dialogs{};
};
