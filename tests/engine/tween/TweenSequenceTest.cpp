/*
 * Builds tween sequences on the shared fixture and steps the engine by hand to see where the
 * tweened floats stand and which callbacks have fired. The first test lays out a mixed timeline,
 * the second an endless pulse. Time moves only inside Run, so the checks between runs see a fixed
 * moment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TweensFixture.h"

namespace tween_test {
namespace {

using TweenSequenceTest = TweensTest;

TEST_F(TweenSequenceTest, SequenceTimelineAppendJoinInsertIntervalAndCallbacks) {
  float a = 0.0f, b = 0.0f, c = 0.0f;
  std::vector<std::string> log;
  // The setter keeps a copy of the pointer, so the float behind it has to outlive the sequence.
  auto to = [this](float* v, float end, float d) {
    return engine.tweens.Value(*v, end, d, [v](float x) { *v = x; }).SetEase(Ease::Linear);
  };
  TweenSequence seq = engine.tweens.Sequence();
  seq.Append(to(&a, 1.0f, 1.0f))                     // 0 .. 1
      .Join(to(&b, 1.0f, 0.5f))                      // 0 .. 0.5
      .AppendInterval(0.5f)                          // 1 .. 1.5
      .AppendCallback([&] { log.push_back("cb"); })  // at 1.5
      .Append(to(&c, 1.0f, 0.5f))                    // 1.5 .. 2
      .InsertCallback(0.25f, [&] { log.push_back("early"); });
  seq.OnComplete([&] { log.push_back("done"); });
  EXPECT_FLOAT_EQ(seq.Duration(), 2.0f);
  Run(0.5);
  EXPECT_NEAR(a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(b, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"early"}));
  Run(1.0);
  EXPECT_FLOAT_EQ(a, 1.0f);
  EXPECT_FLOAT_EQ(c, 0.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "cb"}));
  Run(0.25);
  EXPECT_NEAR(c, 0.5f, 1e-4f);
  Run(0.25);
  EXPECT_FLOAT_EQ(c, 1.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"early", "cb", "done"}));
}

TEST_F(TweenSequenceTest, EndlessPulseSequenceRestartsFromItsStartValues) {
  // Fade to 0.1 and back to 1, over and over: each step starts where the previous one ended.
  float alpha = 1.0f;
  auto fade = [&](float to) {
    return engine.tweens
        .Fade(
            object, [&] { return alpha; }, [&](float x) { alpha = x; }, to, 1.2f)
        .SetEase(Ease::Linear);
  };
  TweenSequence pulse = engine.tweens.Sequence();
  // Both fades are built while alpha is 1. The second goes 0.1 to 1 only because its start is read
  // when its turn comes; read at creation, it would run from 1 to 1.
  pulse.Append(fade(0.1f)).Append(fade(1.0f));
  pulse.SetLoops(-1, LoopType::Restart).SetUnscaled();
  engine.time.SetTimeScale(0.0f);
  Run(0.6);
  EXPECT_NEAR(alpha, 0.55f, 1e-3f);
  Run(0.6);
  EXPECT_NEAR(alpha, 0.1f, 1e-3f);
  Run(1.2);
  EXPECT_NEAR(alpha, 1.0f, 1e-3f);
  // 3.0 s in all: one cycle of 2.4 s plus 0.6 s, half way down again.
  Run(0.6);
  EXPECT_NEAR(alpha, 0.55f, 1e-3f);
  pulse.Kill();
  Run(0.6);
  EXPECT_NEAR(alpha, 0.55f, 1e-3f);  // left where the kill found it
}

}  // namespace
}  // namespace tween_test
