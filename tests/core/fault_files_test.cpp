// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Files that fail while they are written or read: a full disk at every size, a save killed in
// the middle, files that vanish, are folders, cannot be read or ask for absurd grids. Whatever
// happens, the error box appears, no earlier file is damaged and the database stays as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <malloc.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <set>
#include <sstream>

#include "files/levelfiles.h"
#include "files/textlines.h"
#include "store/ufunctions.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"
#include "tests/support/measure.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {
// Lowers or raises the file size limit of this process below its hard limit. A write past the
// soft limit fails with EFBIG instead of killing the process (SIGXFSZ is ignored), as it would
// on a full disk.
bool LimitFileSize(rlim_t limit) {
  rlimit rl{};
  if (getrlimit(RLIMIT_FSIZE, &rl) != 0) return false;
  rl.rlim_cur = std::min(limit, rl.rlim_max);
  return setrlimit(RLIMIT_FSIZE, &rl) == 0;
}

// What one save or export under a file size limit left behind.
struct TLimitedRun {
  std::size_t limit = 0;
  bool errorShown = false;  // exactly one error box, naming the file
  char target = '?';        // 'o' the old bytes, 'n' the new bytes, 'x' anything else
  std::size_t entries = 0;  // files in the folder afterwards
};

// Runs command once per limit in one child process, the target holding `old` before each run,
// and answers what each run left.
std::vector<TLimitedRun> UnderFileSizeLimits(const std::set<std::size_t>& limits,
                                             TFileDialog dialog, void (*command)(),
                                             const fs::path& target, const std::string& old,
                                             const std::string& fresh) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    signal(SIGXFSZ, SIG_IGN);
    for (std::size_t limit : limits) {
      if (!LimitFileSize(RLIM_INFINITY)) _exit(1);
      WriteBytes(target, old);
      if (!LimitFileSize(limit)) _exit(1);
      TFakePlatform platform;
      SetPlatform(&platform);
      platform.AnswerFiles(dialog, {target.string()});
      command();
      SetPlatform(nullptr);
      if (!LimitFileSize(RLIM_INFINITY)) _exit(1);
      const bool errorShown = platform.Errors.size() == 1 &&
                              platform.Errors[0].find(target.string()) != std::string::npos;
      const std::string now = ReadBytes(target);
      const char state = now == old ? 'o' : now == fresh ? 'n' : 'x';
      std::size_t entries = 0;
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(target.parent_path()))
        ++entries;
      dprintf(ends[1], "%zu %d %c %zu\n", limit, errorShown ? 1 : 0, state, entries);
    }
    _exit(0);
  }
  close(ends[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  std::vector<TLimitedRun> runs;
  std::istringstream lines(report);
  TLimitedRun run;
  int shown = 0;
  while (lines >> run.limit >> shown >> run.target >> run.entries) {
    run.errorShown = shown != 0;
    runs.push_back(run);
  }
  return runs;
}

// 0, 1, 2 ... 64, then sizes spread up to the full length, its last bytes and the full length.
std::set<std::size_t> Limits(std::size_t full, std::size_t spread) {
  std::set<std::size_t> limits;
  for (std::size_t n = 0; n <= 64 && n <= full; ++n) limits.insert(n);
  for (std::size_t i = 1; i < spread; ++i) limits.insert(full * i / spread);
  for (std::size_t n = full > 3 ? full - 3 : 0; n <= full; ++n) limits.insert(n);
  return limits;
}

// A large level with every field set: the export writes several kilobytes.
TLevel ExportedLevel() {
  Lines rows;
  for (int y = 0; y < 40; ++y) {
    std::string row(60, ' ');
    row.front() = row.back() = '#';
    for (int x = 1; x < 59; ++x) row[x] = " #$.*@+"[(x * 7 + y * 3) % 7];
    rows.push_back(row);
  }
  TLevel level = MakeLevel(rows);
  level.Title = "Full disk";
  level.Collection = "Faults";
  level.Date = "2024-02-29";
  level.Author = "Tester";
  level.AuthorMail = "tester@example.org";
  level.AuthorPage = "http://example.org/";
  return level;
}

std::vector<TLevel> ManyLevels(int count) {
  std::vector<TLevel> levels(static_cast<std::size_t>(count), ExportedLevel());
  for (int i = 0; i < count; ++i) levels[i].Title += " " + std::to_string(i);
  return levels;
}
}  // namespace

TEST(FaultInjection, SaveAndExportOnAFullDiskKeepTheEarlierFileWhole) {
  TempDir dir;
  struct Case {
    const char* what;
    TFileDialog dialog;
    void (*command)();
    std::size_t spread;
  };
  const Case cases[] = {
      {"save", TFileDialog::savelvc, SaveDatabase, 120},
      {"export", TFileDialog::savexsb, ExportXsbLevel, 60},
  };
  for (const Case& c : cases) {
    SetDatabase({ExportedLevel()});
    // The save writes forty such levels, about a hundred kilobytes.
    if (c.dialog == TFileDialog::savelvc) SetDatabase(ManyLevels(40));
    const std::string full = c.dialog == TFileDialog::savelvc
                                 ? JoinLines(DatabaseLines())
                                 : JoinLines(XsbLines(Levels[CurrentLevel]));
    const fs::path target = dir.Path / "kept.file";
    const std::string old = "the earlier file\r\n";
    const std::set<std::size_t> limits = Limits(full.size(), c.spread);
    const std::vector<TLimitedRun> runs =
        UnderFileSizeLimits(limits, c.dialog, c.command, target, old, full);
    ASSERT_EQ(runs.size(), limits.size()) << c.what;
    for (const TLimitedRun& run : runs) {
      if (run.limit < full.size()) {
        EXPECT_TRUE(run.errorShown) << c.what << " limited to " << run.limit << " bytes";
        EXPECT_EQ(run.target, 'o') << c.what << " limited to " << run.limit << " bytes";
      } else {
        EXPECT_FALSE(run.errorShown) << c.what << " with room for every byte";
        EXPECT_EQ(run.target, 'n') << c.what << " with room for every byte";
      }
      EXPECT_EQ(run.entries, 1u) << c.what << " limited to " << run.limit
                                 << " bytes left a temporary file";
    }
    std::printf("[          ] %s: %zu file size limits from 0 to %zu bytes\n", c.what, runs.size(),
                full.size());
  }
}

TEST(FaultInjection, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewFile) {
  TempDir dir;
  // About 1.5 MB of database text: the write itself takes long enough to be hit in the middle.
  SetDatabase(ManyLevels(600));
  const std::string fresh = JoinLines(DatabaseLines());
  const fs::path target = dir.Path / "saved.lvc";
  const std::string old = "[LEVEL]\r\n#@#\r\n[/LEVEL]\r\n";
  WriteBytes(target, old);

  auto startSave = [&](int ready) {
    TScopedFakePlatform platform;
    platform.AnswerFiles(TFileDialog::savelvc, {target.string()});
    const char go = 'g';
    if (write(ready, &go, 1) != 1) return 3;
    SaveDatabase();
    return platform.Errors.empty() ? 0 : 4;
  };
  // The saving child holds its temporary file open while it writes it; the file has no name in
  // the folder then, but the child's descriptors show it.
  const std::string inFolder = dir.Path.string() + "/";
  auto writing = [&](pid_t child) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", ec)) {
      const std::string link = fs::read_symlink(entry.path(), ec).string();
      if (!ec && link.rfind(inFolder, 0) == 0 && link != target.string()) return true;
    }
    return false;
  };
  auto others = [&] {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(dir.Path))
      if (entry.path() != target) found.push_back(entry.path());
    return found;
  };
  // A save removes a leftover only once it is a minute old (a younger one may be a running
  // save's, just made and not yet locked): each round ends an hour later for what it left.
  auto age = [&] {
    const timespec anHourAgo[2] = {{time(nullptr) - 3600, 0}, {time(nullptr) - 3600, 0}};
    for (const fs::path& left : others()) utimensat(AT_FDCWD, left.c_str(), anHourAgo, 0);
  };

  std::mt19937 random(20240229u);
  int killed = 0, midWrite = 0, finished = 0, leftovers = 0;
  long writeMicros = 2000;
  // Each round forks a process, which the sanitizers make slow; fewer rounds still hit the
  // middle of the write many times there.
  const int rounds = Sanitized() ? 16 : 40;
  // Rounds go on past the minimum until enough kills have hit the write itself.
  for (int round = 0; round <= rounds || (midWrite < 5 && round <= 200); ++round) {
    int pipeEnds[2];
    ASSERT_EQ(pipe(pipeEnds), 0);
    const pid_t child = fork();
    if (child == 0) {
      close(pipeEnds[0]);
      _exit(startSave(pipeEnds[1]));
    }
    close(pipeEnds[1]);
    char go = 0;
    ASSERT_EQ(read(pipeEnds[0], &go, 1), 1);
    close(pipeEnds[0]);
    // Most rounds wait for the write to begin and kill during it; the others kill at any moment
    // from the start of the command.
    const bool aimAtTheWrite = round % 4 != 3;
    int status = 0;
    bool reaped = false, seenWriting = false;
    if (aimAtTheWrite) {
      while (!(seenWriting = writing(child))) {
        if (waitpid(child, &status, WNOHANG) == child) {
          reaped = true;
          break;
        }
        const timespec poll{0, 20'000};  // leaves the processor to the saving child
        nanosleep(&poll, nullptr);
      }
    }
    const auto fromWrite = std::chrono::steady_clock::now();
    if (round == 0) {
      if (!reaped) waitpid(child, &status, 0);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
      writeMicros = std::max<long>(200, std::chrono::duration_cast<std::chrono::microseconds>(
                                            std::chrono::steady_clock::now() - fromWrite)
                                            .count());
      ASSERT_EQ(ReadBytes(target), fresh);
      ASSERT_TRUE(others().empty());
      WriteBytes(target, old);
      continue;
    }
    if (!reaped) {
      const long delay = std::uniform_int_distribution<long>(
          0, aimAtTheWrite ? writeMicros / 2 : 4 * writeMicros)(random);
      const timespec pause{delay / 1'000'000, delay % 1'000'000 * 1000};
      nanosleep(&pause, nullptr);
      // Still writing right before the kill: then the kill comes in the middle of the write.
      const bool stillWriting = seenWriting && writing(child);
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      midWrite += stillWriting && WIFSIGNALED(status);
    }
    const bool wasKilled = WIFSIGNALED(status);
    killed += wasKilled;
    finished += !wasKilled;
    const std::string now = ReadBytes(target);
    ASSERT_TRUE(now == old || now == fresh)
        << "round " << round << ": " << now.size() << " bytes, neither old nor new";
    // Only a kill between naming the finished file and renaming it leaves a file behind: the
    // whole new text, which the next save removes.
    for (const fs::path& left : others()) {
      ++leftovers;
      EXPECT_TRUE(wasKilled) << "round " << round << " left " << left;
      EXPECT_EQ(ReadBytes(left), fresh) << "round " << round << " left a partial " << left;
    }
    age();
    WriteBytes(target, old);
  }
  // The next save clears what killed ones left.
  {
    TScopedFakePlatform platform;
    platform.AnswerFiles(TFileDialog::savelvc, {target.string()});
    SaveDatabase();
    EXPECT_TRUE(platform.Errors.empty());
  }
  EXPECT_EQ(ReadBytes(target), fresh);
  EXPECT_TRUE(others().empty());
  std::printf(
      "[          ] %d saves killed (%d in the middle of the write), %d finished first, %d left a "
      "finished temporary file; the write lasts about %ld us\n",
      killed, midWrite, finished, leftovers, writeMicros);
  EXPECT_GE(midWrite, 5) << "too few kills landed in the middle of the write";
}

namespace {
// Answers the Open or Import dialog with files of which one vanishes as soon as it is chosen.
class TVanishingPlatform : public TScopedFakePlatform {
 public:
  fs::path Vanishing;
  std::vector<std::string> ChooseFiles(TFileDialog dialog) override {
    std::vector<std::string> files = TScopedFakePlatform::ChooseFiles(dialog);
    if (!Vanishing.empty()) fs::remove(Vanishing);
    return files;
  }
};

int refreshes = 0;

struct TBadFile {
  const char* what;
  fs::path path;
};

// Files that cannot be read as levels, each for its own reason.
std::vector<TBadFile> BadFiles(const fs::path& dir) {
  std::vector<TBadFile> files;
  WriteBytes(dir / "vanishing.lvc", "[LEVEL]\r\n#@#\r\n[/LEVEL]\r\n");
  files.push_back({"a file that vanishes once chosen", dir / "vanishing.lvc"});
  fs::create_directory(dir / "folder.lvc");
  files.push_back({"a directory", dir / "folder.lvc"});
  // Opens, but every read fails (EIO), for root as for anyone.
  files.push_back({"a file whose reading fails", "/proc/self/mem"});
  WriteBytes(dir / "locked.lvc", "[LEVEL]\r\n#@#\r\n[/LEVEL]\r\n");
  fs::permissions(dir / "locked.lvc", fs::perms::none);
  if (std::ifstream(dir / "locked.lvc").is_open()) {
    // Root reads whatever the permissions say.
    std::printf(
        "[          ] running as root: a file without read permission is readable, "
        "that case is left out\n");
  } else {
    files.push_back({"a file without read permission", dir / "locked.lvc"});
  }
  WriteBytes(dir / "large.lvc", "[LEVEL]\n" + WallSquareText(4097) + "[/LEVEL]\n");
  files.push_back({"a level beyond the size limit", dir / "large.lvc"});
  // Not regular files: reading them would wait for a writer for ever, or never end.
  if (mkfifo((dir / "pipe.lvc").c_str(), 0600) == 0)
    files.push_back({"a named pipe without a writer", dir / "pipe.lvc"});
  files.push_back({"a device that never ends", "/dev/zero"});
  // Costs nothing on disk, but more than any database the program could have saved.
  { std::ofstream sparse(dir / "sparse.lvc"); }
  fs::resize_file(dir / "sparse.lvc", static_cast<std::uintmax_t>(MaxFileBytes) + 1);
  files.push_back({"a sparse file larger than any saved database", dir / "sparse.lvc"});
  return files;
}

}  // namespace

TEST(FaultInjection, OpenOfAnUnreadableFileChangesNothing) {
  TempDir dir;
  ReloadPlayView = [] { ++refreshes; };
  for (const TBadFile& bad : BadFiles(dir.Path)) {
    WriteBytes(dir.Path / "vanishing.lvc", "[LEVEL]\r\n#@#\r\n[/LEVEL]\r\n");
    SetDatabase({MakeLevel({"#@$.#"}), MakeLevel({"#+*#"}), MakeLevel({"##"})});
    CurrentLevel = 1;
    const std::vector<Lines> before = RowsOfAll();
    refreshes = 0;
    TVanishingPlatform platform;
    if (bad.path.filename() == "vanishing.lvc") platform.Vanishing = bad.path;
    platform.AnswerFiles(TFileDialog::openlvc, {bad.path.string()});
    OpenDatabase();
    EXPECT_EQ(LevelCount, 3) << bad.what;
    EXPECT_EQ(CurrentLevel, 1) << bad.what;
    EXPECT_EQ(RowsOfAll(), before) << bad.what;
    EXPECT_EQ(refreshes, 0) << bad.what;
    ASSERT_EQ(platform.Errors.size(), 1u) << bad.what;
    EXPECT_NE(platform.Errors[0].find(bad.path.string()), std::string::npos) << bad.what;
  }
  ReloadPlayView = nullptr;
}

TEST(FaultInjection, ImportStopsAtAnUnreadableFileAndKeepsWhatItRead) {
  TempDir dir;
  ReloadPlayView = [] { ++refreshes; };
  WriteBytes(dir.Path / "good1.xsb", "#@$.#\r\nTitle: one\r\n");
  WriteBytes(dir.Path / "good2.xsb", "#.$@#\r\n");
  for (const TBadFile& bad : BadFiles(dir.Path)) {
    WriteBytes(dir.Path / "vanishing.lvc", "#@#\r\n");
    SetDatabase({MakeLevel({"##"})});
    refreshes = 0;
    TVanishingPlatform platform;
    if (bad.path.filename() == "vanishing.lvc") platform.Vanishing = bad.path;
    platform.AnswerFiles(
        TFileDialog::openxsb,
        {(dir.Path / "good1.xsb").string(), bad.path.string(), (dir.Path / "good2.xsb").string()});
    ImportXsbLevels();
    // The level of the first file stays appended; the selection and the windows stay put.
    ASSERT_EQ(LevelCount, 2) << bad.what;
    EXPECT_EQ(Levels.size(), 2u) << bad.what;
    EXPECT_EQ(Levels[1].Title, "one") << bad.what;
    EXPECT_EQ(CurrentLevel, 0) << bad.what;
    EXPECT_EQ(refreshes, 0) << bad.what;
    ASSERT_EQ(platform.Errors.size(), 1u) << bad.what;
    EXPECT_NE(platform.Errors[0].find(bad.path.string()), std::string::npos) << bad.what;
  }
  ReloadPlayView = nullptr;
}

TEST(FaultInjection, AHugeGridIsRefusedAtOnce) {
  TempDir dir;
  // 20 MB: one row ten million walls wide, then five million rows of one wall. Read as one grid
  // that is 5 x 10^13 cells; a reader that allocated first would need terabytes.
  std::string text = "[LEVEL]\n" + std::string(10'000'000, '#') + "\n";
  text.reserve(20'000'100);
  for (int i = 0; i < 5'000'000; ++i) text += "#\n";
  text += "[/LEVEL]\n";
  ASSERT_GE(text.size(), 20'000'000u);
  WriteBytes(dir.Path / "huge.lvc", text);
  WriteBytes(dir.Path / "huge.xsb", text);
  // The bound is on the processor time the refusal costs: on a shared machine the wall clock
  // also counts other programs. Sanitizers slow every byte down a few times over; the bound
  // stays far below what allocating the grid would take.
  const double allowed = Sanitized() ? 5.0 : 1.0;
  struct Case {
    const char* what;
    TFileDialog dialog;
    void (*command)();
    const char* file;
  };
  const Case cases[] = {{"open", TFileDialog::openlvc, OpenDatabase, "huge.lvc"},
                        {"import", TFileDialog::openxsb, ImportXsbLevels, "huge.xsb"}};
  for (const Case& c : cases) {
    SetDatabase({MakeLevel({"#@$.#"}), MakeLevel({"#+*#"})});
    CurrentLevel = 1;
    TScopedFakePlatform platform;
    platform.AnswerFiles(c.dialog, {(dir.Path / c.file).string()});
    const auto begin = std::chrono::steady_clock::now();
    const double cpuBegin = ProcessorSeconds();
    c.command();
    const double cpu = ProcessorSeconds() - cpuBegin;
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    EXPECT_LT(cpu, allowed) << c.what;
    std::printf(
        "[          ] %s of the 20 MB file refused after %.3f s of processor time "
        "(%.3f s on the clock)\n",
        c.what, cpu, seconds);
    ASSERT_EQ(platform.Errors.size(), 1u) << c.what;
    EXPECT_NE(platform.Errors[0].find(c.file), std::string::npos) << c.what;
    EXPECT_EQ(LevelCount, 2) << c.what;
    EXPECT_EQ(CurrentLevel, 1) << c.what;
    EXPECT_EQ(RowsOf(Levels[0]), Lines{"#@$.#"}) << c.what;
  }
}

// Running out of memory in Open or Import is an error box, and the database stays as it was. A
// child process gets a little more address space than it already uses and opens a file whose
// levels need more than that; the sanitizers reserve address space of their own, so they sit
// this one out.
TEST(FaultInjection, RunningOutOfMemoryInOpenOrImportChangesNothing) {
  if (Sanitized()) GTEST_SKIP() << "the sanitizers need address space of their own";
  TempDir dir;
  // Three levels of 4000 x 4000 cells: 48 MB of text and 48 MB of cells.
  std::string text;
  text.reserve(50'000'000);
  for (int level = 0; level < 3; ++level) text += "[LEVEL]\n" + WallSquareText(4000) + "[/LEVEL]\n";
  WriteBytes(dir.Path / "big.lvc", text);
  WriteBytes(dir.Path / "big.xsb", WallSquareText(4000));
  struct Case {
    const char* what;
    TFileDialog dialog;
    void (*command)();
    const char* file;
  };
  for (const Case& c : {Case{"open", TFileDialog::openlvc, OpenDatabase, "big.lvc"},
                        Case{"import", TFileDialog::openxsb, ImportXsbLevels, "big.xsb"}}) {
    const pid_t child = fork();
    if (child == 0) {
      SetDatabase({MakeLevel({"#@$.#"}), MakeLevel({"#+*#"})});
      CurrentLevel = 1;
      TScopedFakePlatform platform;
      platform.AnswerFiles(c.dialog, {(dir.Path / c.file).string()});
      // Large blocks are each mapped afresh, and the heap gives back what the tests before freed,
      // so the limit below is what the command really has.
      mallopt(M_MMAP_THRESHOLD, 128 << 10);
      malloc_trim(0);
      // Free space that stays mapped inside the heap (the tests before may have left tens of
      // megabytes of it) is taken up first, so that the command's memory must come from new
      // mappings, which the limit counts.
      std::vector<void*> soaked;
      for (std::size_t left = mallinfo2().fordblks; left >= (64 << 10); left -= 64 << 10)
        soaked.push_back(std::malloc(64 << 10));
      // What the process maps now, and 8 MB more: far less than the file and its levels need
      // (48 MB and more), whatever the heap of the tests before kept mapped.
      std::ifstream status("/proc/self/status");
      std::string key;
      long long kilobytes = 0;
      while (status >> key && key != "VmSize:") status.ignore(1 << 10, '\n');
      status >> kilobytes;
      const rlim_t limit = static_cast<rlim_t>(kilobytes) * 1024 + (8 << 20);
      const rlimit space{limit, limit};
      if (kilobytes <= 0 || setrlimit(RLIMIT_AS, &space) != 0) _exit(10);
      c.command();
      const bool unchanged = LevelCount == 2 && CurrentLevel == 1 &&
                             RowsOf(Levels[0]) == Lines{"#@$.#"} &&
                             RowsOf(Levels[1]) == Lines{"#+*#"};
      const bool told = platform.Errors.size() == 1 &&
                        platform.Errors[0].find("not enough memory") != std::string::npos;
      _exit(unchanged && told ? 0 : unchanged ? 11 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << c.what << ": the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << c.what << (WEXITSTATUS(status) == 11 ? ": no error box about memory" : ": changed");
  }
}
