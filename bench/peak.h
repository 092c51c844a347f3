// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Peak memory of one file command, measured in a process of its own so that nothing the
// benchmarks allocated before counts: cratefold-bench starts itself again with --peak=KIND and
// reads the peak resident size that the fresh process reports.

#include <optional>
#include <string>

// The fresh process's side: runs the command (KIND "import", "open" or "none") on the file the
// parent made, prints "peak-kb N" and answers the exit code.
int RunPeak(const std::string& kind, const std::string& file);

struct TPeaks {
  double ImportMb = 0, ImportFileMb = 0;  // a 16 MB XSB file of one row of 16,777,216 walls
  double OpenMb = 0, OpenFileKb = 0;      // a 17 KB database of one 8,192-wide row and many tags
  double AloneMb = 0;                     // the same process running no command
};
// The parent's side: makes the two files, runs the three processes and removes the files.
std::optional<TPeaks> MeasurePeaks();
