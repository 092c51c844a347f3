// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform.h"

namespace {
// Used before the main window exists and by tools without a desktop: nothing is ever chosen or
// confirmed, so no command can act on an answer nobody gave.
class TSilentPlatform final : public TPlatform {
 public:
  std::vector<std::string> ChooseFiles(TFileDialog) override { return {}; }
  bool Confirm(const std::string&) override { return false; }
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string&) override {}
};

TSilentPlatform silentPlatform;
TPlatform* currentPlatform = &silentPlatform;
}  // namespace

void SetPlatform(TPlatform* platform) { currentPlatform = platform ? platform : &silentPlatform; }

TPlatform& Platform() { return *currentPlatform; }
