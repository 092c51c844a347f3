// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Reading the levels of any file the tools take: a level database (.lvc), a collection (.sok,
// .xsb, .txt, several levels or one) or an SLC document, or standard input for "-". A single level
// without a solution of its own takes one from a .sol file beside it.

#include <string>
#include <vector>

#include "store/levelbudget.h"
#include "store/uglobal.h"

struct TLevelFile {
  std::vector<TLevel> Levels;
  std::vector<std::string> Solutions;  // one per level; "" where none is known
};

// Appends the file's levels to `into`, counting them against `budget`. On failure appends
// nothing and describes the failure, naming the file (and the line, where a line is at fault).
bool ReadLevelFile(const std::string& path, TLevelFile& into, std::string& error,
                   int64_t budget = MaxDatabaseBytes);
