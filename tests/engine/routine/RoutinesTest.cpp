/*
 * Checks when coroutine routines start, resume, stop and get freed. A test starts a routine on a
 * host component, runs frames through Engine::Frame or Engine::Advance, and then reads flags,
 * counters or the log that the routine wrote through pointers. The routine runs inside Start up to
 * its first wait, and later parts run in the phase its wait belongs to. Host activity, time scale,
 * child routines and engine teardown each get their own cases.
 */
#include "engine/routine/Routines.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"

namespace {

using engine::AsyncOperation;
using engine::Component;
using engine::Engine;
using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using engine::Scene;
using engine::WaitForEndOfFrame;
using engine::WaitForNextFrame;
using engine::WaitForRoutine;
using engine::WaitForSeconds;
using engine::WaitForSecondsRealtime;
using engine::WaitUntil;
using engine::WaitWhile;

using Log = std::vector<std::string>;

// Notes its Update and LateUpdate so that routine phases can be placed within a frame.
class Host : public Component {
 public:
  // Without a log the host stays silent and merely serves as an owner for routines.
  explicit Host(Log* log = nullptr) : log_(log) {}
  void Update() override {
    if (log_) log_->push_back("update");
  }
  void LateUpdate() override {
    if (log_) log_->push_back("late");
  }

 private:
  Log* log_;
};

// Sets a flag when the routine frame that owns it is destroyed.
struct Guard {
  bool* destroyed;
  // The destructor runs when a routine ends and also when its suspended frame is destroyed, so the
  // flag shows that the frame's locals were cleaned up.
  ~Guard() { *destroyed = true; }
};

// The counter is touched only after the wait, so a null pointer will do for a routine that is
// stopped before it resumes.
Routine Delayed(float seconds, int* calls) {
  co_await WaitForSeconds{seconds};
  ++*calls;
}

// The name is taken by value so that the coroutine frame owns a copy; a reference to a temporary
// would dangle after the first wait.
Routine Marks(Log* log, std::string name) {
  log->push_back(name + ":start");
  co_await WaitForNextFrame{};
  log->push_back(name + ":frame");
  co_await WaitForEndOfFrame{};
  log->push_back(name + ":end");
}

// Counts before it waits, so one count already falls inside Start. EveryEndOfFrame waits first and
// has none until a frame ends.
Routine EveryFrame(int* count) {
  for (;;) {
    ++*count;
    co_await WaitForNextFrame{};
  }
}

Routine EveryEndOfFrame(int* count) {
  for (;;) {
    co_await WaitForEndOfFrame{};
    ++*count;
  }
}

class RoutinesTest : public ::testing::Test {
 protected:
  // The log is declared first and destroyed last, because the host and the routines hold pointers
  // to it while the engine is torn down.
  Log log;
  Engine engine;
  Scene& scene = engine.CreateScene("test");
  GameObject& object = scene.CreateObject("host");
  Host& host = object.AddComponent<Host>(&log);

  RoutineHandle Start(Routine r) { return engine.routines.Start(host, std::move(r)); }
};

TEST_F(RoutinesTest, RunsToTheFirstWaitInsideStartThenInItsFramePhases) {
  Start(Marks(&log, "a"));
  EXPECT_EQ(log, (Log{"a:start"}));
  engine.Frame(0.02f);
  // The order within a frame is Update, next-frame waits, LateUpdate, end-of-frame waits. The two
  // waits of Marks fit into one frame for that reason.
  EXPECT_EQ(log, (Log{"a:start", "update", "a:frame", "late", "a:end"}));
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutinesTest, GameSecondsResumeOnTheFirstFrameThatReachesTheDeadline) {
  struct Case {
    float seconds;
    float dt;
    int frame;  // 1-based frame that resumes
  };
  // With frames of 0.1 a wait of 0.25 ends at 0.3, in frame 3. The waits 0.3, 0.015 and 1.0 are
  // whole numbers of frames, where float rounding must not cost an extra one. Zero and negative
  // waits still give up the current frame.
  const Case cases[] = {{0.25f, 0.1f, 3},      {0.3f, 0.1f, 3}, {0.015f, 0.005f, 3},
                        {1.0f, 1.0f / 60, 60}, {0.0f, 0.1f, 1}, {-2.0f, 0.1f, 1}};
  for (const Case& c : cases) {
    int calls = 0;
    Start(Delayed(c.seconds, &calls));
    int frame = 0;
    // The cap turns a wait that never ends into a failed check instead of a hang. The engine is
    // shared by the cases, so later waits start at a clock that is not zero.
    while (calls == 0 && frame < 1000) {
      engine.Frame(c.dt);
      ++frame;
    }
    EXPECT_EQ(frame, c.frame) << "wait " << c.seconds << " with frames of " << c.dt;
  }
}

// Comparisons with NaN are false, so a deadline computed from it without care would never be
// reached.
TEST_F(RoutinesTest, NaNSecondsActLikeZero) {
  int calls = 0;
  Start(Delayed(std::numeric_limits<float>::quiet_NaN(), &calls));
  engine.Frame(0.1f);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutinesTest, FrozenGameHoldsGameSecondsButNotRealSeconds) {
  int game = 0;
  Start(Delayed(0.5f, &game));
  bool real = false;
  // The lambda takes its data as parameters, which are copied into the coroutine frame. Captures
  // would live in the closure, a temporary that is gone before the routine resumes.
  Start([](bool* done) -> Routine {
    co_await WaitForSecondsRealtime{0.5f};
    *done = true;
  }(&real));
  engine.time.SetTimeScale(0.0f);
  engine.Advance(1.0, 0.1f);
  EXPECT_TRUE(real);
  EXPECT_EQ(game, 0);
  engine.time.SetTimeScale(1.0f);
  // One second passed while frozen but none of it counted, so 0.4 is still short of 0.5 and the
  // next 0.1 completes it.
  engine.Advance(0.4, 0.1f);
  EXPECT_EQ(game, 0);
  engine.Advance(0.1, 0.1f);
  EXPECT_EQ(game, 1);
}

TEST_F(RoutinesTest, LoopsWaitingForTheNextFrameOrItsEndRunOncePerFrame) {
  int frames = 0, ends = 0;
  Start(EveryFrame(&frames));
  Start(EveryEndOfFrame(&ends));
  EXPECT_EQ(frames, 1);
  engine.Advance(5 * 0.02, 0.02f);
  // One count inside Start plus five frames makes six; the end-of-frame loop has only the five.
  EXPECT_EQ(frames, 6);
  EXPECT_EQ(ends, 5);
}

TEST_F(RoutinesTest, ConditionsAreCheckedFromTheNextFrameOn) {
  bool open = true;
  bool until = false, whileDone = false;
  Start([](bool* flag, bool* done) -> Routine {
    co_await WaitUntil{[flag] { return *flag; }};
    *done = true;
  }(&open, &until));
  EXPECT_FALSE(until);  // already true, but the frame is still given back
  bool busy = true;
  Start([](bool* flag, bool* done) -> Routine {
    co_await WaitWhile{[flag] { return *flag; }};
    *done = true;
  }(&busy, &whileDone));
  engine.Frame(0.02f);
  EXPECT_TRUE(until);
  engine.Frame(0.02f);
  EXPECT_FALSE(whileDone);
  busy = false;
  engine.Frame(0.02f);
  EXPECT_TRUE(whileDone);

  // Conditions that own their captures, named first; one stopped while waiting, one resumed.
  std::string big(100, 'x');
  // The condition is false for the 100 characters, so this routine is still waiting when it is
  // stopped. The string is long enough to need heap memory, so a copy freed twice or not at all
  // can be noticed.
  RoutineHandle h = Start([](std::string s) -> Routine {
    auto empty = [s] { return s.empty(); };
    co_await WaitUntil{empty};
  }(big));
  bool resumed = false;
  Start([](std::string s, bool* r) -> Routine {
    auto full = [s] { return !s.empty(); };
    co_await WaitUntil{full};
    *r = true;
  }(big, &resumed));
  engine.Frame(0.02f);
  engine.routines.Stop(h);
  EXPECT_TRUE(resumed);
}

TEST_F(RoutinesTest, AConditionThatStopsItsOwnRoutineEndsIt) {
  // Declared before Start because the condition reads the handle through its address, and the
  // value is assigned only once Start has returned. The first check comes in a later frame, when
  // it is set.
  RoutineHandle self;
  bool resumed = false;
  int checks = 0;
  self = Start([](Engine* e, RoutineHandle* me, bool* r, int* c) -> Routine {
    co_await WaitUntil{[e, me, c] {
      ++*c;
      e->routines.Stop(*me);
      // The condition reports true right after stopping the routine; the stop has to win, so the
      // line after the wait is not reached.
      return true;
    }};
    *r = true;
  }(&engine, &self, &resumed, &checks));
  engine.Advance(0.1, 0.02f);
  EXPECT_EQ(checks, 1);
  EXPECT_FALSE(resumed);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutinesTest, AsyncOperationResumesAfterCompletionOrAtOnceWhenDone) {
  AsyncOperation op;
  int stage = 0;
  Start([](AsyncOperation* o, int* s) -> Routine {
    co_await *o;
    *s = 1;
    // This await does not suspend, so the stage goes from 1 to 2 within one resume and the check
    // after a single frame sees 2.
    co_await *o;  // already done: no wait
    *s = 2;
  }(&op, &stage));
  engine.Advance(0.1, 0.02f);
  EXPECT_EQ(stage, 0);
  op.SetProgress(0.5f);
  EXPECT_FLOAT_EQ(op.Progress(), 0.5f);
  op.Complete();
  EXPECT_EQ(stage, 0);  // resumes in the routine phase, not inside Complete
  engine.Frame(0.02f);
  EXPECT_EQ(stage, 2);
  EXPECT_FLOAT_EQ(op.Progress(), 1.0f);
}

TEST_F(RoutinesTest, AnOperationDroppedBeforeCompletingLeavesItsWaiterParked) {
  auto op = std::make_unique<AsyncOperation>();
  bool resumed = false;
  RoutineHandle h = Start([](AsyncOperation* o, bool* r) -> Routine {
    co_await *o;
    *r = true;
  }(op.get(), &resumed));
  // The operation goes away while the routine waits on it. That neither resumes nor ends the
  // routine, which stays running until someone stops it.
  op.reset();
  engine.Advance(0.1, 0.02f);
  EXPECT_FALSE(resumed);
  EXPECT_TRUE(engine.routines.IsRunning(h));
  engine.routines.Stop(h);
  EXPECT_FALSE(engine.routines.IsRunning(h));
}

// With zero frames the loop body is skipped and the routine ends without suspending.
Routine Child(Log* log, int frames) {
  for (int i = 0; i < frames; ++i)
    co_await WaitForNextFrame{};
  log->push_back("child done");
}

TEST_F(RoutinesTest, AwaitingAChildRoutineGoesOnInThePhaseTheChildEnds) {
  Start([](Log* l) -> Routine {
    co_await Child(l, 0);  // ends at once: no wait at all
    l->push_back("after instant child");
    co_await Child(l, 2);
    l->push_back("after child");
  }(&log));
  EXPECT_EQ(log, (Log{"child done", "after instant child"}));
  log.clear();
  engine.Frame(0.02f);
  engine.Frame(0.02f);
  // The child ends in the second frame's next-frame phase and the parent goes on right there,
  // before LateUpdate and not one frame later.
  EXPECT_EQ(log, (Log{"update", "late", "update", "child done", "after child", "late"}));
}

TEST_F(RoutinesTest, StoppingAParentStopsTheChildItAwaits) {
  bool childGone = false;
  RoutineHandle parent = Start([](bool* gone) -> Routine {
    co_await [](bool* g) -> Routine {
      Guard guard{g};
      co_await WaitForSeconds{10.0f};
    }(gone);
  }(&childGone));
  // An awaited child is counted as a routine of its own beside its parent.
  EXPECT_EQ(engine.routines.Count(), 2u);
  engine.routines.Stop(parent);
  EXPECT_TRUE(childGone);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutinesTest, WaitForRoutineEndsWhenTheOtherEndsOrIsStopped) {
  int calls = 0;
  RoutineHandle other = Start(Delayed(10.0f, &calls));
  bool done = false;
  Start([](RoutineHandle h, bool* d) -> Routine {
    co_await WaitForRoutine{h};
    *d = true;
  }(other, &done));
  engine.Frame(0.02f);
  EXPECT_FALSE(done);
  // The other routine is stopped and never completes its 10 seconds, yet the waiter is released
  // just as by a normal end.
  engine.routines.Stop(other);
  engine.Frame(0.02f);
  EXPECT_TRUE(done);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoutinesTest, StoppingNeverRunsTheRestAndFreesTheFrame) {
  int calls = 0;
  bool destroyed = false;
  RoutineHandle h = Start([](int* c, bool* d) -> Routine {
    Guard guard{d};
    co_await WaitForSeconds{0.1f};
    ++*c;
  }(&calls, &destroyed));
  engine.routines.Stop(h);
  // The frame is destroyed inside Stop itself, with no engine frame needed in between.
  EXPECT_TRUE(destroyed);
  engine.Advance(0.5, 0.02f);
  EXPECT_EQ(calls, 0);
  // None, ended and repeated stops are harmless.
  engine.routines.Stop(h);
  engine.routines.Stop(RoutineHandle::None());
  engine.routines.Stop(RoutineHandle{});
}

TEST_F(RoutinesTest, ARoutineCanStopItselfAndEndsAtItsNextWait) {
  RoutineHandle self;
  int before = 0, after = 0;
  self = Start([](Engine* e, RoutineHandle* me, int* b, int* a) -> Routine {
    co_await WaitForNextFrame{};
    // The coroutine is executing at this point, so its frame cannot be destroyed yet; the stop
    // takes effect at the next wait.
    e->routines.Stop(*me);
    ++*b;  // the code up to the next wait still belongs to this resume
    co_await WaitForNextFrame{};
    ++*a;
  }(&engine, &self, &before, &after));
  engine.Advance(0.1, 0.02f);
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutinesTest, StoppingALaterRoutineInTheSamePhaseKeepsItFromResuming) {
  // Filled in after the first routine has started, which is early enough since that routine reads
  // it only after its wait.
  RoutineHandle second;
  int secondRuns = 0;
  Start([](Engine* e, RoutineHandle* victim) -> Routine {
    co_await WaitForSeconds{0.1f};
    e->routines.Stop(*victim);
  }(&engine, &second));
  // Both waits are due in the same frame and the first routine, started earlier, resumes first.
  // The second is already due when it is stopped and still must not run.
  second = Start(Delayed(0.1f, &secondRuns));
  engine.Advance(0.2, 0.02f);
  EXPECT_EQ(secondRuns, 0);
}

TEST_F(RoutinesTest, RoutinesDueTogetherResumeInStartOrder) {
  Log order;
  // Free slots are reused out of order: start and stop a few first.
  for (int i = 0; i < 3; ++i)
    engine.routines.Stop(Start(Delayed(1.0f, nullptr)));
  for (const char* name : {"a", "b", "c", "d"})
    Start([](Log* l, std::string n) -> Routine {
      co_await WaitForSeconds{0.1f};
      l->push_back(n);
    }(&order, name));
  engine.Advance(0.2, 0.02f);
  // The order follows the starts and not the storage slots, which the stopped routines above have
  // left free for reuse.
  EXPECT_EQ(order, (Log{"a", "b", "c", "d"}));
}

TEST_F(RoutinesTest, DeactivatingOrDestroyingTheHostStopsItsRoutines) {
  int calls = 0;
  Start(Delayed(0.1f, &calls));
  object.SetActive(false);
  // Deactivation stops routines at once, before another frame runs, and activating the object
  // again does not bring them back.
  EXPECT_EQ(engine.routines.Count(), 0u);
  object.SetActive(true);
  engine.Advance(0.3, 0.02f);
  EXPECT_EQ(calls, 0);

  Start(Delayed(0.1f, &calls));
  scene.Destroy(&object);
  scene.Destroy(&object);  // twice: nothing more
  engine.Frame(0.02f);
  EXPECT_EQ(engine.routines.Count(), 0u);
  engine.Advance(0.3, 0.02f);
  EXPECT_EQ(calls, 0);
}

TEST_F(RoutinesTest, DisablingTheHostComponentKeepsItsRoutines) {
  int calls = 0;
  Start(Delayed(0.1f, &calls));
  // Only the component is disabled while its object stays active, which, unlike SetActive(false),
  // leaves the routine waiting.
  host.SetEnabled(false);
  engine.Advance(0.2, 0.02f);
  EXPECT_EQ(calls, 1);
}

TEST_F(RoutinesTest, StartingOnAnInactiveHostOrANoneRoutineRunsNothing) {
  object.SetActive(false);
  // A probe for the coroutine frame: the frame holds a copy of the pointer, so a use count back at
  // 1 proves that the frame was destroyed.
  auto token = std::make_shared<int>(0);
  bool ran = false;
  // Calling the lambda creates the frame but does not run its body. Only Start would do that, and
  // it refuses here, so the flag stays false.
  RoutineHandle h = Start([](std::shared_ptr<int> t, bool* r) -> Routine {
    *r = true;
    co_await WaitForNextFrame{};
    ++*t;
  }(token, &ran));
  EXPECT_TRUE(h.IsNone());
  EXPECT_FALSE(ran);
  EXPECT_EQ(token.use_count(), 1);  // the unstarted frame, with its copy, is gone
  object.SetActive(true);
  EXPECT_TRUE(Start(Routine{}).IsNone());
}

// Starts a routine on itself from OnDestroy, when the engine no longer stops it for us.
class LateStarter : public Component {
 public:
  explicit LateStarter(int* calls) : calls_(calls) {}
  void OnDestroy() override { engine().routines.Start(*this, Delayed(0.0f, calls_)); }

 private:
  int* calls_;
};

TEST_F(RoutinesTest, RoutinesOfAHostThatIsGoneAreDroppedWithoutRunning) {
  int calls = 0;
  GameObject& other = scene.CreateObject("late");
  other.AddComponent<LateStarter>(&calls);
  // Destroying the object leads to OnDestroy, which starts a routine whose host is already going
  // away. The engine must drop it when frames run, without resuming it on a dead host.
  scene.Destroy(&other);
  engine.Advance(0.1, 0.02f);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutinesTest, DestroyingTheHostFromInsideItsRoutine) {
  int after = 0;
  Start([](Scene* s, GameObject* o, int* a) -> Routine {
    co_await WaitForNextFrame{};
    o->SetActive(false);  // stops this very routine: it ends at its next wait
    // The host is destroyed while its routine is still on the call stack, so the frame has to last
    // until the wait below.
    s->Destroy(o);
    co_await WaitForNextFrame{};
    ++*a;
  }(&scene, &object, &after));
  engine.Advance(0.1, 0.02f);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutinesTest, AFailingRoutineEndsAndTheGameGoesOn) {
  int calls = 0;
  Start([]() -> Routine {
    co_await WaitForNextFrame{};
    // The exception must stay inside the routine system: it ends this routine alone, and the other
    // one still resumes when its 0.05 are reached in the third frame of 0.02.
    throw std::runtime_error("boom");
  }());
  Start(Delayed(0.05f, &calls));
  engine.Advance(0.1, 0.02f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(engine.routines.Count(), 0u);
}

TEST_F(RoutinesTest, PendingRoutinesAreFreedWithTheEngine) {
  // Runs under the leak checker: frames still waiting when everything goes must not leak.
  auto other = std::make_unique<Engine>();
  Scene& s = other->CreateScene("s");
  Host& h = s.CreateObject("h").AddComponent<Host>();
  bool destroyed = false;
  other->routines.Start(h, [](bool* d) -> Routine {
    // The flag is set by the guard in the suspended frame, which shows that tearing the engine
    // down destroys frames that would have waited much longer.
    Guard guard{d};
    co_await WaitForSeconds{100.0f};
  }(&destroyed));
  other.reset();
  EXPECT_TRUE(destroyed);
}

TEST(AsyncOperationTest, HandlersMayChangeTheListWhileItIsRaised) {
  AsyncOperation op;
  int first = 0, late = 0;
  // Only the addresses matter, as identities for the handlers; two separate variables give two
  // distinct keys.
  const int keyA = 0, keyB = 0;
  op.completed.Add(engine::HandlerId::Key(&keyA), [&](AsyncOperation&) {
    ++first;
    op.completed.Remove(engine::HandlerId::Key(&keyA));
    // The handler has just removed itself and still uses its captures here, so the list must keep
    // a running handler alive until it returns.
    op.completed.Add(engine::HandlerId::Key(&keyB), [&](AsyncOperation&) { ++late; });
  });
  op.Complete();
  // The new handler is on the list by now, so a second raise would show up as a count of 1 in
  // "late".
  op.Complete();  // once only
  EXPECT_EQ(first, 1);
  EXPECT_EQ(late, 0);  // added during the raise: not part of it
  EXPECT_TRUE(op.IsDone());
  op.SetProgress(0.2f);  // after completion: ignored
  EXPECT_FLOAT_EQ(op.Progress(), 1.0f);
}

}  // namespace
