// An exception escaping a callback is caught at that callback, reported with where it came
// from, and the engine goes on with the next one.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/CallbackGuard.h"
#include "engine/core/Diagnostics.h"
#include "engine/core/Event.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/tween/Tweens.h"

namespace {

using engine::CallbackFailure;
using engine::CallbackGuard;
using engine::Component;
using engine::Engine;
using engine::GameObject;

constexpr float kDt = 1.0f / 60.0f;

// Throws from the hook it is told to; counts its Updates.
class Thrower : public Component {
 public:
  // The hook is chosen by name: the text given here is compared with the name each override passes
  // to Maybe, so a misspelt one gives a component that never throws and a test that finds no
  // failure.
  explicit Thrower(std::string hook) : hook_(std::move(hook)) {}
  void Awake() override { Maybe("Awake"); }
  void OnEnable() override { Maybe("OnEnable"); }
  void Start() override { Maybe("Start"); }
  void FixedUpdate() override { Maybe("FixedUpdate"); }
  void OnCollisionEnter2D(const engine::Collision2D&) override { Maybe("OnCollisionEnter2D"); }
  void OnTriggerEnter2D(engine::Collider2D&) override { Maybe("OnTriggerEnter2D"); }
  void OnTriggerExit2D(engine::Collider2D&) override { Maybe("OnTriggerExit2D"); }
  // Counted before the throw, so an Update that fails is still counted as having been called.
  void Update() override {
    ++updates;
    Maybe("Update");
  }
  void LateUpdate() override { Maybe("LateUpdate"); }
  void OnDisable() override { Maybe("OnDisable"); }
  int updates = 0;

 private:
  // Compares text, not pointers, and puts the hook's name in the message, so a test can tell which
  // hook the reported exception came from: "Start" gives "boom in Start".
  void Maybe(const char* hook) {
    if (hook_ == hook) throw std::runtime_error(std::string("boom in ") + hook);
  }
  std::string hook_;
};

// The healthy neighbour that shows the engine went on. Collisions, trigger entries and trigger
// exits share one count: hitting a wall once gives 1, passing through a trigger gives 2.
class Counter : public Component {
 public:
  void Update() override { ++updates; }
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++contacts; }
  void OnTriggerEnter2D(engine::Collider2D&) override { ++contacts; }
  void OnTriggerExit2D(engine::Collider2D&) override { ++contacts; }
  int updates = 0;
  int contacts = 0;
};

// Listens to a failure on both of its ways out: the reporter collects the structured
// CallbackFailure, the diagnostics sink the printed line. The tests read the two vectors after
// stepping the engine.
class CallbackGuardTest : public ::testing::Test {
 protected:
  // SetReporter hands back the reporter it replaces, which is kept so that the destructor can
  // restore it. Both lambdas write into vectors declared above the private members, so the vectors
  // exist before either lambda is installed.
  CallbackGuardTest()
      : sink_([this](std::string_view line) { warnings.emplace_back(line); }),
        previous_(CallbackGuard::SetReporter(
            [this](const CallbackFailure& failure) { failures.push_back(failure); })) {}
  // The reporter is static state that outlives this fixture and its lambda holds `this`; left in
  // place, a failure in a later test would write into a destroyed vector. The body runs before the
  // members are destroyed, so the engine's own teardown no longer reaches that lambda.
  ~CallbackGuardTest() override { CallbackGuard::SetReporter(std::move(previous_)); }

  // Declared before `scene`, whose initialiser calls into it.
  Engine engine;
  engine::Scene& scene = engine.CreateScene("guard");
  std::vector<std::string> warnings;
  std::vector<CallbackFailure> failures;

 private:
  engine::ScopedDiagnosticsSink sink_;
  CallbackGuard::Reporter previous_;
};

// Each component hook: the failure names the hook, the component's class and its object, and
// the component after it still gets its Update, in that frame and the next.
class HookTest : public CallbackGuardTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(HookTest, AThrowingHookIsReportedAndTheOthersRun) {
  const std::string hook = GetParam();
  GameObject& parent = scene.CreateObject("Parent");
  // The parent is there for the path: the report must name the object as 'Parent/Bad', not just
  // 'Bad'.
  GameObject& object = scene.CreateObject("Bad", &parent.transform());
  object.AddComponent<Thrower>(hook);
  Counter& after = scene.CreateObject("Good").AddComponent<Counter>();
  engine.Frame(kDt);
  engine.Frame(kDt);
  // Running frames does not disable anything, so this hook has to be provoked. The two frames are
  // already over, and the count expected of the neighbour stays 2 for this hook as well.
  if (hook == "OnDisable") object.SetActive(false);

  // Not a fixed count: a hook such as Update throws each time it is called, so two frames can
  // bring more than one failure. The first is enough to check the wording.
  ASSERT_FALSE(failures.empty()) << hook;
  EXPECT_EQ(failures[0].message, "boom in " + hook);
  // rfind with position 0 can match at the very start alone, so this asks that the text begins
  // with the hook's name.
  EXPECT_EQ(failures[0].where.rfind(hook + " of ", 0), 0u) << failures[0].where;
  EXPECT_NE(failures[0].where.find("Thrower on 'Parent/Bad'"), std::string::npos)
      << failures[0].where;
  ASSERT_FALSE(warnings.empty());
  // The same failure must also come out as a diagnostics line, built from the two fields:
  // "exception in ", the place, ": " and the message.
  EXPECT_EQ(warnings[0], "exception in " + failures[0].where + ": boom in " + hook);
  EXPECT_EQ(after.updates, 2);
}

INSTANTIATE_TEST_SUITE_P(Hooks, HookTest,
                         ::testing::Values("Awake", "OnEnable", "Start", "FixedUpdate", "Update",
                                           "LateUpdate", "OnDisable"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           // The hook's name becomes the test's name suffix. GoogleTest takes
                           // letters, digits and underscores there, which these names keep to.
                           return std::string(p.param);
                         });

// Contact hooks come from the physics step's queue: a throwing one is reported with its hook
// and object, the component after it on the same object still hears the contact, and the
// physics goes on (the ball passes the trigger, and stops at the wall).
class ContactHookTest : public CallbackGuardTest,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(ContactHookTest, AThrowingContactHookIsReportedAndTheOthersHearTheContact) {
  const std::string hook = GetParam();
  // One scene serves both kinds of contact: the box is solid for the collision hook and a trigger
  // for the other two.
  const bool trigger = hook != "OnCollisionEnter2D";
  GameObject& ball = scene.CreateObject("Ball");
  ball.transform().SetPosition({0.0f, 0.0f});
  auto& body = ball.AddComponent<engine::Rigidbody2D>();
  // Without gravity the ball keeps its 4 units a second, so an unhindered second would take it
  // from y = 0 to about 4.
  body.SetGravityScale(0.0f);
  body.SetVelocity({0.0f, 4.0f});
  ball.AddComponent<engine::CircleCollider2D>().SetRadius(0.05f);
  GameObject& box = scene.CreateObject("Box");
  box.transform().SetPosition({0.0f, 1.0f});
  auto& collider = box.AddComponent<engine::BoxCollider2D>();
  // Centred on y = 1 and 0.2 high, the box spans 0.9 to 1.1. A ball of radius 0.05 coming from
  // below touches it with its centre near 0.85.
  collider.SetSize({1.0f, 0.2f});
  collider.SetIsTrigger(trigger);
  // Added before the Counter on the same object, so that the Counter is the component after the
  // one that throws.
  box.AddComponent<Thrower>(hook);
  Counter& after = box.AddComponent<Counter>();
  engine.Advance(1.0, kDt);

  // Exactly one: the ball meets the box once, and the Thrower's other hooks stay quiet.
  ASSERT_EQ(failures.size(), 1u) << hook;
  EXPECT_EQ(failures[0].message, "boom in " + hook);
  EXPECT_EQ(failures[0].where.rfind(hook + " of ", 0), 0u) << failures[0].where;
  EXPECT_NE(failures[0].where.find("Thrower on 'Box'"), std::string::npos) << failures[0].where;
  // A trigger is entered and left, which makes 2 even when one of these two hooks throws next
  // door; the solid box gives a single entry.
  EXPECT_EQ(after.contacts, trigger ? 2 : 1);
  // One second in steps of 1/60 is 60 frames, none lost to the exception.
  EXPECT_EQ(after.updates, 60);
  // Past 1.5 the ball has cleared the trigger's top at 1.1; below 0.9 it never got into the wall.
  if (trigger)
    EXPECT_GT(ball.transform().Position().y, 1.5f);
  else
    EXPECT_LT(ball.transform().Position().y, 0.9f);
}

INSTANTIATE_TEST_SUITE_P(ContactHooks, ContactHookTest,
                         ::testing::Values("OnCollisionEnter2D", "OnTriggerEnter2D",
                                           "OnTriggerExit2D"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           return std::string(p.param);
                         });

TEST_F(CallbackGuardTest, AnEventGoesOnToItsNextHandler) {
  engine::Event<int> event;
  std::vector<int> heard;
  event.Add(engine::HandlerId::Key(this, 1), [](int) { throw std::logic_error("first"); });
  event.Add(engine::HandlerId::Key(this, 2), [&](int v) { heard.push_back(v); });
  // Invoke returns normally although its first handler threw, and the second receives the same
  // argument.
  event.Invoke(7);
  EXPECT_EQ(heard, std::vector<int>{7});
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].where, "event handler");
  EXPECT_EQ(failures[0].message, "first");
}

TEST_F(CallbackGuardTest, ATweenCallbackAndASetterEndThereAndOtherTweensGoOn) {
  GameObject& go = scene.CreateObject("Mover");
  float other = 0.0f;
  // Ends after 0.1 s, several frames in, so its failure comes after the setter's below, which
  // happens at the first value written. The checks on failures[0] and failures[1] rest on that
  // order.
  engine.tweens.MoveLocalX(go.transform(), 5.0f, 0.1f).OnComplete([] {
    throw std::runtime_error("complete");
  });
  int setterCalls = 0;
  engine.tweens.To([] { return 0.0f; },
                   [&](float) {
                     ++setterCalls;
                     throw std::runtime_error("setter");
                   },
                   1.0f, 1.0f);
  // Added after the tween whose setter throws, so it shows that the failure does not keep later
  // tweens from being stepped.
  engine.tweens.To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 0.5f);
  engine.Advance(1.0, kDt);
  // The target is reached although OnComplete threw: the last value is written apart from that
  // callback.
  EXPECT_FLOAT_EQ(go.transform().LocalPosition().x, 5.0f);
  EXPECT_FLOAT_EQ(other, 1.0f);
  EXPECT_EQ(setterCalls, 1) << "a setter that threw is not called again";
  ASSERT_EQ(failures.size(), 2u);
  EXPECT_EQ(failures[0].where, "tween");
  EXPECT_EQ(failures[0].message, "setter");
  // Guards nest, and the text reads from the innermost outwards: the OnComplete callback, run from
  // within the tween's own step.
  EXPECT_EQ(failures[1].where, "tween OnComplete <- tween");
  EXPECT_EQ(failures[1].message, "complete");
}

TEST_F(CallbackGuardTest, ARoutineEndsAtItsFailureAndNamesItsHost) {
  Counter& host = scene.CreateObject("Host").AddComponent<Counter>();
  bool after = false;
  engine.routines.Start(host, [&]() -> engine::Routine {
    // Puts the throw into a later resumption, driven by a frame, instead of the call that creates
    // the routine.
    co_await engine::WaitForNextFrame{};
    throw std::runtime_error("late");
    after = true;
  }());
  engine.Frame(kDt);
  engine.Frame(kDt);
  EXPECT_FALSE(after);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].where.find("routine of"), std::string::npos) << failures[0].where;
  EXPECT_NE(failures[0].where.find("Counter on 'Host'"), std::string::npos) << failures[0].where;
  // The failure ends the routine, not its host, which is updated in both frames.
  EXPECT_EQ(host.updates, 2);
}

TEST_F(CallbackGuardTest, WhatIsNoStandardExceptionIsReportedToo) {
  // An int does not derive from std::exception and has no what(), so the guard reports a fixed
  // text. Run returns false when the callable threw and true when it came to its end.
  EXPECT_FALSE(CallbackGuard::Run({"callback"}, [] { throw 42; }));
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0].message, "an exception that is not a std::exception");
  EXPECT_TRUE(CallbackGuard::Run({"callback"}, [] {}));
}

}  // namespace
