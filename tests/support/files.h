// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole files as bytes, for tests that look at exactly what was written.

#include <filesystem>
#include <string>
#include <vector>

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::string& bytes);

// A fresh directory for the running test, named after it and this process, removed afterwards.
class TempDir {
 public:
  std::filesystem::path Path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::vector<std::filesystem::path> Entries() const;
};
