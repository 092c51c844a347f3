#pragma once

// The one level database that every window and every file command works on.

#include <cstdint>
#include <string>
#include <vector>

// One level. Cells[x][y] is column x, row y: Width columns of Height cells each. Width and Height
// are the authority on the size: with Width 0 there are no columns whatever Height says.
// Every stored cell is one of ' ', '#', '$', '*', '+', '.', '@'.
struct TLevel {
  std::vector<std::vector<char>> Cells;
  int32_t Width = 0;
  int32_t Height = 0;
  std::string Title, Collection, Date, Author, AuthorMail, AuthorPage;
};

// Levels in database order. LevelCount is always Levels.size(); CurrentLevel is -1 exactly while
// the database is empty and otherwise 0 .. LevelCount - 1 once the default database is loaded.
extern std::vector<TLevel> Levels;
extern int32_t LevelCount;
extern int32_t CurrentLevel;

// One of the seven characters a stored cell may hold.
bool IsCellCharacter(char c);

// True when some level is selected: LevelCount > 0 and 0 <= CurrentLevel < LevelCount.
bool IsLevelSelected();
