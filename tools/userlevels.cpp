// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/userlevels.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/fileio.h"
#include "files/levelformats.h"
#include "solver/levelidentity.h"
#include "solver/levelstats.h"
#include "tools/expertgenerator.h"
#include "tools/levelgenerator.h"
#include "tools/names.h"
#include "tools/random.h"

namespace {
constexpr const char* Usage =
    "Usage: cratefold-generate [--expert] [--seed N] [--count N] [--boxes MIN-MAX]\n"
    "                          [--size WxH] [--jobs N] [--date TEXT]\n"
    "                          [--solutions FILE.txt] -o FILE.lvc\n"
    "       cratefold-generate --seed N --date TEXT --database FILE.lvc --solutions FILE.txt\n"
    "                          --expert-database FILE.lvc --expert-solutions FILE.txt\n"
    "                          [--jobs N] [--verbose]\n"
    "       cratefold-generate --expert-only --seed N --expert-database FILE.lvc\n"
    "                          --expert-solutions FILE.txt [--jobs N] [--verbose]\n"
    "\n"
    "Makes a level database of new levels, each proven solvable with the fewest pushes, no\n"
    "two alike (a turned or mirrored copy counts as alike), the easiest for the solver first.\n"
    "The same seed and options always give the same levels, whatever --jobs says.\n"
    "\n"
    "  --expert          large, hard levels of 4 to 16 boxes (default 8-14) on drawn floors,\n"
    "                    never two on the same floor; each is solved, and one whose fewest\n"
    "                    pushes the solver could not prove says so in its Collection text;\n"
    "                    a level takes some ten seconds on one core\n"
    "  --seed N          the seed the levels follow from (default: one from the clock, which\n"
    "                    is printed so that the same levels can be made again)\n"
    "  --count N         how many levels, 1 to 1000 (default 10)\n"
    "  --boxes MIN-MAX   the boxes in each level, 2 to 8 (default 2-4; more needs --expert);\n"
    "                    one number for exactly that many\n"
    "  --size WxH        the largest width and height in cells, at least 5x5 (default 27x18,\n"
    "                    which the game shows whole)\n"
    "  --jobs N          levels made side by side (default 2)\n"
    "  --date TEXT       the Date written into every level (default: today's)\n"
    "  --solutions FILE.txt  also write each level's solution, a line NUMBER SOLUTION\n"
    "                    (LURD letters) per level in database order\n"
    "  -o FILE.lvc       the level database to write, replaced whole if it exists\n"
    "\n"
    "The second form makes the game's 300 built-in levels and their solutions (make levels),\n"
    "the third their last 50, the expert levels (make expert-levels).\n";

constexpr int MaxCount = 1000;
constexpr int MinBoxes = 2, MaxBoxes = 8;
constexpr int MinExpertBoxes = 4, MaxExpertBoxes = 16;
constexpr int MinSide = 5, MaxSide = 200;
// A seed and options that have made no new level in this many attempts never will: a room
// that fits the size is too small for the boxes, or every shape it can take is already in.
constexpr int HopelessAttempts = 3000;
// An expert attempt takes seconds, not milliseconds, and most make a level.
constexpr int HopelessExpertAttempts = 100;

struct TOptions {
  uint64_t Seed = 0;
  bool SeedGiven = false;
  bool Expert = false;
  bool BoxesGiven = false;
  int Count = 10;
  int MinBoxes = 2, MaxBoxes = 4;
  int MaxWidth = 27, MaxHeight = 18;
  int Jobs = 2;
  std::string Date;  // empty: today's
  std::string Output;
  std::string Solutions;  // empty: none written
};

// The floor an expert level of this many boxes keeps, and the pushes it must take at the least:
// from 8 boxes on 60 to 130 cells and 60 pushes, as expert collections have; fewer boxes get
// proportionally less.
int ExpertMinRoom(int boxes) { return boxes >= 8 ? 60 : boxes * 15 / 2; }
int ExpertMaxRoom(int boxes) { return std::min(130, boxes * 13); }
int ExpertMinPushes(int boxes) { return boxes >= 8 ? 60 : boxes * 15 / 2; }

bool ParseNumber(std::string_view text, uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return !text.empty() && ec == std::errc() && ptr == end;
}

// A whole number from low to high.
bool ParseInt(std::string_view text, int low, int high, int& value) {
  uint64_t number = 0;
  if (!ParseNumber(text, number) || number < static_cast<uint64_t>(low) ||
      number > static_cast<uint64_t>(high)) {
    return false;
  }
  value = static_cast<int>(number);
  return true;
}

// Two whole numbers from low to high around a separator; a lone number, where `alone` allows
// it, stands for both.
bool ParsePair(std::string_view text, char separator, bool alone, int low, int high, int& first,
               int& second) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) {
    if (!alone || !ParseInt(text, low, high, first)) return false;
    second = first;
    return true;
  }
  return ParseInt(text.substr(0, at), low, high, first) &&
         ParseInt(text.substr(at + 1), low, high, second);
}

// Empty when the command line is good, otherwise what is wrong with it.
std::string ParseOptions(int argc, char** argv, TOptions& o) {
  static const std::set<std::string_view> known = {"--seed", "--count",  "--boxes",
                                                   "--size", "--jobs",   "--date",
                                                   "-o",     "--output", "--solutions"};
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--expert") o.Expert = true;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--expert") continue;
    if (!known.contains(arg)) return "bad argument " + std::string(arg);
    if (i + 1 >= argc) return "no value after " + std::string(arg);
    std::string value = argv[++i];
    const std::string bad = "bad value for " + std::string(arg) + ": " + value;
    if (arg == "--seed") {
      if (!ParseNumber(value, o.Seed)) return bad;
      o.SeedGiven = true;
    } else if (arg == "--count") {
      if (!ParseInt(value, 1, MaxCount, o.Count)) return bad;
    } else if (arg == "--boxes") {
      const int low = o.Expert ? MinExpertBoxes : MinBoxes;
      const int high = o.Expert ? MaxExpertBoxes : MaxBoxes;
      if (!ParsePair(value, '-', true, low, o.Expert ? high : MaxExpertBoxes, o.MinBoxes,
                     o.MaxBoxes) ||
          o.MinBoxes > o.MaxBoxes) {
        return bad;
      }
      if (o.MaxBoxes > high) return bad + " (more than 8 boxes needs --expert)";
      o.BoxesGiven = true;
    } else if (arg == "--size") {
      std::replace(value.begin(), value.end(), 'X', 'x');
      if (!ParsePair(value, 'x', false, MinSide, MaxSide, o.MaxWidth, o.MaxHeight)) return bad;
    } else if (arg == "--jobs") {
      if (!ParseInt(value, 1, 64, o.Jobs)) return bad;
    } else if (arg == "--date") {
      // The date is one line of the written file.
      if (value.empty() || value.find_first_of("\r\n") != std::string::npos) return bad;
      o.Date = value;
    } else if (arg == "--solutions") {
      if (value.empty()) return bad;
      o.Solutions = value;
    } else {
      if (value.empty()) return bad;
      o.Output = value;
    }
  }
  if (o.Output.empty()) return "-o FILE.lvc is needed";
  if (o.Expert) {
    if (!o.BoxesGiven) o.MinBoxes = 8, o.MaxBoxes = 14;
    // A drawn room takes about two cells of its grid for each cell of floor.
    if ((o.MaxWidth - 2) * (o.MaxHeight - 2) < 2 * ExpertMinRoom(o.MinBoxes)) {
      return "a level of " + std::to_string(o.MaxWidth) + "x" + std::to_string(o.MaxHeight) +
             " has no room for " + std::to_string(o.MinBoxes) + " boxes";
    }
    return "";
  }
  // The room is drawn inside a wall a cell thick, which must have floor enough for the fewest
  // boxes asked.
  const int floorCells = (o.MaxWidth - 2) * (o.MaxHeight - 2);
  if (floorCells < std::max(o.MinBoxes * 5, o.MinBoxes * 3 + 4)) {
    return "a level of " + std::to_string(o.MaxWidth) + "x" + std::to_string(o.MaxHeight) +
           " has no room for " + std::to_string(o.MinBoxes) + " boxes";
  }
  return "";
}

std::string Today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// What attempt number `attempt` asks GenerateLevel for: the boxes from the range, a room sized to
// them as the built-in levels' rooms are, drawn within the size limit. The same for the same
// seed, options and attempt.
TGenerateParams AttemptParams(const TOptions& o, int attempt) {
  TRandom random(MixSeed(o.Seed, 0x706C61796572ull, static_cast<uint64_t>(attempt)));
  TGenerateParams p;
  p.Boxes = random.Between(o.MinBoxes, o.MaxBoxes);
  p.TargetsTogether = random.Below(100) < 40;
  const int b = p.Boxes;
  p.MaxWidth = o.MaxWidth;
  p.MaxHeight = o.MaxHeight;
  p.MinPushes = 4;
  p.MinDetour = b <= 2 ? 2 : b <= 4 ? 4 : 6;
  // Crowded, as the built-in levels are: a box to every 5 to 12.5 cells of floor.
  p.MinRoom = b * 5;
  p.MaxRoom = b * 25 / 2;
  p.PullStates = b <= 4 ? 200'000 : 600'000;
  return p;
}

// Empty when a made level may go into the database, otherwise why not.
std::string Unsuited(const TOptions& o, const TGenerated& made) {
  const TLevelStats& s = made.Stats;
  if (made.Level.Width > o.MaxWidth || made.Level.Height > o.MaxHeight) return "too large";
  if (s.MovedBoxes < 2) return "moves one box";
  if (s.Density() < 0.06) return "sparse";
  if (s.DetourPushes() < 0) return "no lone matching";
  if (s.UnusedShare() > 0.3) return "unused floor";
  if (s.PushesPerLine() > 2.5) return "long lines";
  return "";
}

std::string Clock(double seconds) {
  const long long whole = static_cast<long long>(seconds + 0.5);
  char text[32];
  if (whole >= 3600) {
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60,
                  whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld:%02lld", whole / 60, whole % 60);
  }
  return text;
}

// What one attempt made, in either maker's terms.
struct TAttempt {
  bool Made = false;  // a level that may go into the database
  TLevel Level;
  std::string Solution;
  bool Proven = true;  // the solution has the fewest pushes
  // How hard the level is to search: the optimal proof's states for an expert level, a plain
  // breadth-first search's for the others (their maker needs no solver).
  uint64_t Effort = 0;
  int Pushes = 0;
};

// What attempt number `attempt` asks the expert maker for: the boxes from the range and the
// room, pushes and size that go with them.
TExpertParams ExpertAttemptParams(const TOptions& o, int attempt) {
  TRandom random(MixSeed(o.Seed, 0x657870657274ull, static_cast<uint64_t>(attempt)));
  TExpertParams p;
  p.Boxes = random.Between(o.MinBoxes, o.MaxBoxes);
  p.MaxWidth = o.MaxWidth;
  p.MaxHeight = o.MaxHeight;
  p.MinRoom = ExpertMinRoom(p.Boxes);
  p.MaxRoom = ExpertMaxRoom(p.Boxes);
  p.MinPushes = ExpertMinPushes(p.Boxes);
  return p;
}

TAttempt MakeAttempt(const TOptions& o, int attempt, const std::atomic<bool>& cancel) {
  TAttempt out;
  if (o.Expert) {
    TExpertParams params = ExpertAttemptParams(o, attempt);
    params.Cancel = &cancel;
    TExpertLevel made =
        GenerateExpertLevel(MixSeed(o.Seed, static_cast<uint64_t>(attempt), 2), params);
    out.Made = made.Made;
    out.Level = std::move(made.Level);
    out.Solution = std::move(made.Solution);
    out.Proven = made.Proven;
    out.Effort = made.SolverStates;
    out.Pushes = made.Stats.Pushes;
    return out;
  }
  TGenerated made =
      GenerateLevel(MixSeed(o.Seed, static_cast<uint64_t>(attempt), 1), AttemptParams(o, attempt));
  out.Made = made.Made && Unsuited(o, made).empty();
  if (out.Made) out.Effort = CountBreadthFirstStates(made.Level, 1'000'000, 0).States;
  out.Level = std::move(made.Level);
  out.Solution = std::move(made.Solution);
  out.Pushes = made.Pushes;
  return out;
}

// Makes the attempts on `jobs` threads, each attempt as soon as a thread is free, and hands
// their results to `take` in the order of their numbers, which is what makes the output the same
// for any number of jobs. `take` says whether to go on; `tick` is called a few times a second.
template <typename TTake, typename TTick>
void RunAttempts(const TOptions& o, TTake take, TTick tick) {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<int, TAttempt> done;
  int next = 0, taken = 0;
  bool stop = false;
  // Read by the expert attempts, which take seconds each: once the last level is in, those still
  // running are not needed and give up at their next step. Their results are never taken, so
  // the output stays the same.
  std::atomic<bool> cancel = false;
  // Attempts never run far ahead of the ones taken, so that finished ones do not pile up, nor,
  // for expert levels, many that the end leaves unused.
  const int ahead = o.Expert ? o.Jobs : 4 * o.Jobs;
  std::vector<std::thread> workers;
  for (int j = 0; j < o.Jobs; ++j) {
    workers.emplace_back([&] {
      for (;;) {
        int attempt = 0;
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return stop || next < taken + ahead; });
          if (stop) return;
          attempt = next++;
        }
        TAttempt made = MakeAttempt(o, attempt, cancel);
        {
          std::lock_guard lock(mutex);
          done.emplace(attempt, std::move(made));
        }
        changed.notify_all();
      }
    });
  }
  {
    std::unique_lock lock(mutex);
    for (bool going = true; going;) {
      changed.wait_for(lock, std::chrono::milliseconds(250), [&] { return done.contains(taken); });
      for (auto it = done.find(taken); going && it != done.end(); it = done.find(taken)) {
        TAttempt made = std::move(it->second);
        done.erase(it);
        const int attempt = taken++;
        lock.unlock();
        going = take(attempt, std::move(made));
        lock.lock();
      }
      changed.notify_all();
      if (going) {
        lock.unlock();
        tick(taken);
        lock.lock();
      }
    }
    stop = true;
    cancel = true;
  }
  changed.notify_all();
  for (std::thread& worker : workers) worker.join();
}
}  // namespace

bool AsksForBuiltInLevels(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--database" || arg == "--expert-only") return true;
  }
  return false;
}

int MakeUserLevels(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    }
  }
  TOptions o;
  const std::string wrong = ParseOptions(argc, argv, o);
  if (!wrong.empty()) {
    std::cerr << "cratefold-generate: " << wrong << "\n" << Usage;
    return 2;
  }
  for (const std::string& path : {o.Output, o.Solutions}) {
    if (!path.empty() && !CanReplace(path)) {
      std::cerr << "cratefold-generate: cannot write " << path << '\n';
      return 1;
    }
  }
  if (!o.SeedGiven) {
    o.Seed = std::random_device{}() ^
             static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    std::cerr << "cratefold-generate: seed " << o.Seed << " (--seed " << o.Seed
              << " makes these levels again)\n";
  }
  if (o.Date.empty()) o.Date = Today();

  // A line that tells how far the work has gone, only where a person watches it.
  const bool terminal = isatty(STDERR_FILENO) == 1;
  const auto started = std::chrono::steady_clock::now();
  auto elapsed = [&started] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  };
  std::size_t shown = 0;
  auto show = [&shown](const std::string& line) {
    std::string text = "\r" + line;
    if (line.size() < shown) text += std::string(shown - line.size(), ' ') + "\r" + line;
    shown = line.size();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
  };

  std::vector<TAttempt> kept;
  std::set<std::string> shapes, floors;
  int lastKept = -1, tried = 0;
  bool hopeless = false;
  const int hopelessAttempts = o.Expert ? HopelessExpertAttempts : HopelessAttempts;
  RunAttempts(
      o,
      [&](int attempt, TAttempt made) {
        tried = attempt + 1;
        if (attempt - lastKept > hopelessAttempts) {
          hopeless = true;
          return false;
        }
        if (!made.Made) return true;
        if (shapes.contains(CanonicalShape(made.Level))) return true;
        // An expert level is a floor to learn: a second level on the same floor, however
        // turned, would be half known already.
        if (o.Expert && !floors.insert(FloorShape(made.Level)).second) return true;
        shapes.insert(CanonicalShape(made.Level));
        kept.push_back(std::move(made));
        lastKept = attempt;
        return static_cast<int>(kept.size()) < o.Count;
      },
      [&](int attempts) {
        if (!terminal) return;
        const double seconds = elapsed();
        std::string line = "cratefold-generate: " + std::to_string(kept.size()) + " of " +
                           std::to_string(o.Count) + " levels, " + std::to_string(attempts) +
                           " attempts, " + Clock(seconds);
        if (!kept.empty()) {
          const double left = seconds / kept.size() * (o.Count - kept.size());
          line += ", about " + Clock(left) + " left";
        }
        show(line);
      });
  if (terminal && shown > 0) show("");
  if (hopeless) {
    std::cerr << "cratefold-generate: no new level in " << hopelessAttempts << " attempts, "
              << kept.size() << " of " << o.Count
              << " made; a larger --size or fewer boxes may help\n";
    return 1;
  }

  // Easiest first, as far as a search tells: the states it took, then the pushes. A level the
  // solver could not prove took all the proof's states and more, so it comes after every proven
  // one.
  std::stable_sort(kept.begin(), kept.end(), [](const TAttempt& a, const TAttempt& b) {
    if (a.Effort != b.Effort) return a.Effort < b.Effort;
    return a.Pushes < b.Pushes;
  });
  std::vector<TLevel> levels;
  std::string solutions;
  std::set<std::string> titles;
  int titleChoice = 0;
  for (const TAttempt& made : kept) {
    TLevel level = made.Level;
    std::string title;
    do title = LevelTitle(o.Seed, titleChoice++);
    while (!titles.insert(title).second);
    level.Title = title;
    level.Collection = "Generated from seed " + std::to_string(o.Seed);
    // The database keeps six texts and no comment; the collection says where the level came
    // from, and so how far its solution was checked.
    if (!made.Proven) level.Collection += "; fewest pushes not proven";
    level.Date = o.Date;
    level.Author = "Cratefold";
    levels.push_back(std::move(level));
    solutions += std::to_string(levels.size()) + " " + made.Solution + "\n";
  }
  std::string error;
  if (!ReplaceFile(o.Output, WriteDatabase(levels), error) ||
      (!o.Solutions.empty() && !ReplaceFile(o.Solutions, solutions, error))) {
    std::cerr << error << '\n';
    return 1;
  }
  std::fprintf(stderr, "cratefold-generate: %zu levels written to %s in %.1f s (%d attempts)\n",
               levels.size(), o.Output.c_str(), elapsed(), tried);
  return 0;
}

bool CanReplace(const std::string& path) {
  const std::filesystem::path file(path);
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
  if (access(folder.c_str(), W_OK | X_OK) != 0) return false;
  return access(file.c_str(), F_OK) != 0 || access(file.c_str(), W_OK) == 0;
}
