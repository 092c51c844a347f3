// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-generate: builds the built-in level database and its solutions from a seed.

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "files/fileio.h"
#include "files/levelfiles.h"
#include "files/levelformats.h"
#include "files/textlines.h"
#include "solver/levelidentity.h"
#include "solver/levelstats.h"
#include "store/uglobal.h"
#include "tools/levelgenerator.h"
#include "tools/names.h"
#include "tools/random.h"
#include "tools/userlevels.h"

namespace {
constexpr int Collections = 30;
constexpr int PerCollection = 10;
constexpr int MaxAttempts = 40000;
constexpr int Round = 8;  // attempts made side by side before their results are taken

constexpr const char* Usage =
    "Usage: cratefold-generate --seed N --date TEXT --database FILE.lvc --solutions FILE.txt\n"
    "                          [--jobs N] [--verbose]\n"
    "\n"
    "Builds 300 levels in 30 collections of 10, each proven solvable with the fewest pushes,\n"
    "and writes them as a level database, with one line per level in the solutions file:\n"
    "its number from 1 and its solution in LURD letters, upper case for a push.\n"
    "The same seed and date always give the same files, whatever --jobs says.\n"
    "\n"
    "  --seed N          the seed everything follows from\n"
    "  --date TEXT       the Date written into every level (the clock is never read)\n"
    "  --jobs N          levels made side by side (default 2)\n"
    "  --verbose         report every attempt on standard error\n";

struct TMade {
  TGenerated Level;
  TBreadthFirstCount Effort;  // a plain breadth-first search's states: the level's difficulty
  int Tier = 0;
  int Attempt = 0;
};

constexpr uint64_t EffortCap = 1'000'000;

// The collections rise in the states a plain breadth-first search needs, a stand-in for how
// much a person must try: tier t takes levels of LowestEffort(t) to LowestEffort(t + 1) - 1
// states. The first tier takes the handfuls of two small boxes; from the second on the scale is
// geometric, from 150 states to the last tier's 600,000 and more.
uint64_t LowestEffort(int tier) {
  if (tier == 0) return 10;
  // 150 x 1.3448^28 = 600,000: products of doubles, the same on every machine, unlike pow.
  double lowest = 150;
  for (int t = 1; t < tier; ++t) lowest *= 1.3448;
  return static_cast<uint64_t>(lowest);
}
bool EffortFits(int tier, uint64_t states) {
  return states >= LowestEffort(tier) &&
         (tier == Collections - 1 || states < LowestEffort(tier + 1));
}

// How an attempt aimed at a tier makes its room: compact drawn rooms sized to the boxes, more
// boxes as the tiers rise, targets strewn about or packed into one store room.
TGenerateParams TierParams(uint64_t seed, int tier, int attempt) {
  TRandom random(MixSeed(seed, 1000 + tier, attempt));
  TGenerateParams p;
  p.TargetsTogether = random.Below(100) < 40;
  if (tier == 0) {
    p.Boxes = random.Between(2, 3);
    p.MinPushes = 4, p.MaxPushes = 12;
  } else if (tier < 3) {
    p.Boxes = random.Between(2, 3);
    p.MinDetour = 2 * tier;
  } else if (tier < 10) {
    p.Boxes = random.Between(3, 4);
    p.MinDetour = 4;
  } else if (tier < 20) {
    p.Boxes = random.Between(4, 5);
    p.MinDetour = 4 + (tier - 10) / 2;
  } else {
    p.Boxes = random.Between(5, 6);
    p.MinDetour = 10;
  }
  // Crowded: at least one box to every 12.5 cells of floor, before unused floor is walled up.
  p.MaxRoom = p.Boxes * 25 / 2;
  p.MinRoom = p.Boxes * 5;
  p.PullStates = tier < 10 ? 200'000 : 600'000;
  return p;
}

// What a level must have to stand in a tier, its effort aside; empty when it suits.
std::string Unsuited(int tier, const TGenerated& made) {
  const TLevelStats& s = made.Stats;
  const int64_t detour = s.DetourPushes();
  const int boxes = s.Boxes;
  if (s.MovedBoxes < 2) return "moves one box";
  // A pusher walled in with one push to make is a door to open, not a puzzle; and boxes that fall
  // into errands which never meet are several small levels in one.
  if (s.ForcedStart) return "forced start";
  if (s.Errands >= 2) return "errands";
  if (s.Density() < 0.06) return "sparse";
  if (made.Level.Width > 27 || made.Level.Height > 18) return "too large";
  if (detour < 0) return "no lone matching";
  // Some push must be more than a walk home: a box taken off a target, a box parked and taken up
  // again, or boxes in each other's way (a detour).
  if (s.OffTargetPushes == 0 && s.Reparked == 0 && detour == 0) return "plain walks home";
  if (tier == 0) return boxes > 3 || s.Pushes > 12 ? "too much for a start" : "";
  // At most one box on a target at the start holds for every level: GenerateLevel keeps to it.
  if (tier >= 2) {
    if (detour < 4) return "boxes walk straight home";
    if (s.UnusedShare() > 0.3) return "unused floor";
    if (s.PushesPerLine() > 2.5) return "long lines";
  }
  if (tier >= 10 && (boxes < 4 || s.ExtraBoxChanges() < 4)) return "too simple for the middle";
  if (tier >= 20 && (boxes < 5 || detour < 10 || s.ExtraBoxChanges() < 6)) {
    return "too simple for the end";
  }
  return "";
}

bool ParseNumber(std::string_view text, uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Prints the medians of every collection and checks the rise of difficulty that the built-in
// levels promise; false, with the reason on standard error, when a number misses.
bool CurveHolds(const std::vector<TMade>& made) {
  std::fprintf(stderr,
               "collection              boxes density pushes detour extra perline unused     "
               "bfs counter subs\n");
  bool holds = true;
  auto miss = [&holds](int c, const char* what) {
    std::fprintf(stderr, "cratefold-generate: collection %d misses: %s\n", c + 1, what);
    holds = false;
  };
  for (int c = 0; c < Collections; ++c) {
    std::vector<double> boxes, density, pushes, detour, extra, perline, unused, bfs, counter, subs;
    for (int k = 0; k < PerCollection; ++k) {
      const TMade& m = made[c * PerCollection + k];
      const TLevelStats& s = m.Level.Stats;
      boxes.push_back(s.Boxes);
      density.push_back(s.Density());
      pushes.push_back(s.Pushes);
      detour.push_back(static_cast<double>(s.DetourPushes()));
      extra.push_back(s.ExtraBoxChanges());
      perline.push_back(s.PushesPerLine());
      unused.push_back(s.UnusedShare());
      bfs.push_back(static_cast<double>(m.Effort.States));
      counter.push_back(s.CounterPushes);
      subs.push_back(s.SubProblems);
      if (s.Density() < 0.05) miss(c, "a level under 0.05 boxes per cell");
      if (c >= 2 && s.UnusedShare() > 0.35) miss(c, "a level with over 0.35 unused floor");
    }
    const double boxesMedian = Median(boxes), densityMedian = Median(density);
    const double pushesMedian = Median(pushes), detourMedian = Median(detour);
    const double extraMedian = Median(extra), perlineMedian = Median(perline);
    const double unusedMedian = Median(unused), bfsMedian = Median(bfs);
    std::fprintf(stderr, "%2d %-18s %8.1f %7.3f %6.1f %6.1f %5.1f %7.2f %6.2f %7.0f %7.1f %4.1f\n",
                 c + 1, CollectionName(c).c_str(), boxesMedian, densityMedian, pushesMedian,
                 detourMedian, extraMedian, perlineMedian, unusedMedian, bfsMedian, Median(counter),
                 Median(subs));
    if (densityMedian < 0.08) miss(c, "density");
    if (c == 0 && (boxesMedian > 3 || pushesMedian > 12)) miss(c, "a gentle start");
    if (c >= 2 && (unusedMedian > 0.15 || perlineMedian > 2.2)) miss(c, "compact play");
    if (c >= 10 && c < 20 && (boxesMedian < 4 || detourMedian < 4 || extraMedian < 4)) {
      miss(c, "the middle's boxes, detours and box changes");
    }
    if (c >= 20 && (boxesMedian < 5 || detourMedian < 10 || extraMedian < 6)) {
      miss(c, "the end's boxes, detours and box changes");
    }
    // Difficulty rises with the breadth-first effort, by the tiers' ranges.
    if (c == Collections - 1 && bfsMedian <= 65'000) miss(c, "the last one's effort");
  }
  return holds;
}
}  // namespace

int main(int argc, char** argv) {
  // Players make levels of their own; everything below makes the built-in ones.
  if (!AsksForBuiltInLevels(argc, argv)) return MakeUserLevels(argc, argv);
  uint64_t seed = 0, jobs = 2;
  bool seedGiven = false, verbose = false;
  std::string date, databasePath, solutionsPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--seed" && hasValue && ParseNumber(argv[i + 1], seed)) {
      seedGiven = true;
      ++i;
    } else if (arg == "--jobs" && hasValue && ParseNumber(argv[i + 1], jobs) && jobs >= 1 &&
               jobs <= 64) {
      ++i;
    } else if (arg == "--date" && hasValue) {
      date = argv[++i];
    } else if (arg == "--database" && hasValue) {
      databasePath = argv[++i];
    } else if (arg == "--solutions" && hasValue) {
      solutionsPath = argv[++i];
    } else {
      std::cerr << "cratefold-generate: bad argument " << arg << "\n" << Usage;
      return 2;
    }
  }
  if (!seedGiven || date.empty() || databasePath.empty() || solutionsPath.empty()) {
    std::cerr << "cratefold-generate: --seed, --date, --database and --solutions are needed\n"
              << Usage;
    return 2;
  }
  for (const std::string& path : {databasePath, solutionsPath}) {
    if (!CanReplace(path)) {
      std::cerr << "cratefold-generate: cannot write " << path << '\n';
      return 1;
    }
  }

  const auto started = std::chrono::steady_clock::now();
  std::vector<std::vector<TMade>> tiers(Collections);
  std::set<std::string> shapes;
  int attempt = 0;
  auto open = [&tiers] {
    std::vector<int> list;
    for (int t = 0; t < Collections; ++t) {
      if (tiers[t].size() < PerCollection) list.push_back(t);
    }
    return list;
  };
  for (std::vector<int> unfilled = open(); !unfilled.empty(); unfilled = open()) {
    if (attempt >= MaxAttempts) {
      std::cerr << "cratefold-generate: " << unfilled.size() << " tiers still open after "
                << attempt << " attempts\n";
      return 1;
    }
    // A round of attempts, each aimed at one of the open tiers in turn, shared among the jobs.
    // The round's size and the order its results are taken in are fixed, so the output does not
    // depend on how many jobs ran it.
    std::vector<TMade> round(Round);
    for (int k = 0; k < Round; ++k) {
      round[k].Attempt = attempt + k;
      round[k].Tier = unfilled[unfilled.size() - 1 - (attempt + k) % unfilled.size()];
    }
    std::atomic<int> next{0};
    std::vector<std::thread> workers;
    for (uint64_t j = 0; j < jobs; ++j) {
      workers.emplace_back([&] {
        for (int k = next++; k < Round; k = next++) {
          TMade& m = round[k];
          m.Level = GenerateLevel(MixSeed(seed, m.Attempt), TierParams(seed, m.Tier, m.Attempt));
          if (!m.Level.Made) continue;
          m.Level.Why = Unsuited(m.Tier, m.Level);
          // Only a level that may stay is worth its breadth-first count.
          if (m.Level.Why.empty()) m.Effort = CountBreadthFirstStates(m.Level.Level, EffortCap, 0);
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
    attempt += Round;
    for (TMade& result : round) {
      const TLevelStats& s = result.Level.Stats;
      const bool suits = result.Level.Made && result.Level.Why.empty();
      if (verbose) {
        const TGenerateParams p = TierParams(seed, result.Tier, result.Attempt);
        std::fprintf(stderr,
                     "attempt %d for tier %d (b%d t%d): %s room %d pushes %d detour "
                     "%lld extra %d perline %.2f bfs %llu\n",
                     result.Attempt, result.Tier, p.Boxes, p.TargetsTogether,
                     suits ? "made" : result.Level.Why.c_str(), s.Room, s.Pushes,
                     static_cast<long long>(s.DetourPushes()), s.ExtraBoxChanges(),
                     s.PushesPerLine(), static_cast<unsigned long long>(result.Effort.States));
      }
      if (!suits || result.Effort.End == TBreadthFirstEnd::unsupported ||
          result.Effort.End == TBreadthFirstEnd::exhausted) {
        continue;
      }
      // The tier aimed at if the level's effort fits it, else the open tier that it fits and
      // suits.
      int home = -1;
      for (int t = 0; t < Collections && home != result.Tier; ++t) {
        const bool fits = tiers[t].size() < PerCollection && EffortFits(t, result.Effort.States) &&
                          (t == result.Tier || Unsuited(t, result.Level).empty());
        if (fits && (home < 0 || t == result.Tier)) home = t;
      }
      // A floor drawn twice reads as one room used again, whatever the boxes on it.
      if (home < 0 || !shapes.insert(FloorShape(result.Level.Level)).second) continue;
      tiers[home].push_back(std::move(result));
      if (tiers[home].size() == PerCollection) {
        std::fprintf(
            stderr, "tier %d (%llu states and more) full after %d attempts, %.1f s\n", home,
            static_cast<unsigned long long>(LowestEffort(home)), attempt,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      }
    }
  }
  std::vector<TMade> made;
  for (std::vector<TMade>& tier : tiers) {
    for (TMade& level : tier) made.push_back(std::move(level));
  }

  // Easiest first: by breadth-first effort, then by the pushes. The effort ranges of the tiers
  // do not overlap, so each collection is one tier. Nothing here asks the solver, so a stronger
  // solver changes no level and no solution.
  std::stable_sort(made.begin(), made.end(), [](const TMade& a, const TMade& b) {
    if (a.Effort.States != b.Effort.States) return a.Effort.States < b.Effort.States;
    return a.Level.Pushes < b.Level.Pushes;
  });
  std::vector<TLevel> levels;
  std::set<std::string> titles;
  int titleChoice = 0;
  std::string solutions;
  for (std::size_t i = 0; i < made.size(); ++i) {
    TLevel level = made[i].Level.Level;
    std::string title;
    do title = LevelTitle(seed, titleChoice++);
    while (!titles.insert(title).second);
    level.Title = title;
    level.Collection = CollectionName(static_cast<int>(i) / PerCollection);
    level.Date = date;
    level.Author = "Cratefold";
    levels.push_back(std::move(level));
    solutions += std::to_string(i + 1) + " " + made[i].Level.Solution + "\n";
  }

  // Check what the database promises before writing anything.
  if (!CurveHolds(made)) return 1;
  for (const TLevel& level : levels) {
    if (level.Width > 27 || level.Height > 18) {
      std::cerr << "cratefold-generate: a level is larger than 27 x 18\n";
      return 1;
    }
  }

  std::string error;
  if (!ReplaceFile(databasePath, WriteDatabase(levels), error) ||
      !ReplaceFile(solutionsPath, solutions, error)) {
    std::cerr << error << '\n';
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "%zu levels written in %.1f s\n", levels.size(), seconds);
  return 0;
}
