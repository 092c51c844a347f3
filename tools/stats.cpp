// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/stats.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <set>
#include <sstream>

#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/textlines.h"
#include "solver/levelidentity.h"
#include "solver/levelstats.h"
#include "solver/replay.h"
#include "store/uglobal.h"
#include "tools/levelinput.h"

namespace {
// One cell of the table: missing, a value, or a value that only bounds the truth from below
// (a search that was cut short).
struct TValue {
  // False by default, so a cell that nothing fills in prints as "-" and is left out of the
  // medians.
  bool Known = false;
  // Printed as a ">" before the number, and passed on to a median that rests on this value.
  bool AtLeast = false;
  double Value = 0;
};
TValue Known(double value, bool atLeast = false) { return {true, atLeast, value}; }

// Describes one column for header and rows alike. Width is a least width: a longer text is printed
// whole and shifts the rest of its line.
struct TColumn {
  const char* Name;
  int Width;
  int Decimals;  // 0 for counts
};
// The order here is the order on the page, and the names below index into it, so a column has to
// be added at the same place in both lists.
constexpr TColumn Columns[] = {
    {"boxes", 5, 0},  {"room", 5, 0},    {"density", 7, 3}, {"pushes", 6, 0},  {"moves", 6, 0},
    {"detour", 6, 0}, {"changes", 7, 0}, {"extra", 5, 0},   {"counter", 7, 0}, {"subs", 4, 0},
    {"offtgt", 6, 0}, {"repark", 6, 0},  {"unused", 6, 3},  {"perline", 7, 2}, {"dead", 5, 3},
    {"solver", 9, 0}, {"bfs", 9, 0},
};
// The columns by name, in the order above.
enum : std::size_t {
  kBoxes,
  kRoom,
  kDensity,
  kPushes,
  kMoves,
  kDetour,
  kChanges,
  kExtra,
  kCounter,
  kSubProblems,
  kOffTarget,
  kReparked,
  kUnused,
  kPerLine,
  kDead,
  kSolver,
  kBreadthFirst,
};
constexpr std::size_t ColumnCount = std::size(Columns);
// Catches a column added to only one of the lists; it compares their lengths and cannot see two
// entries swapped.
static_assert(kBreadthFirst + 1 == ColumnCount);
using TRow = std::array<TValue, ColumnCount>;

std::string Format(const TValue& value, const TColumn& column) {
  if (!value.Known) return "-";
  char text[64];
  if (column.Decimals > 0) {
    std::snprintf(text, sizeof text, "%.*f", column.Decimals, value.Value);
  } else if (value.Value == std::floor(value.Value)) {
    std::snprintf(text, sizeof text, "%.0f", value.Value);
  } else {
    std::snprintf(text, sizeof text, "%.1f", value.Value);  // the median of an even count
  }
  std::string formatted = value.AtLeast ? ">" : "";
  formatted += text;
  return formatted;
}

// Used for levels and medians alike. The name is padded to 24 characters, as in PrintHeader, which
// keeps the columns under their titles.
void PrintRow(const std::string& name, const TRow& row, const std::string& note) {
  std::printf("%-24s", name.c_str());
  for (std::size_t c = 0; c < ColumnCount; ++c) {
    std::printf(" %*s", Columns[c].Width, Format(row[c], Columns[c]).c_str());
  }
  if (!note.empty()) std::printf("  %s", note.c_str());
  std::printf("\n");
}

void PrintHeader(const char* first) {
  std::printf("%-24s", first);
  for (const TColumn& column : Columns) std::printf(" %*s", column.Width, column.Name);
  std::printf("\n");
}

// The middle of the known values (the mean of the two middle ones for an even count). A bound
// among the middle values makes the median a bound too.
TValue Median(std::vector<TValue> values) {
  // The list came by value, so it can be cut and sorted here without touching the rows. Missing
  // cells go first, because their 0 would pull the median down.
  values.erase(
      std::remove_if(values.begin(), values.end(), [](const TValue& v) { return !v.Known; }),
      values.end());
  // A column without a single known value stays missing in the medians.
  if (values.empty()) return {};
  std::sort(values.begin(), values.end(),
            [](const TValue& a, const TValue& b) { return a.Value < b.Value; });
  const std::size_t n = values.size();
  // For 5 values both indices are 2, so the mean is that value itself; for 4 they are 1 and 2. The
  // values 3, >7, 8 and 20 give (7 + 8) / 2 with a bound among them, printed as ">7.5".
  const TValue& low = values[(n - 1) / 2];
  const TValue& high = values[n / 2];
  return Known((low.Value + high.Value) / 2, low.AtLeast || high.AtLeast);
}

// Takes the rows from first up to, but not including, end. Each column has its own median, so the
// resulting row need not match any single level.
TRow MedianRow(const std::vector<TRow>& rows, std::size_t first, std::size_t end) {
  TRow median;
  for (std::size_t c = 0; c < ColumnCount; ++c) {
    std::vector<TValue> values;
    for (std::size_t r = first; r < end; ++r) values.push_back(rows[r][c]);
    median[c] = Median(values);
  }
  return median;
}

// Level number (from 1) to solution, from "NUMBER SOLUTION" lines; a line that goes on with the
// word unproven names a solution not proven to have the fewest pushes.
bool ReadSolutions(const std::string& file, std::map<int, std::string>& solutions,
                   std::set<int>& unproven) {
  std::string text, error;
  if (!ReadWholeFile(file, text, error, MaxFileBytes)) {
    std::cerr << error << '\n';
    return false;
  }
  for (const std::string& line : SplitLines(text)) {
    std::istringstream fields(line);
    int number = 0;
    std::string moves, mark;
    // A line that does not start with a number and a second word is skipped without a message,
    // which lets blank lines and headings stand in the file.
    if (!(fields >> number >> moves)) continue;
    // A number that occurs twice keeps the solution of its later line.
    solutions[number] = moves;
    if (fields >> mark && mark == "unproven") unproven.insert(number);
  }
  return true;
}

// "a/b.lvc" becomes "b.lvc"; a path without a slash is returned whole.
std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What the table needs of one level. The place in the list matters: it is the index into the rows,
// and plus one it is the number looked up in a solutions file.
struct TEntry {
  TLevel Level;
  std::string Name;
  std::string Solution;  // the one the file carries, run-length forms written out; "" for none
};

// Every level of a database, a collection or a file of one level, with the solution it carries.
bool TakeFile(const std::string& file, std::vector<TEntry>& entries) {
  TLevelFile read;
  std::string error;
  if (!ReadLevelFile(file, read, error)) {
    std::cerr << error << '\n';
    return false;
  }
  const std::size_t count = read.Levels.size();
  for (std::size_t i = 0; i < count; ++i) {
    std::string moves;
    // A solution that cannot be expanded is treated like none, so the table later says that the
    // file has no solution.
    if (!ExpandMoves(read.Solutions[i], moves)) moves.clear();
    entries.push_back({std::move(read.Levels[i]),
                       count == 1 ? BaseName(file) : BaseName(file) + "#" + std::to_string(i + 1),
                       std::move(moves)});
  }
  return true;
}

// Consecutive levels of one named collection, or up to ten consecutive levels without a name.
struct TGroup {
  std::string Name;
  // Indices into the entries; End is one past the last level, so End - First is the size.
  std::size_t First = 0, End = 0;
  // Keeps a collection that happens to be called "levels 1-10" apart from a group whose name was
  // made up here.
  bool Named = false;
};
// Looks only at the last group, so a collection that returns after another one starts a second
// group. With 23 levels without a name the groups are "levels 1-10", "levels 11-20" and "levels
// 21-23". The numbers run over all files together.
std::vector<TGroup> GroupLevels(const std::vector<TEntry>& entries) {
  std::vector<TGroup> groups;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string& collection = entries[i].Level.Collection;
    const bool named = !collection.empty();
    if (!groups.empty()) {
      TGroup& last = groups.back();
      if (named && last.Named && last.Name == collection) {
        last.End = i + 1;
        continue;
      }
      // The size is tested before the level is added, so a group grows from 9 to 10 and the next
      // level opens a new one.
      if (!named && !last.Named && last.End - last.First < 10) {
        last.End = i + 1;
        last.Name = "levels " + std::to_string(last.First + 1) + "-" + std::to_string(i + 1);
        continue;
      }
    }
    // A new group holds one level; its made-up name has a single number until a second level joins
    // and turns it into a range.
    groups.push_back({named ? collection : "levels " + std::to_string(i + 1), i, i + 1, named});
  }
  return groups;
}
// "10 levels, 2 forced starts, 1 repeated floor" for the levels from first to end.
std::string GroupNote(std::size_t first, std::size_t end, const std::vector<uint8_t>& forced,
                      const std::vector<uint8_t>& repeated, const std::vector<uint8_t>& unproven) {
  // The lists hold 0 or 1 per level, so adding them up counts the marked levels.
  std::size_t forcedCount = 0, repeatedCount = 0, unprovenCount = 0;
  for (std::size_t i = first; i < end; ++i) {
    forcedCount += forced[i];
    repeatedCount += repeated[i];
    unprovenCount += unproven[i];
  }
  // Only 1 takes the singular: "0 forced starts", "1 forced start".
  auto counted = [](std::size_t n, const char* what, const char* whats) {
    return std::to_string(n) + " " + (n == 1 ? what : whats);
  };
  std::string note = counted(end - first, "level", "levels") + ", " +
                     counted(forcedCount, "forced start", "forced starts") + ", " +
                     counted(repeatedCount, "repeated floor", "repeated floors");
  if (unprovenCount > 0) note += ", " + std::to_string(unprovenCount) + " not proven optimal";
  return note;
}

// Joins remarks with "; " and puts none before the first, so "2 errands" and "forced start" become
// "2 errands; forced start".
void AddNote(std::string& note, const std::string& more) {
  if (!note.empty()) note += "; ";
  note += more;
}
}  // namespace

int PrintLevelStats(const TStatsOptions& options) {
  int status = 0;
  std::vector<TEntry> entries;
  // The built-in levels carry no solutions in the list, so with the file solutions option each of
  // them is noted as having none.
  if (options.Files.empty()) {
    TReadLevels read = ParseDatabase(DefaultDatabaseText());
    for (std::size_t i = 0; i < read.Levels.size(); ++i) {
      entries.push_back({std::move(read.Levels[i]), "default#" + std::to_string(i + 1), ""});
    }
  }
  for (const std::string& file : options.Files) {
    // The levels of the other files are still measured; the status remembers the failure.
    if (!TakeFile(file, entries)) status = 1;
  }
  std::map<int, std::string> solutions;
  std::set<int> unproven;
  const bool stored = !options.SolutionsFile.empty();
  // Without its solutions file the run ends before it prints anything, since the push columns
  // would have nothing to stand on.
  if (stored && !ReadSolutions(options.SolutionsFile, solutions, unproven)) return 1;

  std::vector<TRow> rows;
  // Per level: a forced first push; a floor shape that an earlier level already has; a stored
  // solution marked unproven.
  std::vector<uint8_t> forced, repeated, notProven;
  // From a floor shape to the index of the first entry that has it.
  std::map<std::string, std::size_t> firstOnFloor;
  PrintHeader("level");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const TLevel& level = entries[i].Level;
    std::string solution, note;
    // Filled only when the solver runs, so the solver column shows "-" for solutions taken from a
    // file.
    TValue solverStates;
    if (stored) {
      // Stored solutions are numbered over all files together: after a first file of 10 levels,
      // number 11 is the first level of the second file.
      const auto found = solutions.find(static_cast<int>(i + 1));
      if (found != solutions.end()) solution = found->second;
      if (solution.empty()) note = "no stored solution";
      if (unproven.count(static_cast<int>(i + 1))) note = "not proven optimal";
    } else if (options.FileSolutions) {
      solution = entries[i].Solution;
      if (solution.empty()) note = "no solution in the file";
    } else {
      TSolveLimits limits = options.Limits;
      // The states counted the same way in every build, so that figures can be compared.
      limits.Optimal = PlainOptimalTechniques();
      const TSolveResult result = SolveLevel(level, TSolveMode::optimal, limits);
      // A search stopped by its limits has seen only part of the states, so its count is a lower
      // bound.
      solverStates = Known(double(result.States), result.Status == TSolveStatus::limitReached);
      if (result.Status == TSolveStatus::solved) {
        solution = result.Solution;
      } else {
        note = "unsolved: " + result.Reason;
      }
    }
    // Called even with an empty solution, because boxes, room, density and dead share can still be
    // filled in without one.
    const TLevelStats stats = MeasureLevel(level, solution);
    // Replaces the earlier note, so the reason given by the measuring goes before, say, "no stored
    // solution".
    if (!stats.Problem.empty()) note = stats.Problem;
    const TBreadthFirstCount search = CountBreadthFirstStates(level, options.BreadthFirstCap, 0);
    // Exact when the search found a solution, a lower bound when it was cut short, and left
    // missing for any other end.
    TValue searched;
    if (search.End == TBreadthFirstEnd::solved) searched = Known(double(search.States));
    if (search.End == TBreadthFirstEnd::capped || search.End == TBreadthFirstEnd::timedOut) {
      searched = Known(double(search.States), true);
    }

    TRow row;
    // Without a room the cells stay missing instead of entering the medians as zeros.
    if (stats.Room > 0) {
      row[kBoxes] = Known(stats.Boxes);
      row[kRoom] = Known(stats.Room);
      row[kDensity] = Known(stats.Density());
      row[kDead] = Known(stats.DeadShare());
    }
    // A negative count means there are no pushes to measure, and the whole block of solution
    // columns stays missing.
    if (stats.Pushes >= 0) {
      row[kPushes] = Known(stats.Pushes);
      row[kMoves] = Known(stats.Moves);
      // A negative detour is no measurement, so just this cell stays "-" while its neighbours are
      // filled.
      if (stats.DetourPushes() >= 0) row[kDetour] = Known(double(stats.DetourPushes()));
      row[kChanges] = Known(stats.BoxChanges);
      row[kExtra] = Known(stats.ExtraBoxChanges());
      row[kCounter] = Known(stats.CounterPushes);
      row[kSubProblems] = Known(stats.SubProblems);
      row[kOffTarget] = Known(stats.OffTargetPushes);
      row[kReparked] = Known(stats.Reparked);
      row[kUnused] = Known(stats.UnusedShare());
      if (stats.Lines > 0) row[kPerLine] = Known(stats.PushesPerLine());
      if (stats.Errands >= 2) AddNote(note, std::to_string(stats.Errands) + " errands");
    }
    row[kSolver] = solverStates;
    row[kBreadthFirst] = searched;
    rows.push_back(row);

    // This list, forced, repeated and rows each gain one item per level, whatever happened to it;
    // GroupNote and MedianRow use the same index for all of them.
    notProven.push_back(stored && unproven.count(static_cast<int>(i + 1)) > 0);
    forced.push_back(stats.Room > 0 && stats.ForcedStart);
    if (forced.back()) AddNote(note, "forced start");
    // The 0 is added before the shape is known, so a level with an empty shape has its item too.
    repeated.push_back(0);
    const std::string shape = FloorShape(level);
    if (!shape.empty()) {
      // emplace leaves an existing entry alone, so later levels refer to the first one: if levels
      // 2, 5 and 9 share a floor, both 5 and 9 name level 2.
      const auto [first, added] = firstOnFloor.emplace(shape, i);
      if (!added) {
        repeated.back() = 1;
        AddNote(note, "floor of " + entries[first->second].Name);
      }
    }
    PrintRow(entries[i].Name, row, note);
    // A level may take the solver many seconds, so each row is pushed out as soon as it is ready,
    // even into a pipe.
    std::fflush(stdout);
  }

  std::printf("\nMedians\n");
  PrintHeader("collection");
  for (const TGroup& group : GroupLevels(entries)) {
    PrintRow(group.Name, MedianRow(rows, group.First, group.End),
             GroupNote(group.First, group.End, forced, repeated, notProven));
  }
  // Computed from the single levels and not from the group medians, so large collections weigh
  // more than small ones.
  PrintRow("all", MedianRow(rows, 0, rows.size()),
           GroupNote(0, rows.size(), forced, repeated, notProven));
  return status;
}
