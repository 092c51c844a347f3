#include "store/uglobal.h"

std::vector<TLevel> Levels;
int32_t LevelCount = 0;
int32_t CurrentLevel = 0;

bool IsLevelSelected() { return LevelCount > 0 && CurrentLevel >= 0 && CurrentLevel < LevelCount; }

bool IsCellCharacter(char c) {
  switch (c) {
    case ' ':
    case '#':
    case '$':
    case '*':
    case '+':
    case '.':
    case '@':
      return true;
    default:
      return false;
  }
}
