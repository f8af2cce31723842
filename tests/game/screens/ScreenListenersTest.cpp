// Screens react to their controls only while shown, once per control, and not while closing.
#include <string>

#include "ScreensFixture.h"
#include "screens/LoadingView.h"
#include "screens/MainView.h"
#include "screens/PauseView.h"
#include "screens/SettingsView.h"
#include "screens/VideoView.h"

namespace screenstest {
namespace {

using salvo::ESound;
using salvo::EView;

// Checks which finger taps and direct presses reach the events of the main, pause, settings,
// continue and loading screens. The constructor subscribes three counters to the main screen's
// events, and the other screens get their handlers inside the tests. A test then opens or closes
// screens through the shared view manager, sends input and compares the counts. Tap travels
// through the engine's input and takes two frames, while Press acts on the button itself, so the
// two together tell a missing listener from a tap that merely landed nowhere. Each test gets a
// fresh fixture, so counts start at zero.
class ScreenListenersTest : public ScreensTest {
 protected:
  // The base constructor has already built and registered every screen, so View can look the main
  // screen up here. Subscribing while it is closed is fine: the screen's own events outlive its
  // openings, and only the button listeners come and go.
  ScreenListenersTest() {
    salvo::MainView& main = View<salvo::MainView>(EView::MAIN);
    main.OnPlay.Add(&play, &Counter::Hit);
    main.OnLevels.Add(&levels, &Counter::Hit);
    main.OnSettings.Add(&settings, &Counter::Hit);
  }
  Counter play, levels, settings;
};

TEST_F(ScreenListenersTest, MainScreenButtonsRaiseTheirEventsOnlyWhileShown) {
  engine::Button& playButton = ButtonAt("Main View/Play Button");
  playButton.Press();  // closed: nothing listens
  // A zero count proves that the button has no listener at all, which a press with no visible
  // effect would not.
  EXPECT_EQ(playButton.onClick.ListenerCount(), 0u);

  views->ShowView(EView::MAIN, false);
  Tap(playButton);
  Tap(ButtonAt("Main View/Level Card"));  // the picture plays too
  Tap(ButtonAt("Main View/Levels Button"));
  Tap(ButtonAt("Main View/Settings Button"));
  // One from the play button and one from the level card; the press on the closed screen added
  // nothing.
  EXPECT_EQ(play.count, 2);
  EXPECT_EQ(levels.count, 1);
  EXPECT_EQ(settings.count, 1);

  // Opening an open screen, or closing and opening again, never doubles a listener.
  views->ShowView(EView::MAIN, true);
  views->HideView(EView::MAIN, true);
  views->ShowView(EView::MAIN, true);
  // Three ShowView calls with a single HideView between them still leave one listener.
  EXPECT_EQ(playButton.onClick.ListenerCount(), 1u);
  Tap(playButton);
  EXPECT_EQ(play.count, 3);

  views->HideView(EView::MAIN, false);
  // No frame has run since HideView, so the listener must be gone by the time that call returns.
  EXPECT_EQ(playButton.onClick.ListenerCount(), 0u);
  Tap(playButton);
  // The tap could miss just because the screen is inactive; the press also covers a listener left
  // behind.
  playButton.Press();
  EXPECT_EQ(play.count, 3);
}

TEST_F(ScreenListenersTest, MainBackdropIsShownOnlyWithTheMainScreen) {
  // The backdrop hangs on the canvas, outside the safe area, so the fixture's Find, which prefixes
  // the safe area path, cannot reach it.
  engine::GameObject* backdrop = scene.Find("Main Canvas/Default Background");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_FALSE(backdrop->ActiveSelf());
  views->ShowView(EView::MAIN, false);
  EXPECT_TRUE(backdrop->ActiveSelf());
  views->HideView(EView::MAIN, false);
  EXPECT_FALSE(backdrop->ActiveSelf());
}

TEST_F(ScreenListenersTest, PauseButtonsAndSwitchesRaiseTheirEvents) {
  salvo::PauseView& pause = View<salvo::PauseView>(EView::PAUSE);
  Counter close, home, restart, sound;
  // Starts as a sound the music switch must not report, so the check below proves the handler
  // wrote it.
  ESound music = ESound::HIT_1;
  int musicCount = 0;
  pause.OnClose.Add(&close, &Counter::Hit);
  pause.OnHome.Add(&home, &Counter::Hit);
  pause.OnRestart.Add(&restart, &Counter::Hit);
  pause.OnSoundToggle.Add(&sound, &Counter::Hit);
  pause.OnMusicToggle.Add(engine::HandlerId::Key(this), [&](ESound s) {
    music = s;
    ++musicCount;
  });
  views->ShowView(EView::GAME, false);
  views->ShowView(EView::PAUSE, false);
  // Both switches start on, which the last check of this test relies on.
  pause.Setup(1, 1);
  Tap(ButtonAt("Pause View/Card/Close Button"));
  Tap(ButtonAt("Pause View/Card/Play Button"));
  Tap(ButtonAt("Pause View/Card/Home Button"));
  Tap(ButtonAt("Pause View/Card/Restart Button"));
  Tap(ButtonAt("Pause View/Card/Sound/Switch"));
  Tap(ButtonAt("Pause View/Card/Music/Switch"));
  // The close and play buttons both raise OnClose.
  EXPECT_EQ(close.count, 2);
  EXPECT_EQ(home.count, 1);
  EXPECT_EQ(restart.count, 1);
  EXPECT_EQ(sound.count, 1);
  EXPECT_EQ(musicCount, 1);
  EXPECT_EQ(music, ESound::GAME_BACKGROUND_1);
  // A tap only reports: the switch shows the stored state until it is told otherwise.
  EXPECT_TRUE(Find("Pause View/Card/Sound/Switch/On").ActiveSelf());
}

TEST_F(ScreenListenersTest, SettingsCloseButtonClosesWithoutTheManager) {
  salvo::SettingsView& view = View<salvo::SettingsView>(EView::SETTINGS);
  Counter hidden, share;
  ESound music = ESound::HIT_1;
  views->OnHideView.Add(engine::HandlerId::Key(this), [&](EView) { ++hidden.count; });
  view.OnShare.Add(&share, &Counter::Hit);
  view.OnMusicToggle.Add(engine::HandlerId::Key(this, 1), [&](ESound s) { music = s; });
  views->ShowView(EView::SETTINGS, true);
  Tap(ButtonAt("Settings View/Card/Share Button"));
  Tap(ButtonAt("Settings View/Card/Music/Switch"));
  EXPECT_EQ(share.count, 1);
  EXPECT_EQ(music, ESound::MAIN_BACKGROUND);
  Tap(ButtonAt("Settings View/Card/Close Button"));
  // The screen deactivates itself within the two frames of the tap, and the manager's OnHideView
  // stays silent.
  EXPECT_FALSE(view.gameObject().ActiveSelf());
  EXPECT_EQ(hidden.count, 0);
}

TEST_F(ScreenListenersTest, VersionLineOpensDevelopmentAfterExactlyFifteenTaps) {
  // The loops below are written for 15, so another setting stops the test here instead of failing
  // in a confusing way.
  ASSERT_EQ(configs.TapToOpenDevelopment(), 15);
  salvo::SettingsView& view = View<salvo::SettingsView>(EView::SETTINGS);
  Counter development;
  view.OnOpenDevelopment.Add(&development, &Counter::Hit);
  engine::Button& version = ButtonAt("Settings View/Card/App Version");
  views->ShowView(EView::SETTINGS, true);
  for (int i = 0; i < 10; ++i)
    Tap(version);
  // Taps add up across visits.
  views->HideView(EView::SETTINGS, true);
  views->ShowView(EView::SETTINGS, true);
  for (int i = 0; i < 4; ++i)
    Tap(version);
  // Ten taps and four more make 14, one short.
  EXPECT_EQ(development.count, 0);
  Tap(version);
  EXPECT_EQ(development.count, 1);
  // The fifteenth tap raises the event and sets the count back to 0, so the sixteenth only brings
  // it to 1 and a new run of 15 begins.
  EXPECT_EQ(view.Counter(), 0);
  Tap(version);
  EXPECT_EQ(development.count, 1);
  EXPECT_EQ(view.Counter(), 1);
}

TEST_F(ScreenListenersTest, ContinueOverlayIgnoresTapsOnceItStartsClosing) {
  auto& video = View<salvo::screens::VideoView>(EView::VIDEO);
  Counter cont;
  video.OnContinue.Add(&cont, &Counter::Hit);
  engine::Button& button = ButtonAt("Video View/Continue Button");
  views->ShowView(EView::VIDEO, true);
  // Lets the overlay finish sliding in, so the button is where the tap is aimed.
  Run(1.0);
  Tap(button);
  EXPECT_EQ(cont.count, 1);

  views->HideView(EView::VIDEO, true);
  EXPECT_TRUE(video.IsClosing());
  Run(0.2);  // still sliding out, still under the finger's reach
  ASSERT_TRUE(video.gameObject().ActiveSelf());
  // The press reaches the button wherever it is on its way out, and the tap follows the normal
  // route; neither may count.
  button.Press();
  Tap(button);
  EXPECT_EQ(cont.count, 1);

  Run(1.0);
  EXPECT_FALSE(video.gameObject().ActiveSelf());
  // Opening again takes taps again.
  views->ShowView(EView::VIDEO, true);
  // Reopening must clear the closing state, or the screen would stay deaf to taps.
  EXPECT_FALSE(video.IsClosing());
  Run(1.0);
  Tap(button);
  EXPECT_EQ(cont.count, 2);
}

TEST_F(ScreenListenersTest, LoadingOverlayBlocksTheScreensBelowIt) {
  views->ShowView(EView::MAIN, false);
  views->ShowView(EView::LOADING, true);
  Run(0.5);
  Tap(ButtonAt("Main View/Play Button"));
  // The main screen is still open and listening, so only the overlay in front can have kept the
  // tap from it.
  EXPECT_EQ(play.count, 0);
  views->HideView(EView::LOADING, true);
  Run(0.5);
  Tap(ButtonAt("Main View/Play Button"));
  EXPECT_EQ(play.count, 1);
}

}  // namespace
}  // namespace screenstest
