// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/peak.h"

#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "bench/benchdata.h"
#include "files/levelfiles.h"
#include "platform/platform.h"

namespace {

bool WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  // Binary mode keeps "\r\n" and the byte count as built, so the sizes MeasurePeaks reports are
  // those of the files.
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

// Peak resident megabytes of a fresh cratefold-bench running one command, or nothing.
std::optional<double> PeakOf(const std::string& kind, const std::filesystem::path& file) {
  // Resolved here: inside popen's shell, /proc/self/exe would be the shell.
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return std::nullopt;
  std::string command = "'";
  command.append(self.string()).append("' --peak=").append(kind);
  command.append(" '").append(file.string()).append("'");
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  long long kilobytes = -1;
  const int read = std::fscanf(pipe, "peak-kb %lld", &kilobytes);
  // pclose waits for the child and gives its exit status, so it runs before the answer is judged;
  // a child that printed nothing is still reaped.
  const int status = pclose(pipe);
  if (read != 1 || status != 0 || kilobytes < 0) return std::nullopt;
  return static_cast<double>(kilobytes) / 1024.0;
}
}  // namespace

int RunPeak(const std::string& kind, const std::string& file) {
  TAnswerWith platform(file);
  SetPlatform(&platform);
  if (kind == "import")
    ImportXsbLevels();
  else if (kind == "open")
    OpenDatabase();
  else if (kind != "none")
    return 2;
  SetPlatform(nullptr);
  if (!platform.Error.empty()) {
    std::fprintf(stderr, "%s\n", platform.Error.c_str());
    return 1;
  }
  // A command that raised no error but left no level did not do the work to be measured, so it
  // yields no peak; "none" loads nothing and is let through.
  if (kind != "none" && LevelCount < 1) return 1;
  // ru_maxrss is a high-water mark, in kilobytes on Linux, so memory the command has already freed
  // still counts.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak-kb %ld\n", usage.ru_maxrss);
  return 0;
}

std::optional<TPeaks> MeasurePeaks() {
  // The files are ours, made fresh in a private folder: nothing from outside reaches the
  // command line.
  std::string pattern = (std::filesystem::temp_directory_path() / "cratefold-peak-XXXXXX").string();
  // mkdtemp replaces the six X's in place, so the folder's name is taken from the pattern only
  // afterwards.
  if (!mkdtemp(pattern.data())) return std::nullopt;
  const std::filesystem::path folder = pattern;
  const std::string row(16'777'216, '#');
  // The opening tag and the row take 9 + 8192 + 2 = 8203 bytes; 880 closing tags of 10 bytes bring
  // the text to 17,003.
  std::string tags = "[LEVEL]\r\n" + std::string(8192, '#') + "\r\n";
  while (tags.size() < 17'000) tags += "[/LEVEL]\r\n";
  std::optional<TPeaks> peaks;
  if (WriteFile(folder / "row.xsb", row + "\r\n") && WriteFile(folder / "tags.lvc", tags)) {
    const std::optional<double> import = PeakOf("import", folder / "row.xsb");
    const std::optional<double> open = PeakOf("open", folder / "tags.lvc");
    const std::optional<double> alone = PeakOf("none", folder / "tags.lvc");
    if (import && open && alone)
      peaks = TPeaks{*import, (row.size() + 2) / 1048576.0, *open, tags.size() / 1000.0, *alone};
  }
  std::error_code ec;
  // The error_code form keeps a failed cleanup from throwing and losing the peaks.
  std::filesystem::remove_all(folder, ec);
  return peaks;
}
