// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What reading a file costs, whatever it holds: time in proportion to its size, memory within
// 64 MB and four times its size; and what Open makes of a file that holds no level.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "files/levelfiles.h"
#include "store/ufunctions.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/files.h"
#include "tests/support/levelbuilder.h"
#include "tests/support/measure.h"

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

namespace {
std::string Repeated(const std::string& line, std::size_t times) {
  std::string text;
  text.reserve(line.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += line;
  return text;
}

// Runs the command on the file with the dialog answered; the error boxes.
std::vector<std::string> RunCommand(void (*command)(), TFileDialog dialog, const fs::path& file) {
  TScopedFakePlatform platform;
  platform.AnswerFiles(dialog, {file.string()});
  command();
  return platform.Errors;
}
}  // namespace

// Closing tags without opening ones make the reader take the same block again; lines that are
// neither rows nor known fields must not be looked at again each time. 250,000 such lines and
// 55,000 closing tags had taken minutes.
TEST(ReadingCost, LinesBeforeManyClosingTagsAreReadOnce) {
  TempDir dir;
  struct Case {
    const char* what;
    std::string line;
  };
  const Case cases[] = {{"other lines", "x\n"},
                        {"unknown fields", "Comment=x\n"},
                        {"a known field again and again", "Title=x\n"}};
  const double allowed = Sanitized() ? 10.0 : 2.0;
  for (const Case& c : cases) {
    WriteBytes(dir.Path / "tags.lvc", Repeated(c.line, 250'000) + Repeated("[/LEVEL]\n", 55'000));
    SetDatabase({MakeLevel({"#@$.#"})});
    const double begin = ProcessorSeconds();
    const std::vector<std::string> errors =
        RunCommand(OpenDatabase, TFileDialog::openlvc, dir.Path / "tags.lvc");
    const double seconds = ProcessorSeconds() - begin;
    std::printf("[          ] %s: opened in %.3f s of processor time\n", c.what, seconds);
    EXPECT_LT(seconds, allowed) << c.what;
    EXPECT_TRUE(errors.empty()) << c.what;
    EXPECT_EQ(LevelCount, 55'000) << c.what;
  }
}

// Files within the size limit whose content costs nothing to hold must cost little to read:
// at most 64 MB and four times the file at the peak. They had taken gigabytes.
TEST(ReadingCost, MemoryStaysInProportionToTheFile) {
  if (Sanitized()) GTEST_SKIP() << "the sanitizers keep memory of their own";
  TempDir dir;
  struct Case {
    const char* what;
    void (*command)();
    TFileDialog dialog;
    std::string text;
  };
  const Case cases[] = {
      {"64 MB of empty lines imported", ImportXsbLevels, TFileDialog::openxsb,
       std::string(64 << 20, '\n')},
      {"64 MB of empty lines in one block opened", OpenDatabase, TFileDialog::openlvc,
       "[LEVEL]\n#@$.#\n" + std::string(64 << 20, '\n') + "[/LEVEL]\n"},
      {"16 MB of one-wall rows imported", ImportXsbLevels, TFileDialog::openxsb,
       Repeated("#\r\n", (16 << 20) / 3)},
      {"16 MB of one-wall rows opened", OpenDatabase, TFileDialog::openlvc,
       "[LEVEL]\n" + Repeated("#\n", 8 << 20) + "[/LEVEL]\n"},
  };
  for (const Case& c : cases) {
    const fs::path file = dir.Path / "file";
    WriteBytes(file, c.text);
    const auto size = static_cast<int64_t>(c.text.size());
    const int64_t growth = PeakMemoryGrowth([&] {
      SetDatabase({MakeLevel({"#@$.#"})});
      return RunCommand(c.command, c.dialog, file).empty() && LevelCount >= 1;
    });
    ASSERT_GE(growth, 0) << c.what << ": the command failed, or the peak cannot be read here";
    std::printf("[          ] %s: %lld MB at the peak for %lld MB of file\n", c.what,
                static_cast<long long>(growth >> 20), static_cast<long long>(size >> 20));
    EXPECT_LE(growth, (int64_t{64} << 20) + 4 * size) << c.what;
  }
}

// A file that is not empty and yet holds no level (a README, a picture chosen by mistake) is
// refused: the database, the selection and the windows stay. A file of no bytes is what an empty
// database saves, and opens as one.
TEST(ReadingCost, OpenRefusesAFileWithoutLevelsButNotAnEmptyOne) {
  TempDir dir;
  WriteBytes(dir.Path / "README", "Cratefold\n=========\n\nA Sokoban game.\n");
  WriteBytes(dir.Path / "picture.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16));
  WriteBytes(dir.Path / "unclosed.lvc", "[LEVEL]\n#@$.#\n");
  WriteBytes(dir.Path / "empty.lvc", "");
  int refreshes = 0;
  ReloadPlayView = [&refreshes] { ++refreshes; };
  for (const char* name : {"README", "picture.png", "unclosed.lvc"}) {
    SetDatabase({MakeLevel({"#@$.#"}), MakeLevel({"#+*#"})});
    CurrentLevel = 1;
    refreshes = 0;
    const std::vector<std::string> errors =
        RunCommand(OpenDatabase, TFileDialog::openlvc, dir.Path / name);
    ASSERT_EQ(errors.size(), 1u) << name;
    EXPECT_NE(errors[0].find(name), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("holds no levels"), std::string::npos) << errors[0];
    EXPECT_EQ(LevelCount, 2) << name;
    EXPECT_EQ(CurrentLevel, 1) << name;
    EXPECT_EQ(refreshes, 0) << name;
  }
  EXPECT_TRUE(RunCommand(OpenDatabase, TFileDialog::openlvc, dir.Path / "empty.lvc").empty());
  EXPECT_EQ(LevelCount, 0);
  EXPECT_EQ(CurrentLevel, -1);
  EXPECT_EQ(refreshes, 1);
  ReloadPlayView = nullptr;
}
