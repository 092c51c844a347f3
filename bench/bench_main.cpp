// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// cratefold-bench: every benchmark of bench/, then one table of medians with each figure beside
// its floor from the same run, the ratio and the goal. `make bench` runs it through bench/run,
// which passes the start-up medians measured by bench/startup-time as --startup-ms=REAL,BARE.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/fmain.h"
#include "bench/peak.h"
#include "gui/qtwidgets.h"

namespace {
struct TFigure {
  double Seconds = 0;  // median real time of one iteration
  std::map<std::string, double> Counters;
};

// Keeps the median of every benchmark (or its only run) and prints a dot per benchmark, so the
// table stays the one thing on standard output.
class TMedianReporter : public benchmark::BenchmarkReporter {
 public:
  std::map<std::string, TFigure> Figures;

  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.error_occurred) {
        std::fprintf(stderr, "\n%s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
        continue;
      }
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      if (!median && !only) continue;
      TFigure figure;
      figure.Seconds = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
      for (const auto& [name, counter] : run.counters) figure.Counters[name] = counter.value;
      std::string key = run.run_name.function_name;
      if (!run.run_name.args.empty()) key += "/" + run.run_name.args;
      Figures[key] = figure;
      std::fputc('.', stderr);
    }
  }

  std::optional<TFigure> Find(const std::string& key) const {
    const auto at = Figures.find(key);
    if (at == Figures.end()) return std::nullopt;
    return at->second;
  }
};

std::string Duration(double seconds) {
  char text[32];
  if (seconds >= 1)
    std::snprintf(text, sizeof text, "%.2f s", seconds);
  else if (seconds >= 1e-3)
    std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
  else if (seconds >= 1e-6)
    std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
  else
    std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
  return text;
}

std::string Number(const char* format, double value) {
  char text[48];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

struct TRow {
  std::string Measure, Value, Floor, Ratio, Goal, Verdict;
};

class TTable {
 public:
  void Add(TRow row) { Rows.push_back(std::move(row)); }

  void Print() const {
    const TRow header{"measure", "median", "floor (same run)", "ratio", "goal", ""};
    std::size_t widths[6] = {};
    auto widen = [&widths](const TRow& row) {
      const std::string* cells[] = {&row.Measure, &row.Value, &row.Floor,
                                    &row.Ratio,   &row.Goal,  &row.Verdict};
      for (int i = 0; i < 6; ++i) widths[i] = std::max(widths[i], cells[i]->size());
    };
    widen(header);
    for (const TRow& row : Rows) widen(row);
    auto print = [&widths](const TRow& row) {
      const std::string* cells[] = {&row.Measure, &row.Value, &row.Floor,
                                    &row.Ratio,   &row.Goal,  &row.Verdict};
      std::string line = "|";
      for (int i = 0; i < 6; ++i)
        line += " " + *cells[i] + std::string(widths[i] - cells[i]->size(), ' ') + " |";
      std::puts(line.c_str());
    };
    print(header);
    std::string rule = "|";
    for (std::size_t width : widths) rule += std::string(width + 2, '-') + "|";
    std::puts(rule.c_str());
    for (const TRow& row : Rows) print(row);
  }

 private:
  std::vector<TRow> Rows;
};

const char* Verdict(bool met) { return met ? "met" : "MISSED"; }

// A figure beside its floor. With a goal (at most `most` times the floor) the row says whether
// it is met.
void AddAgainstFloor(TTable& table, const TMedianReporter& figures, const std::string& measure,
                     const std::string& key, const std::string& floorKey,
                     const std::string& floorName, double most = 0, bool withRate = false) {
  const std::optional<TFigure> value = figures.Find(key);
  const std::optional<TFigure> floor = figures.Find(floorKey);
  if (!value || !floor) {
    table.Add({measure, "not measured", "", "", "", ""});
    return;
  }
  auto shown = [withRate](const TFigure& figure) {
    std::string text = Duration(figure.Seconds);
    const auto rate = figure.Counters.find("MB/s");
    if (withRate && rate != figure.Counters.end()) text += Number(", %.0f MB/s", rate->second);
    return text;
  };
  const double ratio = value->Seconds / floor->Seconds;
  TRow row{measure, shown(*value), floorName + " " + shown(*floor), Number("%.2fx", ratio), "", ""};
  if (most > 0) {
    row.Goal = Number("<= %.1fx", most);
    row.Verdict = Verdict(ratio <= most);
  }
  table.Add(row);
}

void AddAlone(TTable& table, const TMedianReporter& figures, const std::string& measure,
              const std::string& key, const std::string& note = "") {
  const std::optional<TFigure> value = figures.Find(key);
  if (!value) {
    table.Add({measure, "not measured", "", "", "", ""});
    return;
  }
  table.Add({measure, Duration(value->Seconds), note, "", "", ""});
}

void AddSquares(TTable& table, const TMedianReporter& figures, const std::string& measure,
                const std::string& key) {
  const std::optional<TFigure> value = figures.Find(key);
  if (!value || !value->Counters.count("squares max")) {
    table.Add({measure, "not measured", "", "", "", ""});
    return;
  }
  const double most = value->Counters.at("squares max");
  table.Add(
      {measure,
       Number("at most %.0f", most) + Number(" (mean %.2f)", value->Counters.at("squares mean")),
       Duration(value->Seconds) + " from input to painted", "", "<= 3", Verdict(most <= 3)});
}

void PrintTable(const TMedianReporter& figures, std::optional<std::pair<double, double>> startup,
                const std::optional<TPeaks>& peaks) {
  TTable table;
  AddAgainstFloor(table, figures, "read 30,000 levels", "read/30000", "split/30000", "split", 2.0,
                  true);
  AddAgainstFloor(table, figures, "read 300,000 levels", "read/300000", "split/300000", "split",
                  2.0, true);
  const std::optional<TFigure> small = figures.Find("read/30000");
  const std::optional<TFigure> large = figures.Find("read/300000");
  if (small && large) {
    const double ratio = large->Counters.at("MB/s") / small->Counters.at("MB/s");
    table.Add({"read MB/s, 300,000 against 30,000",
               Number("%.0f MB/s", large->Counters.at("MB/s")) +
                   Number(" (%.0f MB", large->Counters.at("bytes") / 1e6) + ")",
               Number("%.0f MB/s", small->Counters.at("MB/s")) +
                   Number(" (%.1f MB", small->Counters.at("bytes") / 1e6) + ")",
               Number("%.2fx", ratio), ">= 0.8x", Verdict(ratio >= 0.8)});
  }
  AddAgainstFloor(table, figures, "write 30,000 levels", "write/30000", "join/30000", "join", 3.0,
                  true);
  AddAgainstFloor(table, figures, "write 300,000 levels", "write/300000", "join/300000", "join",
                  3.0, true);
  AddAgainstFloor(table, figures, "File > Save of 30,000 levels (memory file system)", "save/30000",
                  "write_once/30000", "one write", 3.0, true);
  AddAgainstFloor(table, figures, "read one level of 4000 x 4000", "read_big/4000",
                  "split_big/4000", "split", 0, true);
  AddAgainstFloor(table, figures, "step on a 2000 x 2000 room", "step/2000", "step/20",
                  "20 x 20 room", 3.0);
  if (const std::optional<TFigure> row = figures.Find("step_row/16777216")) {
    table.Add({"step on a 16,777,216 x 1 level", Duration(row->Seconds), "", "", "< 1 us",
               Verdict(row->Seconds < 1e-6)});
  }
  AddAlone(table, figures, "step on a 2000 x 2000 board full of boxes and walls",
           "step_crowded/2000");
  AddAlone(table, figures, "step on 2000 x 2000, all boxes placed but the last",
           "step_nearly_solved/2000", "the win test cannot stop early");
  const std::optional<TFigure> play = figures.Find("play_full");
  const std::string playSize = play ? Number(" (%.0f", play->Counters.at("width")) +
                                          Number(" x %.0f)", play->Counters.at("height"))
                                    : "";
  AddAgainstFloor(table, figures, "Play picture, full redraw" + playSize, "play_full",
                  "play_full_floor", "QPainter alone");
  AddAgainstFloor(table, figures, "Play picture, one-cell repaint", "play_cell", "play_cell_floor",
                  "QPainter alone");
  const std::optional<TFigure> editor = figures.Find("editor_full");
  const std::string editorSize = editor ? Number(" (%.0f", editor->Counters.at("width")) +
                                              Number(" x %.0f)", editor->Counters.at("height"))
                                        : "";
  AddAgainstFloor(table, figures, "Editor picture, full redraw" + editorSize, "editor_full",
                  "editor_full_floor", "QPainter alone");
  AddAgainstFloor(table, figures, "Editor picture, one-cell repaint", "editor_cell",
                  "editor_cell_floor", "QPainter alone");
  AddSquares(table, figures, "squares repainted per Play step", "play_step_on_screen");
  AddSquares(table, figures, "squares repainted per Editor click", "editor_edit_on_screen");
  if (startup) {
    const auto [real, bare] = *startup;
    const double ratio = real / bare;
    table.Add({"start-up to first painted Play window", Number("%.1f ms", real),
               Number("bare Qt MDI %.1f ms", bare), Number("%.2fx", ratio), "<= 1.2x",
               Verdict(ratio <= 1.2)});
  } else {
    table.Add({"start-up to first painted Play window", "not measured (bench/startup-time)", "", "",
               "", ""});
  }
  if (peaks) {
    const double importGoal = 64 + 2 * peaks->ImportFileMb;
    table.Add({"peak memory, Import of one row of 16,777,216 walls",
               Number("%.0f MB", peaks->ImportMb), Number("process alone %.0f MB", peaks->AloneMb),
               "", Number("<= %.0f MB", importGoal), Verdict(peaks->ImportMb <= importGoal)});
    table.Add({Number("peak memory, Open of %.0f KB", peaks->OpenFileKb) +
                   ": one 8,192-wide row, many tags",
               Number("%.0f MB", peaks->OpenMb), Number("process alone %.0f MB", peaks->AloneMb),
               "", "<= 64 MB", Verdict(peaks->OpenMb <= 64)});
  } else {
    table.Add({"peak memory of Import and Open", "not measured", "", "", "", ""});
  }
  std::fputc('\n', stderr);
  table.Print();
}
}  // namespace

int main(int argc, char** argv) {
  // A fresh process for one peak-memory figure: nothing else runs in it.
  if (argc == 3 && std::strncmp(argv[1], "--peak=", 7) == 0) return RunPeak(argv[1] + 7, argv[2]);

  // glibc moves its mmap and trim thresholds as large blocks come and go, so from one run to the
  // next the floors' line buffers were either fresh mapped pages or reused heap, and the split
  // floor swung between 11 and 140 ms. Fixed thresholds give every figure and its floor the same
  // heap policy in every run. Blocks of 32 MB and more are still mapped.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 128 << 20);

  // Our own option first: the start-up medians measured by bench/startup-time.
  std::optional<std::pair<double, double>> startup;
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    double real = 0, bare = 0;
    if (std::sscanf(argv[i], "--startup-ms=%lf,%lf", &real, &bare) == 2)
      startup = std::make_pair(real, bare);
    else
      args.push_back(argv[i]);
  }
  // Medians of several repetitions. Each floor runs right before its figure. The repetitions are
  // not interleaved at random: the large databases would then be read again and again between
  // them, and the allocator's state after such a read moves the figures more than a busy
  // machine does.
  std::string repetitions = "--benchmark_repetitions=5";
  std::string aggregates = "--benchmark_report_aggregates_only=true";
  for (std::string* flag : {&repetitions, &aggregates}) {
    const std::string name = flag->substr(0, flag->find('=') + 1);
    bool given = false;
    for (char* arg : args) given = given || std::strncmp(arg, name.c_str(), name.size()) == 0;
    if (!given) args.insert(args.begin() + 1, flag->data());
  }
  int count = static_cast<int>(args.size());
  args.push_back(nullptr);

  // The pictures are painted offscreen unless a platform is asked for.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  application.setApplicationName(QStringLiteral("Cratefold"));
  application.setFont(WindowFont());

  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  const std::optional<TPeaks> peaks = MeasurePeaks();
  TMedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintTable(reporter, startup, peaks);
  delete FRMMain;
  return 0;
}
