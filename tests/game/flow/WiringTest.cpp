// How the mediator is wired into the scene: when and in what order its handlers join the
// components' events, the touch zone's handlers per showing of the game screen, and the
// unwiring when it is disabled.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "field/PathRaycaster.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/CanvasManager.h"
#include "screens/DevelopmentView.h"
#include "screens/GameView.h"
#include "screens/LevelsListView.h"
#include "screens/MainView.h"
#include "screens/PauseView.h"
#include "screens/RateView.h"
#include "screens/SettingsView.h"
#include "screens/VideoView.h"
#include "services/AdsManager.h"
#include "services/NotificationManager.h"
#include "services/SocialManager.h"

namespace salvo::testing {
namespace {

class WiringTest : public GameSceneFixture {
 protected:
  template <class T>
  T& View(EView view) const {
    return *game.views->GetView<T>(view);
  }
  template <class T>
  T& Component() const {
    return *game.scene->FindComponent<T>();
  }
  void OpenPause() {
    Tap(ButtonOf(EView::GAME, "Pause Button"));
    Run(0.3f);
    ASSERT_TRUE(IsOpen(EView::PAUSE));
  }

  // Every event of the start-up's wiring that can be counted from outside (the push messages'
  // events are the notification manager's own), by component and event.
  std::map<std::string, size_t> WiredEventCounts() const {
    const std::vector<std::pair<std::string, std::function<size_t()>>> events = {
        {"LevelsListView.OnLevel",
         [&] { return View<LevelsListView>(EView::LEVELS).OnLevel.Count(); }},
        {"MainView.OnPlay", [&] { return View<MainView>(EView::MAIN).OnPlay.Count(); }},
        {"MainView.OnLevels", [&] { return View<MainView>(EView::MAIN).OnLevels.Count(); }},
        {"MainView.OnSettings", [&] { return View<MainView>(EView::MAIN).OnSettings.Count(); }},
        {"GameView.OnPause", [&] { return View<GameView>(EView::GAME).OnPause.Count(); }},
        {"RateView.OnContinueButton",
         [&] { return View<RateView>(EView::RATE).OnContinueButton.Count(); }},
        {"RateView.OnRateLater", [&] { return View<RateView>(EView::RATE).OnRateLater.Count(); }},
        {"PauseView.OnHome", [&] { return View<PauseView>(EView::PAUSE).OnHome.Count(); }},
        {"PauseView.OnRestart", [&] { return View<PauseView>(EView::PAUSE).OnRestart.Count(); }},
        {"PauseView.OnClose", [&] { return View<PauseView>(EView::PAUSE).OnClose.Count(); }},
        {"PauseView.OnMusicToggle",
         [&] { return View<PauseView>(EView::PAUSE).OnMusicToggle.Count(); }},
        {"PauseView.OnSoundToggle",
         [&] { return View<PauseView>(EView::PAUSE).OnSoundToggle.Count(); }},
        {"WinView.OnRestart", [&] { return View<WinView>(EView::WIN).OnRestart.Count(); }},
        {"WinView.OnNextLevel", [&] { return View<WinView>(EView::WIN).OnNextLevel.Count(); }},
        {"WinView.OnClose", [&] { return View<WinView>(EView::WIN).OnClose.Count(); }},
        {"FailView.OnRestart", [&] { return View<FailView>(EView::FAIL).OnRestart.Count(); }},
        {"FailView.OnFreeContinue",
         [&] { return View<FailView>(EView::FAIL).OnFreeContinue.Count(); }},
        {"SettingsView.OnOpenDevelopment",
         [&] { return View<SettingsView>(EView::SETTINGS).OnOpenDevelopment.Count(); }},
        {"SettingsView.OnMusicToggle",
         [&] { return View<SettingsView>(EView::SETTINGS).OnMusicToggle.Count(); }},
        {"SettingsView.OnSoundToggle",
         [&] { return View<SettingsView>(EView::SETTINGS).OnSoundToggle.Count(); }},
        {"SettingsView.OnShare",
         [&] { return View<SettingsView>(EView::SETTINGS).OnShare.Count(); }},
        {"VideoView.OnContinue",
         [&] { return View<screens::VideoView>(EView::VIDEO).OnContinue.Count(); }},
        {"DevelopmentView.OnDisableAds",
         [&] { return View<DevelopmentView>(EView::DEVELOPMENT).OnDisableAds.Count(); }},
        {"DevelopmentView.OnSubmitDevSettings",
         [&] { return View<DevelopmentView>(EView::DEVELOPMENT).OnSubmitDevSettings.Count(); }},
        {"DevelopmentView.OnShowTopBanner",
         [&] { return View<DevelopmentView>(EView::DEVELOPMENT).OnShowTopBanner.Count(); }},
        {"DevelopmentView.OnShowBottomBanner",
         [&] { return View<DevelopmentView>(EView::DEVELOPMENT).OnShowBottomBanner.Count(); }},
        {"DevelopmentView.OnOpenDebug",
         [&] { return View<DevelopmentView>(EView::DEVELOPMENT).OnOpenDebug.Count(); }},
        {"SpawnerBallController.OnBallHitEndPanel",
         [&] { return Balls().OnBallHitEndPanel.Count(); }},
        {"SpawnerBallController.OnShootingStarted",
         [&] { return Balls().OnShootingStarted.Count(); }},
        {"SpawnerBallController.OnShootingEnded", [&] { return Balls().OnShootingEnded.Count(); }},
        {"SpawnerBallController.OnAllBallDestroyed",
         [&] { return Balls().OnAllBallDestroyed.Count(); }},
        {"SpawnerBallController.OnBallDestroyed", [&] { return Balls().OnBallDestroyed.Count(); }},
        {"SpawnerBallController.OnBallSpawn", [&] { return Balls().OnBallSpawn.Count(); }},
        {"SpawnerBrickController.OnBallHit", [&] { return Bricks().OnBallHit.Count(); }},
        {"SpawnerBrickController.OnBrickDestroyed",
         [&] { return Bricks().OnBrickDestroyed.Count(); }},
        {"SpawnerBrickController.OnChangeWarningDistanceState",
         [&] { return Bricks().OnChangeWarningDistanceState.Count(); }},
        {"SpawnerBrickController.OnStartSpawnedBricks",
         [&] { return Bricks().OnStartSpawnedBricks.Count(); }},
        {"SpawnerBrickController.OnFinishSpawnedBricks",
         [&] { return Bricks().OnFinishSpawnedBricks.Count(); }},
        {"SpawnerBrickController.OnBrickHitBottom",
         [&] { return Bricks().OnBrickHitBottom.Count(); }},
        {"ViewManager.OnShowView", [&] { return game.views->OnShowView.Count(); }},
        {"ViewManager.OnHideView", [&] { return game.views->OnHideView.Count(); }},
        {"AdsManager.OnBannerHid", [&] { return game.ads->OnBannerHid.Count(); }},
        {"AdsManager.OnBannerShowed", [&] { return game.ads->OnBannerShowed.Count(); }},
        {"CanvasManager.OnScreenChanged",
         [&] { return Component<CanvasManager>().OnScreenChanged.Count(); }},
        {"AdsManager.OnRewardedVideoAdRewardedEvent",
         [&] { return game.ads->OnRewardedVideoAdRewardedEvent.Count(); }},
        {"AdsManager.OnRewardedVideoAdClosedEvent",
         [&] { return game.ads->OnRewardedVideoAdClosedEvent.Count(); }},
        {"AdsManager.OnInterstitialAdClosedEvent",
         [&] { return game.ads->OnInterstitialAdClosedEvent.Count(); }},
        {"AdsManager.OnInterstitialAdShowSucceededEvent",
         [&] { return game.ads->OnInterstitialAdShowSucceededEvent.Count(); }},
        {"SocialManager.OnDeepLink", [&] { return Component<SocialManager>().OnDeepLink.Count(); }},
        {"APIManager.OnAdvertisingIdE", [&] { return game.api->OnAdvertisingIdE.Count(); }},
        {"AbilitiesButtonsView.OnStopBalls", [&] { return game.abilities->OnStopBalls.Count(); }},
        {"AbilitiesButtonsView.OnAbility", [&] { return game.abilities->OnAbility.Count(); }},
    };
    std::map<std::string, size_t> counts;
    for (const auto& [name, count] : events)
      counts[name] = count();
    return counts;
  }
};

// The mediator's handler joins at the scene's start: after a listener that was there before
// and ahead of one that comes later, so the two see the step before and after it is counted.
TEST_F(WiringTest, TheStartUpWiresTheMediatorBetweenEarlierAndLaterListeners) {
  AddLevel({{5, 1, 400}});
  std::vector<std::string> order;
  Start(false, [&] {
    Balls().OnShootingStarted.Add(engine::HandlerId::Key(this, 1), [&] {
      order.push_back("earlier saw step " + std::to_string(Context().UsedSteps()));
    });
  });
  Balls().OnShootingStarted.Add(engine::HandlerId::Key(this, 2), [&] {
    order.push_back("later saw step " + std::to_string(Context().UsedSteps()));
  });
  PlayFromMain();
  Shoot({2.0f, 3.0f});
  EXPECT_EQ(order, (std::vector<std::string>{"earlier saw step 0", "later saw step 1"}));
}

// Each showing of the game screen adds the touch zone's handlers, also over a set still there
// (a restart from the pause screen shows the game screen again without hiding it); each hide
// takes out the newest equal handler. A listener added between the first two sets shows it:
// after a hide and another showing the first set still runs ahead of it.
TEST_F(WiringTest, EveryShowingAddsADragSetAndEveryHideTakesOutTheNewest) {
  AddLevel({{5, 1, 400}});
  Start();
  ASSERT_TRUE(Storage().IsFirstEntrance());
  PlayFromMain();
  TouchZoneView& zone = TouchZone();
  PathRaycaster& raycaster = *game.field.touchZoneController->PathRaycaster();
  const size_t drags = zone.OnDragE.Count();
  const size_t aims = raycaster.OnAimOnBottom.Count();
  // What a listener behind the first set sees: the first drag of a first start, which the
  // mediator takes as the player having found the aim, has already ended the first start.
  std::vector<bool> firstStartSeen;
  zone.OnBeginDragE.Add(engine::HandlerId::Key(this), [&](const engine::PointerEventData&) {
    firstStartSeen.push_back(Storage().IsFirstEntrance());
  });

  OpenPause();
  Tap(ButtonOf(EView::PAUSE, "Restart Button"));
  WaitForAiming();
  EXPECT_EQ(zone.OnDragE.Count(), drags + 1);
  EXPECT_EQ(raycaster.OnAimOnBottom.Count(), aims + 1);

  OpenPause();
  Tap(ButtonOf(EView::PAUSE, "Home Button"));
  Run(0.3f);
  ASSERT_TRUE(IsOpen(EView::MAIN));
  EXPECT_EQ(zone.OnDragE.Count(), drags);
  EXPECT_EQ(raycaster.OnAimOnBottom.Count(), aims);

  PlayFromMain();
  EXPECT_EQ(zone.OnDragE.Count(), drags + 1);
  ASSERT_TRUE(Storage().IsFirstEntrance());
  Drag({2.0f, 3.0f});
  EXPECT_EQ(firstStartSeen, std::vector<bool>{false});
  EXPECT_FALSE(Storage().IsFirstEntrance());
}

// The start-up adds one handler to each event of the wiring (the ability choice only with the
// buttons switched on) and disabling the mediator takes each of them out again.
TEST_F(WiringTest, DisablingTheMediatorTakesOutEveryHandlerTheStartUpAdded) {
  AddLevel({{5, 1, 400}});
  for (bool abilities : {true, false}) {
    SCOPED_TRACE(abilities ? "ability buttons on" : "ability buttons off");
    remote->booleans[Remote::IS_ABILITIES_BUTTONS_KEY] = abilities;
    std::map<std::string, size_t> before;
    Start(false, [&] { before = WiredEventCounts(); });
    std::map<std::string, size_t> wired = WiredEventCounts();
    for (const auto& [name, count] : wired) {
      size_t added = abilities || name != "AbilitiesButtonsView.OnAbility" ? 1 : 0;
      EXPECT_EQ(count, before[name] + added) << name;
    }
    NotificationManager& notifications = Component<NotificationManager>();
    engine::LaunchRequest launch;
    launch.SetExtra(NotificationManager::MESSAGE_TOKEN, "message-1");
    engine->application.Open(launch);
    notifications.ReadLaunchMessageToken();
    EXPECT_TRUE(HasEvent("notification_opened_foreground"));

    Context().SetEnabled(false);
    for (const auto& [name, count] : WiredEventCounts())
      EXPECT_EQ(count, before[name]) << name;
    game.analytics->ClearSent();
    notifications.ReadLaunchMessageToken();
    notifications.OnMessageReceived({true, {{{NotificationManager::MESSAGE_TOKEN, "message-2"}}}});
    EXPECT_TRUE(Events().empty());
    // The player's tap reaches no handler any more.
    Tap(ButtonOf(EView::MAIN, "Play Button"));
    Run(1.5f);
    EXPECT_TRUE(IsOpen(EView::MAIN));
    EXPECT_FALSE(IsOpen(EView::GAME));
  }
}

}  // namespace
}  // namespace salvo::testing
