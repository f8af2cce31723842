/*
 * Checks how the scene manager builds, activates, refuses and abandons scenes, both at once and in
 * the background. Scenes are registered as coroutine recipes, and each co_yield ends one step of a
 * background load. Probe components write their hooks into a shared log while the three-part
 * recipe notes its steps, so a test can tell what was built from what was woken. The tests step
 * the engine frame by frame and compare these journals with the engine's list of scenes. Build
 * indexes follow the order in which the recipes were added.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/scene/SceneManager.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::LoadSceneMode;
using engine::Scene;
using engine::SceneBuild;
using engine::SceneLoadOperation;

constexpr float DT = 1.0f / 60.0f;

// Writes its hooks into a shared journal as "name:Hook" and counts its updates.
class Probe : public Component {
 public:
  // The journal is borrowed, not owned. It must outlive the component, because OnDestroy still
  // writes to it.
  Probe(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void Awake() override { Note("Awake"); }
  void Start() override { Note("Start"); }
  // Counted instead of noted, so the exact comparisons of the journal do not depend on how many
  // frames were run.
  void Update() override { ++updates; }
  void OnDestroy() override { Note("OnDestroy"); }
  int updates = 0;

 private:
  void Note(const char* hook) { log_->push_back(name_ + ":" + hook); }
  std::vector<std::string>* log_;
  std::string name_;
};

class SceneManagerTest : public ::testing::Test {
 protected:
  SceneManagerTest() {
    // Index 0: one object. Index 1: three parts, one per step, telling how far it is.
    engine.sceneManager.AddScene("Loading", [this](Scene& scene) { return Single(scene); });
    engine.sceneManager.AddScene("Game", [this](Scene& scene) { return ThreeParts(scene); });
  }

  SceneBuild Single(Scene& scene) {
    scene.CreateObject("loader").AddComponent<Probe>(&log, "loader");
    // Makes this function a coroutine, as its SceneBuild result needs, though it has no step to
    // yield.
    co_return;
  }
  // Yields 1/3 after the first part and 2/3 after the second, then simply ends after the third, so
  // three resumptions build the whole scene.
  SceneBuild ThreeParts(Scene& scene) {
    for (int part = 1; part <= 3; ++part) {
      scene.CreateObject("part").AddComponent<Probe>(&log, "part" + std::to_string(part));
      steps.push_back("step" + std::to_string(part));
      // Comes after the part's object and its step have been recorded, so the failure leaves a
      // half-built scene with two parts to drop.
      if (part == 2 && throwAtPart2) throw std::runtime_error("broken part");
      if (part < 3) co_yield static_cast<float>(part) / 3.0f;
    }
  }

  std::vector<std::string> log;  // outlives the engine: teardown hooks still write to it
  std::vector<std::string> steps;
  bool throwAtPart2 = false;
  Engine engine;
};

TEST_F(SceneManagerTest, BackgroundLoadBuildsInStepsAsleepHoldsAtNinetyAndReplacesOnActivation) {
  Scene* loading = engine.sceneManager.LoadScene(0);
  ASSERT_NE(loading, nullptr);
  EXPECT_EQ(loading->Name(), "Loading");
  std::vector<std::string> loaded;
  // Added once the loading scene is up, so the list holds just what is loaded from here on.
  engine.sceneManager.sceneLoaded.Add(engine::HandlerId::Key(&loaded),
                                      [&](Scene& s, LoadSceneMode) { loaded.push_back(s.Name()); });

  SceneLoadOperation* op = engine.sceneManager.LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  // Without this the scene would activate in the frame of its last step and there would be no
  // waiting state to look at.
  op->SetAllowSceneActivation(false);
  std::vector<float> progress;
  std::vector<size_t> stepsSeen;
  for (int frame = 0; frame < 10; ++frame) {
    engine.Frame(DT);
    progress.push_back(op->Progress());
    stepsSeen.push_back(steps.size());
  }
  // One step a frame (the first frame only takes the recipe), then it waits at 0.9.
  EXPECT_EQ(stepsSeen, (std::vector<size_t>{0, 1, 2, 3, 3, 3, 3, 3, 3, 3}));
  // While building, progress is the yielded fraction scaled to 0.9: 1/3 gives 0.3 and 2/3 gives
  // 0.6. The end of the recipe gives 0.9, and the rest is kept for activation.
  EXPECT_FLOAT_EQ(progress[1], 0.3f);
  EXPECT_FLOAT_EQ(progress[2], 0.6f);
  EXPECT_FLOAT_EQ(progress[3], 0.9f);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);
  EXPECT_FALSE(op->IsDone());
  // Built, not awake: none of it woke, and the running scene is the only one in the loop.
  EXPECT_EQ(log, (std::vector<std::string>{"loader:Awake", "loader:Start"}));
  ASSERT_EQ(engine.Scenes().size(), 1u);
  EXPECT_EQ(engine.Scenes()[0].get(), loading);
  EXPECT_TRUE(loaded.empty());

  op->SetAllowSceneActivation(true);
  // A raw pointer would dangle once the manager lets the operation go; the Ref turns false
  // instead, which is checked at the end.
  engine::Ref<SceneLoadOperation> held(op);
  bool completed = false;
  op->completed.Add(engine::HandlerId::Key(&completed), [&](engine::AsyncOperation& o) {
    completed = true;
    // By the time the handlers hear of it, progress has already gone from 0.9 to 1.
    EXPECT_FLOAT_EQ(o.Progress(), 1.0f);
  });
  // One frame does the whole switch: the old scene is destroyed, the new one is woken and both
  // notices are sent.
  engine.Frame(DT);
  EXPECT_TRUE(completed);
  ASSERT_TRUE(held);
  EXPECT_TRUE(held->IsDone());
  // The old scene went first, then the new one woke in build order, and the notice came.
  EXPECT_EQ(log, (std::vector<std::string>{"loader:Awake", "loader:Start", "loader:OnDestroy",
                                           "part1:Awake", "part2:Awake", "part3:Awake"}));
  ASSERT_EQ(engine.Scenes().size(), 1u);
  EXPECT_EQ(engine.Scenes()[0]->Name(), "Game");
  EXPECT_EQ(held->LoadedScene(), engine.Scenes()[0].get());
  EXPECT_EQ(loaded, std::vector<std::string>{"Game"});

  // Awake came with the activation, Start comes with the next frame.
  engine.Frame(DT);
  EXPECT_EQ(log.back(), "part3:Start");
  EXPECT_FALSE(held) << "the operation goes the frame after it is done";
  EXPECT_FALSE(engine.sceneManager.IsLoading());
}

TEST_F(SceneManagerTest, AllowedFromTheStartActivatesInTheFrameOfTheLastStep) {
  engine.sceneManager.LoadScene(0);
  SceneLoadOperation* op = engine.sceneManager.LoadSceneAsync(1, LoadSceneMode::Additive);
  int frames = 0;
  engine::Ref<SceneLoadOperation> held(op);
  // `held` is tested first because the operation may be gone, and the limit of 10 frames stops a
  // load that never finishes from hanging the test.
  while (held && !held->IsDone() && frames < 10) {
    engine.Frame(DT);
    ++frames;
  }
  // One frame to take the recipe and three for its steps. Activation falls into the fourth and
  // costs no frame of its own.
  EXPECT_EQ(frames, 4);
  // Additive: the loading scene stays.
  ASSERT_EQ(engine.Scenes().size(), 2u);
  EXPECT_EQ(engine.Scenes()[1]->Name(), "Game");
}

TEST_F(SceneManagerTest, SynchronousLoadBuildsEverythingAtOnceAndReplaces) {
  engine.sceneManager.LoadScene(0);
  Scene* game = engine.sceneManager.LoadScene(1);
  ASSERT_NE(game, nullptr);
  // No frame has been run: all three steps were taken inside the LoadScene call.
  EXPECT_EQ(steps.size(), 3u);
  // No Start appears, as that needs a frame. The old scene is destroyed before the first part
  // wakes.
  EXPECT_EQ(log, (std::vector<std::string>{"loader:Awake", "loader:OnDestroy", "part1:Awake",
                                           "part2:Awake", "part3:Awake"}));
  ASSERT_EQ(engine.Scenes().size(), 1u);
  EXPECT_EQ(engine.Scenes()[0].get(), game);
}

TEST_F(SceneManagerTest, IndexOutsideTheBuildIsRefusedWithOneWarning) {
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  // With two scenes the valid indexes are 0 and 1, so 2 and -1 are the nearest ones outside on
  // either side.
  EXPECT_EQ(engine.sceneManager.LoadScene(2), nullptr);
  EXPECT_EQ(engine.sceneManager.LoadSceneAsync(-1), nullptr);
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "LoadScene: no scene at build index 2 (the build has 2)");
  EXPECT_EQ(engine.sceneManager.SceneName(1), "Game");
  EXPECT_EQ(engine.sceneManager.SceneName(5), "");
  // A refused load leaves no empty scene behind.
  EXPECT_TRUE(engine.Scenes().empty());
}

TEST_F(SceneManagerTest, StepThatThrowsDropsTheSceneEndsTheLoadAndKeepsTheRunningOne) {
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  // Read when the recipe reaches its second part. One frame takes the recipe and two run the
  // steps, so the throw falls in the third of the five frames below.
  throwAtPart2 = true;
  Scene* loading = engine.sceneManager.LoadScene(0);
  engine::Ref<SceneLoadOperation> op(engine.sceneManager.LoadSceneAsync(1));
  for (int i = 0; i < 5; ++i)
    engine.Frame(DT);
  ASSERT_EQ(engine.Scenes().size(), 1u);
  EXPECT_EQ(engine.Scenes()[0].get(), loading);
  EXPECT_FALSE(engine.sceneManager.IsLoading());
  ASSERT_FALSE(warnings.empty());
  EXPECT_NE(warnings[0].find("broken part"), std::string::npos) << warnings[0];
  // Nothing of the dropped scene ever woke.
  for (const std::string& line : log)
    EXPECT_EQ(line.rfind("part", 0), std::string::npos) << line;
}

TEST(SceneManager, EngineGoneWhileALoadWaitsWakesNothing) {
  std::vector<std::string> log;
  {
    // Lives in an inner block so that it is destroyed, with the load still waiting, before the
    // journal is read.
    Engine engine;
    engine.sceneManager.AddScene("Game", [&log](Scene& scene) -> SceneBuild {
      scene.CreateObject("a").AddComponent<Probe>(&log, "a");
      co_yield 0.5f;
      scene.CreateObject("b").AddComponent<Probe>(&log, "b");
    });
    engine.sceneManager.LoadSceneAsync(0)->SetAllowSceneActivation(false);
    // About six frames, more than the recipe's two steps need, so both objects are built and
    // asleep when the engine goes.
    engine.Advance(0.1, DT);
  }
  // Not even OnDestroy is noted: an object that never woke gets no teardown hook.
  EXPECT_TRUE(log.empty());
}

}  // namespace
