// What the screens show: switches, the steps bar, the level card, the boost hint, the overlays.
#include <cmath>
#include <string>

#include "ScreensFixture.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "screens/AnimationClips.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"
#include "screens/LoadingView.h"
#include "screens/MainView.h"
#include "screens/PauseView.h"
#include "screens/SettingsView.h"
#include "screens/StartProgressBar.h"
#include "screens/StartView.h"
#include "screens/ToggleView.h"
#include "screens/VideoView.h"

namespace screenstest {
namespace {

using salvo::EView;
using salvo::ToggleView;

// The tests here open, close and feed the built screens directly, then read the result back from
// the objects under the safe area. Screens come from the base fixture through `View`, and parts
// are looked up by path, so a renamed object in a builder shows up here as a failed lookup. Time
// moves only when a test calls `Run` or `Frame`, in steps of 1/60 s, which lets one animation be
// sampled before, during and after its motion. Several checks depend on that order: a state is
// set, the screen is shown, time is run, and only then is the value read.
class ScreenWidgetsTest : public ScreensTest {
 protected:
  bool Active(const std::string& path) { return Find(path).ActiveSelf(); }
  Vec2 Knob(const std::string& row) {
    return Find(row + "/Switch/Knob").GetComponent<engine::RectTransform>()->AnchoredPosition();
  }
  std::string Text(const std::string& path) {
    return Find(path).GetComponent<engine::Label>()->Text();
  }
};

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
}

TEST_F(ScreenWidgetsTest, SwitchesShowTheStoredStateAndSlideWhenToggled) {
  salvo::PauseView& pause = View<salvo::PauseView>(EView::PAUSE);
  salvo::SettingsView& settings = View<salvo::SettingsView>(EView::SETTINGS);
  const std::string sound = "Pause View/Card/Sound", music = "Pause View/Card/Music";
  // The first argument is the sound state and the second the music state, so one call covers an on
  // switch and an off switch.
  pause.Setup(1, 0);
  settings.Setup(1, 0);
  EXPECT_TRUE(Active(sound + "/Switch/On"));
  EXPECT_FALSE(Active(sound + "/Switch/Off"));
  EXPECT_FALSE(Active(music + "/Switch/On"));
  EXPECT_TRUE(Active(music + "/Switch/Off"));
  ExpectNear(Knob(sound), ToggleView::ON_POSITION);
  ExpectNear(Knob(music), ToggleView::OFF_POSITION);
  // Any state but 1 is off.
  pause.Setup(2, -1);
  EXPECT_FALSE(Active(sound + "/Switch/On"));
  ExpectNear(Knob(sound), ToggleView::OFF_POSITION);

  // Puts sound back on and music off, so the two toggles below move their knobs in opposite
  // directions.
  pause.Setup(1, 0);
  views->ShowView(EView::PAUSE, false);
  pause.SoundToggles(0);
  pause.MusicToggles(1);
  // The caption changes at once; the knob slides over 0.2 s.
  EXPECT_TRUE(Active(sound + "/Switch/Off"));
  EXPECT_TRUE(Active(music + "/Switch/On"));
  // Half of the 0.2 s slide: the knob must be at least one unit away from both ends, which a jump
  // straight to the new position would fail.
  Run(0.1);
  Vec2 mid = Knob(sound);
  EXPECT_LT(mid.x, ToggleView::ON_POSITION.x - 1.0f);
  EXPECT_GT(mid.x, ToggleView::OFF_POSITION.x + 1.0f);
  // 0.25 s in all since the toggles, just past the end of the slide.
  Run(0.15);
  ExpectNear(Knob(sound), ToggleView::OFF_POSITION);
  ExpectNear(Knob(music), ToggleView::ON_POSITION);
}

TEST_F(ScreenWidgetsTest, StepsBarMarksFollowTheStepsLeft) {
  salvo::GameView& game = View<salvo::GameView>(EView::GAME);
  salvo::GameProgressBar& bar = *game.GameProgressBar();
  engine::Slider& slider = *Find("Game View/Top Panel/Progress Bar").GetComponent<engine::Slider>();
  const std::string marks = "Game View/Top Panel/Progress Bar/";
  // Builds one character per "Star Mark" child, in child order: '1' when its second child, the
  // passive mark, is active. The marks share a name, so they are told apart by order alone.
  auto shown = [&] {
    std::string s;
    std::vector<engine::GameObject*> passive;
    for (const auto& child : Find("Game View/Top Panel/Progress Bar").Children())
      if (child->Name() == "Star Mark") s += child->Children()[1]->ActiveSelf() ? '1' : '0';
    return s;
  };
  struct Case {
    int used, total;
    float value;
    const char* marks;  // passive marks of the stars at 0.01, 0.3 and 0.6
  };
  // The fill is the share of steps left: 8 of 10 used leaves 0.2, below the stars at 0.3 and 0.6
  // but above 0.01, hence "011". A fill exactly on 0.6 or 0.3 keeps that star, while 99 of 100,
  // exactly on 0.01, loses the last one. A total of zero counts as a full bar.
  const Case cases[] = {
      {3, 10, 0.7f, "000"}, {5, 10, 0.5f, "001"},  {4, 10, 0.6f, "000"},    {7, 10, 0.3f, "001"},
      {8, 10, 0.2f, "011"}, {10, 10, 0.0f, "111"}, {99, 100, 0.01f, "111"}, {0, 0, 1.0f, "000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.used) + "/" + std::to_string(c.total));
    // Needed before each case, since `Setup` never turns a mark off: without it the "001" of 5/10
    // would still be showing when 4/10 expects "000".
    bar.Reset(0, 10);
    bar.Setup(c.used, c.total);
    EXPECT_NEAR(slider.Value(), c.value, 1e-6f);
    EXPECT_EQ(shown(), c.marks);
  }
  // Marks only come on; a reset clears them, and shows again those its own fill has lost (a
  // continue gives steps back: the bar must not light stars it has passed).
  bar.Reset(0, 10);
  bar.Setup(8, 10);
  // The fill goes back up to 0.7, above all three stars, yet the marks lost at 0.2 must stay.
  bar.Setup(3, 10);
  EXPECT_EQ(shown(), "011");
  game.ResetProgressBar(3, 10);
  EXPECT_NEAR(slider.Value(), 0.7f, 1e-6f);
  EXPECT_EQ(shown(), "000");
  const Case resets[] = {{8, 10, 0.2f, "011"}, {5, 10, 0.5f, "001"}, {0, 10, 1.0f, "000"},
                         {10, 10, 0.0f, "111"}, {0, 0, 1.0f, "000"}};
  for (const Case& c : resets) {
    SCOPED_TRACE("reset " + std::to_string(c.used) + "/" + std::to_string(c.total));
    // Turns on all three passive marks first, so each reset has something to clear: 8/10 must go
    // from "111" to "011", and 0/10 to "000".
    bar.Setup(10, 10);
    game.ResetProgressBar(c.used, c.total);
    EXPECT_NEAR(slider.Value(), c.value, 1e-6f);
    EXPECT_EQ(shown(), c.marks);
  }
}

TEST_F(ScreenWidgetsTest, MainScreenShowsTheLevelPictureAndNumber) {
  salvo::MainView& main = View<salvo::MainView>(EView::MAIN);
  engine::Image& picture = *Find("Main View/Level Card/Level Image").GetComponent<engine::Image>();
  // The sprite only has to be a real one; the test compares pointers, not what is drawn.
  const engine::Sprite* sprite = engine.graphics.GetSprite("star");
  main.SetupLevel(sprite, 7);
  EXPECT_EQ(Text("Main View/Level Number"), "Level 7");
  EXPECT_EQ(picture.GetSprite(), sprite);
  EXPECT_TRUE(picture.Enabled());
  // No picture: the placeholder art stays visible instead of a blank square.
  main.SetupLevel(nullptr, 31);
  EXPECT_EQ(Text("Main View/Level Number"), "Level 31");
  // The image component is switched off rather than left enabled with no sprite.
  EXPECT_FALSE(picture.Enabled());
}

TEST_F(ScreenWidgetsTest, GameScreenTexts) {
  salvo::GameView& game = View<salvo::GameView>(EView::GAME);
  game.SetLevelNumber(42);
  game.SetStepsNumber(9);
  EXPECT_EQ(Text("Game View/Top Panel/Level Number"), "Level 42");
  EXPECT_EQ(Text("Game View/Top Panel/Steps/Steps Number"), "9");
  // Compares addresses: the accessor must return the very object found by path.
  EXPECT_EQ(game.TopPanel(), &Find("Game View/Top Panel"));
  EXPECT_NE(game.AimHintView(), nullptr);
  EXPECT_NE(game.AimHintView2(), nullptr);
  EXPECT_NE(game.AimHintView(), game.AimHintView2());
}

TEST_F(ScreenWidgetsTest, TheVersionLineJoinsThePlayersIdOnlyWhenThereIsOne) {
  salvo::SettingsView& settings = View<salvo::SettingsView>(EView::SETTINGS);
  const struct {
    const char* version;
    const char* userId;
    const char* shown;
  } cases[] = {{"0.1.0", "7f3a9c", "APP VERSION 0.1.0_7f3a9c"},
               {"0.1.0", "", "APP VERSION 0.1.0"},
               {"0.1.0+g1a2b3c", "", "APP VERSION 0.1.0+g1a2b3c"}};
  // The id is joined to the version with an underscore, and a version that carries its own plus
  // suffix is shown unchanged.
  for (const auto& c : cases) {
    settings.SetAppVersion(c.version, c.userId);
    EXPECT_EQ(Text("Settings View/Card/App Version/Text"), c.shown);
  }
}

TEST_F(ScreenWidgetsTest, EveryGameSceneScreenIsRegisteredClosed) {
  for (EView v : {EView::MAIN, EView::GAME, EView::PAUSE, EView::WIN, EView::FAIL, EView::SETTINGS,
                  EView::VIDEO, EView::LOADING, EView::START}) {
    // The cast gives null both for a screen that was not registered and for one that is not a
    // `BaseView`, so the assertion below covers both.
    auto* view = dynamic_cast<salvo::BaseView*>(views->GetView(v));
    ASSERT_NE(view, nullptr) << static_cast<int>(v);
    EXPECT_FALSE(view->gameObject().ActiveSelf()) << static_cast<int>(v);
  }
}

TEST_F(ScreenWidgetsTest, BoostPopupBlinksWithOneSequenceUntilHidden) {
  salvo::GameView& game = View<salvo::GameView>(EView::GAME);
  views->ShowView(EView::GAME, false);
  engine::Image& popup =
      *Find("Game View/Top Panel/Speed Boost Popup").GetComponent<engine::Image>();
  engine::Label& caption =
      *Find("Game View/Top Panel/Speed Boost Popup/Caption").GetComponent<engine::Label>();
  // Counted after the screen is shown, so tweens the screen itself may have started are part of
  // the baseline.
  size_t before = engine.tweens.Count();
  game.ShowBoostPopup();
  // The second call must not stack another blink on the first: the count goes up by one, not two.
  game.ShowBoostPopup();
  EXPECT_EQ(engine.tweens.Count(), before + 1);
  EXPECT_TRUE(popup.gameObject().ActiveSelf());
  // One blink lasts two seconds: faded out after the first and back to full after the second.
  Run(1.0);
  EXPECT_NEAR(popup.Alpha(), 0.0f, 0.02f);
  Run(1.0);
  EXPECT_NEAR(popup.Alpha(), 1.0f, 0.02f);
  EXPECT_NEAR(caption.Alpha(), popup.Alpha(), 1e-6f);
  Run(1.5);  // into the second loop
  EXPECT_TRUE(game.BoostSequence().IsActive());
  // The blink runs on game time: a frozen game holds it.
  float held = popup.Alpha();
  engine.time.SetTimeScale(0.0f);
  Run(0.5);
  EXPECT_FLOAT_EQ(popup.Alpha(), held);
  engine.time.SetTimeScale(1.0f);

  game.HideBoostPopup();
  EXPECT_FALSE(popup.gameObject().ActiveSelf());
  EXPECT_FALSE(game.BoostSequence().IsActive());
  // Hiding must also remove the sequence, not just the object, or the count would stay one above
  // the baseline.
  EXPECT_EQ(engine.tweens.Count(), before);
}

TEST_F(ScreenWidgetsTest, LoadingOverlaySlidesDownSpinsAndSlidesAway) {
  salvo::LoadingView& loading = View<salvo::LoadingView>(EView::LOADING);
  engine::Transform& t = loading.transform();
  engine::Transform& spinner = Find("Loading View/Spinner").transform();
  const float height = 1280.0f;
  // While closed the overlay waits 1280 units above its open position, so showing it brings y down
  // to 0.
  EXPECT_FLOAT_EQ(t.LocalPosition().y, height);
  views->ShowView(EView::LOADING, true);
  Run(0.2);
  EXPECT_GT(t.LocalPosition().y, 0.0f);
  // The spinner stands still while the overlay is still sliding; it has started by the time it is
  // measured below.
  EXPECT_FLOAT_EQ(spinner.LocalRotation(), 0.0f);
  Run(0.15);
  EXPECT_FLOAT_EQ(t.LocalPosition().y, 0.0f);
  // The spinner turns on real time, so it keeps going while the game is frozen.
  engine.time.SetTimeScale(0.0f);
  float a = spinner.LocalRotation();
  Run(0.25);
  float b = spinner.LocalRotation();
  // The rotation may wrap between the two readings: from 300 to 30 the difference is -270, and
  // adding 360 gives 90. A quarter turn in 0.25 s is one turn a second, so a frame is 6 degrees
  // and the tolerance of 8 allows for one frame either way.
  EXPECT_NEAR(std::fmod(b - a + 360.0f, 360.0f), 90.0f, 8.0f);
  engine.time.SetTimeScale(1.0f);
  // Opening again restarts one turn, not a second one on top.
  views->ShowView(EView::LOADING, true);
  Run(0.35);
  a = spinner.LocalRotation();
  Run(0.25);
  b = spinner.LocalRotation();
  EXPECT_NEAR(std::fmod(b - a + 360.0f, 360.0f), 90.0f, 8.0f);

  views->HideView(EView::LOADING, true);
  Run(0.2);
  // The object must stay active while it slides out; it is switched off only once the slide is
  // over, between 0.2 s and 0.35 s.
  EXPECT_TRUE(loading.gameObject().ActiveSelf());
  Run(0.15);
  EXPECT_FALSE(loading.gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(t.LocalPosition().y, height);
}

TEST_F(ScreenWidgetsTest, ContinueOverlayStartsItsClipAfterSlidingIn) {
  auto& video = View<salvo::screens::VideoView>(EView::VIDEO);
  auto& clips = *video.gameObject().GetComponent<salvo::AnimationClips>();
  // Closed, the overlay waits to the left, its 720 units of width plus a further 100 away.
  EXPECT_FLOAT_EQ(video.transform().LocalPosition().x, -(720.0f + 100.0f));
  views->ShowView(EView::VIDEO, true);
  Run(0.95);
  EXPECT_FLOAT_EQ(video.transform().LocalPosition().x, 0.0f);
  // The slide has ended by 0.95 s, but the clip follows after a pause; by 1.3 s it is playing.
  EXPECT_FALSE(clips.IsPlaying(salvo::screens::VideoView::CONTINUE_CLIP));
  Run(0.35);
  EXPECT_TRUE(clips.IsPlaying(salvo::screens::VideoView::CONTINUE_CLIP));

  views->HideView(EView::VIDEO, true);
  Run(1.0);
  EXPECT_FALSE(video.gameObject().ActiveSelf());
  EXPECT_FLOAT_EQ(video.transform().LocalPosition().x, -(720.0f + 100.0f));
  EXPECT_FALSE(clips.IsPlaying());
  // The clip is cut off while playing, so closing must also bring the button back to its normal
  // size for the next opening.
  EXPECT_FLOAT_EQ(Find("Video View/Continue Button").transform().LocalScale().x, 1.0f);
}

TEST_F(ScreenWidgetsTest, ContinueOverlayClosedSoonAfterSlidingInNeverStartsItsClip) {
  auto& video = View<salvo::screens::VideoView>(EView::VIDEO);
  auto& clips = *video.gameObject().GetComponent<salvo::AnimationClips>();
  views->ShowView(EView::VIDEO, true);
  Run(0.95);
  // Closes in the gap between the end of the slide and the start of the clip, when the start is
  // still pending.
  views->HideView(EView::VIDEO, true);
  // 120 frames are 2 s, well past the moment the clip would have started. Checking on each frame
  // catches a clip that starts and stops again, which a single check at the end would miss.
  for (int i = 0; i < 120; ++i) {
    engine.Frame(kDt);
    ASSERT_FALSE(clips.IsPlaying());
  }
}

TEST_F(ScreenWidgetsTest, StartBarCountsUpToItsMaximum) {
  salvo::StartView& start = View<salvo::StartView>(EView::START);
  salvo::StartProgressBar& bar = *start.StartProgressBar();
  engine::Slider& slider = *Find("Start View/Progress").GetComponent<engine::Slider>();
  views->ShowView(EView::START, false);
  // Counts to 90 over 3 s: the slider is partway at 1.5 s and done at 3.1 s.
  bar.StartLoading(90.0f, 3.0f);
  Run(1.5);
  EXPECT_GT(slider.Value(), 0.0f);
  EXPECT_LT(slider.Value(), 1.0f);
  Run(1.6);
  // The slider fills completely while the text stops at 90%, because the text is the slider's
  // value times the maximum.
  EXPECT_FLOAT_EQ(slider.Value(), 1.0f);
  EXPECT_EQ(Text("Start View/Progress Value"), "90%");
  // Slider and text are set separately, so the last step to 100% takes both calls.
  bar.SetSliderValue(1.0f);
  bar.SetProgressText("100%");
  EXPECT_EQ(Text("Start View/Progress Value"), "100%");
}

// Needs no fixture, since the formatting is a static function.
TEST(StartProgressBarText, RoundsHalvesToEven) {
  struct Case {
    float max, x;
    const char* text;
  };
  // The product of the two numbers is rounded: 90 x 0.33 = 29.7 gives 30. The halves tell the
  // rounding modes apart: 2.5 goes down to 2 and 3.5 up to 4, where rounding halves up would give
  // 3 and 4.
  const Case cases[] = {{90, 0.5f, "45%"}, {1, 2.5f, "2%"},   {1, 3.5f, "4%"},
                        {90, 0.0f, "0%"},  {90, 1.0f, "90%"}, {90, 0.33f, "30%"}};
  for (const Case& c : cases)
    EXPECT_EQ(salvo::StartProgressBar::FormatProgress(c.max, c.x), c.text) << c.max << " " << c.x;
}

}  // namespace
}  // namespace screenstest
