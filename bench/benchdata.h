// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The inputs shared by several benchmarks, generated on first use and kept for the whole run.

#include <string>
#include <vector>

#include "platform/platform.h"
#include "store/uglobal.h"

// A desktop whose every file dialog answers with one path and whose every question gets Yes;
// the last error box is kept.
class TAnswerWith : public TPlatform {
 public:
  explicit TAnswerWith(std::string path) : Path(std::move(path)) {}
  std::vector<std::string> ChooseFiles(TFileDialog) override { return {Path}; }
  bool Confirm(const std::string&) override { return true; }
  void ShowMessage(const std::string&) override {}
  void ShowError(const std::string& text) override { Error = text; }
  std::string Path, Error;
};

// The database texts of 30,000 and 300,000 levels.
const std::string& GeneratedDatabase(int32_t levels);
// DatabaseLines() of that database, for the floor of writing.
const std::vector<std::string>& WrittenLines(int32_t levels);
// Makes that database the level database (cheap when it already is).
void UseDatabase(int32_t levels);
// Notes that the level database holds that database, read by a benchmark.
void DatabaseWasRead(int32_t levels);
// Replaces the level database by one level; the next UseDatabase reads its text again.
void UseSingleLevel(TLevel level);
