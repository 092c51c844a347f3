// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-solve: solves level files from the command line, measures the solver on whole level
// databases, plays the solutions files carry (--verify), or measures the levels themselves
// (--stats, in stats.cpp).

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/textlines.h"
#include "solver/replay.h"
#include "solver/solver.h"
#include "store/uglobal.h"
#include "tools/levelinput.h"
#include "tools/stats.h"

namespace {
// Turns the command line into limits, a search mode and a list of files, then takes one of four
// routes: replaying carried solutions, measuring levels, timing the solver, or plain solving.
// Plain solving first reads the files into one task list, then lets worker threads claim tasks by
// index and store answers under the same index, so lines come out in input order. One mutex guards
// the claims, the answers and the output of those threads. Results go to standard output, while
// errors and progress go to standard error. Exit status 2 is kept for a wrong command line, and 1
// for a file that could not be read or, outside the measuring and timing routes, a level without a
// winning solution.
constexpr const char* Usage =
    "Usage: cratefold-solve [--optimal] [--time-limit SECONDS] [--memory-limit MB]\n"
    "                       [--state-limit STATES] [--jobs N] FILE...\n"
    "       cratefold-solve --bench [--optimal] [--time-limit SECONDS]\n"
    "                       [--state-limit STATES] [FILE...]\n"
    "       cratefold-solve --verify FILE...\n"
    "       cratefold-solve --stats [--solutions FILE | --file-solutions]\n"
    "                       [--stats-cap STATES] [--time-limit SECONDS] [FILE...]\n"
    "\n"
    "Solves every level of each file (an .xsb file is one level, read as Level > Import reads\n"
    "it; collections and level databases give each of their levels, named NAME#N) and prints\n"
    "one line per level:\n"
    "  NAME PUSHES MOVES SOLUTION   when a solution was found\n"
    "  NAME unsolved: REASON        when there is none, the limits ran out first, or the\n"
    "                               solver does not take the level (no pusher, two pushers,\n"
    "                               not as many boxes as targets, too large)\n"
    "SOLUTION is written in LURD letters, upper case for a push.\n"
    "\n"
    "  --optimal             find the fewest pushes, and among those the fewest moves\n"
    "                        (default: any solution, found quickly)\n"
    "  --time-limit SECONDS  give up on a level after this long (default 60; 10 with --bench)\n"
    "  --memory-limit MB     never hold more than this (default 1024), shared by the jobs\n"
    "  --state-limit STATES  give up on a level after storing this many positions (default:\n"
    "                        no limit); unlike the time, the same on every machine\n"
    "  --jobs N              solve N levels at once (default 1)\n"
    "  --bench               solve every level of the files (the built-in database when none\n"
    "                        is named), one line per level with its states, then a summary\n"
    "  --verify              play the solutions that level files carry (Solution lines, or a\n"
    "                        .sol file beside a file of one level; LURD letters in either\n"
    "                        case, run-length forms too) and print per level whether it wins,\n"
    "                        with moves, pushes, box lines, box changes and pushing sessions,\n"
    "                        then \"N of M levels solved\"\n"
    "  --stats               measure every level of the files (the built-in database when\n"
    "                        none is named): one line per level, then the medians by\n"
    "                        collection; the README defines the measures\n"
    "  --solutions FILE      with --stats: take the optimal solutions from FILE, lines of\n"
    "                        \"NUMBER SOLUTION\" numbered from 1, instead of solving\n"
    "  --file-solutions      with --stats: measure the solutions the level files carry, as\n"
    "                        --verify reads them, instead of solving\n"
    "  --stats-cap STATES    with --stats: stop the breadth-first search at this many states\n"
    "                        (default 1000000)\n"
    "  --help                show this text\n"
    "\n"
    "Exit status: 0 when every level was solved (with --verify: when every solution wins;\n"
    "with --bench and --stats: when every file was read), 1 when some level was not solved\n"
    "or some file could not be read, 2 for a wrong command line.\n";

// The number must fill the whole text: "5s" stops at the "s", so ptr differs from end and the text
// is refused. Zero is accepted. The comparison seconds >= 0 also refuses a NaN, which from_chars
// can read. A refused text may still have changed `seconds`, so callers must not go on with it.
bool ParseSeconds(std::string_view text, double& seconds) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
  return ec == std::errc() && ptr == end && seconds >= 0;
}

// from_chars takes no minus sign for an unsigned type and reports a number over 64 bits as an
// error, so "-1" and overflow both fail here. Zero is refused by the last test. "12k" fails too
// but leaves 12 in `count`, which is why main exits after a false answer.
bool ParseCount(std::string_view text, uint64_t& count) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, count);
  return ec == std::errc() && ptr == end && count > 0;
}

// One line for the level; answers whether it was solved.
bool PrintResult(const std::string& name, const TSolveResult& result) {
  // Any status but solved takes the second form, so Reason has to say why, whether the search ran
  // out of limits or the level was not accepted.
  if (result.Status == TSolveStatus::solved) {
    std::cout << name << ' ' << result.Pushes << ' ' << result.Moves << ' ' << result.Solution
              << '\n';
    return true;
  }
  std::cout << name << " unsolved: " << result.Reason << '\n';
  return false;
}

// An unreadable file sets the status but adds nothing to the total, as its number of levels is
// unknown. The status must therefore be tested beside the counts at the end: one bad file and one
// good file with 2 of 2 levels winning still gives 1.
int Verify(const std::vector<std::string>& files) {
  int status = 0;
  std::size_t solved = 0, total = 0;
  for (const std::string& file : files) {
    TLevelFile levels;
    std::string error;
    if (!ReadLevelFile(file, levels, error)) {
      std::cerr << error << '\n';
      status = 1;
      continue;
    }
    // Solutions runs parallel to Levels: entry i belongs to level i, and an empty string stands
    // for a level without one. Failed levels are counted in the total before any `continue`, so 2
    // wins among 3 levels print "2 of 3" and exit with 1.
    for (std::size_t i = 0; i < levels.Levels.size(); ++i) {
      ++total;
      const std::string name =
          levels.Levels.size() == 1 ? file : file + "#" + std::to_string(i + 1);
      std::string moves;
      if (levels.Solutions[i].empty()) {
        std::cout << name << " unsolved: no solution given\n";
        continue;
      }
      // Carried solutions may be in run-length form, so they are expanded into `moves` first, and
      // the replay gets only the expanded text.
      if (!ExpandMoves(levels.Solutions[i], moves)) {
        std::cout << name << " unsolved: the solution is not written in LURD letters\n";
        continue;
      }
      const TReplay replay = ReplaySolution(levels.Levels[i], moves);
      if (!replay.Won) {
        std::cout << name << " unsolved: " << replay.Fault << '\n';
        continue;
      }
      ++solved;
      std::cout << name << " solved moves " << replay.Moves << " pushes " << replay.Pushes
                << " lines " << replay.BoxLines << " changes " << replay.BoxChanges << " sessions "
                << replay.PushSessions << '\n';
    }
  }
  std::cout << solved << " of " << total << " levels solved\n";
  return status != 0 || solved != total ? 1 : 0;
}

// One level to solve, and the name its line carries.
struct TTask {
  std::string Name;
  TLevel Level;
};

bool EndsWith(const std::string& text, std::string_view end) {
  // The size test must come first: with a text shorter than the ending, the unsigned subtraction
  // would wrap round and compare would throw for a position past the end.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// An .xsb file is one level, read as Level > Import reads it; any other file is read as a level
// database or a collection, and each of its levels is a task ("NAME#N" when there are several).
bool ReadTasks(const std::string& file, std::vector<TTask>& tasks) {
  // Only these two spellings count; "a.Xsb" goes to ReadLevelFile below like any other name.
  if (EndsWith(file, ".xsb") || EndsWith(file, ".XSB")) {
    std::string text, error;
    if (!ReadWholeFile(file, text, error, MaxFileBytes)) {
      std::cerr << error << '\n';
      return false;
    }
    // The program's own import refuses a level this large, and so does the solver's reader.
    TReadLevels read = ParseXsb(text);
    if (read.Error != TReadError::none) {
      std::cerr << "Cannot read file \"" << file << "\". The level in it is too large.\n";
      return false;
    }
    // front() needs a level to be there, so this relies on ParseXsb giving at least one whenever
    // it reports no error.
    tasks.push_back({file, std::move(read.Levels.front())});
    return true;
  }
  TLevelFile levels;
  std::string error;
  if (!ReadLevelFile(file, levels, error)) {
    std::cerr << error << '\n';
    return false;
  }
  // Moving a level out leaves the vector's size as it was, so the test for a single level gives
  // the same answer on each pass.
  for (std::size_t i = 0; i < levels.Levels.size(); ++i)
    tasks.push_back({levels.Levels.size() == 1 ? file : file + "#" + std::to_string(i + 1),
                     std::move(levels.Levels[i])});
  return true;
}

// What each of `jobs` searches may hold of a memory limit for the whole program. The program
// itself (its code, the levels read, the answers) holds a few megabytes besides the searches,
// measured at about 4 MB: 8 MB of the limit are kept back for it, or half of a smaller limit.
uint64_t SearchBytes(uint64_t limit, int jobs) {
  constexpr uint64_t ProgramBytes = 8ull << 20;
  // With 1024 MB and 4 jobs, 1016 MB are left for the searches, 254 MB each. With 10 MB, half is
  // kept back and 5 MB remain. At exactly 16 MB both formulas give 8 MB, so the share does not
  // jump where they meet.
  const uint64_t searches = limit > 2 * ProgramBytes ? limit - ProgramBytes : limit / 2;
  // The max keeps a job count of zero from dividing by zero, and a negative one from turning into
  // a huge unsigned divisor.
  return searches / static_cast<uint64_t>(std::max(jobs, 1));
}

// Solves the tasks on `jobs` threads, each with its share of the memory limit, and prints their
// lines in task order. On a terminal, standard error carries one line of progress.
bool SolveAll(std::vector<TTask>& tasks, TSolveMode mode, TSolveLimits limits, int jobs) {
  // Must come before the memory is shared out: with 8 jobs asked for but 2 tasks, two searches get
  // half each rather than an eighth. The outer max keeps one worker when there are no tasks; it
  // finds nothing to claim and returns.
  jobs = std::max(1, std::min<int>(jobs, static_cast<int>(tasks.size())));
  limits.MemoryBytes = SearchBytes(limits.MemoryBytes, jobs);
  const bool terminal = isatty(STDERR_FILENO) != 0;
  // Guards next, printed, done, allSolved, the results and both output streams while the workers
  // run. The tasks themselves are not changed in that time, so they are read without it.
  std::mutex lock;
  // An empty entry means the task is still waiting or running. The vector has its full size from
  // the start and is never resized.
  std::vector<std::optional<TSolveResult>> results(tasks.size());
  std::size_t next = 0, printed = 0, done = 0;
  bool allSolved = true;
  auto clearProgress = [&] {
    // Goes back to the start of the line and erases it, so that a result printed on the same
    // terminal does not land behind leftover progress text.
    if (terminal) std::fputs("\r\033[K", stderr);
  };
  // Prints what has come in, in task order; the lock is held.
  auto flush = [&] {
    clearProgress();
    // Stops at the first task without an answer. If the second task finishes before the first, its
    // result waits here, and the call after the first one finishes prints both.
    for (; printed < tasks.size() && results[printed]; ++printed)
      if (!PrintResult(tasks[printed].Name, *results[printed])) allSolved = false;
    // Pushes the lines out before another progress line can be drawn, and lets a reader at the end
    // of a pipe see them as they come.
    std::cout.flush();
  };
  auto work = [&] {
    for (;;) {
      std::size_t mine;
      {
        // Held only while claiming an index. Keeping it through SolveLevel would let one search
        // run at a time, and the progress callback, which takes this same non-recursive mutex,
        // could not get it.
        const std::lock_guard<std::mutex> guard(lock);
        if (next >= tasks.size()) return;
        mine = next++;
      }
      // A copy for each task, because the callback set below belongs to one level.
      TSolveLimits own = limits;
      if (terminal) {
        // The index is captured by value, since it names the task this callback reports on; the
        // rest is captured by reference and outlives the search, as SolveAll joins its threads
        // before returning.
        own.Progress = [&, mine](const TSolveProgress& progress) {
          const std::lock_guard<std::mutex> guard(lock);
          // The first number counts finished levels, not the position of the level named. The rate
          // is shown as 0 while no time has passed, which avoids a division by zero.
          std::fprintf(
              stderr, "\r\033[K[%zu/%zu] %s: %.1f s, %llu states, %.0f states/s, bound %u", done,
              tasks.size(), tasks[mine].Name.c_str(), progress.Seconds,
              static_cast<unsigned long long>(progress.States),
              progress.Seconds > 0 ? static_cast<double>(progress.States) / progress.Seconds : 0.0,
              progress.BestBound);
          std::fflush(stderr);
        };
      }
      TSolveResult result = SolveLevel(tasks[mine].Level, mode, own);
      // Storing the answer, counting it and printing happen under one hold of the lock, which
      // `flush` needs its caller to have.
      const std::lock_guard<std::mutex> guard(lock);
      results[mine] = std::move(result);
      ++done;
      flush();
    }
  };
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread works too: 4 jobs start 3 threads, and 1 job starts
  // none.
  for (int j = 1; j < jobs; ++j) threads.emplace_back(work);
  work();
  // The workers refer to locals of this function, so all must end before it returns. After the
  // joins, allSolved can be read without the lock.
  for (std::thread& thread : threads) thread.join();
  return allSolved;
}

// Solves one level after another on the calling thread, so no other search of this program
// competes for the processor while a level is timed. Unsolved levels show in the lines and the
// summary but leave the status at 0; only an unreadable file makes it 1.
int Bench(const std::vector<std::string>& files, TSolveMode mode, const TSolveLimits& limits) {
  std::vector<TLevel> levels;
  std::vector<std::string> names;
  int status = 0;
  auto take = [&](std::vector<TLevel>& read, const std::string& source) {
    for (std::size_t i = 0; i < read.size(); ++i) {
      levels.push_back(std::move(read[i]));
      // Always adds a number, even for a file with one level, which the other modes name without
      // one.
      names.push_back(source + "#" + std::to_string(i + 1));
    }
  };
  // Depends on the names given, not on what could be read: when each named file fails, the run
  // covers no levels rather than falling back to the built-in ones.
  if (files.empty()) {
    TReadLevels builtIn = ParseDatabase(DefaultDatabaseText());
    take(builtIn.Levels, "default");
  }
  // Any file the other modes take: a database, a collection or one level.
  for (const std::string& file : files) {
    TLevelFile read;
    std::string error;
    if (!ReadLevelFile(file, read, error)) {
      std::cerr << error << '\n';
      status = 1;
      continue;
    }
    take(read.Levels, file);
  }
  TSolveLimits own = limits;
  own.MemoryBytes = SearchBytes(limits.MemoryBytes, 1);
  int solved = 0;
  // Starting below zero lets a level measured at 0 seconds still become the slowest and give its
  // name. With no levels it stays at -1, which the summary raises to 0.
  double total = 0, slowest = -1;
  std::string slowestName;
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const TSolveResult result = SolveLevel(levels[i], mode, own);
    total += result.Seconds;
    if (result.Seconds > slowest) {
      slowest = result.Seconds;
      slowestName = names[i];
    }
    solved += result.Status == TSolveStatus::solved;
    std::printf("%s %s pushes %d moves %d states %llu seconds %.3f\n", names[i].c_str(),
                result.Status == TSolveStatus::solved ? "solved" : "unsolved", result.Pushes,
                result.Moves, static_cast<unsigned long long>(result.States), result.Seconds);
  }
  std::printf("%s mode: solved %d of %zu levels in %.2f s; slowest %s, %.3f s\n",
              mode == TSolveMode::optimal ? "optimal" : "fast", solved, levels.size(), total,
              slowestName.c_str(), std::max(slowest, 0.0));
  return status;
}
}  // namespace

// Options are handled from left to right and may stand among the file names. The first wrong one
// ends the program with 2, and --help ends it with 0 once reached, before any file is opened.
int main(int argc, char** argv) {
  TSolveMode mode = TSolveMode::fast;
  // timeGiven tells an explicit --time-limit from the default, so that --bench and --stats use
  // their shorter limit only when none was asked for.
  bool bench = false, timeGiven = false, stats = false, verify = false;
  int jobs = 1;
  TSolveLimits limits;
  TStatsOptions statsOptions;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    } else if (arg == "--optimal") {
      mode = TSolveMode::optimal;
    } else if (arg == "--bench") {
      bench = true;
    } else if (arg == "--stats") {
      stats = true;
    } else if (arg == "--verify") {
      verify = true;
    } else if (arg == "--solutions") {
      if (i + 1 >= argc) {
        std::cerr << "cratefold-solve: --solutions needs a file\n" << Usage;
        return 2;
      }
      // The next argument is taken as it stands, even if it begins with a dash.
      statsOptions.SolutionsFile = argv[++i];
    } else if (arg == "--file-solutions") {
      statsOptions.FileSolutions = true;
    } else if (arg == "--stats-cap") {
      // The count test comes first so that argv[i + 1] is parsed only when it exists. The index
      // moves past the value only after it has been accepted.
      if (i + 1 >= argc || !ParseCount(argv[i + 1], statsOptions.BreadthFirstCap)) {
        std::cerr << "cratefold-solve: --stats-cap needs a number of states\n" << Usage;
        return 2;
      }
      ++i;
    } else if (arg == "--memory-limit") {
      uint64_t megabytes = 0;
      // The bound keeps the shift below within 64 bits: 2^40 megabytes become 2^60 bytes. Without
      // it, 2^44 megabytes would wrap round to a limit of 0.
      if (i + 1 >= argc || !ParseCount(argv[i + 1], megabytes) || megabytes > (1ull << 40)) {
        std::cerr << "cratefold-solve: --memory-limit needs a number of megabytes\n" << Usage;
        return 2;
      }
      limits.MemoryBytes = megabytes << 20;
      ++i;
    } else if (arg == "--state-limit") {
      if (i + 1 >= argc || !ParseCount(argv[i + 1], limits.MaxStates)) {
        std::cerr << "cratefold-solve: --state-limit needs a number of positions\n" << Usage;
        return 2;
      }
      ++i;
    } else if (arg == "--jobs") {
      uint64_t count = 0;
      // The upper bound also makes the cast to int lossless; ParseCount has already refused 0.
      if (i + 1 >= argc || !ParseCount(argv[i + 1], count) || count > 256) {
        std::cerr << "cratefold-solve: --jobs needs a number from 1 to 256\n" << Usage;
        return 2;
      }
      jobs = static_cast<int>(count);
      ++i;
    } else if (arg == "--time-limit") {
      if (i + 1 >= argc || !ParseSeconds(argv[i + 1], limits.Seconds)) {
        std::cerr << "cratefold-solve: --time-limit needs a number of seconds\n" << Usage;
        return 2;
      }
      timeGiven = true;
      ++i;
    } else if (arg.size() > 1 && arg[0] == '-') {
      // A lone "-" is too short for this branch and counts as a file name. A file whose name
      // begins with a dash has to be given with a path, such as "./-level.xsb".
      std::cerr << "cratefold-solve: unknown option " << arg << "\n" << Usage;
      return 2;
    } else {
      files.emplace_back(arg);
    }
  }
  // The modes are tested in a fixed order, so with several given, --verify wins over --stats and
  // --stats over --bench, whatever their order on the command line.
  if (verify) {
    if (files.empty()) {
      std::cerr << "cratefold-solve: no level file given\n" << Usage;
      return 2;
    }
    return Verify(files);
  }
  if (stats) {
    // Checked after the whole command line is read, because the two options can come in either
    // order. Without --stats neither has any effect.
    if (statsOptions.FileSolutions && !statsOptions.SolutionsFile.empty()) {
      std::cerr << "cratefold-solve: --solutions and --file-solutions exclude each other\n"
                << Usage;
      return 2;
    }
    if (!timeGiven) limits.Seconds = 10;
    statsOptions.Files = files;
    // Copied only after the default time is settled, since later changes to `limits` would not
    // reach this copy.
    statsOptions.Limits = limits;
    return PrintLevelStats(statsOptions);
  }
  if (bench) {
    if (!timeGiven) limits.Seconds = 10;
    return Bench(files, mode, limits);
  }
  if (files.empty()) {
    std::cerr << "cratefold-solve: no level file given\n" << Usage;
    return 2;
  }
  // Remembers a file that could not be read while the remaining files are still taken in.
  int status = 0;
  std::vector<TTask> tasks;
  for (const std::string& file : files)
    if (!ReadTasks(file, tasks)) status = 1;
  // SolveAll has to stand on the left: with the operands swapped, one unreadable file would
  // short-circuit the test and leave the levels that were read unsolved.
  return SolveAll(tasks, mode, limits, jobs) && status == 0 ? 0 : 1;
}
