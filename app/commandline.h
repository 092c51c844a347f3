// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's command line: cratefold [OPTIONS] [FILE...]. It is read before any window or
// display connection exists, so that --help and --version answer in a terminal without a desktop.

#include <string>
#include <vector>

enum class TCommandLineAction {
  Start,        // open the windows, with the files named (if any)
  ShowHelp,     // print the usage to standard output, exit 0
  ShowVersion,  // print the name and version to standard output, exit 0
  UsageError,   // print what is wrong and the usage to standard error, exit 2
};

struct TCommandLine {
  TCommandLineAction Action = TCommandLineAction::Start;
  // What to print when the program ends at once, and where; the exit status that goes with it.
  std::string Output;
  bool ToStandardError = false;
  int ExitCode = 0;
  // With Start: a level database to open instead of the built-in one, or level collections whose
  // levels come after it (never both). File names are kept byte for byte as they were given.
  std::string Database;
  std::vector<std::string> LevelFiles;
};

// The usage and the options, as --help prints them.
std::string UsageText();
// "Cratefold 1.0.3": the name and the version of the project's build.
std::string VersionText();

// Reads the arguments after the program name. Qt's own options (-platform, -style, ...) are
// accepted and left for QApplication, which takes them out of argv itself.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);
TCommandLine ParseCommandLine(int argc, const char* const* argv);
