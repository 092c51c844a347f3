// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading, writing and stepping, each beside the floor it cannot beat: splitting the same bytes
// into lines for reading, joining the same lines for writing.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/benchdata.h"
#include "bench/generate.h"
#include "files/levelfiles.h"
#include "files/textlines.h"
#include "platform/platform.h"
#include "play/playboard.h"

namespace {
void SetMegabytesPerSecond(benchmark::State& state, std::size_t bytes) {
  state.counters["MB/s"] =
      benchmark::Counter(static_cast<double>(bytes) / 1e6 * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_Read(benchmark::State& state) {
  const std::string& text = GeneratedDatabase(static_cast<int32_t>(state.range(0)));
  // Each read empties the database it replaces, as File > Open does; the floor frees its lines.
  for (auto _ : state) {
    ReadDatabaseText(text);
    benchmark::DoNotOptimize(Levels.data());
  }
  if (LevelCount != state.range(0)) state.SkipWithError("wrong number of levels read");
  SetMegabytesPerSecond(state, text.size());
  DatabaseWasRead(static_cast<int32_t>(state.range(0)));
}

void BM_Split(benchmark::State& state) {
  const std::string& text = GeneratedDatabase(static_cast<int32_t>(state.range(0)));
  for (auto _ : state) {
    std::vector<std::string> lines = SplitLines(text);
    benchmark::DoNotOptimize(lines.data());
  }
  SetMegabytesPerSecond(state, text.size());
}

void BM_Write(benchmark::State& state) {
  const auto levels = static_cast<int32_t>(state.range(0));
  UseDatabase(levels);
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = JoinLines(DatabaseLines());
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  if (size != GeneratedDatabase(levels).size()) state.SkipWithError("written text differs in size");
  SetMegabytesPerSecond(state, size);
}

void BM_Join(benchmark::State& state) {
  const std::vector<std::string>& lines = WrittenLines(static_cast<int32_t>(state.range(0)));
  std::size_t size = 0;
  for (auto _ : state) {
    const std::string text = JoinLines(lines);
    size = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  SetMegabytesPerSecond(state, size);
}

const std::string& BigLevelText() {
  static const std::string text = GenerateBigLevelText(4000, 4000, 7);
  return text;
}

void BM_ReadBigLevel(benchmark::State& state) {
  const std::string& text = BigLevelText();
  for (auto _ : state) {
    ReadDatabaseText(text);
    benchmark::DoNotOptimize(Levels.data());
  }
  if (LevelCount != 1 || Levels[0].Width != 4000) state.SkipWithError("level not read");
  SetMegabytesPerSecond(state, text.size());
  UseSingleLevel(TLevel{});
}

void BM_SplitBigLevel(benchmark::State& state) {
  const std::string& text = BigLevelText();
  for (auto _ : state) {
    std::vector<std::string> lines = SplitLines(text);
    benchmark::DoNotOptimize(lines.data());
  }
  SetMegabytesPerSecond(state, text.size());
}

// One arrow key on a board: the move rules, the pusher search and the win test. Right and Left
// alternate, so the board is the same before every pair of steps.
void RunSteps(benchmark::State& state, TLevel level) {
  UseSingleLevel(std::move(level));
  TPlayBoard game;
  int64_t drawn = 0;
  game.DrawCell = [&drawn](int32_t, int32_t) { ++drawn; };
  game.LoadBoard();
  game.FindSokoban();
  bool right = true;
  for (auto _ : state) {
    if (right)
      game.MoveRight();
    else
      game.MoveLeft();
    right = !right;
  }
  if (!game.Playing || game.SokobanX < 0) state.SkipWithError("the board stopped playing");
  state.counters["cells drawn/step"] =
      static_cast<double>(drawn) / static_cast<double>(state.iterations());
  UseSingleLevel(TLevel{});
}

void BM_Step(benchmark::State& state) {
  const auto size = static_cast<int32_t>(state.range(0));
  RunSteps(state, GenerateRoom(size, size));
}

void BM_StepCrowded(benchmark::State& state) {
  const auto size = static_cast<int32_t>(state.range(0));
  RunSteps(state, GenerateBoard(size, size, 11));
}

void BM_StepRow(benchmark::State& state) {
  RunSteps(state, GenerateRowBoard(static_cast<int32_t>(state.range(0))));
}

// File > Save answered with a file on a memory file system, beside the floor: the same bytes put
// there by one open, one write and one close.

std::string MemoryFile(const char* name) {
  const char* folder = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
  return std::string(folder) + "/cratefold-bench-" + std::to_string(getpid()) + "-" + name;
}

void BM_Save(benchmark::State& state) {
  const auto levels = static_cast<int32_t>(state.range(0));
  UseDatabase(levels);
  TAnswerWith platform(MemoryFile("save.lvc"));
  SetPlatform(&platform);
  for (auto _ : state) SaveDatabase();
  SetPlatform(nullptr);
  std::error_code ec;
  const auto size = std::filesystem::file_size(platform.Path, ec);
  if (!platform.Error.empty() || ec || size != GeneratedDatabase(levels).size())
    state.SkipWithError(("save failed: " + platform.Error).c_str());
  std::filesystem::remove(platform.Path, ec);
  SetMegabytesPerSecond(state, GeneratedDatabase(levels).size());
}

void BM_WriteOnce(benchmark::State& state) {
  const std::string& text = GeneratedDatabase(static_cast<int32_t>(state.range(0)));
  const std::string path = MemoryFile("floor.lvc");
  for (auto _ : state) {
    const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (file < 0 || write(file, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
      state.SkipWithError("cannot write the floor's file");
    if (file >= 0) close(file);
  }
  std::error_code ec;
  std::filesystem::remove(path, ec);
  SetMegabytesPerSecond(state, text.size());
}

void BM_StepNearlySolved(benchmark::State& state) {
  const auto size = static_cast<int32_t>(state.range(0));
  RunSteps(state, GenerateNearlySolvedBoard(size, size));
}
}  // namespace

// Each floor runs right before its figure, and writing right after reading the same database,
// which it then finds loaded: no database is read twice, so the heap is in the same state for
// every repetition of a pair.
BENCHMARK(BM_Split)->Name("split")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Name("read")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Join)->Name("join")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Write)->Name("write")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Split)->Name("split")->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Read)->Name("read")->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Join)->Name("join")->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Write)->Name("write")->Arg(300000)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_SplitBigLevel)->Name("split_big")->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadBigLevel)->Name("read_big")->Arg(4000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteOnce)->Name("write_once")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Name("save")->Arg(30000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Step)->Name("step")->Arg(20)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Step)->Name("step")->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepCrowded)->Name("step_crowded")->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepRow)->Name("step_row")->Arg(16777216)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StepNearlySolved)
    ->Name("step_nearly_solved")
    ->Arg(2000)
    ->Unit(benchmark::kMicrosecond);
