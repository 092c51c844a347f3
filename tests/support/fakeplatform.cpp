// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/fakeplatform.h"

std::vector<std::string> TFakePlatform::ChooseFiles(TFileDialog dialog) {
  DialogsShown.push_back(dialog);
  // operator[] creates an empty queue for a dialog that was never scripted, so one check covers
  // both unscripted and used-up answers.
  auto& queue = FileAnswers[dialog];
  if (queue.empty()) return {};
  std::vector<std::string> answer = std::move(queue.front());
  queue.pop_front();
  return answer;
}

bool TFakePlatform::Confirm(const std::string& question) {
  // Recorded before the queue is looked at, so unanswered questions show up too.
  Questions.push_back(question);
  if (ConfirmAnswers.empty()) return false;
  const bool answer = ConfirmAnswers.front();
  ConfirmAnswers.pop_front();
  return answer;
}

void TFakePlatform::ShowMessage(const std::string& text) { Messages.push_back(text); }

void TFakePlatform::ShowError(const std::string& text) { Errors.push_back(text); }
