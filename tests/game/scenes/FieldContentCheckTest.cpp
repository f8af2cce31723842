/*
 * Drives the check of the playing field's content with the shipped brick styles, ball looks and
 * cannon looks, then breaks one of them at a time. Check returns a result whose error text names
 * the gap, while Verify takes the engine and asks it to quit when the content fails. The fixture
 * makes the looks from the engine's graphics, so the engine has to be declared first.
 */
#include "scenes/FieldContentCheck.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Engine.h"
#include "scenes/BallTemplates.h"
#include "scenes/BrickTemplates.h"
#include "scenes/TouchZoneTemplate.h"

namespace salvo {
namespace {

class FieldContentCheckTest : public ::testing::Test {
 protected:
  engine::Engine engine;
  Configs configs;
  BrickTemplates bricks{engine.graphics, configs.BlockSize()};
  std::vector<BallData> balls = BallTemplates::BallLooks(engine.graphics, configs);
  std::vector<CannonData> cannons = TouchZoneTemplate::CannonLooks(engine.graphics);
};

TEST_F(FieldContentCheckTest, TheShippedContentPasses) {
  EXPECT_TRUE(FieldContentCheck::Check(bricks.Styles(), balls, cannons).Ok());
}

TEST_F(FieldContentCheckTest, StyleTablesOfOneOrAtLeastFifteenPass) {
  struct Case {
    size_t count;
    bool ok;
  };
  // The cases stand on both sides of each limit. The styles are default-made, so only their number
  // decides the result.
  for (Case c : {Case{0, false}, Case{1, true}, Case{2, false}, Case{14, false}, Case{15, true},
                 Case{20, true}}) {
    std::vector<BrickStyleData> styles(c.count);
    auto error = FieldContentCheck::Check(styles, balls, cannons);
    EXPECT_EQ(error.Ok(), c.ok) << c.count << " styles";
  }
}

TEST_F(FieldContentCheckTest, AMissingBallOrCannonLookIsNamed) {
  auto noBomb = balls;
  std::erase_if(noBomb, [](const BallData& b) { return b.type == EBall::BOMB; });
  auto error = FieldContentCheck::Check(bricks.Styles(), noBomb, cannons);
  ASSERT_FALSE(error.Ok());
  EXPECT_NE(error.Error().ToString().find("no look for BOMB"), std::string::npos);

  auto blankCannon = cannons;
  blankCannon[1].sprite = nullptr;  // a look without a sprite draws nothing
  error = FieldContentCheck::Check(bricks.Styles(), balls, blankCannon);
  ASSERT_FALSE(error.Ok());
  EXPECT_NE(error.Error().ToString().find("cannon looks"), std::string::npos);
}

}  // namespace
}  // namespace salvo

namespace salvo {
namespace {

TEST_F(FieldContentCheckTest, VerifyEndsTheRunWithCodeOneOnAGap) {
  EXPECT_TRUE(FieldContentCheck::Verify(engine, bricks, configs));
  EXPECT_FALSE(engine.QuitRequested());
  // Three styles lie in the refused gap between one and fifteen. The first call passed and asked
  // for no quit, so the exit code 1 comes from this one.
  bricks.SetStyles(std::vector<BrickStyleData>(3));
  EXPECT_FALSE(FieldContentCheck::Verify(engine, bricks, configs));
  EXPECT_TRUE(engine.QuitRequested());
  EXPECT_EQ(engine.ExitCode(), 1);
}

}  // namespace
}  // namespace salvo
