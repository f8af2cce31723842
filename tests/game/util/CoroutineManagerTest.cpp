/*
 * Drives callback timers on an engine built for each test and checks when their calls arrive in
 * game time. A test asks the manager for a timer, moves the engine on by fixed steps or single
 * frames, then compares the recorded times or counts with what fell due. Later tests cancel timers
 * through handles, by disabling the manager or by destroying its object, and the last ones run
 * coroutines that await an operation. Time stands still unless a test advances it, so nothing here
 * waits on a real clock.
 */
#include "util/CoroutineManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "util/ExtensionMethods.h"
#include "util/Logger.h"
#include "util/TimerManager.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::RoutineHandle;
using engine::Scene;
using salvo::CoroutineManager;
using salvo::TimerManager;

constexpr float kDt = 0.005f;  // divides every duration below exactly

class CoroutineManagerTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, and the scene, object and components below are
  // references obtained through this engine, so it has to stay first.
  Engine engine;
  Scene& scene = engine.CreateScene("game");
  GameObject& object = scene.CreateObject("timers");
  CoroutineManager& timers = object.AddComponent<CoroutineManager>();
  TimerManager& clock = object.AddComponent<TimerManager>();
  std::vector<double> calls;  // game time of every callback

  // The callback captures the fixture and reads the clock when it runs, so an entry is the time of
  // the call, not of the request.
  CoroutineManager::Callback Record() {
    return [this] { calls.push_back(engine.time.GameTime()); };
  }
  void Run(double seconds) { engine.Advance(seconds, kDt); }
};

// Compares lengths first, so a missing or extra call fails before any index is used. The 1e-4
// tolerance absorbs rounding from summing steps, yet is far below one 0.005 s frame, so a call one
// frame early or late still fails.
MATCHER_P(TimesAre, expected, "") {
  if (arg.size() != expected.size()) return false;
  for (size_t i = 0; i < arg.size(); ++i)
    if (std::abs(arg[i] - expected[i]) > 1e-4) return false;
  return true;
}

TEST_F(CoroutineManagerTest, TimeoutCallsOnceAfterItsDuration) {
  timers.SetTimeout(0.1f, Record());
  Run(0.5);
  EXPECT_THAT(calls, TimesAre(std::vector<double>{0.1}));
}

TEST_F(CoroutineManagerTest, ZeroTimeoutNeverCallsInsideTheCall) {
  timers.SetTimeout(0.0f, Record());
  EXPECT_TRUE(calls.empty());
  engine.Frame(kDt);
  EXPECT_EQ(calls.size(), 1u);
  timers.SetTimeout(-1.0f, Record());  // negative: like zero
  engine.Frame(kDt);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(CoroutineManagerTest, RepeatingImmediateStartsOneDurationLaterThenEveryDuration) {
  RoutineHandle h = timers.SetImmediate(1.0f, true, Record());
  EXPECT_TRUE(calls.empty());
  Run(3.5);
  EXPECT_THAT(calls, TimesAre(std::vector<double>{1.0, 2.0, 3.0}));
  timers.Stop(h);
  // Without the stop, two more seconds would add calls at 4.0 and 5.0.
  Run(2.0);
  EXPECT_EQ(calls.size(), 3u);
}

TEST_F(CoroutineManagerTest, ImmediateWithoutRepeatIsATimeout) {
  timers.SetImmediate(0.2f, false, Record());
  Run(1.0);
  EXPECT_THAT(calls, TimesAre(std::vector<double>{0.2}));
}

TEST_F(CoroutineManagerTest, CounterTimerCallsAtOnceThenEveryDuration) {
  RoutineHandle h = timers.SetCounterTimer(0.015f, 3, Record());
  EXPECT_THAT(calls, TimesAre(std::vector<double>{0.0}));  // inside the call
  // Six steps of 0.005 s reach 0.03, when the third and last call is due.
  Run(0.03);
  EXPECT_THAT(calls, TimesAre(std::vector<double>{0.0, 0.015, 0.03}));
  // It ends one duration after the last call.
  EXPECT_TRUE(engine.routines.IsRunning(h));
  // The routine ends at 0.03 + 0.015 = 0.045. This step reaches 0.04, where it still runs, and the
  // next reaches 0.045.
  Run(0.01);
  EXPECT_TRUE(engine.routines.IsRunning(h));
  Run(0.005);
  EXPECT_FALSE(engine.routines.IsRunning(h));
  EXPECT_EQ(calls.size(), 3u);
}

// The calls keep to their times whatever the frame rate: a frame longer than the duration makes
// every call that fell due in it, so 100 calls 0.015 s apart are all made by 1.485 s.
TEST_F(CoroutineManagerTest, CounterTimerKeepsItsTimesAtEveryFrameRate) {
  for (float fps : {144.0f, 60.0f, 30.0f, 7.0f}) {
    SCOPED_TRACE(fps);
    Engine own;
    Scene& s = own.CreateScene("game");
    CoroutineManager& counter = s.CreateObject("timers").AddComponent<CoroutineManager>();
    int made = 0;
    counter.SetCounterTimer(0.015f, 100, [&made] { ++made; });
    // At 144 fps a frame is about 0.007 s, so some frames owe no call; at 7 fps it is about 0.143
    // s and owes nine or ten.
    const float frame = 1.0f / fps;
    // The last call is due at 99 * 0.015 = 1.485 s. Even at 7 fps the loop gets past that, as its
    // eleventh frame ends near 1.571.
    for (double t = frame; t < 1.6; t += frame) {
      own.Frame(frame);
      // Every call due by this frame is made, and none ahead of its time.
      const int due =
          std::min(100, static_cast<int>(std::floor(own.time.GameTime() / 0.015 + 1e-6)) + 1);
      // The + 1 in due is the call made inside SetCounterTimer, and 1e-6 keeps a frame landing on
      // a due time from rounding down. The first frame at 7 fps gives floor(0.1429 / 0.015) + 1 =
      // 10.
      ASSERT_EQ(made, due) << "at " << own.time.GameTime();
    }
    EXPECT_EQ(made, 100);
  }
}

// A call that stops its own counter, in a frame that owes several calls, is the last one.
TEST_F(CoroutineManagerTest, ACounterStoppedByOneOfItsCallsMakesNoMoreInThatFrame) {
  RoutineHandle h;
  int made = 0;
  // The first call runs before h is assigned. Stopping on the third is sound because that one
  // comes from the frame below, when h already holds the handle.
  h = timers.SetCounterTimer(0.01f, 10, [&] {
    if (++made == 3) timers.Stop(h);
  });
  engine.Frame(0.05f);  // five calls fell due
  EXPECT_EQ(made, 3);
  EXPECT_FALSE(engine.routines.IsRunning(h));
  Run(0.2);
  EXPECT_EQ(made, 3);
}

TEST_F(CoroutineManagerTest, CounterTimerWithNoRepeatsNeverCalls) {
  for (int times : {0, -3}) {
    // A count of zero or less also skips the immediate call, and the handle returned is not
    // running.
    RoutineHandle h = timers.SetCounterTimer(0.1f, times, Record());
    EXPECT_FALSE(engine.routines.IsRunning(h));
  }
  Run(0.5);
  EXPECT_TRUE(calls.empty());
}

TEST_F(CoroutineManagerTest, TimeoutStartedWhileFrozenWaitsForUnfrozenTime) {
  clock.FreezeGame();
  timers.SetTimeout(0.2f, Record());
  Run(1.0);
  EXPECT_TRUE(calls.empty());
  clock.UnFreezeGame();
  double unfrozeAt = engine.time.GameTime();
  // 39 steps stop one frame short of the 0.2 s, which shows that the frozen second counted for
  // nothing.
  Run(0.195);
  EXPECT_TRUE(calls.empty());
  Run(0.005);
  EXPECT_THAT(calls, TimesAre(std::vector<double>{unfrozeAt + 0.2}));
}

TEST_F(CoroutineManagerTest, NoneHandlesAndRoutinesDoNothing) {
  timers.Stop(RoutineHandle{});
  EXPECT_TRUE(timers.StartAsync(engine::Routine{}).IsNone());
  RoutineHandle done = timers.SetTimeout(0.0f, nullptr);  // no callback: fine
  Run(0.1);
  timers.Stop(done);  // ended: harmless
  timers.StopCoroutines({RoutineHandle{}, done, RoutineHandle{}});
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(CoroutineManagerTest, StopCoroutinesStopsEveryListedHandle) {
  std::vector<RoutineHandle> handles{timers.SetTimeout(0.1f, Record()), RoutineHandle{},
                                     timers.SetImmediate(0.1f, true, Record())};
  // Same duration as the listed timers but left out of the list, so the single recorded call is
  // this one's.
  RoutineHandle kept = timers.SetTimeout(0.1f, Record());
  timers.StopCoroutines(handles);
  Run(0.15);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_FALSE(engine.routines.IsRunning(kept));
}

TEST_F(CoroutineManagerTest, DisablingCancelsEveryPendingCall) {
  timers.SetTimeout(0.1f, Record());
  timers.SetImmediate(0.05f, true, Record());
  timers.SetCounterTimer(0.05f, 5, Record());
  // The counter timer has already called once inside SetCounterTimer. Clearing that leaves only
  // calls made after the disable to be caught at the end.
  calls.clear();
  timers.SetEnabled(false);
  EXPECT_EQ(engine.routines.Count(), 0u);
  // Enabling again must not revive what was cancelled.
  timers.SetEnabled(true);
  Run(1.0);
  EXPECT_TRUE(calls.empty());
}

TEST_F(CoroutineManagerTest, ACallbackMayStopItsOwnTimerOrDisableTheManager) {
  RoutineHandle h;
  int ticks = 0;
  h = timers.SetImmediate(0.1f, true, [&] {
    if (++ticks == 2) timers.Stop(h);
  });
  Run(1.0);
  EXPECT_EQ(ticks, 2);

  int fired = 0;
  // Started before the other timeout of equal length, so it runs first and its disable cancels
  // that one. Swapping the two would change the count.
  timers.SetTimeout(0.1f, [&] {
    ++fired;
    timers.SetEnabled(false);
  });
  timers.SetTimeout(0.1f, [&] { ++fired; });  // due in the same phase, cancelled first
  Run(0.5);
  EXPECT_EQ(fired, 1);
}

TEST_F(CoroutineManagerTest, CallsOutliveTheAskerButNotTheManager) {
  GameObject& screen = scene.CreateObject("screen");
  auto& asker = screen.AddComponent<TimerManager>();
  (void)asker;
  // The timer belongs to the manager on the other object, so deactivating and destroying the
  // screen leaves it pending.
  timers.SetTimeout(0.1f, Record());
  screen.SetActive(false);
  scene.Destroy(&screen);
  Run(0.2);
  EXPECT_EQ(calls.size(), 1u);

  timers.SetTimeout(0.1f, Record());
  scene.Destroy(&object);
  Run(0.2);
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(CoroutineManagerTest, FreezeAndUnfreezeSetTheTimeScale) {
  clock.FreezeGame();
  EXPECT_EQ(engine.time.TimeScale(), 0.0f);
  clock.UnFreezeGame();
  EXPECT_EQ(engine.time.TimeScale(), 1.0f);
}

TEST_F(CoroutineManagerTest, GetAwaiterResumesAfterTheOperationCompletes) {
  engine::AsyncOperation pending, done;
  done.Complete();
  std::vector<int> stages;
  // The lambda takes pointers as parameters instead of capturing. Parameters are copied into the
  // coroutine frame, while captures would die with the temporary lambda at the end of this
  // statement, before the first resume.
  timers.StartAsync([](engine::AsyncOperation* p, engine::AsyncOperation* d,
                       std::vector<int>* s) -> engine::Routine {
    co_await salvo::ExtensionMethods::GetAwaiter(*p);
    s->push_back(1);
    co_await salvo::ExtensionMethods::GetAwaiter(*d);
    s->push_back(2);
  }(&pending, &done, &stages));
  Run(0.05);
  EXPECT_TRUE(stages.empty());
  pending.Complete();
  engine.Frame(kDt);
  EXPECT_EQ(stages, (std::vector<int>{1}));
  // The second operation was complete before it was awaited, yet the routine goes on only in the
  // following frame.
  engine.Frame(kDt);
  EXPECT_EQ(stages, (std::vector<int>{1, 2}));
  salvo::Logger::Log("discarded");
}

TEST_F(CoroutineManagerTest, StoppingARoutineThatAwaitsAnOperationIsClean) {
  engine::AsyncOperation pending;
  bool resumed = false;
  RoutineHandle h = timers.StartAsync([](engine::AsyncOperation* p, bool* r) -> engine::Routine {
    co_await salvo::ExtensionMethods::GetAwaiter(*p);
    *r = true;
  }(&pending, &resumed));
  Run(0.02);
  timers.Stop(h);
  pending.Complete();  // the event still holds the completion source: harmless
  Run(0.02);
  EXPECT_FALSE(resumed);
}

}  // namespace
