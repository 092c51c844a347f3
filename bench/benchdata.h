#pragma once

// The inputs shared by several benchmarks, generated on first use and kept for the whole run.

#include <string>
#include <vector>

#include "store/uglobal.h"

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
