// Scene start-up, what happens when screens open and close, the navigation buttons, the sound
// and music switches and the developer screen.
#include <algorithm>
#include <string>

#include "content/GameDatabaseController.h"
#include "content/LevelConst.h"
#include "content/LevelGeneratorManager.h"
#include "content/LevelsBricksDatabase.h"
#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "field/AbilitiesButtonsView.h"
#include "field/MoveObjectsController.h"
#include "field/StopBallsHintView.h"
#include "field/TouchZoneController.h"
#include "flow/GameSceneContext.h"
#include "presentation/BackgroundManager.h"
#include "presentation/SoundsManager.h"
#include "presentation/SpriteLookup.h"
#include "progress/StorageController.h"
#include "screens/AdaptivePositionController.h"
#include "screens/CameraConstantWidth.h"
#include "screens/CanvasManager.h"
#include "screens/DebugView.h"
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
#include "services/AdsManager.h"
#include "services/NotificationManager.h"
#include "services/RemoteConfigsManager.h"
#include "services/SocialManager.h"
#include "util/CoroutineManager.h"
#include "util/TimerManager.h"

namespace salvo {

void GameSceneContext::OnSceneLoaded() {
  if (_sceneStarted) return;  // the start-up runs once per load of the scene
  _sceneStarted = true;
  _remoteConfigsManager->SetupRemoteValues();
  // The panel's numbers are judged now: one out of range is told as it arrives, not at a
  // continue that may never come.
  GetMoveUpPercent(1);
  GetMoveUpPercent(2);
  GetMoveDownNumber(0.0f);
  _adaptivePositionController->SetupLimits();
  ShiftBottomStart(_adaptivePositionController->BottomShift(_adaptivePositionController->Delta()));
  _winView = _viewManager->GetView<WinView>(EView::WIN);
  _failView = _viewManager->GetView<FailView>(EView::FAIL);
  _gameView = _viewManager->GetView<GameView>(EView::GAME);
  _mainView = _viewManager->GetView<MainView>(EView::MAIN);
  _pauseView = _viewManager->GetView<PauseView>(EView::PAUSE);
  _videoView = _viewManager->GetView<screens::VideoView>(EView::VIDEO);
  _debugView = _viewManager->GetView<DebugView>(EView::DEBUG);
  _rateView = _viewManager->GetView<RateView>(EView::RATE);
  _settingsView = _viewManager->GetView<SettingsView>(EView::SETTINGS);
  _levelsListView = _viewManager->GetView<LevelsListView>(EView::LEVELS);
  _developmentView = _viewManager->GetView<DevelopmentView>(EView::DEVELOPMENT);
  if (engine::RectTransform* safeArea = _canvasManager->SafeArea())
    _canvasManager->SetSafeArea(engine().screen.SafeArea(), *safeArea);
  bool homeIcon = _remoteConfigsManager->IsNewIconCloseWinScreen();
  if (engine::GameObject* home = _winView->HomeGameObject()) home->SetActive(homeIcon);
  if (engine::GameObject* close = _winView->CloseGameObject()) close->SetActive(!homeIcon);
  StartGame();
  TrySendDeepLink(engine().application.AbsoluteURL());
}

void GameSceneContext::OnScreenChanged() {
  // Every fit starts again from the positions and sizes before the first, so they never add.
  _adsManager->PlaceBannerView();
  _canvasManager->SetTopBannerHeight(_adsManager->TopBannerHeight());
  _canvasManager->SetBottomBannerHeight(_adsManager->BottomBannerHeight());
  if (_cameraConstantWidth) _cameraConstantWidth->Refit();
  ShiftBottomStart(_adaptivePositionController->Refit());
}

void GameSceneContext::ShiftBottomStart(float y) {
  _moveObjectsController->ShiftStartPositions(y);
  _abilitiesButtonsView->ShiftFollowStart(y);
}

void GameSceneContext::StartGame() {
  _socialManager->SocialInit();
  SetupData();
  _adsManager->Init();
  _apiManager->InitTokens();
  _notificationManager->Init();
  // 0 plays level 1 at once; any other number is the main screen first.
  const int variant =
      _remoteConfigsManager->Bounded(RemoteConfigsManager::FIRST_START_VARIANT_KEY,
                                     _remoteConfigsManager->FirstStartVariant(), 0, 1, 1);
  if (_storageController->IsFirstEntrance() && variant == 0)
    OnPlayLevel(1);
  else
    _viewManager->HideView(EView::LOADING, true);
  _backgroundManager->ResetVideo(EVideo::LEVEL);
  _adsManager->ShowTopBanner(true);
}

void GameSceneContext::SetupData() {
  _levelsPrefabsCount = _gameDatabaseController->AmountOfLevelPrefabs();
  _levelsCount = _gameDatabaseController->AmountOfLevels();
  _currentLevel = StoredCurrentLevel();
  _currentLevelData = _storageController->GetLevelById(_currentLevel);
  _hasCurrentLevelData = true;
  AddEventListeners();
  _viewManager->ShowView(EView::MAIN, true);
  _soundsManager->TryPlaySound();
  _soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
  _winView->SetIsBackgroundState(true);
}

void GameSceneContext::TrySendDeepLink(const std::string& link) {
  if (!link.empty()) OnDeepLink(link);
}

void GameSceneContext::SetupLevels() {
  _gameDatabaseController->LevelsBricksDatabase().ClearLevels();
  _gameDatabaseController->SetupVariantLevels();
  _gameDatabaseController->SetupLevels();
  _gameDatabaseController->SetupLevelsAssets();
  _levelGeneratorManager->SetupLevels(335);
}

void GameSceneContext::OnShowView(EView obj) {
  switch (obj) {
    case EView::MAIN: {
      int n = StoredCurrentLevel();
      const LevelConst* level = _gameDatabaseController->GetLevelConstById(n);
      const engine::Sprite* picture =
          level ? SpriteLookup::Find(engine().graphics, level->Image) : nullptr;
      _mainView->SetupLevel(picture, n);
      break;
    }
    case EView::GAME:
      OnGameViewShown();
      break;
    case EView::LEVELS: {
      int stars = _storageController->Stars();
      _levelsListView->UpdateData(StoredCurrentLevel(), _gameDatabaseController->LevelConsts());
      _levelsListView->SetStarsCount(stars);
      break;
    }
    case EView::PAUSE:
      _pauseView->Setup(_storageController->Sound(), _storageController->Music());
      _timerManager->FreezeGame();
      break;
    case EView::FAIL:
      _gameView->HideBoostPopup();
      break;
    case EView::SETTINGS:
      _settingsView->Setup(_storageController->Sound(), _storageController->Music());
      _settingsView->SetAppVersion(engine().application.Version(), _storageController->UserId());
      break;
    case EView::RATE: {
      engine::Ref<TouchZoneController> touchZone = _touchZoneController;
      engine()
          .tweens.MoveLocalY(_rateView->transform(), 0.0f, RATE_MODAL_MOVE_SPEED)
          .OnComplete([touchZone] {
            if (!touchZone) return;
            touchZone->SetActive(false);
            touchZone->SetState(false);
            touchZone->BlockDrag();
          });
      break;
    }
    default:
      break;
  }
}

void GameSceneContext::OnHideView(EView obj) {
  switch (obj) {
    case EView::GAME:
      OnGameViewHidden();
      break;
    case EView::DEVELOPMENT:
      _viewManager->HideView(EView::SETTINGS, true);
      break;
    case EView::RATE: {
      engine::Ref<TouchZoneController> touchZone = _touchZoneController;
      engine()
          .tweens
          .MoveLocalY(_rateView->transform(), -_canvasManager->MainCanvasHeight(),
                      RATE_MODAL_MOVE_SPEED)
          .OnComplete([touchZone] {
            if (!touchZone) return;
            touchZone->SetState(true);
            touchZone->SetActive(true);
            touchZone->UnBlockDrag();
          });
      break;
    }
    default:
      break;
  }
}

void GameSceneContext::OnPlay() {
  OnPlayLevel(StoredCurrentLevel());
}

void GameSceneContext::OnLevels() {
  OpenLevelsList();
}

void GameSceneContext::OpenLevelsList() {
  _adsManager->HideBanner();
  // Read before the list opens: opening it starts the first fill, which marks it filled.
  bool spawned = _levelsListView->IsSpawnedLevels();
  _viewManager->ShowView(EView::LEVELS, true);
  float time = spawned ? 1.0f : static_cast<float>(_levelsCount) * 0.015f;
  LoadingWrapper(nullptr, nullptr, time);
}

void GameSceneContext::OnLevelsListLevel(int levelId) {
  OnPlayLevel(levelId);
  _adsManager->ShowTopBanner(true);
  _viewManager->HideView(EView::LEVELS, true);
}

void GameSceneContext::OnSettings() {
  _viewManager->ShowView(EView::SETTINGS, true);
}

void GameSceneContext::OnPause() {
  if (StopBallsHintView* hint = _abilitiesButtonsView->GetStopBallsHintView())
    hint->SetEnabled(false);
  _viewManager->ShowView(EView::PAUSE, true);
}

void GameSceneContext::OnPauseClose() {
  _timerManager->UnFreezeGame();
  if (StopBallsHintView* hint = _abilitiesButtonsView->GetStopBallsHintView())
    hint->SetEnabled(true);
  _viewManager->HideView(EView::PAUSE, true);
}

void GameSceneContext::OnSoundToggle() {
  _timerManager->UnFreezeGame();
  engine::Ref<TimerManager> timer = _timerManager;
  _coroutineManager->SetTimeout(DURATION, [timer] {
    if (timer) timer->FreezeGame();
  });
  if (_storageController->Sound() == 1) {
    _storageController->SetSound(0);
    _soundsManager->PauseAllSounds();
  } else {
    _storageController->SetSound(1);
    _soundsManager->UnPauseAllSounds();
  }
  _pauseView->SoundToggles(_storageController->Sound());
  _settingsView->SoundToggles(_storageController->Sound());
}

void GameSceneContext::OnMusicToggle(ESound sound) {
  _timerManager->UnFreezeGame();
  engine::Ref<TimerManager> timer = _timerManager;
  _coroutineManager->SetTimeout(DURATION, [timer] {
    if (timer) timer->FreezeGame();
  });
  if (_storageController->Music() == 1) {
    _storageController->SetMusic(0);
    _soundsManager->PauseAllBackground();
  } else {
    _storageController->SetMusic(1);
    _soundsManager->UnPauseAllBackground();
    _soundsManager->TryPlayBackground(sound);
  }
  _pauseView->MusicToggles(_storageController->Music());
  _settingsView->MusicToggles(_storageController->Music());
}

void GameSceneContext::OnOpenDevelopment() {
  _viewManager->ShowView(EView::DEVELOPMENT, true);
  _adsManager->HideBanner();
}

void GameSceneContext::OnSubmitDevSettings(int level, bool isClear) {
  if (isClear) _storageController->ClearProgress();
  if (level > 0) {
    _storageController->SetCurrentLevel(std::min(level, _levelsCount));
    _viewManager->ShowView(EView::MAIN, true);
    UpdateCurrentLevelData(0);
  }
  _viewManager->HideView(EView::SETTINGS, true);
}

void GameSceneContext::OnOpenDebug() {
  _viewManager->ShowView(EView::DEBUG, true);
}

void GameSceneContext::OnDisableAds() {
  _adsManager->DisableAds();
}

void GameSceneContext::OnShowTopBanner() {
  _adsManager->ShowTopBanner(true);
}

void GameSceneContext::OnShowBottomBanner() {
  _adsManager->ShowBottomBanner(true);
}

}  // namespace salvo
