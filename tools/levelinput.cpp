// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/levelinput.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/collection.h"
#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/textlines.h"

namespace {
// Standard input, at most maxBytes of it: a pipe is what "-" is for.
bool ReadStandardInput(std::string& text, std::string& error, int64_t maxBytes) {
  // Reads up to 65536 bytes per call. Looping is needed because a pipe may hand over less than a
  // full buffer long before its end, and only a return of 0 marks that end.
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::string("Cannot read standard input. ") + std::strerror(errno) + ".";
      return false;
    }
    if (n == 0) return true;
    // Tested before the append, so text never grows past maxBytes. With a limit of 100000, a first
    // full chunk of 65536 is kept and a second one, making 131072, is refused.
    if (static_cast<int64_t>(text.size()) + n > maxBytes) {
      error = "Cannot read standard input. It is too large.";
      return false;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
}

bool EndsWith(const std::string& text, std::string_view end) {
  // The length is compared first, since the unsigned subtraction would wrap around for a text
  // shorter than the ending.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A database is told by its extension, or on standard input by a line "[LEVEL]".
bool IsDatabase(const std::string& path, std::string_view text) {
  // Only all-lower and all-upper spellings count; a mixed one such as ".Lvc" goes to the
  // collection parser.
  if (EndsWith(path, ".lvc") || EndsWith(path, ".LVC")) return true;
  if (path != "-") return false;
  TLineCursor cursor(text);
  std::string_view line;
  while (cursor.Next(line))
    if (TrimmedView(line) == "[LEVEL]") return true;
  return false;
}
}  // namespace

bool ReadLevelFile(const std::string& path, TLevelFile& into, std::string& error, int64_t budget) {
  std::string text;
  if (path == "-" ? !ReadStandardInput(text, error, MaxFileBytes)
                  : !ReadWholeFile(path, text, error, MaxFileBytes))
    return false;
  const std::string name = path == "-" ? "standard input" : "file \"" + path + "\"";
  // Levels gather here first, so every failing return below leaves into as it was.
  TLevelFile read;
  if (IsDatabase(path, text)) {
    TReadLevels levels = ParseDatabase(text, budget);
    if (levels.Error != TReadError::none) {
      error = "Cannot read " + name + ". Its levels are too large to hold.";
      return false;
    }
    read.Levels = std::move(levels.Levels);
    // The database brings levels alone; empty solutions keep both vectors the same length, which
    // the indexing below relies on.
    read.Solutions.resize(read.Levels.size());
  } else {
    TCollection collection = ParseCollection(text, budget);
    if (collection.Failed()) {
      error = "Cannot read " + name + ", " + collection.Error + ".";
      return false;
    }
    read.Levels = std::move(collection.Levels);
    read.Solutions = std::move(collection.Solutions);
  }
  if (read.Levels.empty()) {
    error = "Cannot read " + name + ". It holds no levels.";
    return false;
  }
  // One level and no solution in the file: a solution file of the same name may stand beside it.
  if (path != "-" && read.Levels.size() == 1 && read.Solutions[0].empty()) {
    const std::size_t dot = path.find_last_of('.');
    const std::size_t slash = path.find_last_of('/');
    // A dot inside a folder name is no extension: "a.b/level" has its last dot before the slash
    // and gets no lookup, while "a/b.xsb" leads to "a/b.sol".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
      std::string solution, ignored;
      // Not being able to read the .sol file is no failure; its message is dropped and the
      // solution stays empty.
      if (ReadWholeFile(path.substr(0, dot) + ".sol", solution, ignored, MaxFileBytes))
        read.Solutions[0] = std::string(TrimmedView(solution));
    }
  }
  if (into.Levels.empty()) {
    into.Levels.swap(read.Levels);
    into.Solutions.swap(read.Solutions);
    return true;
  }
  into.Levels.reserve(into.Levels.size() + read.Levels.size());
  for (std::size_t i = 0; i < read.Levels.size(); ++i) {
    into.Levels.push_back(std::move(read.Levels[i]));
    into.Solutions.push_back(std::move(read.Solutions[i]));
  }
  return true;
}
