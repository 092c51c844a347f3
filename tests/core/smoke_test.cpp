/*
 * Checks that loading the default database selects its first level.
 */
#include <gtest/gtest.h>

#include "files/levelfiles.h"
#include "store/uglobal.h"

TEST(DefaultDatabase, LoadsAtLeastOneLevel) {
  LoadDefaultDatabase();
  EXPECT_GT(LevelCount, 0);
  EXPECT_EQ(CurrentLevel, 0);
}
