// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// cratefold-generate's mode for players: a database of fresh levels, as many as asked, with the
// boxes and the largest width and height asked, each proven solvable with the fewest pushes, or
// with --expert large, hard levels, each solved and most not provably with the fewest pushes.
// The built-in levels (--database) are made by generate.cpp alone and never come here.

// Whether the command line asks for the built-in levels (it names --database or --expert-only);
// any other command line is the players' mode's, which takes --solutions too.
bool AsksForBuiltInLevels(int argc, char** argv);

// The whole mode: parses, makes the levels and writes the file. The exit status: 0 done, 1 the
// levels could not be made or written, 2 a wrong command line (the usage is printed).
int MakeUserLevels(int argc, char** argv);

// Whether the file can be put in place: its folder takes new files, and a file already there may
// be written. Asked before any level is made, since making them may take many minutes.
bool CanReplace(const std::string& path);
