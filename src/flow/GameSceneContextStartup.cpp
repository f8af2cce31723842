// Scene start-up, what happens when screens open and close, the navigation buttons, the sound
// and music switches and the developer screen.
#include <algorithm>
#include <string>

#include "content/GameDatabaseController.h"
#include "content/LevelConst.h"
#include "content/LevelGeneratorManager.h"
#include "content/LevelsBricksDatabase.h"
#include "engine/Engine.h"
#include "engine/core/GameObject.h"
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

// Brings the scene up once and then answers the events of its screens and buttons. Start-up reads
// the remote values, looks up the screens, loads the level data and shows the main screen or the
// first level. From then on a button handler mostly asks the view manager to show or hide a
// screen, while OnShowView fills it with current data and OnHideView undoes what showing it
// changed. Stored settings and progress are the shared source, so handlers write there first and
// refresh the screens from it.
void GameSceneContext::OnSceneLoaded() {
  if (_startup._sceneStarted) return;  // the start-up runs once per load of the scene
  _startup._sceneStarted = true;
  // Has to come first: the choice of win screen icon and the first-start variant below are read
  // from these values.
  _refs._remoteConfigsManager->SetupRemoteValues();
  // The panel's numbers are judged now: one out of range is told as it arrives, not at a
  // continue that may never come.
  GetMoveUpPercent(1);
  GetMoveUpPercent(2);
  GetMoveDownNumber(0.0f);
  _refs._adaptivePositionController->SetupLimits();
  ShiftBottomStart(
      _refs._adaptivePositionController->BottomShift(_refs._adaptivePositionController->Delta()));
  // The screens are looked up before StartGame, because that shows the main screen and sets up the
  // win screen through these members.
  _screens._winView = _refs._viewManager->GetView<WinView>(EView::WIN);
  _screens._failView = _refs._viewManager->GetView<FailView>(EView::FAIL);
  _screens._gameView = _refs._viewManager->GetView<GameView>(EView::GAME);
  _screens._mainView = _refs._viewManager->GetView<MainView>(EView::MAIN);
  _screens._pauseView = _refs._viewManager->GetView<PauseView>(EView::PAUSE);
  _screens._videoView = _refs._viewManager->GetView<screens::VideoView>(EView::VIDEO);
  _screens._debugView = _refs._viewManager->GetView<DebugView>(EView::DEBUG);
  _screens._rateView = _refs._viewManager->GetView<RateView>(EView::RATE);
  _screens._settingsView = _refs._viewManager->GetView<SettingsView>(EView::SETTINGS);
  _screens._levelsListView = _refs._viewManager->GetView<LevelsListView>(EView::LEVELS);
  _screens._developmentView = _refs._viewManager->GetView<DevelopmentView>(EView::DEVELOPMENT);
  if (engine::RectTransform* safeArea = _refs._canvasManager->SafeArea())
    _refs._canvasManager->SetSafeArea(engine().screen.SafeArea(), *safeArea);
  // The flag and its opposite go to the two buttons, so the win screen offers either the home icon
  // or the close one. Either object may be missing from the screen.
  bool homeIcon = _refs._remoteConfigsManager->IsNewIconCloseWinScreen();
  if (engine::GameObject* home = _screens._winView->HomeGameObject()) home->SetActive(homeIcon);
  if (engine::GameObject* close = _screens._winView->CloseGameObject()) close->SetActive(!homeIcon);
  StartGame();
  // Left to the end, so that a link is handled with the level data loaded and the services
  // started.
  TrySendDeepLink(engine().application.AbsoluteURL());
}

void GameSceneContext::OnScreenChanged() {
  // Every fit starts again from the positions and sizes before the first, so they never add.
  _refs._adsManager->PlaceBannerView();
  // Read after the banner has been placed, so the canvas works with the heights that belong to the
  // new screen.
  _refs._canvasManager->SetTopBannerHeight(_refs._adsManager->TopBannerHeight());
  _refs._canvasManager->SetBottomBannerHeight(_refs._adsManager->BottomBannerHeight());
  // The camera component is treated as optional here, unlike the others in this method.
  if (_refs._cameraConstantWidth) _refs._cameraConstantWidth->Refit();
  ShiftBottomStart(_refs._adaptivePositionController->Refit());
}

// Both receivers get the same shift, so the moving objects and the ability buttons stay in line
// with each other. The value is measured from the original layout, not from the last shift.
void GameSceneContext::ShiftBottomStart(float y) {
  _refs._moveObjectsController->ShiftStartPositions(y);
  _refs._abilitiesButtonsView->ShiftFollowStart(y);
}

// SetupData comes before the choice below, since playing a level needs the level counts and the
// listeners it prepares.
void GameSceneContext::StartGame() {
  _refs._socialManager->SocialInit();
  SetupData();
  _refs._adsManager->Init();
  _refs._apiManager->InitTokens();
  _refs._notificationManager->Init();
  // 0 plays level 1 at once; any other number is the main screen first.
  const int variant = _refs._remoteConfigsManager->Bounded(
      RemoteConfigsManager::FIRST_START_VARIANT_KEY,
      _refs._remoteConfigsManager->FirstStartVariant(), 0, 1, 1);
  // Both conditions are needed: a returning player sees the main screen even when the variant is
  // 0. In that case the loading screen is taken away here to uncover it.
  if (_refs._storageController->IsFirstEntrance() && variant == 0)
    OnPlayLevel(1);
  else
    _refs._viewManager->HideView(EView::LOADING, true);
  _refs._backgroundManager->ResetVideo(EVideo::LEVEL);
  _refs._adsManager->ShowTopBanner(true);
}

void GameSceneContext::SetupData() {
  _startup._levelsPrefabsCount = _refs._gameDatabaseController->AmountOfLevelPrefabs();
  // This count is the upper limit for progress: winning the last level and the developer screen
  // both stop at it.
  _startup._levelsCount = _refs._gameDatabaseController->AmountOfLevels();
  _levelPlay._currentLevel = StoredCurrentLevel();
  _levelPlay._currentLevelData = _refs._storageController->GetLevelById(_levelPlay._currentLevel);
  // Set together with the data it vouches for, right after the stored level has been read.
  _levelPlay._hasCurrentLevelData = true;
  // Listeners are added before the first screen is shown, so that events raised by showing it find
  // them in place.
  AddEventListeners();
  _refs._viewManager->ShowView(EView::MAIN, true);
  _refs._soundsManager->TryPlaySound();
  _refs._soundsManager->TryPlayBackground(ESound::MAIN_BACKGROUND);
  _screens._winView->SetIsBackgroundState(true);
}

// A start without a link passes an empty string, and nothing happens.
void GameSceneContext::TrySendDeepLink(const std::string& link) {
  if (!link.empty()) OnDeepLink(link);
}

// The old levels are cleared before the set-up calls, which would otherwise build on what an
// earlier run left behind.
void GameSceneContext::SetupLevels() {
  _refs._gameDatabaseController->LevelsBricksDatabase().ClearLevels();
  _refs._gameDatabaseController->SetupVariantLevels();
  _refs._gameDatabaseController->SetupLevels();
  _refs._gameDatabaseController->SetupLevelsAssets();
  _refs._levelGeneratorManager->SetupLevels(335);
}

// Screens are filled at the moment they are shown, so changes made to the stored data while they
// were hidden appear without a separate update. A screen with no case here needs no filling.
void GameSceneContext::OnShowView(EView obj) {
  switch (obj) {
    case EView::MAIN: {
      int n = StoredCurrentLevel();
      const LevelConst* level = _refs._gameDatabaseController->GetLevelConstById(n);
      // The picture is null when the level has no constants; the level number is passed on
      // regardless.
      const engine::Sprite* picture =
          level ? SpriteLookup::Find(engine().graphics, level->Image) : nullptr;
      _screens._mainView->SetupLevel(picture, n);
      break;
    }
    case EView::GAME:
      OnGameViewShown();
      break;
    case EView::LEVELS: {
      int stars = _refs._storageController->Stars();
      _screens._levelsListView->UpdateData(StoredCurrentLevel(),
                                           _refs._gameDatabaseController->LevelConsts());
      _screens._levelsListView->SetStarsCount(stars);
      break;
    }
    case EView::PAUSE:
      _screens._pauseView->Setup(_refs._storageController->Sound(),
                                 _refs._storageController->Music());
      // The matching unfreeze is in OnPauseClose, not in OnHideView, so hiding the pause screen by
      // another route does not let time run from there.
      _refs._timerManager->FreezeGame();
      break;
    case EView::FAIL:
      // The popup belongs to the game screen and would otherwise stay open behind the fail screen.
      _screens._gameView->HideBoostPopup();
      break;
    case EView::SETTINGS:
      _screens._settingsView->Setup(_refs._storageController->Sound(),
                                    _refs._storageController->Music());
      _screens._settingsView->SetAppVersion(engine().application.Version(),
                                            _refs._storageController->UserId());
      break;
    case EView::RATE: {
      // The window slides to y = 0 and the field stops taking touches once it has arrived. The
      // callback keeps its own reference and tests it, because the tween may finish after the
      // touch zone is gone.
      engine::Ref<TouchZoneController> touchZone = _refs._touchZoneController;
      engine()
          .tweens.MoveLocalY(_screens._rateView->transform(), 0.0f, RATE_MODAL_MOVE_SPEED)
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
      // Closing the developer screen takes the settings screen with it, so the player does not
      // land back there.
      _refs._viewManager->HideView(EView::SETTINGS, true);
      break;
    // The reverse of showing: the window slides down by one canvas height, for example to -1920 on
    // a canvas 1920 high, and then the touches and the drag are given back.
    case EView::RATE: {
      engine::Ref<TouchZoneController> touchZone = _refs._touchZoneController;
      engine()
          .tweens
          .MoveLocalY(_screens._rateView->transform(), -_refs._canvasManager->MainCanvasHeight(),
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

// Plays the stored level, which can be ahead of _currentLevel after a replay.
void GameSceneContext::OnPlay() {
  OnPlayLevel(StoredCurrentLevel());
}

void GameSceneContext::OnLevels() {
  OpenLevelsList();
}

void GameSceneContext::OpenLevelsList() {
  _refs._adsManager->HideBanner();
  // Read before the list opens: opening it starts the first fill, which marks it filled.
  bool spawned = _screens._levelsListView->IsSpawnedLevels();
  _refs._viewManager->ShowView(EView::LEVELS, true);
  // The first opening has to create the entries, so the overlay time grows with their number: 200
  // levels give 3 seconds. Later openings use a fixed second.
  float time = spawned ? 1.0f : static_cast<float>(_startup._levelsCount) * 0.015f;
  LoadingWrapper(nullptr, nullptr, time);
}

// The list is hidden last, so it stays up while the level is being started.
void GameSceneContext::OnLevelsListLevel(int levelId) {
  OnPlayLevel(levelId);
  _refs._adsManager->ShowTopBanner(true);
  _refs._viewManager->HideView(EView::LEVELS, true);
}

void GameSceneContext::OnSettings() {
  _refs._viewManager->ShowView(EView::SETTINGS, true);
}

// The hint is turned off before the pause screen opens, and OnPauseClose turns it on again.
// Showing the screen also freezes the game, through OnShowView.
void GameSceneContext::OnPause() {
  if (StopBallsHintView* hint = _refs._abilitiesButtonsView->GetStopBallsHintView())
    hint->SetEnabled(false);
  _refs._viewManager->ShowView(EView::PAUSE, true);
}

void GameSceneContext::OnPauseClose() {
  // Time runs again before the hint and the screen are touched, since nothing on the hide path
  // lifts the freeze.
  _refs._timerManager->UnFreezeGame();
  if (StopBallsHintView* hint = _refs._abilitiesButtonsView->GetStopBallsHintView())
    hint->SetEnabled(true);
  _refs._viewManager->HideView(EView::PAUSE, true);
}

// The pause screen has frozen the game, so time is let run for DURATION and then stopped again,
// which leaves room for a timed change on the screen.
void GameSceneContext::OnSoundToggle() {
  _refs._timerManager->UnFreezeGame();
  engine::Ref<TimerManager> timer = _refs._timerManager;
  // The timeout can outlast the scene, so it holds the timer by its own reference and tests it
  // instead of going through this object.
  _refs._coroutineManager->SetTimeout(DURATION, [timer] {
    if (timer) timer->FreezeGame();
  });
  // 1 means on, and any other stored value is treated as off and switched to 1.
  if (_refs._storageController->Sound() == 1) {
    _refs._storageController->SetSound(0);
    _refs._soundsManager->PauseAllSounds();
  } else {
    _refs._storageController->SetSound(1);
    _refs._soundsManager->UnPauseAllSounds();
  }
  // Both screens are set from the stored value, so the switch on the one that is hidden does not
  // go stale.
  _screens._pauseView->SoundToggles(_refs._storageController->Sound());
  _screens._settingsView->SoundToggles(_refs._storageController->Sound());
}

// Takes the same steps as the sound switch, but needs to know the track: turning the music on must
// also start the one that fits the calling screen.
void GameSceneContext::OnMusicToggle(ESound sound) {
  _refs._timerManager->UnFreezeGame();
  engine::Ref<TimerManager> timer = _refs._timerManager;
  _refs._coroutineManager->SetTimeout(DURATION, [timer] {
    if (timer) timer->FreezeGame();
  });
  if (_refs._storageController->Music() == 1) {
    _refs._storageController->SetMusic(0);
    _refs._soundsManager->PauseAllBackground();
  } else {
    // Stored before the track is requested, so that the request is made with the music already
    // marked as on.
    _refs._storageController->SetMusic(1);
    _refs._soundsManager->UnPauseAllBackground();
    _refs._soundsManager->TryPlayBackground(sound);
  }
  _screens._pauseView->MusicToggles(_refs._storageController->Music());
  _screens._settingsView->MusicToggles(_refs._storageController->Music());
}

void GameSceneContext::OnOpenDevelopment() {
  _refs._viewManager->ShowView(EView::DEVELOPMENT, true);
  _refs._adsManager->HideBanner();
}

// Clearing comes before setting the level, so both can be used in one go: clear with level 40
// leaves empty progress that starts at 40. The other order would wipe the level just chosen.
void GameSceneContext::OnSubmitDevSettings(int level, bool isClear) {
  if (isClear) _refs._storageController->ClearProgress();
  if (level > 0) {
    // A number past the end is cut to the last level, so 500 becomes 300 when there are 300. Zero
    // or less leaves the stored level alone.
    _refs._storageController->SetCurrentLevel(std::min(level, _startup._levelsCount));
    // Shown after the level is stored, because filling the main screen reads the stored level.
    _refs._viewManager->ShowView(EView::MAIN, true);
    UpdateCurrentLevelData(0);
  }
  _refs._viewManager->HideView(EView::SETTINGS, true);
}

void GameSceneContext::OnOpenDebug() {
  _refs._viewManager->ShowView(EView::DEBUG, true);
}

void GameSceneContext::OnDisableAds() {
  _refs._adsManager->DisableAds();
}

void GameSceneContext::OnShowTopBanner() {
  _refs._adsManager->ShowTopBanner(true);
}

void GameSceneContext::OnShowBottomBanner() {
  _refs._adsManager->ShowBottomBanner(true);
}

}  // namespace salvo
