/*
 * Checks the win screen: the star and progress rules as plain functions first, then a whole screen
 * built from bare UI parts. The fixture's clips change nothing and write down their name and the
 * time since opening, so the reveal can be compared with a timetable while the engine is advanced
 * in small steps. A win goes through Win, which sets the number, opens the screen and then sets it
 * up. Tests that win several times close the screen in between, because state left by one win is
 * part of what they look at.
 */
#include "screens/WinView.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "screens/AnimationClips.h"

namespace {

using engine::Color;
using engine::Engine;
using engine::GameObject;
using salvo::AnimationClips;
using salvo::WinView;

// Step in seconds for Advance. The 0.03 tolerance of the reveal test equals three of these steps.
constexpr float kDt = 0.01f;
const char* const kClips[] = {"MainFade",   "MainFade2",        "StarsOne",        "StarsTwo",
                              "StarsThree", "FadeBottomButton", "CloseButtonFade", "PulseButton"};

// A win screen of bare parts whose clips write down when they were played.
class WinViewTest : public ::testing::Test {
 protected:
  WinViewTest() {
    // Lives until the end of the constructor, so the tree is built, wired and switched off inside
    // one scope.
    engine::Scene::ConstructionScope scope(scene);
    GameObject& canvas = scene.CreateObject("canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    screen = &Child(canvas, "WinView");
    view = &screen->AddComponent<WinView>();
    clips = &screen->AddComponent<AnimationClips>();
    for (const char* name : kClips) {
      // The name is captured by value because the loop variable is gone when the clip is played.
      // The 0.3 second tween gives the screen something to wait on but moves nothing, so a test
      // that needs the finished look must set it by hand.
      clips->Add(name, [this, name](engine::Tweens& tweens) {
        played.emplace_back(name, engine.time.GameTime() - openedAt);
        return tweens.Value(0.0f, 1.0f, 0.3f, [](float) {});
      });
    }
    view->SetAnimation(clips);
    video = &screen->AddComponent<engine::Image>();  // stands in for the video player
    backdrop = &Child(*screen, "backdrop").AddComponent<engine::Image>();
    view->SetBackgroundVideoPlayer(video);
    view->SetBackgroundImage(backdrop);
    std::vector<GameObject*> stars;
    for (int i = 0; i < 3; ++i)
      stars.push_back(&Child(*screen, "star"));
    view->SetStars(stars);
    bottom = &Child(*screen, "bottom").AddComponent<engine::CanvasGroup>();
    panel = &Child(*screen, "panel").AddComponent<engine::CanvasGroup>();
    view->SetBottomButtons(bottom);
    view->SetProgressPanel(panel);
    level = &Child(*screen, "level").AddComponent<engine::Label>();
    percent = &Child(*screen, "percent").AddComponent<engine::Label>();
    view->SetLevelNumberLabel(level);
    view->SetProgressValueLabel(percent);
    slider = &Child(*panel->gameObject().Parent(), "slider").AddComponent<engine::Slider>();
    slider->SetMaxValue(100.0f);
    // The whole-number test relies on this starting value, since it expects the setting to be
    // still on at level 80.
    slider->SetWholeNumbers(true);
    view->SetSlider(slider);
    close = &Child(*screen, "close").AddComponent<engine::Button>();
    restart = &Child(*screen, "restart").AddComponent<engine::Button>();
    next = &Child(*screen, "next").AddComponent<engine::Button>();
    view->SetButtons(close, restart, next);
    closeImage = &Child(*screen, "closeLook").AddComponent<engine::Image>();
    homeImage = &Child(*screen, "homeLook").AddComponent<engine::Image>();
    view->SetCloseLooks(closeImage, homeImage, &closeImage->gameObject(), &homeImage->gameObject());
    view->SetView(salvo::EView::WIN);
    // The screen starts hidden, which lets the button test press a button before the first Open.
    screen->SetActive(false);
    view->OnClose.Add(engine::HandlerId::Key(this, 1), [this] { events.push_back("close"); });
    view->OnRestart.Add(engine::HandlerId::Key(this, 2), [this] { events.push_back("restart"); });
    view->OnNextLevel.Add(engine::HandlerId::Key(this, 3), [this] { events.push_back("next"); });
  }

  GameObject& Child(GameObject& parent, const char* name) {
    GameObject& go = scene.CreateObject(name, &parent.transform());
    go.AddComponent<engine::RectTransform>();
    return go;
  }
  // The caller's order: number, open, set-up.
  void Win(int levelNumber, int steps, bool isBackground, int levels = 100, int prefabs = 80) {
    view->SetLevelNumber(levelNumber);
    view->Open();
    openedAt = engine.time.GameTime();
    // The zero time is taken after Open and old entries are dropped before Setup, so the recorded
    // times count from this win alone.
    played.clear();
    view->Setup(levels, prefabs, steps, isBackground);
  }
  std::vector<std::string> PlayedNames() const {
    std::vector<std::string> names;
    for (const auto& p : played)
      names.push_back(p.first);
    return names;
  }

  Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  GameObject* screen = nullptr;
  WinView* view = nullptr;
  AnimationClips* clips = nullptr;
  engine::Image* video = nullptr;
  engine::Image* backdrop = nullptr;
  engine::CanvasGroup* bottom = nullptr;
  engine::CanvasGroup* panel = nullptr;
  engine::Label* level = nullptr;
  engine::Label* percent = nullptr;
  engine::Slider* slider = nullptr;
  engine::Button* close = nullptr;
  engine::Button* restart = nullptr;
  engine::Button* next = nullptr;
  engine::Image* closeImage = nullptr;
  engine::Image* homeImage = nullptr;
  double openedAt = 0.0;
  std::vector<std::pair<std::string, double>> played;
  std::vector<std::string> events;
};

TEST(WinViewRulesTest, StarsByStepsLeft) {
  // The pairs sit on both sides of the limits: 6 steps or more give three stars, 3 to 5 give two,
  // and fewer give one. Zero and negative counts still earn one star.
  const std::pair<int, int> cases[] = {{10, 3}, {6, 3}, {5, 2}, {3, 2}, {2, 1}, {0, 1}, {-4, 1}};
  // A bare instance with no parts set is enough here, so GetLevelStars must not depend on the
  // wired UI.
  WinView view;
  for (auto [steps, stars] : cases)
    EXPECT_EQ(view.GetLevelStars(steps), stars) << steps;
  EXPECT_EQ(WinView::GetStarsClip(1), "StarsOne");
  EXPECT_EQ(WinView::GetStarsClip(2), "StarsTwo");
  EXPECT_EQ(WinView::GetStarsClip(3), "StarsThree");
}

TEST(WinViewRulesTest, CatalogueProgressByLevel) {
  struct Case {
    int level;
    float before, after;
  };
  // 100 levels of which 80 hand-made: the first five are worth 11 %, then 1 % each, then the
  // levels from 80 on share 21 % equally.
  const Case cases[] = {{1, 0.0f, 3.0f},    {2, 3.0f, 5.0f},    {5, 9.0f, 11.0f},
                        {6, 11.0f, 12.0f},  {79, 84.0f, 85.0f}, {80, 85.0f, 86.05f},
                        {81, 86.05f, 87.1f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    // Progress before a level is the progress after the one below it, so both columns come from
    // the same function.
    EXPECT_NEAR(WinView::GetProgressValue(c.level - 1, 80, 100), c.before, 1e-4f);
    EXPECT_NEAR(WinView::GetProgressValue(c.level, 80, 100), c.after, 1e-4f);
  }
  EXPECT_EQ(WinView::GetProgressValue(0, 80, 100), 0.0f);
  EXPECT_EQ(WinView::GetProgressValue(-3, 80, 100), 0.0f);
  EXPECT_EQ(WinView::GetLevelPrecent(0, 80, 100), 0.0f);
  // A negative number gets the shared step of 1.05 here, while 0 gets nothing. GetProgressValue
  // still gives 0 for a negative level, as checked above.
  EXPECT_NEAR(WinView::GetLevelPrecent(-1, 80, 100), 1.05f, 1e-6f);
  // A catalogue with no level beyond the hand-made ones has no share to split.
  EXPECT_EQ(WinView::GetLevelPrecent(80, 80, 80), 0.0f);
  // With fewer levels than hand-made ones the shared part adds nothing, so the value stays at the
  // 85 reached after level 79.
  EXPECT_EQ(WinView::GetProgressValue(90, 80, 70), 85.0f);
}

TEST(WinViewRulesTest, PercentTextIsRoundedToTwoDecimalsInItsShortestForm) {
  // 2.125 and 2.375 are exact in binary and lie halfway between two results, so they pin the tie
  // rule: the even last digit wins, giving 2.12 and 2.38. The value -0.001 must lose its sign as
  // well as its decimals.
  const std::pair<float, const char*> cases[] = {
      {11.0f, "11%"},    {86.05f, "86.05%"},  {87.1f, "87.1%"},  {0.0f, "0%"},   {2.125f, "2.12%"},
      {2.375f, "2.38%"}, {33.333f, "33.33%"}, {99.999f, "100%"}, {-0.001f, "0%"}};
  for (auto [value, text] : cases)
    EXPECT_EQ(WinView::FormatPercent(value), text) << value;
}

TEST_F(WinViewTest, TheBarRunsFromTheProgressBeforeTheLevelToTheProgressAfterIt) {
  struct Case {
    int level;
    float before, after;
    const char* text;
  };
  // Level 81 has to come last: it turns whole numbers off for good, and the rows before it run
  // with them on. At level 80 the slider still holds whole numbers while the text must read
  // 86.05%, so the text cannot be taken from the rounded bar.
  const Case cases[] = {{1, 0.0f, 3.0f, "3%"},
                        {5, 9.0f, 11.0f, "11%"},
                        {6, 11.0f, 12.0f, "12%"},
                        {80, 85.0f, 86.05f, "86.05%"},
                        {81, 86.05f, 87.1f, "87.1%"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    Win(c.level, 6, true);
    // Past level 80 the bar may rest on a fraction such as 86.05; up to 80 the expected value is
    // rounded as the slider would do it.
    EXPECT_NEAR(slider->Value(), c.level > 80 ? c.before : std::nearbyint(c.before), 1e-4f);
    engine.Advance(0.9, kDt);  // the bar waits for the panel to fade in
    EXPECT_NEAR(slider->Value(), c.level > 80 ? c.before : std::nearbyint(c.before), 1e-4f);
    // Now 1.5 seconds in, the bar must have left its start. After the next 0.6 seconds the text
    // must show the final value.
    engine.Advance(0.6, kDt);
    EXPECT_GT(slider->Value(), c.before);
    engine.Advance(0.6, kDt);
    EXPECT_EQ(percent->Text(), c.text);
    view->Close();
  }
}

TEST_F(WinViewTest, WholeNumbersGoOffPastTheHandMadeLevelsAndStayOff) {
  Win(80, 6, true);
  EXPECT_TRUE(slider->WholeNumbers());
  view->Close();
  Win(81, 6, true);
  EXPECT_FALSE(slider->WholeNumbers());
  view->Close();
  // Level 3 would be fine with whole numbers, so this shows that a later low level does not switch
  // them back on.
  Win(3, 6, true);
  EXPECT_FALSE(slider->WholeNumbers());
}

TEST_F(WinViewTest, TheRevealPlaysItsClipsOnAFixedBeat) {
  using Played = std::vector<std::pair<std::string, double>>;
  auto near = [](const Played& got, const Played& want) {
    // A failed ASSERT leaves just this lambda, but that is enough to keep the loop from indexing
    // past the shorter list.
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, want[i].first);
      EXPECT_NEAR(got[i].second, want[i].second, 0.03) << got[i].first;
    }
  };
  // Two steps left give one star, and no video background selects MainFade2 instead of MainFade.
  Win(4, 2, false);
  engine.Advance(5.0, kDt);
  near(played, Played{{"MainFade2", 0.5},
                      {"StarsOne", 2.0},
                      {"FadeBottomButton", 3.0},
                      {"CloseButtonFade", 3.5},
                      {"PulseButton", 4.0}});
  view->Close();

  // Over the win video the close button is already there: no fade for it.
  Win(4, 4, true);
  engine.Advance(5.0, kDt);
  near(played,
       Played{
           {"MainFade", 0.5}, {"StarsTwo", 2.0}, {"FadeBottomButton", 3.0}, {"PulseButton", 3.5}});
  view->Close();

  Win(4, 9, true);
  // Stops between the star clip at 2.0 and the bottom buttons at 3.0, so the list ends with the
  // clip for three stars.
  engine.Advance(2.5, kDt);
  EXPECT_EQ(PlayedNames(), (std::vector<std::string>{"MainFade", "StarsThree"}));
}

TEST_F(WinViewTest, HidingMidRevealStopsItAndEveryWinStartsFromTheHiddenPose) {
  Win(5, 9, true);
  EXPECT_EQ(level->Text(), "Level 5");
  EXPECT_EQ(view->CurrentLevel(), 5);
  // At 2.5 seconds the star clip has started and the bottom buttons are still to come, so Close
  // has a reveal to interrupt.
  engine.Advance(2.5, kDt);
  // What the clips would have done.
  for (GameObject* star : view->Stars())
    star->transform().SetLocalScale({1, 1});
  bottom->SetAlpha(1);
  panel->SetAlpha(1);
  level->SetColor(Color::White());
  closeImage->SetColor(Color::White());
  homeImage->SetColor(Color::White());
  ASSERT_TRUE(view->IsRevealing());

  view->Close();
  EXPECT_FALSE(view->IsRevealing());
  for (GameObject* star : view->Stars())
    EXPECT_EQ(star->transform().LocalScale(), (engine::Vec2{0, 0}));
  EXPECT_EQ(bottom->Alpha(), 0.0f);
  EXPECT_EQ(panel->Alpha(), 0.0f);
  for (engine::Graphic* g :
       {static_cast<engine::Graphic*>(level), static_cast<engine::Graphic*>(closeImage),
        static_cast<engine::Graphic*>(homeImage)}) {
    // Only alpha goes to zero. The colour stays white, so a fade-in needs to bring back nothing
    // but alpha.
    Color c = g->GetColor();
    EXPECT_EQ(c.r, 1.0f);
    EXPECT_EQ(c.g, 1.0f);
    EXPECT_EQ(c.b, 1.0f);
    EXPECT_EQ(c.a, 0.0f);
  }
  EXPECT_EQ(slider->Value(), 0.0f);
  played.clear();
  // Together with the 2.5 seconds before Close this passes the last beat at 3.5, so a reveal that
  // was still alive would have played more clips by now.
  engine.Advance(3.0, kDt);
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(slider->Value(), 0.0f);
}

TEST_F(WinViewTest, ACutShortProgressTweenDoesNotMoveTheBarOfTheNextWin) {
  // Level 6 moves the bar from 11 to 12, far from the 0 to 3 of the level 1 win below, so a
  // leftover tween would show up at once.
  Win(6, 9, true);
  engine.Advance(1.3, kDt);  // the bar is moving
  view->Close();
  Win(1, 9, true);
  EXPECT_EQ(slider->Value(), 0.0f);
  // Still inside the wait before the bar moves, so a value other than 0 could come only from the
  // earlier win.
  engine.Advance(0.8, kDt);
  EXPECT_EQ(slider->Value(), 0.0f);
  engine.Advance(1.5, kDt);
  EXPECT_EQ(slider->Value(), 3.0f);
}

TEST_F(WinViewTest, ExactlyOneBackdropIsOn) {
  view->SetIsBackgroundState(true);
  EXPECT_TRUE(video->Enabled());
  EXPECT_FALSE(backdrop->Enabled());
  view->SetIsBackgroundState(false);
  EXPECT_FALSE(video->Enabled());
  EXPECT_TRUE(backdrop->Enabled());
}

TEST_F(WinViewTest, ButtonsRaiseTheirEventsOnlyWhileTheScreenIsShown) {
  close->Press();
  EXPECT_TRUE(events.empty());
  view->Open();
  // The exact event list below would hold doubled entries if the second Open had added listeners
  // again.
  view->Open();  // opening twice adds no second listener
  close->Press();
  restart->Press();
  next->Press();
  EXPECT_EQ(events, (std::vector<std::string>{"close", "restart", "next"}));
  view->Close();
  // The listener count is checked as well as the silent press, because a press on a hidden button
  // raises nothing even with a listener attached.
  EXPECT_EQ(close->onClick.ListenerCount(), 0u);
  EXPECT_EQ(next->onClick.ListenerCount(), 0u);
  events.clear();
  next->Press();
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(view->CloseGameObject(), &closeImage->gameObject());
  EXPECT_EQ(view->HomeGameObject(), &homeImage->gameObject());
}

}  // namespace
