// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/benchdata.h"

#include <map>

#include "bench/generate.h"
#include "files/levelfiles.h"

namespace {
// Caches generated texts and their written lines by level count, and tracks which of them the
// global level database holds, so that UseDatabase reads only when it must. Both caches are
// function-local maps, whose nodes stay put, so returned references outlive later insertions. Code
// that replaces the database must update loadedDatabase too.
constexpr uint32_t kSeed = 20261216;
int32_t loadedDatabase = -1;  // which generated database the level database holds, -1 none
}  // namespace

const std::string& GeneratedDatabase(int32_t levels) {
  static std::map<int32_t, std::string> texts;
  auto [at, fresh] = texts.try_emplace(levels);
  if (fresh) at->second = GenerateDatabaseText(levels, kSeed);
  return at->second;
}

const std::vector<std::string>& WrittenLines(int32_t levels) {
  static std::map<int32_t, std::vector<std::string>> written;
  auto [at, fresh] = written.try_emplace(levels);
  if (fresh) {
    // DatabaseLines works on the global database, so a first call for a size replaces what was
    // loaded.
    UseDatabase(levels);
    at->second = DatabaseLines();
  }
  return at->second;
}

void UseDatabase(int32_t levels) {
  if (loadedDatabase == levels && LevelCount > 0) return;
  ReadDatabaseText(GeneratedDatabase(levels));
  loadedDatabase = levels;
}

void DatabaseWasRead(int32_t levels) { loadedDatabase = levels; }

void UseSingleLevel(TLevel level) {
  Levels.clear();
  Levels.push_back(std::move(level));
  LevelCount = 1;
  CurrentLevel = 0;
  loadedDatabase = -1;
}
