#include "flow/GameSceneContext.h"

#include <algorithm>
#include <cmath>

#include "flow/GameSceneContextParts.h"

namespace salvo {

void GameSceneContext::Setup(const References& r, engine::Event<>* sceneLoaded) {
  _storageController = r.storageController;
  _configs = r.configs;
  _gameDatabaseController = r.gameDatabaseController;
  _apiManager = r.apiManager;
  _adsManager = r.adsManager;
  _socialManager = r.socialManager;
  _analyticsManager = r.analyticsManager;
  _remoteConfigsManager = r.remoteConfigsManager;
  _notificationManager = r.notificationManager;
  _stringsManager = r.stringsManager;
  _bricksController = r.bricksController;
  _bricksSpawnerManager = r.bricksSpawnerManager;
  _ballSpawnerManager = r.ballSpawnerManager;
  _warningZoneController = r.warningZoneController;
  _coroutineManager = r.coroutineManager;
  _viewManager = r.viewManager;
  _timerManager = r.timerManager;
  _soundsManager = r.soundsManager;
  _levelGeneratorManager = r.levelGeneratorManager;
  _backgroundManager = r.backgroundManager;
  _canvasManager = r.canvasManager;
  _touchZoneController = r.touchZoneController;
  _moveObjectsController = r.moveObjectsController;
  _abilitiesButtonsView = r.abilitiesButtonsView;
  _sceneLimitsView = r.sceneLimitsView;
  _adaptivePositionController = r.adaptivePositionController;
  _sceneLoaded = sceneLoaded;
}

// The game keeps the screen on and full while it runs.
void GameSceneContext::Awake() {
  engine().screen.SetSleepTimeout(engine::Screen::kNeverSleep);
}

void GameSceneContext::OnEnable() {
  if (_sceneLoaded) _sceneLoaded->Add(this, &GameSceneContext::OnSceneLoaded);
}

void GameSceneContext::OnDisable() {
  RemoveEventListeners();
  engine().routines.StopAllOn(*this);
  StopGameTimer();
}

void GameSceneContext::OnApplicationPause(bool paused) {
  if (_currentLevel != 1) return;
  SendEvent(paused ? "on_pause" : "on_focus");
}

bool GameSceneContext::IsLevelWithVideo() const {
  return _hasCurrentLevelData && !_currentLevelData.WinVideoClip.empty();
}

int GameSceneContext::StoredCurrentLevel() const {
  int level = _storageController->CurrentLevel();
  // A remote switch can take levels out of the catalogue under a player who had reached them.
  if (_levelsCount > 0 && level > _levelsCount) return _levelsCount;
  return level;
}

float GameSceneContext::GetMoveUpValue(int lvlNum) const {
  return _configs->BlockSize() * GetMoveUpPercent(lvlNum);
}

float GameSceneContext::GetMoveUpPercent(int lvlNum) const {
  const RemoteConfigsManager& remote = *_remoteConfigsManager;
  int percent =
      lvlNum == 1
          ? remote.Bounded(RemoteConfigsManager::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY,
                           remote.FirstLevelMoveUpBottomPercent(), MOVE_UP_PERCENT_MIN,
                           MOVE_UP_PERCENT_MAX)
          : remote.Bounded(RemoteConfigsManager::MOVE_UP_BOTTOM_PERCENT_KEY,
                           remote.MoveUpBottomPercent(), MOVE_UP_PERCENT_MIN, MOVE_UP_PERCENT_MAX);
  return static_cast<float>(percent) * 0.01f;
}

int GameSceneContext::GetMoveDownNumber(float moveStep) const {
  int count = _remoteConfigsManager->Bounded(RemoteConfigsManager::MOVE_DOWN_BOTTOM_NUMBER_KEY,
                                             _remoteConfigsManager->MoveDownBottomNumber(),
                                             MOVE_DOWN_NUMBER_MIN, MOVE_DOWN_NUMBER_MAX);
  if (moveStep <= 0.0f) return count;
  // The panel may end below its start (the continue gives back more than the rises), but by
  // one brick cell at most: further down the cannon and the returning balls leave the field.
  const int belowStart = static_cast<int>(std::floor(_configs->BlockSize() / moveStep + 1e-4f));
  return std::min(count, std::max(0, _moveObjectsController->MoveDownTimes() + belowStart));
}

void GameSceneContext::SendEvent(const std::string& eventName) const {
  _analyticsManager->SendEvent(eventName);
}

void GameSceneContext::AddEventListeners() {
  if (_listening) return;
  _listening = true;
  using C = GameSceneContext;
  _levelsListView->OnLevel.Add(this, &C::OnLevelsListLevel);
  _mainView->OnPlay.Add(this, &C::OnPlay);
  _mainView->OnLevels.Add(this, &C::OnLevels);
  _mainView->OnSettings.Add(this, &C::OnSettings);
  _gameView->OnPause.Add(this, &C::OnPause);
  _rateView->OnContinueButton.Add(this, &C::OnContinueButton);
  _rateView->OnRateLater.Add(this, &C::OnRateLater);
  _pauseView->OnHome.Add(this, &C::OnHome);
  _pauseView->OnRestart.Add(this, &C::OnRestart);
  _pauseView->OnClose.Add(this, &C::OnPauseClose);
  _pauseView->OnMusicToggle.Add(this, &C::OnMusicToggle);
  _pauseView->OnSoundToggle.Add(this, &C::OnSoundToggle);
  _winView->OnRestart.Add(this, &C::OnWinRestart);
  _winView->OnNextLevel.Add(this, &C::OnNextLevel);
  _winView->OnClose.Add(this, &C::OnWinClose);
  _failView->OnRestart.Add(this, &C::OnFailRestart);
  _failView->OnFreeContinue.Add(this, &C::OnFreeContinue);
  _settingsView->OnOpenDevelopment.Add(this, &C::OnOpenDevelopment);
  _settingsView->OnMusicToggle.Add(this, &C::OnMusicToggle);
  _settingsView->OnSoundToggle.Add(this, &C::OnSoundToggle);
  _settingsView->OnShare.Add(this, &C::OnShare);
  _videoView->OnContinue.Add(this, &C::OnContinue);
  _developmentView->OnDisableAds.Add(this, &C::OnDisableAds);
  _developmentView->OnSubmitDevSettings.Add(this, &C::OnSubmitDevSettings);
  _developmentView->OnShowTopBanner.Add(this, &C::OnShowTopBanner);
  _developmentView->OnShowBottomBanner.Add(this, &C::OnShowBottomBanner);
  _developmentView->OnOpenDebug.Add(this, &C::OnOpenDebug);
  _ballSpawnerManager->OnBallHitEndPanel.Add(this, &C::OnBallHitEndPanel);
  _ballSpawnerManager->OnShootingStarted.Add(this, &C::OnShootingStarted);
  _ballSpawnerManager->OnShootingEnded.Add(this, &C::OnShootingEnded);
  _ballSpawnerManager->OnAllBallDestroyed.Add(this, &C::OnAllBallDestroyed);
  _ballSpawnerManager->OnBallDestroyed.Add(this, &C::OnBallDestroyed);
  _ballSpawnerManager->OnBallSpawn.Add(this, &C::OnBallSpawn);
  _bricksSpawnerManager->OnBallHit.Add(this, &C::OnBallHit);
  _bricksSpawnerManager->OnBrickDestroyed.Add(this, &C::OnBrickDestroy);
  _bricksSpawnerManager->OnChangeWarningDistanceState.Add(this, &C::OnChangeWarningDistanceState);
  _bricksSpawnerManager->OnStartSpawnedBricks.Add(this, &C::OnStartSpawnedBricks);
  _bricksSpawnerManager->OnFinishSpawnedBricks.Add(this, &C::OnFinishSpawnedBricks);
  _bricksSpawnerManager->OnBrickHitBottom.Add(this, &C::OnLost);
  _viewManager->OnShowView.Add(this, &C::OnShowView);
  _viewManager->OnHideView.Add(this, &C::OnHideView);
  _adsManager->OnBannerHid.Add(this, &C::OnBannerHid);
  _adsManager->OnBannerShowed.Add(this, &C::OnBannerShowed);
  _adsManager->OnRewardedVideoAdRewardedEvent.Add(this, &C::RewardedVideoAdRewardedEvent);
  _adsManager->OnRewardedVideoAdClosedEvent.Add(this, &C::RewardedVideoAdClosedEvent);
  _adsManager->OnInterstitialAdClosedEvent.Add(this, &C::InterstitialAdClosedEvent);
  _adsManager->OnInterstitialAdShowSucceededEvent.Add(this, &C::InterstitialAdShowSucceededEvent);
  _notificationManager->AddTokenReceived(
      engine::HandlerId::Member(this, &C::OnTokenReceived), *this,
      [this](const std::string& token) { OnTokenReceived(token); });
  _notificationManager->AddNotificationOpenedInForeground(
      engine::HandlerId::Member(this, &C::OnNotificationOpenedInForeground), *this,
      [this](const std::string& token) { OnNotificationOpenedInForeground(token); });
  _notificationManager->AddNotificationOpenedInBackground(
      engine::HandlerId::Member(this, &C::OnNotificationOpenedInBackground), *this,
      [this](const std::string& token) { OnNotificationOpenedInBackground(token); });
  _socialManager->OnDeepLink.Add(this, &C::OnDeepLink);
  _apiManager->OnAdvertisingIdE.Add(this, &C::OnAdvertisingIdE);
  _abilitiesButtonsView->OnStopBalls.Add(this, &C::OnStopBalls);
  _abilityListening = _remoteConfigsManager->IsAbilitiesButtons();
  if (_abilityListening) _abilitiesButtonsView->OnAbility.Add(this, &C::OnAbility);
}

// Runs while the scene is being torn down too: components already gone are skipped.
void GameSceneContext::RemoveEventListeners() {
  using C = GameSceneContext;
  if (_sceneLoaded) _sceneLoaded->Remove(this, &C::OnSceneLoaded);
  if (!_listening) return;
  _listening = false;
  auto alive = [](const engine::Object* o) { return o && o->IsAlive(); };
  if (alive(_levelsListView)) _levelsListView->OnLevel.Remove(this, &C::OnLevelsListLevel);
  if (alive(_mainView)) {
    _mainView->OnPlay.Remove(this, &C::OnPlay);
    _mainView->OnLevels.Remove(this, &C::OnLevels);
    _mainView->OnSettings.Remove(this, &C::OnSettings);
  }
  if (alive(_gameView)) _gameView->OnPause.Remove(this, &C::OnPause);
  if (alive(_rateView)) {
    _rateView->OnContinueButton.Remove(this, &C::OnContinueButton);
    _rateView->OnRateLater.Remove(this, &C::OnRateLater);
  }
  if (alive(_pauseView)) {
    _pauseView->OnHome.Remove(this, &C::OnHome);
    _pauseView->OnRestart.Remove(this, &C::OnRestart);
    _pauseView->OnClose.Remove(this, &C::OnPauseClose);
    _pauseView->OnMusicToggle.Remove(this, &C::OnMusicToggle);
    _pauseView->OnSoundToggle.Remove(this, &C::OnSoundToggle);
  }
  if (alive(_winView)) {
    _winView->OnRestart.Remove(this, &C::OnWinRestart);
    _winView->OnNextLevel.Remove(this, &C::OnNextLevel);
    _winView->OnClose.Remove(this, &C::OnWinClose);
  }
  if (alive(_failView)) {
    _failView->OnRestart.Remove(this, &C::OnFailRestart);
    _failView->OnFreeContinue.Remove(this, &C::OnFreeContinue);
  }
  if (alive(_settingsView)) {
    _settingsView->OnOpenDevelopment.Remove(this, &C::OnOpenDevelopment);
    _settingsView->OnMusicToggle.Remove(this, &C::OnMusicToggle);
    _settingsView->OnSoundToggle.Remove(this, &C::OnSoundToggle);
    _settingsView->OnShare.Remove(this, &C::OnShare);
  }
  if (alive(_videoView)) _videoView->OnContinue.Remove(this, &C::OnContinue);
  if (alive(_developmentView)) {
    _developmentView->OnDisableAds.Remove(this, &C::OnDisableAds);
    _developmentView->OnSubmitDevSettings.Remove(this, &C::OnSubmitDevSettings);
    _developmentView->OnShowTopBanner.Remove(this, &C::OnShowTopBanner);
    _developmentView->OnShowBottomBanner.Remove(this, &C::OnShowBottomBanner);
    _developmentView->OnOpenDebug.Remove(this, &C::OnOpenDebug);
  }
  if (alive(_ballSpawnerManager)) {
    _ballSpawnerManager->OnBallHitEndPanel.Remove(this, &C::OnBallHitEndPanel);
    _ballSpawnerManager->OnShootingStarted.Remove(this, &C::OnShootingStarted);
    _ballSpawnerManager->OnShootingEnded.Remove(this, &C::OnShootingEnded);
    _ballSpawnerManager->OnAllBallDestroyed.Remove(this, &C::OnAllBallDestroyed);
    _ballSpawnerManager->OnBallDestroyed.Remove(this, &C::OnBallDestroyed);
    _ballSpawnerManager->OnBallSpawn.Remove(this, &C::OnBallSpawn);
  }
  if (alive(_bricksSpawnerManager)) {
    _bricksSpawnerManager->OnBallHit.Remove(this, &C::OnBallHit);
    _bricksSpawnerManager->OnBrickDestroyed.Remove(this, &C::OnBrickDestroy);
    _bricksSpawnerManager->OnChangeWarningDistanceState.Remove(this,
                                                               &C::OnChangeWarningDistanceState);
    _bricksSpawnerManager->OnStartSpawnedBricks.Remove(this, &C::OnStartSpawnedBricks);
    _bricksSpawnerManager->OnFinishSpawnedBricks.Remove(this, &C::OnFinishSpawnedBricks);
    _bricksSpawnerManager->OnBrickHitBottom.Remove(this, &C::OnLost);
  }
  if (alive(_viewManager)) {
    _viewManager->OnShowView.Remove(this, &C::OnShowView);
    _viewManager->OnHideView.Remove(this, &C::OnHideView);
  }
  if (alive(_adsManager)) {
    _adsManager->OnBannerHid.Remove(this, &C::OnBannerHid);
    _adsManager->OnBannerShowed.Remove(this, &C::OnBannerShowed);
    _adsManager->OnRewardedVideoAdRewardedEvent.Remove(this, &C::RewardedVideoAdRewardedEvent);
    _adsManager->OnRewardedVideoAdClosedEvent.Remove(this, &C::RewardedVideoAdClosedEvent);
    _adsManager->OnInterstitialAdClosedEvent.Remove(this, &C::InterstitialAdClosedEvent);
    _adsManager->OnInterstitialAdShowSucceededEvent.Remove(this,
                                                           &C::InterstitialAdShowSucceededEvent);
  }
  if (alive(_notificationManager)) {
    _notificationManager->RemoveTokenReceived(engine::HandlerId::Member(this, &C::OnTokenReceived));
    _notificationManager->RemoveNotificationOpenedInForeground(
        engine::HandlerId::Member(this, &C::OnNotificationOpenedInForeground));
    _notificationManager->RemoveNotificationOpenedInBackground(
        engine::HandlerId::Member(this, &C::OnNotificationOpenedInBackground));
  }
  if (alive(_socialManager)) _socialManager->OnDeepLink.Remove(this, &C::OnDeepLink);
  if (alive(_apiManager)) _apiManager->OnAdvertisingIdE.Remove(this, &C::OnAdvertisingIdE);
  if (alive(_abilitiesButtonsView)) {
    _abilitiesButtonsView->OnStopBalls.Remove(this, &C::OnStopBalls);
    if (_abilityListening) _abilitiesButtonsView->OnAbility.Remove(this, &C::OnAbility);
  }
  _abilityListening = false;
}

}  // namespace salvo
