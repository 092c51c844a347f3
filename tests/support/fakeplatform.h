// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A scripted platform for tests: queued answers for every dialog and confirmation, and a record
// of everything shown. An unanswered dialog is cancelled and an unanswered question gets No, so a
// test that forgot to script an answer sees the safe outcome rather than a hang.

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

class TFakePlatform : public TPlatform {
 public:
  std::map<TFileDialog, std::deque<std::vector<std::string>>> FileAnswers;
  std::deque<bool> ConfirmAnswers;

  std::vector<TFileDialog> DialogsShown;
  std::vector<std::string> Questions;
  std::vector<std::string> Messages;
  std::vector<std::string> Errors;

  void AnswerFiles(TFileDialog dialog, std::vector<std::string> files) {
    FileAnswers[dialog].push_back(std::move(files));
  }
  void AnswerConfirm(bool yes) { ConfirmAnswers.push_back(yes); }

  std::vector<std::string> ChooseFiles(TFileDialog dialog) override;
  bool Confirm(const std::string& question) override;
  void ShowMessage(const std::string& text) override;
  void ShowError(const std::string& text) override;
};

// Installs a fresh fake for the lifetime of a test and removes it afterwards.
class TScopedFakePlatform : public TFakePlatform {
 public:
  TScopedFakePlatform() { SetPlatform(this); }
  ~TScopedFakePlatform() override { SetPlatform(nullptr); }
  TScopedFakePlatform(const TScopedFakePlatform&) = delete;
  TScopedFakePlatform& operator=(const TScopedFakePlatform&) = delete;
};
