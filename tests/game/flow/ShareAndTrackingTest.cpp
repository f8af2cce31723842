// The settings screen's share button and ad-tracking switch, tapped as a player taps them: the
// store link reaches the clipboard at the end of the tap's frame with a "Link copied" toast,
// and the tracking choice is stored and turns the advertising id into zeros.
#include <gmock/gmock.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game/flow/GameSceneFixture.h"
#include "screens/DebugView.h"
#include "screens/ToastView.h"
#include "screens/ToggleView.h"
#include "util/Logger.h"

namespace salvo::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

class ShareAndTrackingTest : public GameSceneFixture {
 protected:
  // A clipboard that keeps what it is given.
  void UseClipboard() {
    engine->clipboard.SetBackend([this](const std::string& text, std::string&) {
      copied.push_back(text);
      return true;
    });
  }
  void OpenSettings() {
    Tap(ButtonOf(EView::MAIN, "Settings Button"));
    ASSERT_TRUE(IsOpen(EView::SETTINGS));
    Run(0.4f);
  }
  ToggleView* Switch(const std::string& row) const {
    engine::GameObject* object =
        FindChild(game.views->GetView<BaseView>(EView::SETTINGS)->gameObject(), row);
    return object ? object->GetComponentInChildren<ToggleView>() : nullptr;
  }
  std::string DebugText() const { return game.views->GetView<DebugView>(EView::DEBUG)->Text(); }

  std::vector<std::string> copied;
};

TEST_F(ShareAndTrackingTest, ShareCopiesTheStoreLinkAtTheEndOfTheTapsFrameAndShowsLinkCopied) {
  ASSERT_NO_FATAL_FAILURE(Start(false, [this] { UseClipboard(); }));
  ASSERT_FALSE(resources.configs.AndroidLink().empty());
  ASSERT_NO_FATAL_FAILURE(OpenSettings());
  engine::Button* share = ButtonOf(EView::SETTINGS, "Share Button");
  ASSERT_NE(share, nullptr);
  // Heard in the tap itself, after the screen's own listener: nothing is copied yet.
  std::vector<std::string> atTheTap;
  bool tapped = false;
  share->onClick.AddListener([&] {
    tapped = true;
    atTheTap = copied;
  });
  TapScreen(ScreenOf(share));
  ASSERT_TRUE(tapped);
  EXPECT_TRUE(atTheTap.empty());
  // The frame of the tap has ended: the link is on the clipboard and the toast is up.
  EXPECT_THAT(copied, ElementsAre(resources.configs.AndroidLink()));
  ToastView& toast = *game.toast;
  EXPECT_TRUE(toast.IsShown());
  EXPECT_EQ(toast.Text(), "Link copied");
  // It goes by itself, and the screen under it keeps its taps.
  Run(ToastView::IN_TIME + ToastView::SHOWN_TIME / 2.0f);
  EXPECT_TRUE(toast.IsShown());
  Run(ToastView::SHOWN_TIME / 2.0f + ToastView::OUT_TIME + 0.1f);
  EXPECT_FALSE(toast.IsShown());
  EXPECT_TRUE(IsOpen(EView::SETTINGS));
  Tap(share);
  EXPECT_EQ(copied.size(), 2u);
  EXPECT_TRUE(toast.IsShown());
}

TEST_F(ShareAndTrackingTest, WithoutAClipboardShareShowsNoToastAndSaysSoOnce) {
  testing::TempFolder folder("salvo-share-log");
  ASSERT_TRUE(Logger::Open((folder / "game.log").string()));
  ASSERT_NO_FATAL_FAILURE(Start());  // headless: no clipboard
  ASSERT_NO_FATAL_FAILURE(OpenSettings());
  Tap(ButtonOf(EView::SETTINGS, "Share Button"));
  Run(0.2f);
  Tap(ButtonOf(EView::SETTINGS, "Share Button"));
  Run(0.2f);
  Logger::Close();
  EXPECT_FALSE(game.toast->IsShown());
  std::ifstream in(folder / "game.log");
  const std::string log{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string line = "Share: the link cannot be copied (this run has no clipboard)";
  ASSERT_THAT(log, HasSubstr(line));
  EXPECT_EQ(log.find(line), log.rfind(line)) << log;
}

TEST_F(ShareAndTrackingTest, TheTrackingSwitchIsStoredAndTurnsTheAdvertisingIdIntoZeros) {
  const std::string zeros = std::string("AdId (InitTokens) ") + APIManager::NO_ADVERTISING_ID;
  ASSERT_NO_FATAL_FAILURE(Start());
  EXPECT_THAT(DebugText(), HasSubstr("AdId (InitTokens) "));
  EXPECT_THAT(DebugText(), Not(HasSubstr(zeros)));
  const std::string id = Storage().AdvertisingId();
  ASSERT_FALSE(id.empty());
  ASSERT_NO_FATAL_FAILURE(OpenSettings());
  ToggleView* tracking = Switch("Tracking");
  ASSERT_NE(tracking, nullptr);
  EXPECT_EQ(tracking->State(), 1) << "tracking is on until the player turns it off";
  Tap(tracking->Button());
  Run(0.3f);
  EXPECT_TRUE(Storage().IsAdTrackingOff());
  EXPECT_EQ(tracking->State(), 0);

  // The next start asks with zeros, and the switch still reads off.
  ASSERT_NO_FATAL_FAILURE(Start(true));
  EXPECT_THAT(DebugText(), HasSubstr(zeros));
  ASSERT_NO_FATAL_FAILURE(OpenSettings());
  tracking = Switch("Tracking");
  EXPECT_EQ(tracking->State(), 0);
  // On again: the same id as before comes back, this run already.
  Tap(tracking->Button());
  Run(0.3f);
  EXPECT_FALSE(Storage().IsAdTrackingOff());
  game.api->SendDeviceInfo("push-token-1");
  EXPECT_THAT(DebugText(), HasSubstr("AdId (SendDeviceInfo) " + id));
}

}  // namespace
}  // namespace salvo::testing
