/*
 * Wires the screens, spawners, ads, notifications and other services of a scene to the handlers of
 * one component, and works out how far the bottom panel moves. Setup stores the references,
 * OnEnable listens for the scene-loaded event, AddEventListeners subscribes to the rest, and
 * OnDisable takes both sets of subscriptions away again. The list in _startup._eventListeners
 * doubles as the mark of whether the main set is subscribed, so adding and removing must stay in
 * step. The level and panel queries change nothing: they combine stored progress, remote settings
 * and the block size, and cut the result to a range the field can take.
 */
#include "flow/GameSceneContext.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "field/AbilitiesButtonsView.h"
#include "field/Ball.h"
#include "field/Brick.h"
#include "field/MoveObjectsController.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "progress/StorageController.h"
#include "screens/CanvasManager.h"
#include "screens/DevelopmentView.h"
#include "screens/FailView.h"
#include "screens/GameView.h"
#include "screens/LevelsListView.h"
#include "screens/MainView.h"
#include "screens/PauseView.h"
#include "screens/RateView.h"
#include "screens/SettingsView.h"
#include "screens/VideoView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"
#include "services/APIManager.h"
#include "services/AdPlacement.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/NotificationManager.h"
#include "services/RemoteConfigsManager.h"
#include "services/SocialManager.h"

namespace salvo {

// Only stores what it is given; nothing is subscribed here. It has to run before the component is
// enabled, because OnEnable is where the stored event is picked up.
void GameSceneContext::Setup(const References& references, engine::Event<>* sceneLoaded) {
  _refs = references;
  _startup._sceneLoaded = sceneLoaded;
}

// The game keeps the screen on and full while it runs.
void GameSceneContext::Awake() {
  engine().screen.SetSleepTimeout(engine::Screen::kNeverSleep);
}

void GameSceneContext::OnEnable() {
  // With no event stored, enabling does nothing. This listener lives apart from the main list, so
  // it does not make AddEventListeners believe its work is already done.
  if (_startup._sceneLoaded)
    _startup._sceneLoadedListener.Add(*_startup._sceneLoaded, this,
                                      &GameSceneContext::OnSceneLoaded);
}

// Undoes more than OnEnable restores: enabling again brings back just the scene-loaded listener.
// The main subscriptions need another AddEventListeners call, and the stopped routines and timer
// are not restarted by OnEnable.
void GameSceneContext::OnDisable() {
  RemoveEventListeners();
  engine().routines.StopAllOn(*this);
  StopGameTimer();
}

// The touch zone's handlers stay while the mediator is only disabled, as they always have; they
// go before the scene frees the touch zone (a scene destroys its objects only after every
// OnDestroy has run).
void GameSceneContext::OnDestroy() {
  _levelPlay._gameViewListeners.clear();
}

// Pause and focus are reported for the first level alone; on other levels the call sends nothing.
void GameSceneContext::OnApplicationPause(bool paused) {
  if (_levelPlay._currentLevel != 1) return;
  SendEvent(paused ? "on_pause" : "on_focus");
}

bool GameSceneContext::IsLevelWithVideo() const {
  // The flag is tested first, so level data left from before or never filled in is not consulted.
  // An empty clip name means the level has no video.
  return _levelPlay._hasCurrentLevelData && !_levelPlay._currentLevelData.WinVideoClip.empty();
}

// Caps the answer without writing it back: with 120 stored and 100 levels in the catalogue it
// returns 100, while the stored progress stays 120. A count of zero or less sets no cap, and the
// stored number is returned as it is.
int GameSceneContext::StoredCurrentLevel() const {
  int level = _refs._storageController->CurrentLevel();
  // A remote switch can take levels out of the catalogue under a player who had reached them.
  if (_startup._levelsCount > 0 && level > _startup._levelsCount) return _startup._levelsCount;
  return level;
}

// One rise of the panel in world units. With a block size of 2 and a setting of 25 percent the
// panel rises by 2 * 0.25 = 0.5.
float GameSceneContext::GetMoveUpValue(int lvlNum) const {
  return _refs._configs->BlockSize() * GetMoveUpPercent(lvlNum);
}

// Returns a fraction, not a percentage: a setting of 50 comes back as 0.5. Level 1 has its own
// remote key, and both settings go through the same minimum and maximum.
float GameSceneContext::GetMoveUpPercent(int lvlNum) const {
  const RemoteConfigsManager& remote = *_refs._remoteConfigsManager;
  int percent =
      lvlNum == 1
          ? remote.Bounded(RemoteConfigsManager::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY,
                           remote.FirstLevelMoveUpBottomPercent(), MOVE_UP_PERCENT_MIN,
                           MOVE_UP_PERCENT_MAX)
          : remote.Bounded(RemoteConfigsManager::MOVE_UP_BOTTOM_PERCENT_KEY,
                           remote.MoveUpBottomPercent(), MOVE_UP_PERCENT_MIN, MOVE_UP_PERCENT_MAX);
  return static_cast<float>(percent) * 0.01f;
}

// How many steps of moveStep the panel may go down: the remote number, cut so that the panel ends
// at most one block below its start.
int GameSceneContext::GetMoveDownNumber(float moveStep) const {
  int count =
      _refs._remoteConfigsManager->Bounded(RemoteConfigsManager::MOVE_DOWN_BOTTOM_NUMBER_KEY,
                                           _refs._remoteConfigsManager->MoveDownBottomNumber(),
                                           MOVE_DOWN_NUMBER_MIN, MOVE_DOWN_NUMBER_MAX);
  // Guards the division below. With no step size there is no distance to limit, so the bounded
  // remote number is returned alone.
  if (moveStep <= 0.0f) return count;
  // The panel may end below its start (the continue gives back more than the rises), but by
  // one brick cell at most: further down the cannon and the returning balls leave the field.
  const int belowStart =
      static_cast<int>(std::floor(_refs._configs->BlockSize() / moveStep + 1e-4f));
  // Example: block size 1 and step 0.25 give belowStart 4; with MoveDownTimes at 3 the limit is 7,
  // so a remote number of 10 becomes 7 and one of 5 stays 5. The 1e-4 above keeps a quotient that
  // rounding left just under 4 from being floored to 3. The inner max stops the limit from going
  // negative.
  return std::min(count, std::max(0, _refs._moveObjectsController->MoveDownTimes() + belowStart));
}

void GameSceneContext::SendEvent(const std::string& eventName) const {
  _refs._analyticsManager->SendEvent(eventName);
}

// The references and the screen pointers are used here unchecked, so all of them must be set
// before the call.
void GameSceneContext::AddEventListeners() {
  // A second call while subscribed does nothing. Without this test each handler would be
  // registered again and could run twice for one event.
  if (!_startup._eventListeners.Empty()) return;
  using C = GameSceneContext;
  engine::Subscriptions& on = _startup._eventListeners;
  on.Add(_screens._levelsListView->OnLevel, this, &C::OnLevelsListLevel);
  on.Add(_screens._mainView->OnPlay, this, &C::OnPlay);
  on.Add(_screens._mainView->OnLevels, this, &C::OnLevels);
  on.Add(_screens._mainView->OnSettings, this, &C::OnSettings);
  on.Add(_screens._gameView->OnPause, this, &C::OnPause);
  on.Add(_screens._rateView->OnContinueButton, this, &C::OnContinueButton);
  on.Add(_screens._rateView->OnRateLater, this, &C::OnRateLater);
  on.Add(_screens._pauseView->OnHome, this, &C::OnHome);
  on.Add(_screens._pauseView->OnRestart, this, &C::OnRestart);
  on.Add(_screens._pauseView->OnClose, this, &C::OnPauseClose);
  // Pause and settings share the music and sound handlers, so a change to either handler affects
  // both screens.
  on.Add(_screens._pauseView->OnMusicToggle, this, &C::OnMusicToggle);
  on.Add(_screens._pauseView->OnSoundToggle, this, &C::OnSoundToggle);
  on.Add(_screens._winView->OnRestart, this, &C::OnWinRestart);
  on.Add(_screens._winView->OnNextLevel, this, &C::OnNextLevel);
  on.Add(_screens._winView->OnClose, this, &C::OnWinClose);
  on.Add(_screens._failView->OnRestart, this, &C::OnFailRestart);
  on.Add(_screens._failView->OnFreeContinue, this, &C::OnFreeContinue);
  on.Add(_screens._settingsView->OnOpenDevelopment, this, &C::OnOpenDevelopment);
  on.Add(_screens._settingsView->OnMusicToggle, this, &C::OnMusicToggle);
  on.Add(_screens._settingsView->OnSoundToggle, this, &C::OnSoundToggle);
  on.Add(_screens._settingsView->OnShare, this, &C::OnShare);
  on.Add(_screens._videoView->OnContinue, this, &C::OnContinue);
  on.Add(_screens._developmentView->OnDisableAds, this, &C::OnDisableAds);
  on.Add(_screens._developmentView->OnSubmitDevSettings, this, &C::OnSubmitDevSettings);
  on.Add(_screens._developmentView->OnShowTopBanner, this, &C::OnShowTopBanner);
  on.Add(_screens._developmentView->OnShowBottomBanner, this, &C::OnShowBottomBanner);
  on.Add(_screens._developmentView->OnOpenDebug, this, &C::OnOpenDebug);
  on.Add(_refs._ballSpawnerManager->OnBallHitEndPanel, this, &C::OnBallHitEndPanel);
  on.Add(_refs._ballSpawnerManager->OnShootingStarted, this, &C::OnShootingStarted);
  on.Add(_refs._ballSpawnerManager->OnShootingEnded, this, &C::OnShootingEnded);
  on.Add(_refs._ballSpawnerManager->OnAllBallDestroyed, this, &C::OnAllBallDestroyed);
  on.Add(_refs._ballSpawnerManager->OnBallDestroyed, this, &C::OnBallDestroyed);
  on.Add(_refs._ballSpawnerManager->OnBallSpawn, this, &C::OnBallSpawn);
  on.Add(_refs._bricksSpawnerManager->OnBallHit, this, &C::OnBallHit);
  on.Add(_refs._bricksSpawnerManager->OnBrickDestroyed, this, &C::OnBrickDestroy);
  on.Add(_refs._bricksSpawnerManager->OnChangeWarningDistanceState, this,
         &C::OnChangeWarningDistanceState);
  on.Add(_refs._bricksSpawnerManager->OnStartSpawnedBricks, this, &C::OnStartSpawnedBricks);
  on.Add(_refs._bricksSpawnerManager->OnFinishSpawnedBricks, this, &C::OnFinishSpawnedBricks);
  on.Add(_refs._bricksSpawnerManager->OnBrickHitBottom, this, &C::OnLost);
  on.Add(_refs._viewManager->OnShowView, this, &C::OnShowView);
  on.Add(_refs._viewManager->OnHideView, this, &C::OnHideView);
  on.Add(_refs._adsManager->OnBannerHid, this, &C::OnBannerHid);
  on.Add(_refs._adsManager->OnBannerShowed, this, &C::OnBannerShowed);
  on.Add(_refs._canvasManager->OnScreenChanged, this, &C::OnScreenChanged);
  on.Add(_refs._adsManager->OnRewardedVideoAdRewardedEvent, this, &C::RewardedVideoAdRewardedEvent);
  on.Add(_refs._adsManager->OnRewardedVideoAdClosedEvent, this, &C::RewardedVideoAdClosedEvent);
  on.Add(_refs._adsManager->OnInterstitialAdClosedEvent, this, &C::InterstitialAdClosedEvent);
  on.Add(_refs._adsManager->OnInterstitialAdShowSucceededEvent, this,
         &C::InterstitialAdShowSucceededEvent);
  // NotificationManager keeps its events to itself and offers add and remove operations, which
  // the list cannot record: RemoveEventListeners takes these three out by name.
  _refs._notificationManager->AddTokenReceived(
      engine::HandlerId::Member(this, &C::OnTokenReceived), *this,
      [this](const std::string& token) { OnTokenReceived(token); });
  _refs._notificationManager->AddNotificationOpenedInForeground(
      engine::HandlerId::Member(this, &C::OnNotificationOpenedInForeground), *this,
      [this](const std::string& token) { OnNotificationOpenedInForeground(token); });
  _refs._notificationManager->AddNotificationOpenedInBackground(
      engine::HandlerId::Member(this, &C::OnNotificationOpenedInBackground), *this,
      [this](const std::string& token) { OnNotificationOpenedInBackground(token); });
  on.Add(_refs._socialManager->OnDeepLink, this, &C::OnDeepLink);
  on.Add(_refs._apiManager->OnAdvertisingIdE, this, &C::OnAdvertisingIdE);
  on.Add(_refs._abilitiesButtonsView->OnStopBalls, this, &C::OnStopBalls);
  // The remote switch is read once, at subscription. If it changes later, ability taps stay
  // connected or unconnected until the listeners are removed and added again; stopping the balls
  // does not depend on it.
  if (_refs._remoteConfigsManager->IsAbilitiesButtons())
    on.Add(_refs._abilitiesButtonsView->OnAbility, this, &C::OnAbility);
}

// Can be called repeatedly, and also before AddEventListeners has ever run.
void GameSceneContext::RemoveEventListeners() {
  // Cleared ahead of the test below, since OnEnable may have added this listener while the main
  // list is still empty; after the early return it would stay subscribed.
  _startup._sceneLoadedListener.Clear();
  if (_startup._eventListeners.Empty()) return;
  _startup._eventListeners.Clear();
  using C = GameSceneContext;
  // The ids are built from the same object and method as in AddEventListeners, which is how the
  // manager can find the entries. A handler added there by this route needs a matching removal
  // here, as clearing the list does not reach it.
  if (_refs._notificationManager) {
    _refs._notificationManager->RemoveTokenReceived(
        engine::HandlerId::Member(this, &C::OnTokenReceived));
    _refs._notificationManager->RemoveNotificationOpenedInForeground(
        engine::HandlerId::Member(this, &C::OnNotificationOpenedInForeground));
    _refs._notificationManager->RemoveNotificationOpenedInBackground(
        engine::HandlerId::Member(this, &C::OnNotificationOpenedInBackground));
  }
}

}  // namespace salvo
