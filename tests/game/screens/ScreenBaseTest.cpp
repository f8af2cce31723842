// The pieces every screen stands on: animation clips, the canvas fitting and the backdrops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/GameScreensBuilder.h"
#include "scenes/MainCanvasBuilder.h"
#include "scenes/UiKit.h"
#include "screens/AnimationClips.h"
#include "screens/CanvasManager.h"
#include "util/CoroutineManager.h"

namespace {

using engine::Vec2;
using salvo::AnimationClips;

// Gives an AnimationClips two clips that move the same target and write their starts and resets to
// a log, so a test can see what ran and in which order.
class AnimationClipsTest : public ::testing::Test {
 protected:
  AnimationClipsTest() {
    clips = &object.AddComponent<AnimationClips>();
    // Makes the start function of a clip, which logs and returns the tween to be tracked. The name
    // is kept as a bare pointer, which works because the callers pass string literals.
    auto clip = [this](const char* name) {
      return [this, name](engine::Tweens& tweens) {
        log.push_back(std::string("start ") + name);
        return tweens.MoveLocalX(target.transform(), 100.0f, 1.0f);
      };
    };
    // The reset can also run while the scene is being taken down, so it asks whether the target is
    // still there before moving it.
    engine::Ref<engine::GameObject> moved = &target;
    clips->Add("Slide", clip("Slide"), [this, moved] {
      log.push_back("reset Slide");
      if (moved) moved->transform().SetLocalPosition({});
    });
    // Has no reset function, so stopping it writes nothing to the log.
    clips->Add("Other", clip("Other"));
    engine.Frame(0.01f);
  }
  std::vector<std::string> log;  // outlives the engine: clips reset while the scene goes
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("clips");
  engine::GameObject& object = scene.CreateObject("animation");
  engine::GameObject& target = scene.CreateObject("target");
  AnimationClips* clips = nullptr;
};

TEST_F(AnimationClipsTest, PlaysByNameOrTheFirstClipAndStopsWithItsReset) {
  // The clip added first is the default, and Play without a name starts it.
  EXPECT_EQ(clips->DefaultClip(), "Slide");
  // An unknown name is refused with false and starts nothing, as the log at the end of the test
  // confirms.
  EXPECT_FALSE(clips->Play("Missing"));
  EXPECT_TRUE(clips->Play());
  engine.Advance(0.5, 0.01f);
  EXPECT_TRUE(clips->IsPlaying("Slide"));
  EXPECT_FALSE(clips->IsPlaying("Other"));
  // Playing it again restarts it: one tween, not two.
  size_t count = engine.tweens.Count();
  EXPECT_TRUE(clips->Play("Slide"));
  EXPECT_EQ(engine.tweens.Count(), count);
  clips->Stop("Slide");
  EXPECT_FALSE(clips->IsPlaying());
  EXPECT_FLOAT_EQ(target.transform().LocalPosition().x, 0.0f);
  // Two starts but one reset: a restart replaces the running tween without calling the reset,
  // which runs only on Stop.
  EXPECT_EQ(log, (std::vector<std::string>{"start Slide", "start Slide", "reset Slide"}));
}

TEST_F(AnimationClipsTest, HidingStopsEveryClipAndAHiddenObjectPlaysNothing) {
  clips->Play("Slide");
  clips->Play("Other");
  object.SetActive(false);
  EXPECT_FALSE(clips->IsPlaying());
  // Refused because the object is inactive; the result tells the caller so.
  EXPECT_FALSE(clips->Play("Slide"));
  object.SetActive(true);
  clips->SetPlayAutomatically(true);
  // Playing automatically happens when the object becomes active, so it is switched off and on
  // again to bring that about.
  object.SetActive(false);
  object.SetActive(true);
  EXPECT_TRUE(clips->IsPlaying("Slide"));
}

// Builds the real main canvas and game screens on a chosen device profile, to check the fitting on
// the whole tree.
class CanvasFittingTest : public ::testing::Test {
 protected:
  // Returns void because ASSERT_TRUE needs it. The profile is set first, so that the canvas is
  // built for that device.
  void Build(const char* profile) {
    ASSERT_TRUE(engine.screen.UseProfile(profile));
    // Asks the screen for its size at each call, so the viewport follows a later change of
    // profile.
    engine.input.Events().SetViewportSource([this] {
      return engine::Rect{0, 0, static_cast<float>(engine.screen.Width()),
                          static_cast<float>(engine.screen.Height())};
    });
    engine::Scene::ConstructionScope scope(scene);
    auto& timers = scene.CreateObject("timers").AddComponent<salvo::CoroutineManager>();
    salvo::UiKit kit(scene, engine.graphics);
    salvo::MainCanvas main = salvo::MainCanvasBuilder::Build(kit);
    salvo::GameScreensBuilder::Build({kit, main, nullptr, &timers});
    manager = main.canvasManager;
  }
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  salvo::CanvasManager* manager = nullptr;
};

TEST_F(CanvasFittingTest, SafeAreaCanvasSizeAndDragThresholdFollowTheDevice) {
  Build("notch");  // 1080 x 2340 at 440 dpi, insets 132 top and 63 bottom
  engine.Frame(0.016f);
  engine::RectTransform& safe = *manager->SafeArea();
  // Anchors are fractions of the screen counted from the bottom: the lower inset lifts the minimum
  // to 63 / 2340, about 0.027, and the upper one lowers the maximum to 2208 / 2340, about 0.944.
  EXPECT_NEAR(safe.AnchorMin().y, 63.0f / 2340.0f, 1e-6f);
  EXPECT_NEAR(safe.AnchorMax().y, (2340.0f - 132.0f) / 2340.0f, 1e-6f);
  EXPECT_FLOAT_EQ(safe.AnchorMin().x, 0.0f);
  EXPECT_FLOAT_EQ(safe.AnchorMax().x, 1.0f);
  // The whole 720-wide design fits: the canvas is taller than the design.
  EXPECT_NEAR(manager->MainCanvasWidth(), 720.0f, 1e-3f);
  // The scale is 1080 / 720 = 1.5 pixels to a unit, so the height is 2340 / 1.5 = 1560.
  EXPECT_NEAR(manager->MainCanvasHeight(), 1560.0f, 1e-3f);
  // 10 px at 160 dpi is 27 px at 440 dpi.
  EXPECT_EQ(engine.input.Events().PixelDragThreshold(), 27);

  // An area as large as the screen has no insets, so the anchors go back to the full 0 to 1.
  manager->SetSafeArea({0, 0, 1080, 2340}, safe);
  EXPECT_FLOAT_EQ(safe.AnchorMin().y, 0.0f);
  EXPECT_FLOAT_EQ(safe.AnchorMax().y, 1.0f);
}

TEST_F(CanvasFittingTest, BackdropsCoverTheNotchAndTheHomeBar) {
  Build("notch");
  engine::GameObject* pause = scene.Find("Main Canvas/Safe Area/Pause View");
  ASSERT_NE(pause, nullptr);
  pause->SetActive(true);
  // The frame comes after the view is made active and before its rectangle is read.
  engine.Frame(0.016f);
  engine::Rect dim = scene.Find("Main Canvas/Safe Area/Pause View/Dim")
                         ->GetComponent<engine::RectTransform>()
                         ->CanvasRect();
  // The view sits inside the safe area, which covers only 42 to 1472 of the 1560 units of height.
  // Its backdrop has to reach 42 units below and 88 above its parent to cover the whole canvas.
  EXPECT_NEAR(dim.x, 0.0f, 1e-2f);
  EXPECT_NEAR(dim.y, 0.0f, 1e-2f);
  EXPECT_NEAR(dim.width, 720.0f, 1e-2f);
  EXPECT_NEAR(dim.height, 1560.0f, 1e-2f);
}

}  // namespace
