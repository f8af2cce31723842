/*
 * Checks the texts, the button visibility and the events of the screen shown after a loss. The
 * fixture makes the labels and buttons by hand, gives them to the view and records each raised
 * event by name in one list, so both the number and the order of events can be compared. Open and
 * Close decide whether a button press reaches those events.
 */
#include "screens/FailView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Engine;
using engine::GameObject;
using salvo::ELostVariant;
using salvo::FailView;

class FailViewTest : public ::testing::Test {
 protected:
  FailViewTest() {
    engine::Scene::ConstructionScope scope(scene);
    screen = &scene.CreateObject("FailView");
    view = &screen->AddComponent<FailView>();
    title = &Child("title").AddComponent<engine::Label>();
    question = &Child("question").AddComponent<engine::Label>();
    caption = &Child("caption").AddComponent<engine::Label>();
    level = &Child("level").AddComponent<engine::Label>();
    restart = &Child("restart").AddComponent<engine::Button>();
    freeContinue = &Child("continue").AddComponent<engine::Button>();
    view->SetFailTitle(title);
    view->SetContinueText(question);
    view->SetFailButtonText(caption);
    view->SetLevelNumberLabel(level);
    view->SetButtons(restart, freeContinue);
    view->SetView(salvo::EView::FAIL);
    // The screen starts hidden, so a test that wants its buttons to work has to open it first.
    screen->SetActive(false);
    // The two handlers share the fixture as owner, and the number tells their keys apart.
    view->OnRestart.Add(engine::HandlerId::Key(this, 1), [this] { events.push_back("restart"); });
    view->OnFreeContinue.Add(engine::HandlerId::Key(this, 2),
                             [this] { events.push_back("continue"); });
  }
  // Puts the RectTransform on before the caller adds a label or button to the same object.
  GameObject& Child(const char* name) {
    GameObject& go = scene.CreateObject(name, &screen->transform());
    go.AddComponent<engine::RectTransform>();
    return go;
  }

  Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  GameObject* screen = nullptr;
  FailView* view = nullptr;
  engine::Label* title = nullptr;
  engine::Label* question = nullptr;
  engine::Label* caption = nullptr;
  engine::Label* level = nullptr;
  engine::Button* restart = nullptr;
  engine::Button* freeContinue = nullptr;
  std::vector<std::string> events;
};

TEST_F(FailViewTest, TextsFollowTheReasonOfTheLoss) {
  struct Case {
    ELostVariant variant;
    const char* title;
    const char* caption;
  };
  // Each single reason has its own pair of texts. NONE and a value outside the enum, here 9, give
  // the same texts as both reasons together, so an unexpected reason still fills the labels.
  const Case cases[] = {
      {ELostVariant::BOTTOM_PANEL, "Game over", "Move down platform"},
      {ELostVariant::FINISHED_STEPS, "You're out of steps", "Get +5 steps"},
      {ELostVariant::BOTTOM_PANEL_AND_FINISHED_STEPS, "Game over\nYou're out of steps",
       "Move down platform\nGet +5 steps"},
      {ELostVariant::NONE, "Game over\nYou're out of steps", "Move down platform\nGet +5 steps"},
      {static_cast<ELostVariant>(9), "Game over\nYou're out of steps",
       "Move down platform\nGet +5 steps"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.variant));
    view->SetFailVariant(c.variant);
    EXPECT_EQ(title->Text(), c.title);
    EXPECT_EQ(question->Text(), "Do you want to continue?");
    EXPECT_EQ(caption->Text(), c.caption);
  }
}

TEST_F(FailViewTest, CanRestartHidesOnlyTheRestartButton) {
  view->Open();
  view->CanRestart(false);
  EXPECT_FALSE(restart->gameObject().ActiveSelf());
  EXPECT_TRUE(freeContinue->gameObject().ActiveSelf());
  // A press made from code on the hidden button must raise nothing either.
  restart->Press();
  EXPECT_TRUE(events.empty());
  view->CanRestart(true);
  EXPECT_TRUE(restart->gameObject().ActiveSelf());
  restart->Press();
  EXPECT_EQ(events, (std::vector<std::string>{"restart"}));
}

TEST_F(FailViewTest, ButtonsRaiseTheirEventsOnlyWhileTheScreenIsShown) {
  view->SetLevelNumber(12);
  EXPECT_EQ(level->Text(), "Level 12");
  // Pressed before Open, so it leaves no trace in the list compared at the end.
  freeContinue->Press();
  view->Open();
  freeContinue->Press();
  restart->Press();
  view->Close();
  // Close takes the listener off the button; otherwise the next Open would add a second one and a
  // single press would count twice.
  EXPECT_EQ(freeContinue->onClick.ListenerCount(), 0u);
  freeContinue->Press();
  view->Open();  // reopened: one listener again, not two
  freeContinue->Press();
  // Five presses but three events: the ones before Open and after Close are dropped.
  EXPECT_EQ(events, (std::vector<std::string>{"continue", "restart", "continue"}));
}

}  // namespace
