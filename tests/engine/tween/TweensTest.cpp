/*
 * Drives single tweens through the engine loop and checks values, callbacks and handle state after
 * known spans of time. A test creates a tween from engine.tweens, chains its settings, then calls
 * Run, which advances the engine in steps of kDt. FloatTo works on the fixture's value, while the
 * transform tests work on its object. Most expected numbers assume the linear ease, so a test that
 * leaves the ease at its default checks either out-quad values or just the end state.
 */
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>

#include "TweensFixture.h"

namespace tween_test {
namespace {

TEST_F(TweensTest, MovesWithTheDefaultEaseAndCompletesOnceAtTheEnd) {
  int completed = 0;
  engine.tweens.Move(t, {10.0f, 0.0f}, 1.0f).OnComplete([&] { ++completed; });
  Run(0.5);
  // 1 - (1 - 0.5)^2 = 0.75 of the way to 10.
  EXPECT_NEAR(t.Position().x, 7.5f, 1e-3f);  // out-quad at half time
  Run(0.5);
  EXPECT_FLOAT_EQ(t.Position().x, 10.0f);
  // A further second past the end shows that the completion is not repeated and that the finished
  // tween has been dropped.
  Run(1.0);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweensTest, TransformTweensReachTheirEnds) {
  GameObject& child = scene.CreateObject("child", &t);
  t.SetPosition({100.0f, 0.0f});
  Transform& c = child.transform();
  engine.tweens.MoveLocal(c, {1.0f, 2.0f}, 0.5f);
  engine.tweens.MoveLocalY(t, 5.0f, 0.5f).SetEase(Ease::Linear);
  engine.tweens.Scale(c, 0.2f, 0.5f);
  engine.tweens.RotateLocal(c, 90.0f, 0.5f);
  Vec2 size{1.0f, 1.0f};
  engine.tweens.Size(
      object, [&] { return size; }, [&](Vec2 v) { size = v; }, {3.0f, 4.0f}, 0.5f);
  float alpha = 1.0f;
  engine.tweens.Fade(
      object, [&] { return alpha; }, [&](float a) { alpha = a; }, 0.0f, 0.5f);
  Run(0.25);
  EXPECT_NEAR(t.LocalPosition().y, 2.5f, 1e-4f);
  Run(0.25);
  EXPECT_EQ(c.LocalPosition(), (Vec2{1.0f, 2.0f}));
  // MoveLocalY leaves x at the 100 set before the tween began.
  EXPECT_EQ(t.LocalPosition(), (Vec2{100.0f, 5.0f}));
  EXPECT_EQ(c.LocalScale(), (Vec2{0.2f, 0.2f}));
  EXPECT_FLOAT_EQ(c.LocalRotation(), 90.0f);
  EXPECT_EQ(size, (Vec2{3.0f, 4.0f}));
  EXPECT_FLOAT_EQ(alpha, 0.0f);

  // The parent stands at (100, 5) by now, so world zero means a local position of about (-100, -5)
  // for the child.
  engine.tweens.Move(c, {0.0f, 0.0f}, 0.5f);  // world: against the moved parent
  Run(0.5);
  EXPECT_NEAR(c.Position().x, 0.0f, 1e-4f);
  engine.tweens.MoveX(t, -1.0f, 0.5f);
  Run(0.5);
  EXPECT_FLOAT_EQ(t.Position().x, -1.0f);
}

TEST_F(TweensTest, RotationTakesTheShortWayOrTheFullTurn) {
  struct Case {
    float from, to;
    RotateMode mode;
    float atHalf, atEnd;
  };
  // Fast turns by the smallest angle: 0 to 360 is no turn at all, and 350 to 10 is +20, which
  // passes 360 and ends at 370 without wrapping. FastBeyond360 takes the difference as given.
  const Case cases[] = {{0.0f, 360.0f, RotateMode::Fast, 0.0f, 0.0f},
                        {0.0f, 360.0f, RotateMode::FastBeyond360, 180.0f, 360.0f},
                        {350.0f, 10.0f, RotateMode::Fast, 360.0f, 370.0f},
                        {0.0f, -90.0f, RotateMode::Fast, -45.0f, -90.0f}};
  for (const Case& c : cases) {
    t.SetLocalRotation(c.from);
    engine.tweens.RotateLocal(t, c.to, 1.0f, c.mode).SetEase(Ease::Linear);
    Run(0.5);
    EXPECT_NEAR(t.LocalRotation(), c.atHalf, 1e-3f) << c.from << " to " << c.to;
    Run(0.5);
    EXPECT_NEAR(t.LocalRotation(), c.atEnd, 1e-3f) << c.from << " to " << c.to;
  }
}

TEST_F(TweensTest, FullTurnSpinnerLoopsWithoutEndOnRealTime) {
  engine.tweens.RotateLocal(t, 360.0f, 1.0f, RotateMode::FastBeyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1, LoopType::Restart)
      .SetUnscaled();
  engine.time.SetTimeScale(0.0f);
  // Two full turns and a quarter of the third give 90 degrees. The time scale is zero, so the
  // progress comes from unscaled time alone.
  Run(2.25);
  EXPECT_NEAR(t.LocalRotation(), 90.0f, 1e-2f);
  EXPECT_EQ(engine.tweens.Count(), 1u);
}

TEST_F(TweensTest, ScaledTweensHoldWhileFrozenAndUnscaledOnesGoOn) {
  float scaled = 0.0f, unscaled = 0.0f;
  engine.tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  engine.tweens.Value(0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; })
      .SetEase(Ease::Linear)
      .SetUnscaled();
  engine.time.SetTimeScale(0.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(scaled, 0.0f);
  EXPECT_NEAR(unscaled, 0.5f, 1e-4f);
  engine.time.SetTimeScale(1.0f);
  // The scaled tween has now had 0.5 s of running time and stands half way; the unscaled one has
  // had the full second.
  Run(0.5);
  EXPECT_NEAR(scaled, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(unscaled, 1.0f);
}

TEST_F(TweensTest, LoopsRestartOrYoyoAndEndlessOnesNeverComplete) {
  struct Case {
    int loops;
    LoopType type;
    double at;
    float expected;
    bool active;
  };
  // A yoyo runs its odd passes backwards: at 1.25 it is a quarter into the way back, 1 - 0.25 =
  // 0.75, and two passes end at the start value 0. At 11.25 the endless one is in pass 11, counted
  // from 0, so it is also on the way back.
  const Case cases[] = {
      {3, LoopType::Restart, 1.25, 0.25f, true}, {3, LoopType::Restart, 3.5, 1.0f, false},
      {2, LoopType::Yoyo, 1.25, 0.75f, true},    {2, LoopType::Yoyo, 2.5, 0.0f, false},
      {-1, LoopType::Restart, 10.5, 0.5f, true}, {-1, LoopType::Yoyo, 11.25, 0.75f, true}};
  for (const Case& c : cases) {
    // FloatTo starts from the current value, so what the previous case left behind has to be
    // cleared.
    value = 0.0f;
    int completed = 0;
    TweenHandle h =
        FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete([&] {
          ++completed;
        });
    Run(c.at);
    EXPECT_NEAR(value, c.expected, 1e-3f) << c.loops << " loops at " << c.at;
    EXPECT_EQ(h.IsActive(), c.active) << c.loops << " loops at " << c.at;
    EXPECT_EQ(completed, c.active ? 0 : 1);
    // The endless cases are still running here. Left alive, they would go on writing to value
    // during the next case and hold a reference to a counter that is gone.
    h.Kill();
    Run(kDt);
  }
}

TEST_F(TweensTest, DelayPostponesTheStartAndTheStartValueIsReadThen) {
  FloatTo(1.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
  Run(0.25);
  value = 0.5f;  // moved by someone else during the delay
  // The delay of 0.5 s ends here. The tween takes 0.5 as its start, so half of its duration later
  // it stands at 0.75, where a start read at creation would give 0.5.
  Run(0.25);
  EXPECT_FLOAT_EQ(value, 0.5f);
  Run(0.25);
  EXPECT_NEAR(value, 0.75f, 1e-4f);
}

TEST_F(TweensTest, KillStopsWhereItIsAndCompleteJumpsToTheEnd) {
  int completed = 0;
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completed; });
  Run(0.5);
  h.Kill();
  float left = value;
  Run(1.0);
  EXPECT_FLOAT_EQ(value, left);
  EXPECT_EQ(completed, 0);
  EXPECT_FALSE(h.IsActive());
  h.Kill(true);  // ended: nothing happens
  // Settings on an ended handle are accepted and have no effect.
  h.SetEase(Ease::OutBack).OnComplete([] {});
  EXPECT_EQ(completed, 0);

  TweenHandle g = FloatTo(5.0f, 1.0f).OnComplete([&] { ++completed; });
  // Kill(true) writes the end value and calls OnComplete before it returns; no frame is needed.
  g.Kill(true);  // before it ever played
  EXPECT_FLOAT_EQ(value, 5.0f);
  EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, ZeroAndNegativeDurationsCompleteOnTheFirstUpdate) {
  for (float d : {0.0f, -1.0f}) {
    int completed = 0;
    value = 0.0f;
    FloatTo(3.0f, d).OnComplete([&] { ++completed; });
    EXPECT_EQ(completed, 0);  // the callback could still be attached after creation
    // With time frozen the frame brings no scaled time, so the tween must finish because its
    // duration is used up from the outset, not because time has passed.
    engine.time.SetTimeScale(0.0f);
    engine.Frame(kDt);
    engine.time.SetTimeScale(1.0f);
    EXPECT_FLOAT_EQ(value, 3.0f);
    EXPECT_EQ(completed, 1);
  }
}

TEST_F(TweensTest, TweensOfADestroyedTargetDieSilently) {
  int completed = 0, updates = 0;
  engine.tweens.Move(t, {5.0f, 5.0f}, 1.0f).OnComplete([&] { ++completed; });
  engine.tweens.Fade(
      object, [] { return 1.0f; }, [&](float) { ++updates; }, 0.0f, 1.0f);
  TweenSequence seq = engine.tweens.Sequence();
  seq.Append(engine.tweens.Scale(t, 2.0f, 0.5f)).OnComplete([&] { ++completed; });
  Run(0.25);
  // Destroying the same object twice before the frame ends must be harmless.
  scene.Destroy(&object);
  scene.Destroy(&object);
  engine.Frame(kDt);  // the object goes at the end of this frame
  // Taken after the frame that removes the object, since updates up to that point are allowed.
  int updatesBefore = updates;
  Run(1.0);
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(updates, updatesBefore);
  EXPECT_EQ(engine.tweens.Count(), 0u);
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweensTest, CallbacksMayKillOrMakeTweens) {
  TweenHandle self;
  int updates = 0;
  // The callback holds self by reference, so by the time it runs it sees the handle assigned here,
  // not the empty one.
  self = FloatTo(1.0f, 1.0f).OnUpdate([&] {
    if (++updates == 2) self.Kill();
  });
  TweenHandle chained;
  FloatTo(0.5f, 0.1f).OnComplete([&] {
    chained = FloatTo(2.0f, 0.1f);
    chained.Kill(true);  // completes at once, from inside a callback of another tween
  });
  TweenSequence seq = engine.tweens.Sequence();
  // The sequence ends itself at 0.05 s with an interval still to go, so its OnComplete must stay
  // silent.
  seq.AppendInterval(0.05f).AppendCallback([&] { seq.Kill(); }).AppendInterval(1.0f);
  int seqDone = 0;
  seq.OnComplete([&] { ++seqDone; });
  Run(1.0);
  EXPECT_EQ(updates, 2);
  EXPECT_FALSE(chained.IsActive());
  EXPECT_EQ(seqDone, 0);
  EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweensTest, KillByTargetAndRelativeEnds) {
  t.SetLocalPosition({0.0f, 1.0f});
  // A relative end is added to the start: 1 + 2 = 3.
  engine.tweens.MoveLocalY(t, 2.0f, 0.5f).SetRelative();
  Run(0.5);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 3.0f);
  engine.tweens.MoveLocalY(t, 10.0f, 1.0f);
  engine.tweens.Scale(t, 3.0f, 1.0f);
  // Reaches both tweens through the object that owns the transform, and completes them instead of
  // leaving them half way.
  engine.tweens.Kill(object, true);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 10.0f);
  EXPECT_EQ(t.LocalScale(), (Vec2{3.0f, 3.0f}));
  EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(TweensTest, PausedTweensHold) {
  TweenHandle h = FloatTo(1.0f, 1.0f).SetEase(Ease::Linear);
  Run(0.25);
  h.Pause();
  Run(0.5);
  EXPECT_NEAR(value, 0.25f, 1e-4f);
  EXPECT_FALSE(h.IsPlaying());
  h.Play();
  // The half second spent paused does not count: 0.25 before it plus 0.25 after it.
  Run(0.25);
  EXPECT_NEAR(value, 0.5f, 1e-4f);
}

TEST_F(TweensTest, HandlesOutliveTheirEngine) {
  TweenHandle h;
  {
    // Destroyed at the end of this block while its tween is still running, so the handle must
    // notice that the engine is gone.
    Engine other;
    h = other.tweens.Value(0.0f, 1.0f, 1.0f, [](float) {});
  }
  EXPECT_FALSE(h.IsActive());
  h.Kill();
  h.SetLoops(3);
}

}  // namespace
}  // namespace tween_test
