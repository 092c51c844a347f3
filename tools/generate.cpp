// cratefold-generate: builds the built-in level database and its solutions from a seed.

#include <algorithm>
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
#include "files/textlines.h"
#include "store/uglobal.h"
#include "tools/levelgenerator.h"
#include "tools/names.h"
#include "tools/random.h"

namespace {
constexpr int Collections = 30;
constexpr int PerCollection = 10;
constexpr int MaxAttempts = 40000;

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
  int Tier = 0;
  int Attempt = 0;
};

// Tier t takes levels of LowestPushes(t) to LowestPushes(t + 1) - 1 pushes; the last one takes
// 80 and more.
int LowestPushes(int tier) { return 3 + tier * 77 / (Collections - 1); }
int HighestPushes(int tier) { return tier == Collections - 1 ? 250 : LowestPushes(tier + 1) - 1; }

// How an attempt aimed at a tier makes its room. Early tiers: small rooms, a few boxes strewn
// about. Middle tiers: small crowded rooms with up to eight boxes, or roomier ones with fewer.
// Late tiers: large rooms with a few boxes whose targets lie together in a far corner, so that
// every box has a long way to go.
TGenerateParams TierParams(uint64_t seed, int tier, int attempt) {
  TRandom random(MixSeed(seed, 1000 + tier, attempt));
  TGenerateParams p;
  const int mostBoxes = tier < 4 ? 4 : tier < 15 ? 8 : 4;
  p.Boxes = random.Between(2, mostBoxes);
  p.BlocksWide = std::clamp(2 + tier / 4 + random.Between(-1, 1), 2, 8);
  p.BlocksHigh = std::clamp(2 + tier / 8 + random.Between(-1, 1), 2, 5);
  if (p.Boxes >= 5) {
    p.BlocksWide = std::min(p.BlocksWide, 4);
    p.BlocksHigh = std::min(p.BlocksHigh, 3);
  }
  p.TargetsTogether = random.Below(100) < static_cast<uint32_t>(30 + tier * 70 / 29);
  p.Walled = static_cast<int>(random.Below(2));
  if (tier >= 22) {
    // Two boxes explore a large room in full; a third now and then where the room allows.
    p.Boxes = random.Below(4) == 0 ? 3 : 2;
    p.BlocksWide = 8;
    p.BlocksHigh = random.Between(4, 5);
    p.TargetsTogether = true;
    p.Walled = random.Below(4) == 0 ? 1 : 0;
  }
  p.MaxPushes = HighestPushes(tier);
  p.PullStates = tier >= 22 ? 300'000 : 100'000;
  p.ProofStates = 150'000;
  return p;
}

bool ParseNumber(std::string_view text, uint64_t& value) {
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end;
}

int Median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  return values[(values.size() - 1) / 2];
}
}  // namespace

int main(int argc, char** argv) {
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

  const auto started = std::chrono::steady_clock::now();
  std::vector<std::vector<TMade>> tiers(Collections);
  std::set<std::string> shapes;
  double proofSeconds = 0;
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
    // A batch of attempts side by side, each aimed at one of the open tiers in turn. Results
    // are taken in attempt order, so the output does not depend on how many ran at once.
    std::vector<TMade> batch(jobs);
    std::vector<std::thread> workers;
    for (uint64_t j = 0; j < jobs; ++j) {
      const int a = attempt + static_cast<int>(j);
      batch[j].Attempt = a;
      batch[j].Tier = unfilled[unfilled.size() - 1 - a % unfilled.size()];
      workers.emplace_back([&, j, a] {
        TGenerateParams params = TierParams(seed, batch[j].Tier, a);
        params.MinPushes = LowestPushes(unfilled.front());
        batch[j].Level = GenerateLevel(MixSeed(seed, a), params);
      });
    }
    for (std::thread& worker : workers) worker.join();
    attempt += static_cast<int>(jobs);
    for (TMade& result : batch) {
      proofSeconds += result.Level.ProofSeconds;
      const int pushes = result.Level.Pushes;
      if (verbose) {
        const TGenerateParams p = TierParams(seed, result.Tier, result.Attempt);
        std::fprintf(
            stderr, "attempt %d for tier %d (b%d %dx%d w%d t%d): %s pushes %d states %llu %.2fs\n",
            result.Attempt, result.Tier, p.Boxes, p.BlocksWide, p.BlocksHigh, p.Walled,
            p.TargetsTogether, result.Level.Made ? "made" : result.Level.Why.c_str(), pushes,
            static_cast<unsigned long long>(result.Level.ProofStates), result.Level.ProofSeconds);
      }
      if (!result.Level.Made) continue;
      // The tier aimed at if the level fits it, else the first open tier it fits. A level may
      // go to any harder tier but only a little way down: a large room with few pushes made
      // for a late tier does not belong among the first small ones.
      int home = -1;
      for (int t = std::max(0, result.Tier - 3); t < Collections; ++t) {
        const bool fits = pushes >= LowestPushes(t) && pushes <= HighestPushes(t) &&
                          tiers[t].size() < PerCollection;
        if (fits && (home < 0 || t == result.Tier)) home = t;
      }
      if (home < 0 || !shapes.insert(CanonicalShape(result.Level.Level)).second) continue;
      tiers[home].push_back(std::move(result));
      if (tiers[home].size() == PerCollection) {
        std::fprintf(
            stderr, "tier %d (%d to %d pushes) full after %d attempts, %.1f s\n", home,
            LowestPushes(home), HighestPushes(home), attempt,
            std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
      }
    }
  }
  std::vector<TMade> made;
  for (std::vector<TMade>& tier : tiers) {
    for (TMade& level : tier) made.push_back(std::move(level));
  }

  // Order by the fewest pushes, so every collection is at least as hard as the one before.
  std::stable_sort(made.begin(), made.end(),
                   [](const TMade& a, const TMade& b) { return a.Level.Pushes < b.Level.Pushes; });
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
  std::vector<int> previous;
  for (int c = 0; c < Collections; ++c) {
    std::vector<int> pushes;
    for (int k = 0; k < PerCollection; ++k)
      pushes.push_back(made[c * PerCollection + k].Level.Pushes);
    const int median = Median(pushes);
    std::fprintf(stderr, "collection %2d %-18s pushes min %3d median %3d max %3d\n", c + 1,
                 CollectionName(c).c_str(), pushes.front(), median, pushes.back());
    const bool firstOk = c != 0 || (pushes.front() >= 3 && pushes.back() <= 15);
    const bool lastOk = c != Collections - 1 || pushes.front() >= 80;
    if (!firstOk || !lastOk) {
      std::cerr << "cratefold-generate: collection " << c + 1 << " misses its push range\n";
      return 1;
    }
  }
  for (const TLevel& level : levels) {
    if (level.Width > 27 || level.Height > 18) {
      std::cerr << "cratefold-generate: a level is larger than 27 x 18\n";
      return 1;
    }
  }

  Levels = levels;
  LevelCount = static_cast<int32_t>(Levels.size());
  CurrentLevel = 0;
  std::string error;
  if (!ReplaceFile(databasePath, JoinLines(DatabaseLines()), error) ||
      !ReplaceFile(solutionsPath, solutions, error)) {
    std::cerr << error << '\n';
    return 1;
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::fprintf(stderr, "%zu levels written in %.1f s (proofs %.1f s)\n", levels.size(), seconds,
               proofSeconds);
  return 0;
}
