#include <gtest/gtest.h>

#include <cctype>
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

int BoxesMoved(const TLevel& before, const TLevel& after) {
  int changed = 0;
  for (int32_t x = 0; x < before.Width; ++x) {
    for (int32_t y = 0; y < before.Height; ++y) {
      const bool boxBefore = before.Cells[x][y] == '$' || before.Cells[x][y] == '*';
      const bool boxAfter = after.Cells[x][y] == '$' || after.Cells[x][y] == '*';
      changed += boxBefore != boxAfter;
    }
  }
  return changed;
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
    for (std::size_t i = 0; i < moves.size(); ++i) {
      ASSERT_TRUE(board.Playing) << "level " << level + 1 << " won before step " << i + 1;
      const TLevel before = board.Board;
      const int32_t x = board.SokobanX, y = board.SokobanY;
      ASSERT_TRUE(StepBoard(board, moves[i]))
          << "level " << level + 1 << ": bad letter " << moves[i];
      ASSERT_FALSE(board.SokobanX == x && board.SokobanY == y)
          << "level " << level + 1 << ": step " << i + 1 << " is blocked";
      const bool pushed = BoxesMoved(before, board.Board) > 0;
      ASSERT_EQ(pushed, std::isupper(static_cast<unsigned char>(moves[i])) != 0)
          << "level " << level + 1 << ": step " << i + 1 << " letter " << moves[i];
    }
    EXPECT_FALSE(board.Playing) << "level " << level + 1 << " not won";
    EXPECT_EQ(platform.Messages, std::vector<std::string>{"CONGRATULATIONS !"})
        << "level " << level + 1;
    // Playing works on a copy: the stored level is untouched.
    TPlayBoard fresh;
    fresh.LoadBoard();
    EXPECT_NE(BoxesMoved(fresh.Board, board.Board), 0) << "level " << level + 1;
  }
}
