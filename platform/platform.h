// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Everything the core needs from the desktop. The main window implements it with Qt; tests
// install a scripted fake. With none installed, dialogs answer "cancelled" and boxes show nothing.

#include <string>
#include <vector>

enum class TFileDialog { openlvc, savelvc, openxsb, savexsb };

class TPlatform {
 public:
  virtual ~TPlatform() = default;
  // The chosen file names in the dialog's order; empty when the dialog was cancelled.
  virtual std::vector<std::string> ChooseFiles(TFileDialog dialog) = 0;
  // A modal "Confirmation" box with Yes and No; true only for Yes.
  virtual bool Confirm(const std::string& question) = 0;
  // A modal plain box with OK, captioned with the application title.
  virtual void ShowMessage(const std::string& text) = 0;
  // The error box of a failed file operation; text names the file.
  virtual void ShowError(const std::string& text) = 0;
};

// The platform stays owned by the caller; nullptr puts back the silent default.
void SetPlatform(TPlatform* platform);
TPlatform& Platform();
