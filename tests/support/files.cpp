// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/files.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  // A missing file and an empty one both give an empty string.
  out << in.rdbuf();
  return out.str();
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes can be read back on
  // return.
  std::ofstream(path, std::ios::binary) << bytes;
}

TempDir::TempDir() {
  // The process id keeps parallel runs apart. current_test_info() is null outside a running test,
  // so construct this only inside one.
  Path = std::filesystem::temp_directory_path() /
         ("cratefold-test-" + std::to_string(getpid()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(Path);
  std::filesystem::create_directories(Path);
}

TempDir::~TempDir() { std::filesystem::remove_all(Path); }

std::vector<std::filesystem::path> TempDir::Entries() const {
  std::vector<std::filesystem::path> entries;
  // Lists one level deep, in unspecified order.
  for (const auto& entry : std::filesystem::directory_iterator(Path))
    entries.push_back(entry.path());
  return entries;
}
