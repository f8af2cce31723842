// Interstitial ads between levels through the real scene: none for the first levels, one after
// each later win the player moves on from, and the running count of shown ads told to
// analytics every few ads; the music pauses for an ad and comes back after it.
#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GameSceneFixture.h"
#include "presentation/SoundsManager.h"
#include "services/AdsManager.h"

namespace salvo::testing {
namespace {

class InterstitialTest : public GameSceneFixture {
 protected:
  int Interstitials() const {
    return static_cast<int>(std::count_if(
        game.ads->Calls().begin(), game.ads->Calls().end(), [](const ServiceCall& call) {
          return call.name == "ShowInterstitial" &&
                 call.args == std::vector<std::string>{"levelFinish"};
        }));
  }
  // Breaks the one brick above the cannon and moves on with the win screen's next button.
  void WinAndGoOn() {
    Shoot(FieldGeometry(resources.configs.BlockSize()).CellCentre(5, 4));
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
    WinView* win = game.views->GetView<WinView>(EView::WIN);
    ASSERT_TRUE(RunUntil([&] { return !win->IsRevealing(); }, 20.0f));
    Run(0.5f);
    Tap(win->NextLevelButton());
    Run(0.1f);
  }
  int SumEvents(int n) const {
    std::vector<std::string> events = Events();
    return static_cast<int>(
        std::count(events.begin(), events.end(), "interstitial_success_sum_" + std::to_string(n)));
  }
};

TEST_F(InterstitialTest, AfterTheFreeLevelsEveryWinBringsOneAndEverySecondIsCounted) {
  SetSettings({{"_interstitialSuccessStep", 2}, {"_maxInterstitialSuccess", 4}});
  remote->longs[Remote::LVL_COUNT_WITHOUT_INTERSTITIAL_KEY] = 2;
  for (int level = 1; level <= 8; ++level)
    AddLevel({{5, 4, 1}});
  Start();
  game.ads->SetFill(true, false);
  PlayFromMain();

  // Ads counted: the first starts the count at 1, each later one is told when the count it
  // finds is a multiple of the step, up to the most that are counted.
  const std::vector<int> ads = {0, 0, 1, 2, 3, 4, 5};
  const std::vector<int> sum2 = {0, 0, 0, 0, 1, 1, 1};
  const std::vector<int> sum4 = {0, 0, 0, 0, 0, 0, 0};
  for (size_t won = 0; won < ads.size(); ++won) {
    WinAndGoOn();
    Run(0.2f);
    EXPECT_EQ(Interstitials(), ads[won]) << "after level " << won + 1;
    EXPECT_EQ(SumEvents(2), sum2[won]) << "after level " << won + 1;
    EXPECT_EQ(SumEvents(4), sum4[won]) << "after level " << won + 1;
    EXPECT_TRUE(game.sounds->Background().IsPlaying()) << "the music did not come back";
    if (won + 1 < ads.size()) WaitForAiming();  // the next of the second to last goes home
  }
  EXPECT_EQ(Storage().InterstitialSuccessCounter(), 4);
  std::vector<std::string> events = Events();
  EXPECT_EQ(std::count_if(
                events.begin(), events.end(),
                [](const std::string& e) { return e.rfind("interstitial_success_sum_", 0) == 0; }),
            1)
      << "only the count of 2 is told";
}

}  // namespace
}  // namespace salvo::testing
