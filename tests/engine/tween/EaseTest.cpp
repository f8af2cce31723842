/*
 * Evaluates every ease in the enum at and around its end points, then checks a few curves against
 * known midpoint values.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using engine::Ease;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
  // The loop counts on enum values without gaps from 0 and on InOutBounce being the last one.
  for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
    auto ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(engine::EaseValue(ease, 0.0f), 0.0f) << e;
    EXPECT_NEAR(engine::EaseValue(ease, 1.0f), 1.0f, 1e-6f) << e;
    // Close to the end the curve has to be near 1 already, so a jump hidden at exactly t = 1 would
    // show.
    EXPECT_NEAR(engine::EaseValue(ease, 0.999f), 1.0f, 0.02f) << e;
    EXPECT_FLOAT_EQ(engine::EaseValue(ease, -1.0f), 0.0f) << e;  // clamped
    EXPECT_FLOAT_EQ(engine::EaseValue(ease, 2.0f), 1.0f) << e;
  }
}

TEST(EaseTest, MidpointsHaveTheirShapes) {
  struct Case {
    Ease ease;
    float t;
    float value;
  };
  const Case cases[] = {{Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
                        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
                        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutSine, 0.5f, 0.5f},
                        {Ease::OutBounce, 0.5f, 0.765625f}};
  // For instance OutCubic at 0.5 is 1 - 0.5^3 = 0.875.
  for (const Case& c : cases)
    EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.value, 1e-5f) << static_cast<int>(c.ease);
  float peak = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f)
    peak = std::max(peak, EaseValue(Ease::OutBack, t));
  EXPECT_GT(peak, 1.05f);  // overshoots before settling
}

}  // namespace
