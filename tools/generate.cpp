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
#include <sstream>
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
#include "tools/expertgenerator.h"
#include "tools/levelgenerator.h"
#include "tools/names.h"
#include "tools/random.h"
#include "tools/userlevels.h"

namespace {
constexpr int Collections = 30;
constexpr int PerCollection = 10;
constexpr int MaxAttempts = 40000;
constexpr int Round = 8;  // attempts made side by side before their results are taken
// The last collections hold the expert levels. They are too large for the reverse search's
// exact depths, so the solver finds their solutions; that makes them in a step of their own
// (--expert-only), whose output is kept with the sources and taken as it stands by the build of
// the database, so that no change to the solver can change the built-in levels unasked.
constexpr int FirstExpertTier = 25;
constexpr int ExpertLevels = (Collections - FirstExpertTier) * PerCollection;
constexpr int MaxExpertAttempts = 2000;

constexpr const char* Usage =
    "Usage: cratefold-generate --seed N --date TEXT --database FILE.lvc --solutions FILE.txt\n"
    "                          --expert-database FILE.lvc --expert-solutions FILE.txt\n"
    "                          [--jobs N] [--verbose]\n"
    "       cratefold-generate --expert-only --seed N --expert-database FILE.lvc\n"
    "                          --expert-solutions FILE.txt [--jobs N] [--verbose]\n"
    "\n"
    "Builds 300 levels in 30 collections of 10 and writes them as a level database, with one\n"
    "line per level in the solutions file: its number from 1 and its solution in LURD letters,\n"
    "upper case for a push, then the word unproven when that solution is not proven to have\n"
    "the fewest pushes. The first 25 collections are made here, each level proven with the\n"
    "fewest pushes by the generator's own reverse search; the last five are the expert levels\n"
    "of the expert files, taken as they stand. --expert-only makes those 50 expert levels\n"
    "instead, with the solver, and writes the expert files.\n"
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
  bool Proven = true;  // the solution has the fewest pushes
};

// How hard a level is for a person, by its solution (Jarušek and Pelánek's studies found these,
// not the size of the search, to go with solving times): the runs of pushes of one box, the
// pushes that take a box away from every target, less the parts the solution falls into, which
// can be solved one by one.
int64_t HumanDifficulty(const TLevelStats& s) {
  return int64_t(s.BoxChanges) + 2 * int64_t(s.CounterPushes) - 2 * int64_t(s.SubProblems - 1);
}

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
  return tier < FirstExpertTier && states >= LowestEffort(tier) &&
         (tier == FirstExpertTier - 1 || states < LowestEffort(tier + 1));
}

// The expert tiers rise in boxes and in the pushes asked for: 7 boxes and 50 pushes for the
// first, 10 or 11 boxes and 100 pushes for the last; a level has 6 to 12 cells of floor to a box,
// and the last collection's at least 80 in all.
TExpertParams ExpertTierParams(uint64_t seed, int tier, int attempt) {
  TRandom random(MixSeed(seed, 3000 + tier, attempt));
  const int k = tier - FirstExpertTier;
  TExpertParams p;
  p.Boxes = k < 3 ? 7 + k : 9 + (k - 3) + static_cast<int>(random.Below(2));
  p.MinPushes = 50 + k * 25 / 2;
  p.MinRoom = k == 4 ? 80 : p.Boxes * 6;
  p.MaxRoom = std::min(130, p.Boxes * 12);
  // Walling up takes a cell or two of floor to a box, and the last tier needs its 80 cells.
  if (k == 4) p.DrawnPerBox = 9, p.DrawnPerBoxMost = 11;
  return p;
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
  double lastBoxes = 0;
  auto miss = [&holds](int c, const char* what) {
    std::fprintf(stderr, "cratefold-generate: collection %d misses: %s\n", c + 1, what);
    holds = false;
  };
  for (int c = 0; c < Collections; ++c) {
    std::vector<double> boxes, density, pushes, detour, extra, perline, unused, bfs, counter, subs,
        room;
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
      room.push_back(s.Room);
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
    if (c > FirstExpertTier && boxesMedian < lastBoxes) miss(c, "boxes that rise");
    lastBoxes = boxesMedian;
    if (c == Collections - 1) {
      if (boxesMedian < 10 || pushesMedian < 100 || Median(room) < 80) {
        miss(c, "the expert's 10 boxes, 100 pushes and 80 cells of floor");
      }
      const auto searched = std::count_if(bfs.begin(), bfs.end(), [](double states) {
        return states >= static_cast<double>(EffortCap);
      });
      if (searched * 2 <= PerCollection) miss(c, "most levels past the breadth-first cap");
    }
  }
  // The last ten collections, together: an expert's box changes and counterintuitive pushes.
  std::vector<double> changes, counter;
  int forced = 0;
  for (std::size_t i = 0; i < made.size(); ++i) {
    const TLevelStats& s = made[i].Level.Stats;
    forced += s.ForcedStart;
    if (!made[i].Proven && static_cast<int>(i) < FirstExpertTier * PerCollection) {
      miss(static_cast<int>(i) / PerCollection, "a solution not proven before the expert ones");
    }
    if (static_cast<int>(i) < 20 * PerCollection) continue;
    changes.push_back(s.BoxChanges);
    counter.push_back(s.CounterPushes);
  }
  std::fprintf(stderr, "collections 21-30: box changes %.1f, counterintuitive pushes %.1f\n",
               Median(changes), Median(counter));
  if (Median(changes) < 15 || Median(counter) < 3) miss(20, "collections 21-30's measures");
  if (forced * 10 > static_cast<int>(made.size())) miss(0, "forced starts in at most 10%");
  return holds;
}
// Runs make(k) for k from 0 to count - 1 on jobs threads side by side.
template <typename TMake>
void SideBySide(uint64_t jobs, int count, TMake make) {
  std::atomic<int> next{0};
  std::vector<std::thread> workers;
  for (uint64_t j = 0; j < jobs; ++j) {
    workers.emplace_back([&] {
      for (int k = next++; k < count; k = next++) make(k);
    });
  }
  for (std::thread& worker : workers) worker.join();
}

// Fills the tiers from first to end - 1 with ten levels each, in rounds of attempts, each attempt
// aimed at one of the open tiers in turn (from the last open one when fromLast). make(m) makes
// one attempt's level, the attempts of a round side by side on the jobs; take(m, attempts) then
// takes the results in the attempts' order. The round's size and that order are fixed, so the
// output does not depend on how many jobs ran it. False, with the reason on standard error, when
// maxAttempts run out before every tier is full; `what` names the tiers there.
template <typename TMake, typename TTake>
bool FillTiers(const std::vector<std::vector<TMade>>& tiers, int first, int end, bool fromLast,
               int maxAttempts, uint64_t jobs, const char* what, TMake make, TTake take) {
  int attempt = 0;
  auto open = [&tiers, first, end] {
    std::vector<int> list;
    for (int t = first; t < end; ++t) {
      if (tiers[t].size() < PerCollection) list.push_back(t);
    }
    return list;
  };
  for (std::vector<int> unfilled = open(); !unfilled.empty(); unfilled = open()) {
    if (attempt >= maxAttempts) {
      std::cerr << "cratefold-generate: " << unfilled.size() << " " << what << " still open after "
                << attempt << " attempts\n";
      return false;
    }
    std::vector<TMade> round(Round);
    for (int k = 0; k < Round; ++k) {
      const std::size_t turn = (attempt + k) % unfilled.size();
      round[k].Attempt = attempt + k;
      round[k].Tier = unfilled[fromLast ? unfilled.size() - 1 - turn : turn];
    }
    SideBySide(jobs, Round, [&round, &make](int k) { make(round[k]); });
    attempt += Round;
    for (TMade& result : round) take(result, attempt);
  }
  return true;
}

std::string SolutionLine(std::size_t number, const TMade& made) {
  return std::to_string(number) + " " + made.Level.Solution + (made.Proven ? "" : " unproven") +
         "\n";
}

// Makes the expert levels, ten to each expert tier, and writes them with their solutions.
int MakeExpertLevels(uint64_t seed, uint64_t jobs, bool verbose, const std::string& databasePath,
                     const std::string& solutionsPath) {
  const auto started = std::chrono::steady_clock::now();
  std::vector<std::vector<TMade>> tiers(Collections);
  std::set<std::string> shapes;
  auto make = [seed](TMade& m) {
    const TExpertLevel e = GenerateExpertLevel(MixSeed(seed, 5000, m.Attempt),
                                               ExpertTierParams(seed, m.Tier, m.Attempt));
    TGenerated& g = m.Level;
    g.Made = e.Made;
    g.Why = e.Why;
    g.Level = e.Level;
    g.Solution = e.Solution;
    g.Stats = e.Stats;
    g.Pushes = e.Stats.Pushes;
    g.Moves = e.Stats.Moves;
    m.Proven = e.Proven;
    if (g.Made) g.Why = Unsuited(m.Tier, g);
  };
  auto take = [&](TMade& result, int attempt) {
    const TLevelStats& s = result.Level.Stats;
    const bool suits = result.Level.Made && result.Level.Why.empty();
    if (verbose) {
      std::fprintf(stderr, "expert attempt %d for tier %d: %s boxes %d room %d pushes %d%s\n",
                   result.Attempt, result.Tier, suits ? "made" : result.Level.Why.c_str(), s.Boxes,
                   s.Room, s.Pushes, result.Proven ? " proven" : "");
    }
    if (!suits || !shapes.insert(FloorShape(result.Level.Level)).second) return;
    const int t = result.Tier;
    tiers[t].push_back(std::move(result));
    if (tiers[t].size() == PerCollection) {
      std::fprintf(
          stderr, "expert tier %d full after %d attempts, %.1f s\n", t, attempt,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
  };
  if (!FillTiers(tiers, FirstExpertTier, Collections, false, MaxExpertAttempts, jobs,
                 "expert tiers", make, take)) {
    return 1;
  }
  std::vector<TLevel> levels;
  std::string solutions;
  for (int t = FirstExpertTier; t < Collections; ++t) {
    for (const TMade& m : tiers[t]) {
      TLevel level = m.Level.Level;
      level.Title = "Expert " + std::to_string(levels.size() + 1);
      level.Collection = "Expert tier " + std::to_string(t + 1);
      level.Author = "Cratefold";
      levels.push_back(std::move(level));
      solutions += SolutionLine(levels.size(), m);
    }
  }
  std::string error;
  if (!ReplaceFile(databasePath, WriteDatabase(levels), error) ||
      !ReplaceFile(solutionsPath, solutions, error)) {
    std::cerr << error << '\n';
    return 1;
  }
  return 0;
}

// Reads the expert levels back, measured, in their tiers; false with the reason in error.
bool ReadExpertLevels(const std::string& databasePath, const std::string& solutionsPath,
                      uint64_t jobs, std::vector<TMade>& experts, std::string& error) {
  std::string text, lines;
  if (!ReadWholeFile(databasePath, text, error, MaxFileBytes) ||
      !ReadWholeFile(solutionsPath, lines, error, MaxFileBytes)) {
    return false;
  }
  TReadLevels read = ParseDatabase(text);
  if (read.Error != TReadError::none || read.Levels.size() != ExpertLevels) {
    error = databasePath + ": not " + std::to_string(ExpertLevels) + " levels";
    return false;
  }
  experts.assign(ExpertLevels, TMade{});
  std::vector<uint8_t> given(ExpertLevels, 0);
  for (const std::string& line : SplitLines(lines)) {
    std::istringstream fields(line);
    std::size_t number = 0;
    std::string moves, mark;
    if (!(fields >> number >> moves) || number < 1 || number > ExpertLevels) continue;
    TMade& m = experts[number - 1];
    m.Level.Solution = moves;
    m.Proven = !(fields >> mark && mark == "unproven");
    given[number - 1] = 1;
  }
  for (std::size_t i = 0; i < experts.size(); ++i) {
    if (!given[i]) {
      error = solutionsPath + ": no solution for expert level " + std::to_string(i + 1);
      return false;
    }
    TMade& m = experts[i];
    m.Tier = FirstExpertTier + static_cast<int>(i) / PerCollection;
    m.Level.Level = std::move(read.Levels[i]);
    m.Level.Level.Title = m.Level.Level.Collection = m.Level.Level.Author = "";
  }
  SideBySide(jobs, ExpertLevels, [&experts](int k) {
    TMade& m = experts[k];
    m.Level.Stats = MeasureLevel(m.Level.Level, m.Level.Solution);
    m.Level.Pushes = m.Level.Stats.Pushes;
    m.Level.Moves = m.Level.Stats.Moves;
    m.Effort = CountBreadthFirstStates(m.Level.Level, EffortCap, 0);
  });
  for (std::size_t i = 0; i < experts.size(); ++i) {
    const TLevelStats& s = experts[i].Level.Stats;
    if (!s.Problem.empty() || s.Pushes <= 0) {
      error = "expert level " + std::to_string(i + 1) + ": the solution does not solve it";
      return false;
    }
  }
  for (std::size_t i = 0; i < experts.size(); ++i) {
    // The files are data that anyone may edit: a level must still be what its tier asks.
    const std::string unsuited = Unsuited(experts[i].Tier, experts[i].Level);
    if (!unsuited.empty()) {
      error = "expert level " + std::to_string(i + 1) + ": " + unsuited;
      return false;
    }
  }
  return true;
}
}  // namespace

int main(int argc, char** argv) {
  // Players make levels of their own; everything below makes the built-in ones.
  if (!AsksForBuiltInLevels(argc, argv)) return MakeUserLevels(argc, argv);
  uint64_t seed = 0, jobs = 2;
  bool seedGiven = false, verbose = false, expertOnly = false;
  std::string date, databasePath, solutionsPath, expertDatabasePath, expertSolutionsPath;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::cout << Usage;
      return 0;
    } else if (arg == "--verbose") {
      verbose = true;
    } else if (arg == "--expert-only") {
      expertOnly = true;
    } else if (arg == "--expert-database" && hasValue) {
      expertDatabasePath = argv[++i];
    } else if (arg == "--expert-solutions" && hasValue) {
      expertSolutionsPath = argv[++i];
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
  if (expertOnly) {
    if (!seedGiven || expertDatabasePath.empty() || expertSolutionsPath.empty()) {
      std::cerr << "cratefold-generate: --seed, --expert-database and --expert-solutions are "
                   "needed\n"
                << Usage;
      return 2;
    }
    for (const std::string& path : {expertDatabasePath, expertSolutionsPath}) {
      if (!CanReplace(path)) {
        std::cerr << "cratefold-generate: cannot write " << path << '\n';
        return 1;
      }
    }
    return MakeExpertLevels(seed, jobs, verbose, expertDatabasePath, expertSolutionsPath);
  }
  if (!seedGiven || date.empty() || databasePath.empty() || solutionsPath.empty() ||
      expertDatabasePath.empty() || expertSolutionsPath.empty()) {
    std::cerr << "cratefold-generate: --seed, --date, --database, --solutions, --expert-database "
                 "and --expert-solutions are needed\n"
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
  {
    std::vector<TMade> experts;
    std::string error;
    if (!ReadExpertLevels(expertDatabasePath, expertSolutionsPath, jobs, experts, error)) {
      std::cerr << "cratefold-generate: " << error << '\n';
      return 1;
    }
    for (TMade& expert : experts) {
      if (!shapes.insert(FloorShape(expert.Level.Level)).second) {
        std::cerr << "cratefold-generate: two expert levels share a floor\n";
        return 1;
      }
      tiers[expert.Tier].push_back(std::move(expert));
    }
  }
  auto make = [seed](TMade& m) {
    m.Level = GenerateLevel(MixSeed(seed, m.Attempt), TierParams(seed, m.Tier, m.Attempt));
    if (!m.Level.Made) return;
    m.Level.Why = Unsuited(m.Tier, m.Level);
    // Only a level that may stay is worth its breadth-first count.
    if (m.Level.Why.empty()) m.Effort = CountBreadthFirstStates(m.Level.Level, EffortCap, 0);
  };
  auto take = [&](TMade& result, int attempt) {
    const TLevelStats& s = result.Level.Stats;
    const bool suits = result.Level.Made && result.Level.Why.empty();
    if (verbose) {
      const TGenerateParams p = TierParams(seed, result.Tier, result.Attempt);
      std::fprintf(stderr,
                   "attempt %d for tier %d (b%d t%d): %s room %d pushes %d detour "
                   "%lld extra %d perline %.2f bfs %llu\n",
                   result.Attempt, result.Tier, p.Boxes, p.TargetsTogether,
                   suits ? "made" : result.Level.Why.c_str(), s.Room, s.Pushes,
                   static_cast<long long>(s.DetourPushes()), s.ExtraBoxChanges(), s.PushesPerLine(),
                   static_cast<unsigned long long>(result.Effort.States));
    }
    if (!suits || result.Effort.End == TBreadthFirstEnd::unsupported ||
        result.Effort.End == TBreadthFirstEnd::exhausted) {
      return;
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
    if (home < 0 || !shapes.insert(FloorShape(result.Level.Level)).second) return;
    result.Tier = home;
    tiers[home].push_back(std::move(result));
    if (tiers[home].size() == PerCollection) {
      std::fprintf(
          stderr, "tier %d (%llu states and more) full after %d attempts, %.1f s\n", home,
          static_cast<unsigned long long>(LowestEffort(home)), attempt,
          std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    }
  };
  if (!FillTiers(tiers, 0, FirstExpertTier, true, MaxAttempts, jobs, "tiers", make, take)) {
    return 1;
  }
  std::vector<TMade> made;
  for (std::vector<TMade>& tier : tiers) {
    for (TMade& level : tier) made.push_back(std::move(level));
  }

  // The beginners' collections go by breadth-first effort, then by the pushes, which their tiers
  // keep apart. Above them the tiers only say how large a level is and how much searching it
  // takes; a person finds a level hard for its ideas, so the levels of collections 11-20 and of
  // 21-25 are ordered among themselves by the human measures, and the expert collections each
  // by them within itself, since their tiers rise in boxes. The effort and then the pushes break
  // ties. Nothing here asks the solver.
  auto group = [](int tier) {
    return tier < 10 ? 0 : tier < 20 ? 1 : tier < FirstExpertTier ? 2 : tier;
  };
  std::stable_sort(made.begin(), made.end(), [&group](const TMade& a, const TMade& b) {
    if (group(a.Tier) != group(b.Tier)) return group(a.Tier) < group(b.Tier);
    if (group(a.Tier) == 0 && a.Tier != b.Tier) return a.Tier < b.Tier;
    if (group(a.Tier) != 0) {
      const int64_t ha = HumanDifficulty(a.Level.Stats), hb = HumanDifficulty(b.Level.Stats);
      if (ha != hb) return ha < hb;
    }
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
    solutions += SolutionLine(i + 1, made[i]);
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
