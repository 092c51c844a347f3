// SPDX-FileCopyrightText: 2026 The Cratefold developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "files/levelfiles.h"
#include "play/playboard.h"
#include "tests/support/fakeplatform.h"
#include "tests/support/levelbuilder.h"

namespace {
// Level number (from 1) to its solution in LURD letters, capitals for pushes.
std::map<int, std::string> ReadSolutions() {
  std::ifstream in(std::string(CRATEFOLD_TEST_DATA) + "/default-solutions.txt");
  std::map<int, std::string> solutions;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int number = 0;
    std::string moves;
    if (fields >> number >> moves) solutions[number] = moves;
  }
  return solutions;
}
}  // namespace

// Every built-in level can be won, and its stored solution wins exactly at its last step.
TEST(DefaultSolutions, EveryLevelIsWonByItsSolution) {
  LoadDefaultDatabase();
  const std::map<int, std::string> solutions = ReadSolutions();
  ASSERT_EQ(static_cast<int32_t>(solutions.size()), LevelCount);
  for (int32_t level = 0; level < LevelCount; ++level) {
    const auto found = solutions.find(level + 1);
    ASSERT_NE(found, solutions.end()) << "no solution for level " << level + 1;
    const std::string& moves = found->second;
    TScopedFakePlatform platform;
    CurrentLevel = level;
    TPlayBoard board;
    board.LoadBoard();
    board.FindSokoban();
    ASSERT_EQ(ReplayFault(board, moves), "") << "level " << level + 1;
    EXPECT_FALSE(board.Playing) << "level " << level + 1 << " not won";
    EXPECT_EQ(platform.Messages, std::vector<std::string>{"CONGRATULATIONS !"})
        << "level " << level + 1;
    // Playing works on a copy: the stored level is untouched.
    TPlayBoard fresh;
    fresh.LoadBoard();
    EXPECT_NE(BoxesMoved(fresh.Board, board.Board), 0) << "level " << level + 1;
  }
}
