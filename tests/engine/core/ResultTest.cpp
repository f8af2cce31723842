/*
 * Checks a result that holds either a value or an error, and the text an error prints. Functions
 * return a plain value or an Error and it converts by itself; callers test Ok before reading a
 * side, since reading the wrong one throws.
 */
#include "engine/core/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace {

using engine::Error;
using engine::Result;

TEST(ErrorTest, ToStringJoinsTheNamedPartsAndLeavesOutTheEmptyOnes) {
  struct Case {
    Error error;
    std::string text;
  };
  const std::vector<Case> cases = {
      {{"levels_db.json", "/levels/3/bricks", "a level needs bricks"},
       "levels_db.json: /levels/3/bricks: a level needs bricks"},
      {{"settings.json", "", "file not found"}, "settings.json: file not found"},
      {{"", "", "--data-dir needs a folder"}, "--data-dir needs a folder"},
      {{"", "styles", "too few"}, "styles: too few"},
  };
  // The separator goes only between parts that are present: an empty file with place "styles"
  // gives "styles: too few", with no leading colon.
  for (const Case& c : cases)
    EXPECT_EQ(c.error.ToString(), c.text);
}

Result<int> Half(int n) {
  // Half(7) leaves remainder 1 and returns the error; Half(8) gives 4.
  if (n % 2 != 0) return Error{"", "n", "not even"};
  return n / 2;
}

TEST(ResultTest, HoldsEitherTheValueOrTheError) {
  Result<int> half = Half(8);
  ASSERT_TRUE(half.Ok());
  EXPECT_EQ(*half, 4);
  EXPECT_THROW(half.Error(), std::bad_variant_access);

  Result<int> odd = Half(7);
  ASSERT_FALSE(odd.Ok());
  EXPECT_EQ(odd.Error().place, "n");
  EXPECT_EQ(odd.Error().message, "not even");
  EXPECT_THROW(odd.Value(), std::bad_variant_access);
}

TEST(ResultTest, AValueOrAnErrorMovesOut) {
  Result<std::unique_ptr<int>> owned = std::make_unique<int>(5);
  // A unique_ptr cannot be copied, so this compiles only if Value on an expiring result moves the
  // pointer out.
  std::unique_ptr<int> taken = std::move(owned).Value();
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(*taken, 5);

  // A value that is itself optional: "nothing" is still a success.
  Result<std::optional<int>> none = std::optional<int>();
  ASSERT_TRUE(none.Ok());
  EXPECT_FALSE(none.Value().has_value());

  Result<std::string> failed = Error{"a.json", "", "cannot open"};
  Error moved = std::move(failed).Error();
  EXPECT_EQ(moved.file, "a.json");
}

Result<void> Check(bool good) {
  if (!good) return Error{"f", "p", "bad"};
  // Empty braces mean success, as there is no value to return.
  return {};
}

TEST(ResultTest, VoidIsDoneOrTheErrorThatStoppedIt) {
  EXPECT_TRUE(Check(true).Ok());
  // With no value to hold, success is an absent error, so the exception type differs from the one
  // Result<int> throws.
  EXPECT_THROW(Check(true).Error(), std::bad_optional_access);
  Result<void> failed = Check(false);
  ASSERT_FALSE(failed.Ok());
  EXPECT_EQ(failed.Error().ToString(), "f: p: bad");
  // An error passes up unchanged from one result to another.
  Result<int> passed = []() -> Result<int> {
    Result<void> inner = Check(false);
    // The error type does not depend on the value type, so it converts into a result of another
    // kind.
    if (!inner.Ok()) return inner.Error();
    return 1;
  }();
  ASSERT_FALSE(passed.Ok());
  EXPECT_EQ(passed.Error().ToString(), "f: p: bad");
}

}  // namespace
