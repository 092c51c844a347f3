// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/measure.h"

#include <malloc.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool Sanitized() { return std::getenv("CRATEFOLD_SANITIZED") != nullptr; }

namespace {
// A line of /proc/self/status in kilobytes, or -1.
int64_t StatusKilobytes(const std::string& wanted) {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == wanted) {
      int64_t kilobytes = -1;
      status >> kilobytes;
      return kilobytes;
    }
    status.ignore(1 << 10, '\n');
  }
  return -1;
}
}  // namespace

int64_t PeakMemoryGrowth(const std::function<bool()>& work) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    // Large blocks are each mapped afresh and the heap gives back what it keeps free, so that
    // nothing the parent freed is reused unseen. Then the peak starts afresh at what the child
    // holds now ("5" resets the high-water mark).
    mallopt(M_MMAP_THRESHOLD, 128 << 10);
    malloc_trim(0);
    int64_t growth = -1;
    if (std::ofstream("/proc/self/clear_refs") << "5") {
      const int64_t before = StatusKilobytes("VmRSS:");
      const bool worked = work();
      const int64_t peak = StatusKilobytes("VmHWM:");
      if (worked && before >= 0 && peak >= before) growth = (peak - before) * 1024;
    }
    const ssize_t written = write(ends[1], &growth, sizeof growth);
    _exit(written == static_cast<ssize_t>(sizeof growth) ? 0 : 1);
  }
  close(ends[1]);
  int64_t growth = -1;
  if (read(ends[0], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) growth = -1;
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? growth : -1;
}
