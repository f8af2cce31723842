// Remote numbers far outside any sensible range, played through the real scene: the bottom
// panel and the cannon stay in the field, the level still ends, and each bounded key is told
// once on stderr.
#include <climits>

#include "game/flow/GameSceneFixture.h"

namespace salvo::testing {
namespace {

struct RemoteCase {
  const char* key;
  std::int64_t value;
  int level;  // the level played (level 1 has its own move-up percent)
};

void PrintTo(const RemoteCase& c, std::ostream* os) {
  *os << c.key << "=" << c.value << " on level " << c.level;
}

class RemoteBoundsTest : public GameSceneFixture, public ::testing::WithParamInterface<RemoteCase> {
 protected:
  // The panel may rise towards the bricks and go below its start by one cell at most; the
  // cannon stays on screen.
  void ExpectInField(float start) const {
    const FieldGeometry field(resources.configs.BlockSize());
    const float rise = PanelY() - start;
    EXPECT_GE(rise, -field.BlockSize() - 1e-3f);
    EXPECT_LE(rise, field.TopInnerY() - field.SceneEndY());
    const float cannon = TouchZone().CannonTransform()->Position().y;
    EXPECT_GE(cannon, field.ViewBottomY());
    EXPECT_LE(cannon, field.TopInnerY());
  }
};

TEST_P(RemoteBoundsTest, TheLevelStaysPlayableAndEnds) {
  const RemoteCase& c = GetParam();
  SetSettings({{"_steps", 3}});
  AddLevel({{5, 2, 100000}});
  AddLevel({{5, 2, 100000}});
  remote->longs[c.key] = c.value;
  ::testing::internal::CaptureStderr();
  Start();
  if (c.level == 2) Storage().SetCurrentLevel(2);
  PlayFromMain();
  ASSERT_EQ(Context().CurrentLevel(), c.level);
  const float start = PanelY();

  ShootAndStop();
  ExpectInField(start);
  // A brick on the panel, then the continue that moves the panel down.
  Bricks().OnBrickHitBottom.Invoke(ELostVariant::BOTTOM_PANEL);
  Run(0.3f);
  ASSERT_TRUE(IsOpen(EView::FAIL));
  Tap(game.views->GetView<FailView>(EView::FAIL)->FreeContinueButton());
  Run(1.0f);
  ASSERT_TRUE(IsOpen(EView::GAME));
  ExpectInField(start);
  // The steps run out and the level ends.
  for (int shot = 0; shot < 10 && !IsOpen(EView::FAIL); ++shot) {
    ShootAndStop();
    ExpectInField(start);
  }
  EXPECT_TRUE(IsOpen(EView::FAIL));
  EXPECT_EQ(Context().LostVariant(), ELostVariant::FINISHED_STEPS);
  Tap(game.views->GetView<FailView>(EView::FAIL)->RestartButton());
  WaitForAiming();

  const std::string err = ::testing::internal::GetCapturedStderr();
  int lines = 0;
  for (size_t at = err.find(c.key); at != std::string::npos; at = err.find(c.key, at + 1))
    ++lines;
  EXPECT_EQ(lines, 1) << err;
  EXPECT_EQ(err.find(std::to_string(c.value)), std::string::npos) << "the value is not told";
}

// The bottom panel's numbers are told as the scene starts, before any shot or continue.
TEST_F(GameSceneFixture, APanelNumberOutOfRangeIsToldAsTheValuesArrive) {
  const RemoteCase cases[] = {{Remote::MOVE_UP_BOTTOM_PERCENT_KEY, 4294967321LL, 1},
                              {Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY, -1, 1},
                              {Remote::MOVE_DOWN_BOTTOM_NUMBER_KEY, 1000000000, 1}};
  for (const RemoteCase& c : cases)
    remote->longs[c.key] = c.value;
  ::testing::internal::CaptureStderr();
  Start();
  const std::string err = ::testing::internal::GetCapturedStderr();
  for (const RemoteCase& c : cases)
    EXPECT_NE(err.find(std::string("remote value ") + c.key + " is outside"), std::string::npos)
        << c.key << " in: " << err;
}

INSTANTIATE_TEST_SUITE_P(
    FarOutValues, RemoteBoundsTest,
    ::testing::Values(RemoteCase{Remote::MOVE_UP_BOTTOM_PERCENT_KEY, INT_MAX, 2},
                      RemoteCase{Remote::MOVE_UP_BOTTOM_PERCENT_KEY, INT_MIN, 2},
                      RemoteCase{Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY, INT_MAX, 1},
                      RemoteCase{Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY, INT_MIN, 1},
                      RemoteCase{Remote::MOVE_DOWN_BOTTOM_NUMBER_KEY, INT_MAX, 2},
                      RemoteCase{Remote::MOVE_DOWN_BOTTOM_NUMBER_KEY, INT_MIN, 2},
                      // Past 32 bits: the low bits alone (25, 0) would pass as in range.
                      RemoteCase{Remote::MOVE_UP_BOTTOM_PERCENT_KEY, 4294967321LL, 2},
                      RemoteCase{Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY, 4294967296LL, 1},
                      RemoteCase{Remote::MOVE_DOWN_BOTTOM_NUMBER_KEY, 1000000000, 2},
                      RemoteCase{Remote::MOVE_DOWN_BOTTOM_NUMBER_KEY, -5, 2},
                      RemoteCase{Remote::MOVE_DOWN_BOTTOM_NUMBER_KEY, -4294967291LL, 2},
                      RemoteCase{Remote::RATE_MODAL_LEVEL_KEY, INT_MAX, 2},
                      RemoteCase{Remote::RATE_MODAL_LEVEL_KEY, INT_MIN, 2},
                      RemoteCase{Remote::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY, INT_MAX, 2},
                      RemoteCase{Remote::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY, INT_MIN, 2},
                      RemoteCase{Remote::FIRST_START_VARIANT_KEY, INT_MAX, 1},
                      RemoteCase{Remote::FIRST_START_VARIANT_KEY, INT_MIN, 1},
                      RemoteCase{Remote::FIRST_LEVEL_BRICKS_VARIANT_KEY, INT_MAX, 1},
                      RemoteCase{Remote::FIRST_LEVEL_BRICKS_VARIANT_KEY, INT_MIN, 1}));

}  // namespace
}  // namespace salvo::testing
