// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The single-level XSB form as the level database's routines take it.

#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/levelwriter.h"
#include "files/textlines.h"

std::string XsbText(const TLevel& level) { return std::string(WriteXsbBytes(level).View()); }

std::vector<std::string> XsbLines(const TLevel& level) { return SplitLines(XsbText(level)); }

void ReadXsbText(std::string_view text) {
  TReadLevels read = ParseXsb(text);
  for (TLevel& level : read.Levels) AppendLevel(std::move(level));
}
