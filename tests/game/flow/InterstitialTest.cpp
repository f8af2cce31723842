// Interstitial ads between levels through the real scene and the house-ad network: none for
// the first levels, one after each later win the player moves on from, and the running count
// of shown ads told to analytics every few ads; the music pauses for an ad and comes back
// after it; the ad takes every tap until its close button is pressed.
#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GameSceneFixture.h"
#include "presentation/SoundsManager.h"
#include "services/AdsManager.h"
#include "services/HouseAdNetwork.h"

namespace salvo::testing {
namespace {

class InterstitialTest : public GameSceneFixture {
 protected:
  InterstitialTest() { ads = AdInventory::Filling(); }

  // Interstitials that reached the screen (the network's show succeeded).
  int Shown() const {
    std::vector<std::string> events = Events();
    return static_cast<int>(std::count(events.begin(), events.end(), "interstitial_success_show"));
  }
  int Asked(const std::string& placement) const {
    return static_cast<int>(std::count_if(game.ads->Calls().begin(), game.ads->Calls().end(),
                                          [&](const ServiceCall& call) {
                                            return call.name == "ShowInterstitial" &&
                                                   call.args == std::vector<std::string>{placement};
                                          }));
  }
  // Breaks the one brick above the cannon and waits for the win screen's buttons.
  WinView* Win() {
    Shoot(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 4));
    EXPECT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
    WinView* win = game.views->GetView<WinView>(EView::WIN);
    EXPECT_TRUE(RunUntil([&] { return !win->IsRevealing(); }, 20.0f));
    Run(0.5f);
    return win;
  }
  void WinAndGoOn() {
    Tap(Win()->NextLevelButton());
    Run(0.1f);
  }
  // Waits out the countdown and taps the close button, as a player does.
  void CloseAd() {
    ASSERT_TRUE(RunUntil([&] { return game.ads->AdCloseButton() != nullptr; }, 10.0f));
    Tap(game.ads->AdCloseButton());
    Run(0.1f);
    EXPECT_FALSE(game.ads->IsShowingAd());
  }
  int SumEvents(int n) const {
    std::vector<std::string> events = Events();
    return static_cast<int>(
        std::count(events.begin(), events.end(), "interstitial_success_sum_" + std::to_string(n)));
  }
  // The back key as the window delivers it, then one frame.
  void Escape() {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    sdlQueue.push_back(e);
    e.type = SDL_KEYUP;
    sdlQueue.push_back(e);
    PumpFrame();
  }
  void AddLevels(int n) {
    for (int level = 1; level <= n; ++level)
      AddLevel({{5, 4, 1}});
  }
};

TEST_F(InterstitialTest, AfterTheFreeLevelsEveryWinBringsOneAndEverySecondIsCounted) {
  SetSettings({{"_interstitialSuccessStep", 2}, {"_maxInterstitialSuccess", 4}});
  remote->longs[Remote::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY] = 2;
  AddLevels(8);
  Start();
  PlayFromMain();

  // Ads counted: the first starts the count at 1, each later one is told when the count it
  // finds is a multiple of the step, up to the most that are counted.
  const std::vector<int> shown = {0, 0, 1, 2, 3, 4, 5};
  const std::vector<int> sum2 = {0, 0, 0, 0, 1, 1, 1};
  const std::vector<int> sum4 = {0, 0, 0, 0, 0, 0, 0};
  for (size_t won = 0; won < shown.size(); ++won) {
    WinAndGoOn();
    Run(0.2f);
    const bool ad = won > 0 && shown[won] > shown[won - 1];
    EXPECT_EQ(game.ads->IsShowingAd(), ad) << "after level " << won + 1;
    if (ad) {
      EXPECT_FALSE(game.sounds->Background().IsPlaying()) << "the music plays under the ad";
      CloseAd();
    }
    EXPECT_EQ(Shown(), shown[won]) << "after level " << won + 1;
    EXPECT_EQ(SumEvents(2), sum2[won]) << "after level " << won + 1;
    EXPECT_EQ(SumEvents(4), sum4[won]) << "after level " << won + 1;
    EXPECT_TRUE(game.sounds->Background().IsPlaying()) << "the music did not come back";
    if (won + 1 < shown.size()) WaitForAiming();  // the next of the second to last goes home
  }
  EXPECT_EQ(Storage().InterstitialSuccessCounter(), 4);
  std::vector<std::string> events = Events();
  EXPECT_EQ(std::count_if(
                events.begin(), events.end(),
                [](const std::string& e) { return e.rfind("interstitial_success_sum_", 0) == 0; }),
            1)
      << "only the count of 2 is told";
}

// With three levels free of interstitials (the fixture's remote value): the level a button
// compares is the one just won for the next-level button and the stored level after the
// close button.
struct FinishCase {
  const char* name;
  int level;     // the stored level played, for the first time
  bool close;    // the win screen's close button, else its next-level button
  int expected;  // interstitials shown
};

class InterstitialFinishTest : public InterstitialTest,
                               public ::testing::WithParamInterface<FinishCase> {};

TEST_P(InterstitialFinishTest, TheWinScreensButtonsCompareTheirLevel) {
  const FinishCase& c = GetParam();
  AddLevels(6);
  Start();
  Storage().SetCurrentLevel(c.level);
  PlayFromMain();
  WinView* win = Win();
  Tap(c.close ? win->CloseButton() : win->NextLevelButton());
  Run(0.3f);
  EXPECT_EQ(game.ads->IsShowingAd(), c.expected > 0);
  EXPECT_EQ(Asked("levelFinish"), c.expected);
  if (c.expected > 0) CloseAd();
  EXPECT_EQ(Shown(), c.expected);
  if (c.expected > 0) {
    EXPECT_EQ(ApiCalls("SendInterstitialShowed", {std::to_string(c.level), "levelFinish"}), 1)
        << "the backend hears of the stored level before the one the win moved to";
  }
}

INSTANTIATE_TEST_SUITE_P(Buttons, InterstitialFinishTest,
                         ::testing::Values(FinishCase{"Level3Next", 3, false, 0},
                                           FinishCase{"Level3Close", 3, true, 1},
                                           FinishCase{"Level4Next", 4, false, 1}),
                         [](const ::testing::TestParamInfo<FinishCase>& p) {
                           return std::string(p.param.name);
                         });

// A restart compares the level last won or left to the main screen: none before either, one
// after leaving level 5 home.
TEST_F(InterstitialTest, ARestartBeforeAnyWinShowsNoneAndAfterLeavingHomeOne) {
  AddLevels(6);
  Start();
  Storage().SetCurrentLevel(5);
  PlayFromMain();
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  Run(0.5f);
  ASSERT_TRUE(IsOpen(EView::PAUSE));
  Tap(ButtonOf(EView::PAUSE, "Restart Button"));
  Run(0.3f);
  EXPECT_EQ(Asked("levelRestart"), 0) << "level 0 is compared before any win";
  EXPECT_FALSE(game.ads->IsShowingAd());

  WaitForAiming();
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  Run(0.5f);
  Tap(ButtonOf(EView::PAUSE, "Home Button"));
  Run(0.5f);
  ASSERT_TRUE(IsOpen(EView::MAIN));
  PlayFromMain();
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  Run(0.5f);
  Tap(ButtonOf(EView::PAUSE, "Restart Button"));
  Run(0.3f);
  EXPECT_EQ(Asked("levelRestart"), 1) << "level 5, left home, is compared";
  EXPECT_TRUE(game.ads->IsShowingAd());
  CloseAd();
  EXPECT_EQ(Shown(), 1);
}

// The stored count of shown ads: the first show only starts it; the sixth (a player who has
// seen five) tells analytics the count of 5.
struct CounterCase {
  const char* name;
  int storedBefore;
  int storedAfter;
  int sumFive;
};

class InterstitialCounterTest : public InterstitialTest,
                                public ::testing::WithParamInterface<CounterCase> {};

TEST_P(InterstitialCounterTest, TheCountOfShownAdsIsToldEveryFifth) {
  const CounterCase& c = GetParam();
  AddLevels(6);
  Start();
  Storage().SetInterstitialSuccessCounter(c.storedBefore);
  Storage().SetCurrentLevel(4);
  PlayFromMain();
  WinAndGoOn();
  CloseAd();
  EXPECT_EQ(Shown(), 1);
  EXPECT_EQ(Storage().InterstitialSuccessCounter(), c.storedAfter);
  EXPECT_EQ(SumEvents(5), c.sumFive);
  std::vector<std::string> events = Events();
  EXPECT_EQ(std::count_if(
                events.begin(), events.end(),
                [](const std::string& e) { return e.rfind("interstitial_success_sum_", 0) == 0; }),
            c.sumFive);
}

INSTANTIATE_TEST_SUITE_P(Shows, InterstitialCounterTest,
                         ::testing::Values(CounterCase{"First", 0, 1, 0},
                                           CounterCase{"Sixth", 5, 6, 1}),
                         [](const ::testing::TestParamInfo<CounterCase>& p) {
                           return std::string(p.param.name);
                         });

// While an interstitial is up, taps anywhere on it reach nothing beneath: the level that
// started behind it does not fire, and the pause button does not open. The back key does
// nothing before the close button is up, and then closes the ad, not the level.
TEST_F(InterstitialTest, TheAdTakesEveryTapUntilItIsClosed) {
  AddLevels(6);
  Start();
  Storage().SetCurrentLevel(4);
  PlayFromMain();
  WinAndGoOn();
  ASSERT_TRUE(game.ads->IsShowingAd());
  WaitForAiming();  // the next level is ready behind the ad
  const int steps = Context().UsedSteps();
  Drag(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 4));
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  Run(0.3f);
  EXPECT_EQ(Context().UsedSteps(), steps) << "a drag under the ad fired";
  EXPECT_FALSE(IsOpen(EView::PAUSE)) << "a tap under the ad opened the pause screen";
  ASSERT_EQ(game.ads->AdCloseButton(), nullptr);
  Escape();
  Run(0.3f);
  EXPECT_TRUE(game.ads->IsShowingAd()) << "the back key skipped the countdown";
  EXPECT_FALSE(IsOpen(EView::PAUSE)) << "the back key paused the level under the ad";
  ASSERT_TRUE(RunUntil([&] { return game.ads->AdCloseButton() != nullptr; }, 10.0f));
  Escape();
  Run(0.3f);
  EXPECT_FALSE(game.ads->IsShowingAd()) << "the back key left the ad up";
  EXPECT_FALSE(IsOpen(EView::PAUSE)) << "the back key paused the level under the ad";
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  Run(0.5f);
  EXPECT_TRUE(IsOpen(EView::PAUSE)) << "the closed ad still takes taps";
}

}  // namespace
}  // namespace salvo::testing
