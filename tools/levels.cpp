// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-levels: converts level files between the forms players keep them in, lists them, and
// tells which levels are the same puzzle.

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "files/collection.h"
#include "files/fileio.h"
#include "files/levelformats.h"
#include "solver/levelidentity.h"
#include "tools/levelinput.h"

namespace {
// Runs one command per call: main checks the command line, ReadAll loads every named file into one
// TLevelFile, and the command then prints from it or hands it to WriteLevels. Levels and Solutions
// in that structure are parallel vectors, so code that drops or moves a level must do the same to
// its solution. The name given as OUT alone decides the form written. Reports and errors go to
// standard error, which leaves standard output free for the levels themselves.
constexpr const char* Usage =
    "Usage: cratefold-levels convert FILE... -o OUT\n"
    "       cratefold-levels list FILE...\n"
    "       cratefold-levels id FILE...\n"
    "       cratefold-levels dedupe FILE... -o OUT\n"
    "\n"
    "FILE is a level database (.lvc), a collection of levels (.sok, .xsb, .txt: one level or\n"
    "many), or an SLC document (.slc, .xml); - reads standard input. A file of one level takes\n"
    "its solution from a .sol file of the same name beside it.\n"
    "\n"
    "  convert  writes the levels of every FILE, in order, to OUT, by its name:\n"
    "             NAME.lvc             a level database\n"
    "             NAME.sok, NAME.txt   a collection, solutions kept\n"
    "             NAME.xsb             one level as Level > Import takes it; a collection\n"
    "                                  when there are several\n"
    "             NAME.slc, NAME.xml   an SLC document\n"
    "             FOLDER/              one NNNN.xsb per level (and NNNN.sol for a solution)\n"
    "             -                    a collection on standard output\n"
    "  list     prints a line per level: number, title, width x height, boxes\n"
    "  id       prints a line per level: its identity, number and title. Levels that are the\n"
    "           same puzzle (turned or mirrored, with other floor outside their walls, or the\n"
    "           pusher elsewhere in the same area) have the same identity\n"
    "  dedupe   as convert, leaving out every level whose identity came before\n"
    "  --help   show this text\n"
    "\n"
    "Exit status: 0 on success, 1 when a file could not be read or written, 2 for a wrong\n"
    "command line.\n";

// Prints the reason and then the whole usage text, and returns the exit status so that main can
// return the call directly.
int UsageError(const std::string& what) {
  std::cerr << "cratefold-levels: " << what << "\n" << Usage;
  return 2;
}

// Latin-1 texts as UTF-8, for a terminal.
std::string Shown(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Plain char may be signed, and then bytes from 0x80 up would be negative and pass the ASCII
    // test below.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      // Control characters become spaces, so a tab or line break in a title cannot split the
      // tab-separated row it is printed in.
      out += byte < 32 ? ' ' : c;
    } else {
      // Two bytes hold any value from 0x80 to 0xFF: the top two bits go in the first and the low
      // six in the second. 0xE9 becomes 0xC3 0xA9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

bool EndsWith(const std::string& text, std::string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A trailing slash is enough even when nothing of that name exists yet, which lets WriteLevels
// create the folder. Without the slash, the path must already be a directory.
bool IsFolder(const std::string& path) {
  struct stat status {};
  return (!path.empty() && path.back() == '/') ||
         (stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode));
}

// All files against one budget, as the game holds them.
bool ReadAll(const std::vector<std::string>& files, TLevelFile& levels) {
  int64_t spent = 0;
  for (const std::string& file : files) {
    std::string error;
    // Marks where this file's levels begin, so that only the new ones are added to spent and
    // earlier files are not charged twice.
    const std::size_t before = levels.Levels.size();
    if (!ReadLevelFile(file, levels, error, MaxDatabaseBytes - spent)) {
      std::cerr << error << '\n';
      return false;
    }
    for (std::size_t i = before; i < levels.Levels.size(); ++i)
      spent += LevelCost(levels.Levels[i]);
  }
  return true;
}

bool Write(const std::string& path, std::string_view bytes) {
  if (path == "-") {
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Flushing here makes a failure to push out the buffered bytes part of the result, and so of
    // the exit status.
    return std::fflush(stdout) == 0;
  }
  std::string error;
  if (!ReplaceFile(path, bytes, error)) {
    std::cerr << error << '\n';
    return false;
  }
  return true;
}

// The folder test comes before the extensions, so "set.lvc/" or an existing directory named
// "set.lvc" receives numbered files, not a database.
bool WriteLevels(const TLevelFile& levels, const std::string& out) {
  if (out != "-" && IsFolder(out)) {
    // An existing folder is fine and is written into. mkdir makes the last part of the path only,
    // so its parents must exist.
    if (mkdir(out.c_str(), 0777) != 0 && errno != EEXIST) {
      std::cerr << "Cannot create folder \"" << out << "\".\n";
      return false;
    }
    const std::string folder = out.back() == '/' ? out : out + "/";
    // At least four digits, more when the count needs them, so that the names sort in level order:
    // level 7 of 20 is "0007", and of 12345 levels it is "00007".
    const int digits =
        std::max<int>(4, static_cast<int>(std::to_string(levels.Levels.size()).size()));
    for (std::size_t i = 0; i < levels.Levels.size(); ++i) {
      std::string number = std::to_string(i + 1);
      number.insert(
          0, static_cast<std::size_t>(std::max(0, digits - static_cast<int>(number.size()))), '0');
      // Stops at the first failure; files already written for earlier levels stay in the folder.
      if (!Write(folder + number + ".xsb", WriteXsb(levels.Levels[i]))) return false;
      if (!levels.Solutions[i].empty() &&
          !Write(folder + number + ".sol", levels.Solutions[i] + "\r\n"))
        return false;
    }
    return true;
  }
  // Only the levels are passed on, so solutions do not reach this form, nor the SLC document
  // below.
  if (EndsWith(out, ".lvc")) return Write(out, WriteDatabase(levels.Levels));
  if (EndsWith(out, ".slc") || EndsWith(out, ".xml")) {
    // The document's title is what the levels' collection reads back as: the one they share, or
    // the file's name when they come from several.
    std::string title = levels.Levels.empty() ? std::string() : levels.Levels[0].Collection;
    // The first level that differs settles it. For "out/set.slc" the folder is cut off and then
    // the extension, which gives "set".
    for (const TLevel& level : levels.Levels) {
      if (level.Collection == title) continue;
      const std::size_t slash = out.find_last_of('/');
      title = out.substr(slash == std::string::npos ? 0 : slash + 1);
      title = title.substr(0, title.find_last_of('.'));
      break;
    }
    return Write(out, WriteSlc(levels.Levels, title));
  }
  // Several levels under an .xsb name fall through to the collection below. For one level,
  // "maze.xsb" has its last four characters replaced to give "maze.sol", written only when there
  // is a solution.
  if (EndsWith(out, ".xsb") && levels.Levels.size() == 1) {
    if (!Write(out, WriteXsb(levels.Levels[0]))) return false;
    return levels.Solutions[0].empty() ||
           Write(out.substr(0, out.size() - 4) + ".sol", levels.Solutions[0] + "\r\n");
  }
  // Standard output and every name not matched above end here as a collection. Levels left out are
  // reported but do not make the command fail.
  int skipped = 0;
  const std::string text = WriteCollection(levels.Levels, levels.Solutions, &skipped);
  if (skipped > 0)
    std::cerr << "cratefold-levels: " << skipped
              << " level(s) without a board that starts with a wall left out\n";
  return Write(out, text);
}

// Counts the cells whose character is any of those in cells; "$*" takes in boxes on plain floor
// and boxes on targets.
int Count(const TLevel& level, std::string_view cells) {
  int count = 0;
  for (const char c : level.Cells.All()) count += cells.find(c) != std::string_view::npos;
  return count;
}
}  // namespace

// The command line is checked in full before any file is opened, so status 2 means nothing was
// read or written.
int main(int argc, char** argv) {
  if (argc < 2) return UsageError("no command given");
  const std::string_view command = argv[1];
  if (command == "--help" || command == "-h") {
    std::cout << Usage;
    return 0;
  }
  std::vector<std::string> files;
  std::string out;
  for (int i = 2; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    }
    if (arg == "-o") {
      if (i + 1 >= argc) return UsageError("-o needs a file");
      // The next argument is taken as it stands, so "-" works as OUT. When -o is repeated, the
      // last one counts.
      out = argv[++i];
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is one character long and passes on to the files as standard input.
      return UsageError("unknown option " + std::string(arg));
    } else {
      files.emplace_back(arg);
    }
  }
  if (files.empty()) return UsageError("no level file given");
  const bool writes = command == "convert" || command == "dedupe";
  if (!writes && command != "list" && command != "id")
    return UsageError("unknown command " + std::string(command));
  if (writes && out.empty()) return UsageError(std::string(command) + " needs -o OUT");
  // Refused rather than ignored, so nobody waits for a file that list and id do not produce.
  if (!writes && !out.empty()) return UsageError(std::string(command) + " writes no file");

  TLevelFile levels;
  if (!ReadAll(files, levels)) return 1;
  if (command == "list") {
    for (std::size_t i = 0; i < levels.Levels.size(); ++i) {
      const TLevel& level = levels.Levels[i];
      std::cout << i + 1 << '\t' << Shown(level.Title) << '\t' << level.Width << 'x' << level.Height
                << '\t' << Count(level, "$*") << " boxes\n";
    }
    return 0;
  }
  if (command == "id") {
    for (std::size_t i = 0; i < levels.Levels.size(); ++i)
      std::cout << LevelIdentity(levels.Levels[i]) << '\t' << i + 1 << '\t'
                << Shown(levels.Levels[i].Title) << '\n';
    return 0;
  }
  if (command == "dedupe") {
    TLevelFile kept;
    std::set<std::string> seen;
    for (std::size_t i = 0; i < levels.Levels.size(); ++i) {
      // insert reports false for an identity already in the set, so the first of equal levels
      // stays, in input order: identities A, B, A keep levels 1 and 2.
      if (!seen.insert(LevelIdentity(levels.Levels[i])).second) continue;
      kept.Levels.push_back(std::move(levels.Levels[i]));
      kept.Solutions.push_back(std::move(levels.Solutions[i]));
    }
    // Moving elements out does not shorten levels.Levels, so its size is still the number read.
    std::cerr << "cratefold-levels: kept " << kept.Levels.size() << " of " << levels.Levels.size()
              << " levels\n";
    return WriteLevels(kept, out) ? 0 : 1;
  }
  return WriteLevels(levels, out) ? 0 : 1;
}
