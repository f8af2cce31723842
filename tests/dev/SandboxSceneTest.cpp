// The sandbox scene played headless through the engine's default wiring: pointer presses on
// its panel and its boxes, balls that keep their speed and are taken back at the bottom.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dev/SandboxScene.h"
#include "engine/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace {

using namespace engine;
using salvo::SandboxScene;

constexpr float kDt = 1.0f / 60.0f;

// Builds the scene on an engine of its own for each test and steps it by hand, so time passes only
// in Frame and Advance.
class SandboxSceneTest : public ::testing::Test {
 protected:
  // The scene can be looked up only after Build has made it; one frame then passes before the test
  // body begins.
  SandboxSceneTest() {
    SandboxScene::Build(engine);
    scene = engine.FindScene(SandboxScene::kSceneName);
    engine.Frame(kDt);
  }

  GameObject& Find(const char* path) {
    GameObject* go = scene->Find(path);
    EXPECT_NE(go, nullptr) << path;
    return *go;
  }
  std::string Status() { return Find(SandboxScene::kStatusLabel).GetComponent<Label>()->Text(); }
  // Inactive balls are left out, which makes the size comparable with the "In play" number of the
  // status label.
  std::vector<GameObject*> Balls() {
    std::vector<GameObject*> balls;
    for (const auto& root : scene->Roots())
      if (root->Name() == "Ball" && root->ActiveInHierarchy()) balls.push_back(root.get());
    return balls;
  }
  // The screen point of a UI element's centre, or of a fraction of its width.
  Vec2 ScreenOf(const char* path, float across = 0.5f) {
    // The rectangle's own origin is added because it need not be zero; the point then goes from
    // local to canvas to screen space, where pointer events live.
    RectTransform& rt = *Find(path).GetComponent<RectTransform>();
    Rect r = rt.GetRect();
    Vec2 local{r.x + r.width * across, r.y + r.height * 0.5f};
    Canvas* canvas = rt.GetCanvas();
    return canvas->CanvasToScreen(rt.LocalToCanvas(local));
  }
  // Press and release get a frame each, so the scene sees them apart; a tap therefore also moves
  // the game on by two frames.
  void Tap(Vec2 at) {
    engine.input.Push(PointerEvent{PointerEvent::Type::Down, 0, at});
    engine.Frame(kDt);
    engine.input.Push(PointerEvent{PointerEvent::Type::Up, 0, at});
    engine.Frame(kDt);
  }

  Engine engine;
  Scene* scene = nullptr;
};

TEST_F(SandboxSceneTest, BallsKeepTheirSpeedAndTheLineTakesThemBack) {
  engine.Advance(3.0, kDt);
  std::vector<GameObject*> balls = Balls();
  ASSERT_FALSE(balls.empty());
  for (GameObject* ball : balls) {
    Vec2 v = ball->GetComponent<Rigidbody2D>()->Velocity();
    EXPECT_NEAR(v.Length(), 8.0f, 1e-3f);
    // At speed 8 this asks for at least 1.52 up or down.
    EXPECT_GE(std::fabs(v.y), 0.19f * 8.0f);  // never flying flat
    // None has slipped out of the field.
    Vec2 p = ball->transform().Position();
    EXPECT_LT(std::fabs(p.x), 2.5f);
    EXPECT_LT(p.y, 2.85f);
    EXPECT_GT(p.y, -4.1f);
  }
  std::string status = Status();
  EXPECT_NE(status.find("In play " + std::to_string(balls.size())), std::string::npos) << status;
  // Three seconds are long enough for at least one ball to have come back, so the counter must
  // have left zero.
  EXPECT_EQ(status.find("Reached the line 0"), std::string::npos) << status;
}

TEST_F(SandboxSceneTest, TheBurstButtonFiresABurst) {
  engine.Advance(2.0, kDt);
  size_t before = Balls().size();
  Tap(ScreenOf(SandboxScene::kBurstButton));
  engine.Advance(0.3, kDt);
  // A lower bound, not an exact count: the scene also fires without being tapped, so other balls
  // may join meanwhile.
  EXPECT_GE(Balls().size(), before + 5);
}

TEST_F(SandboxSceneTest, TheSliderSetsWholeSpeedsAndTheBallsFollow) {
  // The far right end of the slider, which must give its maximum.
  Tap(ScreenOf(SandboxScene::kSpeedSlider, 1.0f));
  Slider& slider = *Find(SandboxScene::kSpeedSlider).GetComponent<Slider>();
  EXPECT_EQ(slider.Value(), slider.MaxValue());
  EXPECT_EQ(Find("Canvas/Safe Area/Panel/Speed/Caption").GetComponent<Label>()->Text(), "Speed 14");
  Tap(ScreenOf(SandboxScene::kSpeedSlider, 0.37f));
  // A value equal to its own rounding is a whole number, though the tap fell at an uneven fraction
  // of the width.
  EXPECT_EQ(slider.Value(), std::round(slider.Value()));

  // The same scene plays on, so balls fired before the change must take the new speed as well.
  engine.Advance(0.2, kDt);
  for (GameObject* ball : Balls())
    EXPECT_NEAR(ball->GetComponent<Rigidbody2D>()->Velocity().Length(), slider.Value(), 1e-3f);
}

TEST_F(SandboxSceneTest, TheToggleTurnsTrailsOffAndOn) {
  engine.Advance(0.5, kDt);
  Tap(ScreenOf(SandboxScene::kTrailsToggle));
  EXPECT_FALSE(Find(SandboxScene::kTrailsToggle).GetComponent<Toggle>()->IsOn());
  engine.Advance(0.5, kDt);  // new balls too
  for (GameObject* ball : Balls())
    EXPECT_FALSE(ball->GetComponent<TrailRenderer>()->Enabled());
  // Checked straight after the tap, with no further wait: balls already in flight must get their
  // trails back, not just later ones.
  Tap(ScreenOf(SandboxScene::kTrailsToggle));
  for (GameObject* ball : Balls())
    EXPECT_TRUE(ball->GetComponent<TrailRenderer>()->Enabled());
}

TEST_F(SandboxSceneTest, AClickedBoxFlashesAndSettlesBack) {
  GameObject* box = nullptr;
  for (const auto& root : scene->Roots())
    if (root->Name() == "Box") {
      box = root.get();
      break;
    }
  ASSERT_NE(box, nullptr);
  auto& sprite = *box->GetComponent<SpriteRenderer>();
  // A copy taken before the tap, while `sprite` is a reference, so later reads show the live
  // colour.
  Color base = sprite.GetColor();
  Camera& camera = *engine.graphics.MainCamera();

  // Slightly off the centre, so the hit depends on the box's area; the world point is converted
  // because taps are given in screen coordinates.
  Tap(camera.WorldToScreenPoint(box->transform().Position() + Vec2{0.2f, -0.2f}));
  Color flashed = sprite.GetColor();
  // The channels are summed, so the flash may brighten them unevenly as long as the total gains
  // more than 0.3.
  EXPECT_GT(flashed.r + flashed.g + flashed.b, base.r + base.g + base.b + 0.3f);
  engine.Advance(0.5, kDt);
  // Half a second later the colour must be back within 0.001, not merely dimmer than the flash.
  EXPECT_NEAR(sprite.GetColor().r, base.r, 1e-3f);
  EXPECT_NEAR(sprite.GetColor().b, base.b, 1e-3f);
}

}  // namespace
