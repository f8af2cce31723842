/*
 * Plays the two hand hints, one for stopping the balls and one for aiming, and reads the
 * positions, scales and angles at chosen moments. Each fixture builds a small tree of a root with
 * the view and a container with the moving parts, and starts with the container hidden. The stop
 * hint starts playing with Show and puts its parts back when it ends. The aim hint keeps showing
 * and playing apart, and its End leaves the hand where it is.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "field/StopBallsHintView.h"
#include "screens/AimHintView.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::Vec2;
using salvo::AimHintView;
using salvo::StopBallsHintView;

constexpr float kDt = 0.01f;

class StopBallsHintViewTest : public ::testing::Test {
 protected:
  StopBallsHintViewTest() {
    engine::Scene::ConstructionScope scope(scene);
    GameObject& root = scene.CreateObject("hint");
    container = &scene.CreateObject("container", &root.transform());
    button = &scene.CreateObject("button", &container->transform());
    hand = &scene.CreateObject("hand", &container->transform());
    hint = &root.AddComponent<StopBallsHintView>();
    hint->SetContainer(container);
    hint->SetButton(&button->transform());
    hint->SetHand(&hand->transform());
    container->SetActive(false);
  }
  Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  GameObject* container = nullptr;
  GameObject* button = nullptr;
  GameObject* hand = nullptr;
  StopBallsHintView* hint = nullptr;
};

TEST_F(StopBallsHintViewTest, ShowPlaysOnRealTimeAndHidePutsEverythingBack) {
  EXPECT_FALSE(hint->IsPlaying());
  hint->Show();
  EXPECT_TRUE(container->ActiveSelf());
  EXPECT_TRUE(hint->IsPlaying());
  engine.time.SetTimeScale(0.0f);  // the pause screen freezes the game; the hint goes on
  engine.Advance(0.49, kDt);
  // After about half a second the hand is at the top of its move, up from -0.2 to -0.05, and the
  // button has grown from 0.8 to 0.9. The fixture sets none of these values, so they come from the
  // view.
  EXPECT_NEAR(hand->transform().LocalPosition().y, -0.05f, 0.01f);
  EXPECT_NEAR(button->transform().LocalScale().x, 0.9f, 0.01f);
  // Now at about 0.99 s, with the hand back down at its rest height.
  engine.Advance(0.5, kDt);
  EXPECT_NEAR(hand->transform().LocalPosition().y, -0.2f, 0.01f);
  engine.Advance(0.75, kDt);  // endless: into its second loop
  EXPECT_GT(hand->transform().LocalPosition().y, -0.2f);

  hint->Hide();
  EXPECT_FALSE(hint->IsPlaying());
  EXPECT_FALSE(container->ActiveSelf());
  // Compared exactly, because Hide sets the rest pose instead of letting the move run out. The
  // same check after 0.3 s more shows that nothing is still moving the hand.
  EXPECT_EQ(hand->transform().LocalPosition(), (Vec2{0.0f, -0.2f}));
  EXPECT_EQ(button->transform().LocalScale(), (Vec2{0.8f, 0.8f}));
  engine.Advance(0.3, kDt);
  EXPECT_EQ(hand->transform().LocalPosition(), (Vec2{0.0f, -0.2f}));
}

TEST_F(StopBallsHintViewTest, ShowingAgainRestartsTheHintInsteadOfStackingIt) {
  hint->Show();
  engine.Advance(0.3, kDt);
  hint->Show();
  // The second Show puts the hand back at once, before a frame runs. The top is then reached half
  // a second after this call, not after the first one.
  EXPECT_EQ(hand->transform().LocalPosition(), (Vec2{0.0f, -0.2f}));
  engine.Advance(0.49, kDt);
  EXPECT_NEAR(hand->transform().LocalPosition().y, -0.05f, 0.01f);
  hint->Hide();  // one End stops it all
  engine.Advance(0.3, kDt);
  EXPECT_EQ(hand->transform().LocalPosition(), (Vec2{0.0f, -0.2f}));
}

TEST_F(StopBallsHintViewTest, DisablingTheComponentEndsTheHint) {
  hint->Show();
  engine.Advance(0.2, kDt);
  hint->SetEnabled(false);
  EXPECT_FALSE(hint->IsPlaying());
  EXPECT_EQ(button->transform().LocalScale(), (Vec2{0.8f, 0.8f}));
  // Enabling does not resume the hint; it takes a new Show.
  hint->SetEnabled(true);
  EXPECT_FALSE(hint->IsPlaying());
  hint->Show();
  EXPECT_TRUE(hint->IsPlaying());
}

class AimHintViewTest : public ::testing::Test {
 protected:
  AimHintViewTest() {
    engine::Scene::ConstructionScope scope(scene);
    GameObject& root = scene.CreateObject("aimHint");
    container = &scene.CreateObject("container", &root.transform());
    aim = &scene.CreateObject("aim", &container->transform());
    hand = &scene.CreateObject("hand", &container->transform());
    // A start away from zero shows that the swipe is measured from where the hand stands; the same
    // goes for the aim's 10 degrees.
    hand->transform().SetPosition({100.0f, 50.0f});
    aim->transform().SetLocalRotation(10.0f);
    hint = &root.AddComponent<AimHintView>();
    hint->SetContainer(container);
    hint->SetAim(&aim->transform());
    hint->SetHand(&hand->transform());
    container->SetActive(false);
  }
  Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  GameObject* container = nullptr;
  GameObject* aim = nullptr;
  GameObject* hand = nullptr;
  AimHintView* hint = nullptr;
};

TEST_F(AimHintViewTest, PlaySwipesTheHandAndSwingsTheAimUntilEnd) {
  hint->Show();
  EXPECT_TRUE(container->ActiveSelf());
  // Show only makes the container visible; the movement waits for Play.
  EXPECT_FALSE(hint->IsPlaying());
  hint->Play();
  EXPECT_TRUE(hint->IsPlaying());
  engine.Advance(0.5, kDt);
  // The swing goes 21 to each side of 100 and the aim 30 degrees to each side of 10: 121 and 40 at
  // 0.5 s, 79 and -20 at 1 s, and the hand is back in the centre at 1.5 s.
  EXPECT_NEAR(hand->transform().Position().x, 121.0f, 0.5f);
  EXPECT_NEAR(aim->transform().LocalRotation(), 40.0f, 0.7f);
  engine.Advance(0.5, kDt);
  EXPECT_NEAR(hand->transform().Position().x, 79.0f, 0.5f);
  EXPECT_NEAR(aim->transform().LocalRotation(), -20.0f, 0.7f);
  engine.Advance(0.5, kDt);
  EXPECT_NEAR(hand->transform().Position().x, 100.0f, 0.5f);
  // Goes a quarter second into the next swing, so that End catches the hand off its centre.
  engine.Advance(0.25, kDt);

  hint->End();
  EXPECT_FALSE(hint->IsPlaying());
  float x = hand->transform().Position().x;
  EXPECT_GT(x, 101.0f);  // stays where it was stopped
  engine.Advance(0.3, kDt);
  EXPECT_EQ(hand->transform().Position().x, x);
  hint->Hide();
  EXPECT_FALSE(container->ActiveSelf());
}

TEST_F(AimHintViewTest, PlayingAgainKeepsTheSwingCentredAndDisablingEndsIt) {
  // Show was not called, so the hint plays here with its container still hidden.
  hint->Play();
  engine.Advance(0.3, kDt);
  hint->Play();
  // The second Play comes in the middle of a swing and first puts hand and aim back on their
  // starts. Were the current place taken as the new centre, the left end would no longer be 100 -
  // 21 = 79.
  EXPECT_EQ(hand->transform().Position().x, 100.0f);
  EXPECT_EQ(aim->transform().LocalRotation(), 10.0f);
  engine.Advance(1.0, kDt);
  EXPECT_NEAR(hand->transform().Position().x, 79.0f, 0.5f);
  hint->SetEnabled(false);
  EXPECT_FALSE(hint->IsPlaying());
}

}  // namespace
