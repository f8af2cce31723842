#include <algorithm>
#include <cmath>
#include <functional>
#include <new>

#include "game/field/FieldTestKit.h"
#include "support/AllocationCounter.h"

namespace fieldtest {
namespace {

// A ball whose making fails at any allocation (the template, the list, its set-up) is not left
// behind: every ball in the scene is one the spawner counts, so every one comes back and the
// shot can end.
TEST_F(SpawnerTest, ABallThatCannotBeMadeLeavesNothingBehind) {
  auto ballsInScene = [&] {
    int n = 0;
    std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
      if (o.GetComponent<Ball>() && !o.IsDestroying()) ++n;
      for (const auto& child : o.Children())
        walk(*child);
    };
    for (const auto& root : scene.Roots())
      walk(*root);
    return n;
  };
  spawner->SetBurst(1);
  int failed = 0;
  ::testing::internal::CaptureStderr();
  for (long at = 1; at < 400; ++at) {
    salvo::testing::AllocationCounter::FailAt(at);
    // Outside the spawner's own guard the engine's callback guard would take it.
    try {
      spawner->InitShooting();
    } catch (const std::bad_alloc&) {
    }
    const bool thrown = salvo::testing::AllocationCounter::FailAt(0) == 0;
    engine.Frame(kFrame);
    if (!thrown) break;
    ++failed;
    EXPECT_EQ(ballsInScene(), static_cast<int>(spawner->Balls().size())) << "failing at " << at;
    spawner->Reset();
    spawner->SetCannonCanShoot(true);
    engine.Frame(kFrame);
  }
  ::testing::internal::GetCapturedStderr();
  EXPECT_GT(failed, 3);
}

TEST_F(SpawnerTest, BurstReleasesOneBallPerPeriodAndCountsDown) {
  spawner->SetBurst(50);
  const double start = engine.time.GameTime();
  spawner->InitShooting();
  // The first ball leaves inside the call.
  ASSERT_EQ(spawnArgs.size(), 1u);
  ASSERT_EQ(Count("started"), 1);
  Run(2.0);

  ASSERT_EQ(spawnArgs.size(), 50u);
  // Ball k leaves at k * 0.03 s and reports the balls still to come: ball 0 gives 49 at 0 s, ball
  // 49 gives 0 at 1.47 s. "ended" follows one period later, at 1.50 s.
  for (int k = 0; k < 50; ++k) {
    EXPECT_EQ(spawnArgs[static_cast<size_t>(k)], 49 - k);
    EXPECT_NEAR(spawnTimes[static_cast<size_t>(k)] - start, k * 0.03, 0.002) << "ball " << k;
  }
  EXPECT_NEAR(spawnTimes.back() - start, 1.47, 0.002);
  EXPECT_NEAR(TimeOf("ended") - start, 1.50, 0.002);
  EXPECT_EQ(Count("ended"), 1);
  EXPECT_EQ(spawner->BallsToGenerate(), 0);
}

TEST_F(SpawnerTest, BallsLeaveAlongTheCannonFromTheMuzzleAtTheConfiguredSpeed) {
  // Moves the muzzle off the cannon's pivot. Turned by 30 degrees it lies at about (0.087, 0.05),
  // so a ball spawned at the pivot would fail the position check.
  aimObject->transform().SetLocalPosition({0.1f, 0.0f});
  AimAt(30.0f);
  spawner->SetBurst(1);
  spawner->InitShooting();
  // No frame has run yet; the ball exists because the first release happens inside InitShooting.
  ASSERT_EQ(LiveBalls().size(), 1u);
  Ball& ball = *LiveBalls()[0];
  Vec2 muzzle = aimObject->transform().Position();
  EXPECT_NEAR(ball.transform().Position().x, muzzle.x, 1e-5);
  EXPECT_NEAR(ball.transform().Position().y, muzzle.y, 1e-5);
  Run(0.1);
  Vec2 v = ball.Rigidbody()->Velocity();
  EXPECT_NEAR(v.Length(), configs.BallSpeed(), 1e-3);
  EXPECT_NEAR(std::atan2(v.y, v.x) * engine::kRad2Deg, 30.0f, 0.01);
}

TEST_F(SpawnerTest, InitShootingWhileABurstIsPendingOrTheCannonIsLockedStartsNothing) {
  spawner->SetBurst(10);
  spawner->InitShooting();
  // Ten balls take about 0.3 s, so the second call at 0.1 s falls inside the burst. Had it been
  // accepted, the count after the next run would exceed 10.
  Run(0.1);
  spawner->InitShooting();  // still releasing
  Run(0.5);
  EXPECT_EQ(Count("started"), 1);
  EXPECT_EQ(spawnArgs.size(), 10u);

  // Let the shot end: all balls gone, then the cannon is locked.
  spawner->DestroyAllBalls();
  Run(0.05);
  ASSERT_TRUE(spawner->IsAllDestroyed());
  spawner->OnStopShooting();
  ASSERT_TRUE(spawner->StopShooting());
  spawner->SetCannonCanShoot(false);
  // A locked cannon releases nothing, but the call still clears the stop and all-destroyed flags.
  // Code that reads those flags after a refused shot sees them as false.
  spawner->InitShooting();
  EXPECT_FALSE(spawner->StopShooting());
  EXPECT_FALSE(spawner->IsAllDestroyed());
  Run(0.5);
  EXPECT_EQ(Count("started"), 1);
  EXPECT_EQ(spawnArgs.size(), 10u);
}

TEST_F(SpawnerTest, EmptyBurstStartsAndEndsAtOnceAndNeverReportsAllGone) {
  spawner->SetBurst(0);
  spawner->InitShooting();
  // Both events arrive inside the call, before a frame has run. "all" is tied to the last ball
  // going away, and here there was no ball.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0], "started");
  EXPECT_EQ(events[1], "ended");
  Run(1.0);
  EXPECT_TRUE(spawnArgs.empty());
  EXPECT_EQ(Count("all"), 0);
}

TEST_F(SpawnerTest, ReturningBallsSlideToTheMuzzleAndTheLastOneEndsTheShot) {
  BottomLine(-1.0f);
  spawner->OnBallHitEndPanel.Add(engine::HandlerId::Key(this, 9),
                                 [this](Vec2 p) { hits.push_back(p); });
  AimAt(-60.0f);
  spawner->SetBurst(3);
  spawner->InitShooting();
  Run(0.3);
  // By 0.3 s the third ball, released at about 0.06 s, has reached the line as well, so the
  // handler was called once per ball.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_NEAR(hits[0].y, -1.0f, 0.35f);  // within one physics step of the line
  // From the hit on, a ball is no longer in free flight; it is being carried back to the muzzle.
  for (Ball* b : LiveBalls())
    EXPECT_FALSE(b->CanMove());
  Run(2.0);
  EXPECT_EQ(Count("destroyed"), 3);
  EXPECT_EQ(Count("all"), 1);
  // The last ball's "all gone" comes before its own report.
  ASSERT_EQ(events.back(), "destroyed");
  EXPECT_EQ(events[events.size() - 2], "all");
}

TEST_F(SpawnerTest, ReturnTakesTheDistanceAtFourUnitsPerSecond) {
  BottomLine(-1.0f);
  AimAt(-90.0f);
  // Subscribed before the shot, because a ball takes over the handlers that exist when it is
  // spawned.
  spawner->OnBallHitEndPanel.Add(engine::HandlerId::Key(this, 9), [this](Vec2 p) {
    hitTime = engine.time.GameTime();
    hits.push_back(p);
  });
  spawner->SetBurst(1);
  spawner->InitShooting();
  // Added after the spawn: the ball kept the subscribers it was handed.
  spawner->OnBallHitEndPanel.Add(engine::HandlerId::Key(this, 10), [this](Vec2) { Log("late"); });
  Run(1.0);
  ASSERT_GT(hitTime, 0.0);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(Count("late"), 0);
  EXPECT_EQ(Count("destroyed"), 1);
  // The ball lands on the line (a step may have carried it past), then slides up to the
  // muzzle at 4 units/s and is gone one step after arriving.
  const Vec2 landed{hits[0].x, std::max(hits[0].y, -1.0f + 0.056f)};
  // From (0, -0.944) the slide takes 0.944 / 4 = 0.236 s, plus one fixed step before the ball is
  // gone.
  const double expected = hitTime + landed.Length() / 4.0 + engine::Time::kFixedDeltaTime;
  EXPECT_NEAR(TimeOf("destroyed"), expected, 0.025);
}

TEST_F(SpawnerTest, StopBallsRemovesEveryBallInOneFrameAfterTheDelay) {
  spawner->SetBurst(20);
  AimAt(60.0f);
  spawner->InitShooting();
  // The twentieth ball leaves at about 19 * 0.03 = 0.57 s, so the burst is complete and "ended" is
  // logged before the log is cleared.
  Run(0.7);
  ASSERT_EQ(LiveBalls().size(), 20u);
  // The three logs are cleared together to keep their indices matched.
  events.clear();
  eventFrames.clear();
  eventTimes.clear();
  const double stopAt = engine.time.GameTime();
  spawner->OnStopShooting();
  // The two runs enclose the delay: nothing may be gone after 0.75 s, and the balls must be gone
  // by 0.85 s.
  Run(0.75);
  EXPECT_EQ(Count("destroyed"), 0);
  Run(0.1);
  ASSERT_EQ(Count("destroyed"), 20);
  // One "all" and twenty "destroyed". Here "all" comes ahead of the whole group, not just ahead of
  // the last ball.
  ASSERT_EQ(events.size(), 21u);
  EXPECT_EQ(events[0], "all");
  for (size_t i = 1; i < events.size(); ++i)
    EXPECT_EQ(events[i], "destroyed");
  // One shared frame number shows that the balls went together and not one after another.
  for (long long frame : eventFrames)
    EXPECT_EQ(frame, eventFrames[0]);
  EXPECT_NEAR(eventTimes[0] - stopAt, configs.TimeToDestroy(), kFrame + 1e-6);
  EXPECT_TRUE(spawner->Balls().empty());
}

TEST_F(SpawnerTest, StopDuringTheBurstEndsItAtItsNextStep) {
  spawner->SetBurst(50);
  spawner->InitShooting();
  Run(0.1);
  const size_t released = spawnArgs.size();
  spawner->OnStopShooting();
  // Longer than one release period of 0.03 s, so the burst reaches its next step, finds the stop
  // and ends without releasing another ball.
  Run(0.05);
  EXPECT_EQ(Count("ended"), 1);
  EXPECT_EQ(spawnArgs.size(), released);
  Run(1.0);
  EXPECT_EQ(Count("all"), 1);
  // The balls already in flight are removed after the stop delay, and their number must match the
  // releases counted at the stop.
  EXPECT_EQ(Count("destroyed"), static_cast<int>(released));
}

TEST_F(SpawnerTest, ResetClearsTheBurstAndDestroysTheBalls) {
  spawner->SetBurst(30);
  spawner->InitShooting();
  Run(0.2);
  spawner->Reset();
  // Checked without running a frame: Reset empties the burst and the ball list inside the call.
  EXPECT_EQ(spawner->BallsToGenerate(), 0);
  EXPECT_TRUE(spawner->Balls().empty());
  const size_t released = spawnArgs.size();
  // Long enough for several release periods, so a burst that survived the reset would show in the
  // spawn count.
  Run(0.2);
  EXPECT_EQ(spawnArgs.size(), released);
  EXPECT_EQ(Count("destroyed"), static_cast<int>(released));
  EXPECT_EQ(Count("all"), 1);
  // A new shot may start at once.
  spawner->InitShooting();
  EXPECT_EQ(Count("started"), 2);
}

TEST_F(SpawnerTest, LongFlightGetsTheDriftOnceAfterEightSeconds) {
  Box(2.0f);
  AimAt(37.0f);
  spawner->SetBurst(1);
  spawner->InitShooting();
  Ball& ball = *LiveBalls()[0];
  // 7.9 s and then 8.1 s enclose the moment at which the pull sets in.
  Run(7.9);
  EXPECT_EQ(ball.Rigidbody()->GravityScale(), 0.0f);
  Run(0.2);
  EXPECT_FLOAT_EQ(ball.Rigidbody()->GravityScale(), Ball::MAX_SCALE_GRAVITY);
  // The pull is taken away by hand. A repeating timer would set it again at some point in the next
  // 10 s, which is longer than the first wait.
  ball.Rigidbody()->SetGravityScale(0.0f);
  Run(10.0);  // the timer does not come back
  EXPECT_EQ(ball.Rigidbody()->GravityScale(), 0.0f);
  // Bounced all along at the one speed.
  EXPECT_NEAR(ball.Rigidbody()->Velocity().Length(), configs.BallSpeed(), 1e-3);
}

TEST_F(SpawnerTest, AFlatLongFlightIsPulledDownToTheBottomLine) {
  // Side walls and a top, the bottom line 0.1 below the muzzle; a ball fired almost flat has
  // not come down when the pull begins at 8 s.
  {
    engine::Scene::ConstructionScope scope(scene);
    for (Vec2 centre : {Vec2{-2.25f, 0.0f}, Vec2{2.25f, 0.0f}, Vec2{0.0f, 2.25f}}) {
      GameObject& wall = scene.CreateObject("Wall");
      wall.SetLayer(salvo::PhysicsLayers::WALL);
      wall.transform().SetPosition(centre);
      auto& box = wall.AddComponent<engine::BoxCollider2D>();
      // The centre with positive y is the top and gets the wide shape; the others become tall side
      // walls. Inner faces lie at 2.0, a quarter unit inside the centres.
      box.SetSize(centre.y > 0.0f ? Vec2{5.0f, 0.5f} : Vec2{0.5f, 5.0f});
      box.SetMaterial({0.0f, 1.0f});
    }
  }
  BottomLine(-2.0f, 4.0f);
  cannon->SetPosition({0.0f, -1.9f});
  // At 1 degree a crossing of 4 units changes the height by about 0.07, so the bounces alone bring
  // the ball down very late.
  AimAt(1.0f);
  spawner->OnBallHitEndPanel.Add(engine::HandlerId::Key(this, 9), [this](Vec2 p) {
    hitTime = engine.time.GameTime();
    hits.push_back(p);
  });
  spawner->SetBurst(1);
  const double start = engine.time.GameTime();
  spawner->InitShooting();
  // Back by itself, well before any limit on the shot's length.
  for (int i = 0; i < 2500 && hits.empty(); ++i)
    engine.Frame(kFrame);
  // The loop before this gives up after 2500 frames of 0.01 s, so a ball that never lands fails
  // here instead of hanging the test.
  ASSERT_EQ(hits.size(), 1u) << "still flying after 25 s";
  // A landing before 8 s would mean that the geometry and not the pull brought the ball down.
  EXPECT_GT(hitTime - start, 8.0);
  Run(3.0);
  EXPECT_EQ(Count("all"), 1);
}

TEST_F(SpawnerTest, EveryShotEndsWithinTheShotTimeWhateverItsBallsDo) {
  Box(2.0f);
  BottomLine(-1.0f);
  {
    // A block under the muzzle: a ball fired straight up bounces between it and the top wall
    // for good, and the pull after a long flight cannot turn a vertical ball.
    engine::Scene::ConstructionScope scope(scene);
    GameObject& block = scene.CreateObject("Block");
    block.SetLayer(salvo::PhysicsLayers::BRICK);
    // The top face is at -0.45 and the sides are at x = -0.1 and 0.1. A ball fired at -60 degrees
    // passes the near corner at about 0.14, more than its radius of 0.056, so the first shot gets
    // by.
    block.transform().SetPosition({0.0f, -0.5f});
    auto& box = block.AddComponent<engine::BoxCollider2D>();
    box.SetSize({0.2f, 0.1f});
    box.SetMaterial({0.0f, 1.0f});
  }
  // A first shot that returns at once, then, 10 s after it, the looping one: the limit counts
  // from each shot's own release.
  AimAt(-60.0f);
  spawner->SetBurst(3);
  spawner->InitShooting();
  Run(2.0);
  ASSERT_EQ(Count("all"), 1);
  Run(8.0);
  AimAt(90.0f);
  const double start = engine.time.GameTime();
  // The burst of 3 set for the first shot still applies, so three more balls leave.
  spawner->InitShooting();
  // Stops 0.1 s before the forced stop is due. The limit includes the removal delay, so the stop
  // has to begin TimeToDestroy earlier for the balls to be gone in time.
  Run(SpawnerBallController::MAX_SHOT_TIME - configs.TimeToDestroy() - 0.1);
  EXPECT_EQ(LiveBalls().size(), 3u);
  EXPECT_EQ(Count("all"), 1);
  Run(1.0);
  ASSERT_EQ(Count("all"), 2);
  EXPECT_EQ(Count("destroyed"), 6);
  // TimeOf would return the first shot's "all", so the loop keeps the last one.
  double allGone = -1.0;
  for (size_t i = 0; i < events.size(); ++i)
    if (events[i] == "all") allGone = eventTimes[i];
  EXPECT_LE(allGone - start, SpawnerBallController::MAX_SHOT_TIME + kFrame);
  EXPECT_GT(allGone - start, SpawnerBallController::MAX_SHOT_TIME - 1.0);
}

TEST_F(SpawnerTest, BallThatReturnsEarlyNeverGetsTheDrift) {
  BottomLine(-1.0f);
  AimAt(-90.0f);
  spawner->SetBurst(1);
  spawner->InitShooting();
  // A plain pointer would dangle once the ball is destroyed; the reference turns false and ends
  // the loop.
  engine::Ref<Ball> ball(LiveBalls()[0]);
  bool drifted = false;
  // Allows up to 10 s, beyond the 8 s at which a long flight gets its pull.
  for (int i = 0; i < 1000 && ball; ++i) {
    engine.Frame(kFrame);
    // The reference is tested again because the frame just run may have destroyed the ball.
    if (ball && ball->Rigidbody()->GravityScale() == Ball::MAX_SCALE_GRAVITY) drifted = true;
  }
  EXPECT_FALSE(ball);
  EXPECT_FALSE(drifted);
}

TEST_F(SpawnerTest, SetBallsSpeedChangesTheFlyingBallsOnlyFromTheNextStep) {
  Box(3.0f);
  spawner->SetBurst(6);
  spawner->InitShooting();
  // Releases at 0, 0.03, 0.06 and 0.09 s put about four of the six balls in flight. The asserts
  // below need some flying and some still to come.
  Run(0.1);
  std::vector<Ball*> flying = LiveBalls();
  ASSERT_GE(flying.size(), 3u);
  ASSERT_LT(flying.size(), 6u);
  spawner->SetBallsSpeed(30.0f);
  // No step has run since the call, so the body still has the old velocity; the new speed is
  // applied in the ball's own step.
  EXPECT_NEAR(flying[0]->Rigidbody()->Velocity().Length(), configs.BallSpeed(), 1e-3);
  Run(0.04);
  for (Ball* b : flying)
    EXPECT_NEAR(b->Rigidbody()->Velocity().Length(), 30.0f, 1e-2);
  Run(0.2);
  std::vector<Ball*> all = LiveBalls();
  ASSERT_EQ(all.size(), 6u);
  // The last entry was released after the change and flies at the configured speed, so the new
  // value does not carry over to later balls.
  EXPECT_NEAR(all.back()->Rigidbody()->Velocity().Length(), configs.BallSpeed(), 1e-2);
}

TEST_F(SpawnerTest, AlignDirectionTurnsTheCannonTowardThePointer) {
  engine::Scene::ConstructionScope scope(scene);
  auto& camera = scene.CreateObject("Camera").AddComponent<engine::Camera>();
  camera.SetOrthographicSize(4.8f);
  spawner->SetCamera(&camera);
  cannon->SetPosition({0.0f, -4.0f});
  engine::PointerEventData data;
  struct Case {
    Vec2 world;
    float degrees;
  };
  // The angles are measured from the cannon at (0, -4): the point (2, -2) lies 2 right and 2 up,
  // giving 45, and (-1, -5) lies 1 left and 1 down, giving -135. Points below the cannon are not
  // clamped.
  for (Case c : {Case{{0.0f, 0.0f}, 90.0f}, Case{{2.0f, -2.0f}, 45.0f},
                 Case{{-2.0f, -2.0f}, 135.0f}, Case{{-1.0f, -5.0f}, -135.0f}}) {
    data.position = camera.WorldToScreenPoint(c.world);
    spawner->AlignDirection(data);
    EXPECT_NEAR(cannon->Rotation(), c.degrees, 0.01) << c.world.x << "," << c.world.y;
  }
}

TEST_F(SpawnerTest, BallThatLeavesTheFieldIsRemovedSoTheShotEnds) {
  // Replaces the bare ball with the real template, because the bare one has no field bounds and
  // would fly on without being removed.
  spawner->SetBallPrefab(salvo::BallTemplates::Ball(engine.graphics, configs));
  spawner->SetBurst(2);
  AimAt(90.0f);
  spawner->InitShooting();
  Run(1.0);  // no walls: both fly off the top
  EXPECT_EQ(Count("destroyed"), 2);
  EXPECT_EQ(Count("all"), 1);
}

}  // namespace
}  // namespace fieldtest
