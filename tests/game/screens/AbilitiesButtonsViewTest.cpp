/*
 * Taps the ability buttons and the stop button through the engine's real input path and watches
 * what the view reports. A pointer event is queued, the next frame hands it to the world picker,
 * and the picked SpriteButton raises its own events, which the view turns into an ability or a
 * stop. Abilities come only after the press animation, so the tests move time on in fixed steps; a
 * stop comes at once. The last test checks the order of a SpriteButton's events without the view.
 */
#include "field/AbilitiesButtonsView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Input.h"
#include "field/SpriteButton.h"
#include "field/StopBallsHintView.h"

namespace {

using engine::Engine;
using engine::GameObject;
using engine::PointerEvent;
using engine::Vec2;
using salvo::AbilitiesButtonsView;
using salvo::EAbility;
using salvo::SpriteButton;
using salvo::StopBallsHintView;

constexpr float kDt = 0.01f;

// Four ability buttons in a row and a stop button, picked in the world by screen column: the
// screen's bottom band is split into five equal columns.
class AbilitiesButtonsViewTest : public ::testing::Test {
 protected:
  AbilitiesButtonsViewTest() {
    engine::Scene::ConstructionScope scope(scene);
    GameObject& root = scene.CreateObject("AbilitiesButtons");
    for (int i = 0; i < 5; ++i) {
      GameObject& go = scene.CreateObject("button" + std::to_string(i), &root.transform());
      go.transform().SetLocalScale({0.8f, 0.8f});
      buttons.push_back(&go.AddComponent<SpriteButton>());
    }
    GameObject& hint = scene.CreateObject("StopBallsHint", &root.transform());
    hintView = &hint.AddComponent<StopBallsHintView>();
    view = &root.AddComponent<AbilitiesButtonsView>();
    view->SetButtons(buttons[0], buttons[1], buttons[2], buttons[3]);
    view->SetStopBalls(buttons[4]);
    view->SetStopBallsHintView(hintView);
    // Stands in for a camera hit test: columns are 108 wide and only y from 800 down the screen
    // counts. It looks at neither scale nor active state, so a shrunken or hidden button is still
    // picked.
    engine.input.Events().SetWorldPicker([this](Vec2 p) -> GameObject* {
      if (p.y < 800) return nullptr;
      int column = static_cast<int>(p.x / 108.0f);
      return column < 5 ? &buttons[static_cast<size_t>(column)]->gameObject() : nullptr;
    });
    // Both events take the same key, which is no clash because each event keeps its own handlers.
    view->OnAbility.Add(engine::HandlerId::Key(this), [this](EAbility a) {
      abilities.push_back(a);
      abilityTimes.push_back(engine.time.GameTime());
    });
    view->OnStopBalls.Add(engine::HandlerId::Key(this), [this] { ++stops; });
  }

  // Aims at the middle of a column: column 2 gives x = 2 * 108 + 54 = 270. The press is handled by
  // the frame run here, but the release stays queued until the next frame, so a caller that needs
  // it done must run one more.
  void Tap(int column) {
    Vec2 p{column * 108.0f + 54.0f, 900.0f};
    engine.input.Push(PointerEvent{PointerEvent::Type::Down, 0, p});
    engine.Frame(kDt);
    engine.input.Push(PointerEvent{PointerEvent::Type::Up, 0, p});
  }
  float ScaleOf(int i) const { return buttons[static_cast<size_t>(i)]->transform().LocalScale().x; }

  // Must stay above the scene, whose initialiser calls it. Both are ready before the constructor
  // body starts to make objects.
  Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  std::vector<SpriteButton*> buttons;
  AbilitiesButtonsView* view = nullptr;
  StopBallsHintView* hintView = nullptr;
  std::vector<EAbility> abilities;
  std::vector<double> abilityTimes;
  int stops = 0;
};

TEST_F(AbilitiesButtonsViewTest, EachButtonReportsItsAbilityWhenItsPressAnimationEnds) {
  const EAbility expected[] = {EAbility::BOMB, EAbility::LINE_DOWN, EAbility::DEVIDE_NUMBER_TWICE,
                               EAbility::INCREASE_BALLS_PLUS_50};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    abilities.clear();
    view->Show();
    // Lets the pop-in finish, so that the press starts from the full scale of 0.8.
    engine.Advance(0.6, kDt);
    Tap(i);
    // With the frame inside Tap this is about 0.31 s after the press, short of the 0.4 s it lasts;
    // the next 0.2 s goes past its end.
    engine.Advance(0.3, kDt);
    EXPECT_TRUE(abilities.empty());
    engine.Advance(0.2, kDt);
    EXPECT_EQ(abilities, (std::vector<EAbility>{expected[i]}));
  }
}

TEST_F(AbilitiesButtonsViewTest, TheBombButtonGrowsThenShrinksAndFiresOnce) {
  view->Show();
  engine.Advance(0.6, kDt);
  EXPECT_NEAR(ScaleOf(0), 0.8f, 1e-4f);
  double pressed = engine.time.GameTime();
  Tap(0);
  // Linear: 0.8 to 1 in 0.2 s, then 1 to 0 in 0.2 s.
  engine.Advance(0.19, kDt);
  EXPECT_NEAR(ScaleOf(0), 1.0f, 0.03f);
  // About 0.3 s after the press, halfway through the shrinking from 1 to 0.
  engine.Advance(0.1, kDt);
  EXPECT_NEAR(ScaleOf(0), 0.5f, 0.1f);
  engine.Advance(0.5, kDt);
  EXPECT_NEAR(ScaleOf(0), 0.0f, 1e-4f);
  ASSERT_EQ(abilities, (std::vector<EAbility>{EAbility::BOMB}));
  // The tolerance of 0.03 allows for a few steps of 0.01 s between the press and the report.
  EXPECT_NEAR(abilityTimes[0] - pressed, 0.4, 0.03);
  EXPECT_FALSE(view->IsPressPlaying());
}

TEST_F(AbilitiesButtonsViewTest, ASecondTapWithinThePressFiresOnlyTheFirstAbility) {
  view->Show();
  engine.Advance(0.6, kDt);
  Tap(0);
  engine.Advance(0.3, kDt);
  // Comes about 0.3 s into the first press, which leaves this button some 0.1 s to grow before the
  // first press ends: about 0.9, between the limits checked below.
  Tap(2);
  engine.Advance(1.0, kDt);
  EXPECT_EQ(abilities, (std::vector<EAbility>{EAbility::BOMB}));
  float frozen = ScaleOf(2);
  EXPECT_GT(frozen, 0.8f);  // it was still growing when the first press ended
  EXPECT_LT(frozen, 1.0f);
  // The cut-off press must not go on later: the scale stays put and no second ability follows.
  engine.Advance(0.5, kDt);
  EXPECT_FLOAT_EQ(ScaleOf(2), frozen);
}

TEST_F(AbilitiesButtonsViewTest, ShowPopsEveryButtonInFromNothingAgainAndHideTakesThemAway) {
  view->Show();
  engine.Advance(0.6, kDt);
  // Called on buttons already at full size. They must drop to zero at once, before any frame has
  // run.
  view->Show();
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(ScaleOf(i), 0.0f);
  engine.Advance(0.25, kDt);
  EXPECT_GT(ScaleOf(3), 0.3f);
  EXPECT_LT(ScaleOf(3), 0.8f);
  engine.Advance(0.3, kDt);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(ScaleOf(i), 0.8f, 1e-4f);
    EXPECT_TRUE(buttons[static_cast<size_t>(i)]->gameObject().ActiveSelf());
  }
  view->Hide();
  for (int i = 0; i < 4; ++i)
    EXPECT_FALSE(buttons[static_cast<size_t>(i)]->gameObject().ActiveSelf());
  EXPECT_TRUE(view->StopBallsGameObject()->ActiveSelf());  // not an ability button
  // The picker still returns the hidden button, so the silence has to come from the button or the
  // view.
  Tap(1);
  engine.Advance(0.6, kDt);
  EXPECT_TRUE(abilities.empty());
}

TEST_F(AbilitiesButtonsViewTest, TheStopButtonRaisesStopBallsOnPress) {
  EXPECT_EQ(view->StopBallsGameObject(), &buttons[4]->gameObject());
  EXPECT_EQ(view->GetStopBallsHintView(), hintView);
  Tap(4);
  EXPECT_EQ(stops, 1);
  engine.Frame(kDt);  // the release is no second click
  EXPECT_EQ(stops, 1);
}

TEST_F(AbilitiesButtonsViewTest, ADisabledViewDropsEveryHandlerOfItsButtons) {
  int foreign = 0;
  // Added by someone other than the view. Disabling the view empties the button's whole mouse-down
  // event, so this handler goes too and foreign stays 0.
  buttons[0]->OnMouseDownE.Add(engine::HandlerId::Key(&foreign),
                               [&](engine::Transform&) { ++foreign; });
  view->Show();
  view->SetEnabled(false);
  Tap(0);
  Tap(4);
  engine.Advance(0.6, kDt);
  EXPECT_TRUE(abilities.empty());
  EXPECT_EQ(stops, 0);
  EXPECT_EQ(foreign, 0);
  // Enabled again: one handler each, not two.
  view->SetEnabled(true);
  Tap(4);
  EXPECT_EQ(stops, 1);
  Tap(0);
  engine.Advance(0.6, kDt);
  EXPECT_EQ(abilities.size(), 1u);
}

TEST(SpriteButtonTest, APressRunsTheClickListenersFirstThenTheMouseDownEvent) {
  Engine engine;
  engine::Scene& scene = engine.CreateScene("s");
  GameObject& go = scene.CreateObject("stop");
  auto& button = go.AddComponent<SpriteButton>();
  std::vector<std::string> log;
  button.onClick.AddListener([&] { log.push_back("click"); });
  button.OnMouseDownE.Add(engine::HandlerId::Key(&log), [&](engine::Transform& t) {
    log.push_back(&t == &go.transform() ? "down" : "down?");
  });
  button.OnMouseOverE.Add(engine::HandlerId::Key(&log),
                          [&](engine::Transform&) { log.push_back("over"); });
  button.OnMouseExitE.Add(engine::HandlerId::Key(&log),
                          [&](engine::Transform&) { log.push_back("exit"); });
  bool over = true;
  engine.input.Events().SetWorldPicker([&](Vec2) { return over ? &go : nullptr; });
  engine.input.Push(PointerEvent{PointerEvent::Type::Move, 0, {10, 10}});
  engine.Frame(kDt);
  // Press and release arrive in the same frame, and the press still has to be seen.
  engine.input.Push(PointerEvent{PointerEvent::Type::Down, 0, {10, 10}});
  engine.input.Push(PointerEvent{PointerEvent::Type::Up, 0, {10, 10}});
  engine.Frame(kDt);
  over = false;
  engine.input.Push(PointerEvent{PointerEvent::Type::Move, 0, {12, 10}});
  engine.Frame(kDt);
  engine.Frame(kDt);
  // The click listeners run before the mouse-down event, and a second over follows the press.
  // Leaving gives a single exit, although two frames run after the pointer has moved away.
  EXPECT_EQ(log, (std::vector<std::string>{"over", "click", "down", "over", "exit"}));
}

}  // namespace
