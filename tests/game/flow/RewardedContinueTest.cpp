// The continue after a loss through the real scene and the house-ad network: with a rewarded
// video on hand the fail screen's button plays it, the video takes every tap while it runs,
// rewards when its countdown ends and grants the continue when the player closes it; with
// none on hand the continue is granted at once, without the reward's event.
#include <algorithm>
#include <string>
#include <vector>

#include "game/flow/GameSceneFixture.h"
#include "presentation/SoundsManager.h"
#include "services/AdsManager.h"

namespace salvo::testing {
namespace {

class RewardedContinueTest : public GameSceneFixture {
 protected:
  // Level 1 with one step and a brick no shot breaks: the first shot loses by the steps.
  void LoseByTheSteps() {
    SetSettings({{"_steps", 1}});
    AddLevel({{5, 3, 100000}});
    Start();
    PlayFromMain();
    ShootAndStop();
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::FAIL); }, 3.0f));
    ASSERT_EQ(Context().LostVariant(), ELostVariant::FINISHED_STEPS);
    Run(0.5f);
  }
  FailView& Fail() const { return *game.views->GetView<FailView>(EView::FAIL); }
  int StepsLeft() const { return Context().TotalSteps() - Context().UsedSteps(); }
  int Count(const std::string& name) const {
    std::vector<std::string> events = Events();
    return static_cast<int>(std::count(events.begin(), events.end(), name));
  }
};

TEST_F(RewardedContinueTest, TheVideoPlaysRewardsAndTheContinueComesWithItsClose) {
  ads.rewarded = AdInventory::Filling().rewarded;
  LoseByTheSteps();
  ASSERT_TRUE(game.ads->IsRewardedVideoAvailable());
  Tap(Fail().FreeContinueButton());
  Run(0.2f);
  ASSERT_TRUE(game.ads->IsShowingAd()) << "no video played";
  EXPECT_TRUE(IsOpen(EView::FAIL)) << "the continue came before the video ended";
  EXPECT_EQ(StepsLeft(), 0);
  // Taps on the video reach nothing beneath it: not the fail screen's restart.
  Tap(Fail().RestartButton());
  Run(0.2f);
  EXPECT_EQ(ApiCalls("SendEventOnContinue", {"1", "again"}), 0) << "a tap went through";
  EXPECT_EQ(game.ads->AdCloseButton(), nullptr) << "closable before its countdown";
  EXPECT_EQ(Count("freeContinueSteps"), 0);

  ASSERT_TRUE(RunUntil([&] { return game.ads->AdCloseButton() != nullptr; }, 10.0f));
  Run(0.1f);
  EXPECT_EQ(Count("freeContinueSteps"), 1) << "the reward's event";
  EXPECT_TRUE(IsOpen(EView::FAIL)) << "the reward alone granted the continue";
  Tap(game.ads->AdCloseButton());
  Run(0.5f);
  EXPECT_FALSE(game.ads->IsShowingAd());
  EXPECT_FALSE(IsOpen(EView::FAIL));
  EXPECT_TRUE(IsOpen(EView::GAME));
  EXPECT_EQ(StepsLeft(), 5);
  EXPECT_EQ(Count("continue_lvl_1"), 1);
  EXPECT_EQ(ApiCalls("SendEventOnContinue", {"1", "step_error"}), 1);
  // The field plays on.
  ShootAndStop();
  EXPECT_EQ(StepsLeft(), 4);
}

TEST_F(RewardedContinueTest, WithNoVideoOnHandTheContinueIsFreeAndAtOnce) {
  LoseByTheSteps();  // the fixture's network has nothing to show
  ASSERT_FALSE(game.ads->IsRewardedVideoAvailable());
  Tap(Fail().FreeContinueButton());
  Run(0.5f);
  EXPECT_FALSE(game.ads->IsShowingAd());
  EXPECT_FALSE(IsOpen(EView::FAIL));
  EXPECT_TRUE(IsOpen(EView::GAME));
  EXPECT_EQ(StepsLeft(), 5);
  EXPECT_EQ(Count("freeContinueSteps"), 0) << "a reward's event without a video";
  EXPECT_EQ(Count("continue_lvl_1"), 1);
  EXPECT_TRUE(game.sounds->Background().IsPlaying());
}

}  // namespace
}  // namespace salvo::testing
