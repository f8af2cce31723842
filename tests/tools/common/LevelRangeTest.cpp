// What the tools share: the level range of --levels.
#include "common/LevelRange.h"

#include <gtest/gtest.h>

#include <string>

namespace salvo::tools {
namespace {

// The second range, 7-7, pins the edge where both ends are the same level.
TEST(LevelRange, ReadsFirstToLast) {
  engine::Result<LevelRange> range = LevelRange::Parse("--levels", "3-40");
  ASSERT_TRUE(range.Ok()) << range.Error().ToString();
  EXPECT_EQ(range->first, 3);
  EXPECT_EQ(range->last, 40);
  range = LevelRange::Parse("--levels", "7-7");
  ASSERT_TRUE(range.Ok());
  EXPECT_EQ(range->first, 7);
  EXPECT_EQ(range->last, 7);
}

TEST(LevelRange, RefusesWhatIsNoRangeFromOne) {
  // The texts cover a missing dash or end, a start of 0, a reversed pair, a letter, a doubled
  // dash, a third number and a leading space. All must give the same message.
  for (const char* text : {"", "3", "0-2", "5-3", "1-x", "-1", "2-", "1--2", "1-2-3", " 1-2"}) {
    engine::Result<LevelRange> range = LevelRange::Parse("--levels", text);
    ASSERT_FALSE(range.Ok()) << text;
    EXPECT_EQ(range.Error().ToString(), "--levels takes A-B with 1 <= A <= B, e.g. 1-60") << text;
  }
}

}  // namespace
}  // namespace salvo::tools
