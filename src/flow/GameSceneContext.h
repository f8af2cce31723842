#pragma once

#include <functional>
#include <list>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Subscriptions.h"
#include "engine/routine/Routine.h"
#include "engine/ui/PointerEventData.h"
#include "flow/GameSceneContextReferences.h"
#include "model/EAbility.h"
#include "model/ELostVariant.h"
#include "model/ESound.h"
#include "model/EView.h"
#include "progress/Level.h"

namespace engine {
class VideoPlayer;
}

namespace salvo {

class AimHintView;
class Ball;
class Brick;
class DebugView;
class DevelopmentView;
class FailView;
class GameView;
class LevelsListView;
class MainView;
class PauseView;
class RateView;
class SettingsView;
class WinView;
struct AdPlacement;

namespace background {
class VideoView;
}
namespace screens {
class VideoView;
}

// The mediator of the game scene: it holds every component and screen of the scene, listens
// to their events and turns them into calls on the others. Components never call it and rarely
// each other, so the whole flow of the game lives here: preparing and playing a level, its
// outcome, the abilities, the screens' navigation, ads and telemetry. Its source is split by
// concern: GameSceneContext.cpp (wiring), ...LevelPlay.cpp, ...Outcome.cpp, ...Startup.cpp,
// ...Abilities.cpp and ...AdsTelemetry.cpp.
// Its state is split the same way: each concern file keeps what it owns in its own record below,
// and the scene's components it talks to are one member, `_refs`, so a read of `_refs.` is a
// call on another component and never the mediator's own state.
class GameSceneContext : public engine::Component {
 public:
  static constexpr float RATE_MODAL_MOVE_SPEED = 0.3f;
  static constexpr int GAME_IMMEDIATE_TIME = 1;
  static constexpr int INCREASE_BALLS_AMOUNT = 100;
  static constexpr float DURATION = 0.2f;
  // Burst after an ability shot, whatever the settings say.
  static constexpr int NORMAL_BURST = 50;
  static constexpr int CONTINUE_STEPS = 5;
  // What the remote numbers may be for the game to stay playable; values outside are brought
  // to the nearer end where they are used. The bottom panel rises at most one brick row per
  // shot (far beyond it, one move carries the panel past the bricks and out of the field
  // before any of them is touched); a continue moves it down at most ten steps, and never more
  // than one cell below its start, so the cannon stays in the field.
  static constexpr int MOVE_UP_PERCENT_MIN = 0;
  static constexpr int MOVE_UP_PERCENT_MAX = 100;
  static constexpr int MOVE_DOWN_NUMBER_MIN = 0;
  static constexpr int MOVE_DOWN_NUMBER_MAX = 10;

  // The scene's components, as the scene builder hands them over.
  using References = GameSceneContextReferences;

  // Scene set-up, before the component wakes. `sceneLoaded` is the notice that the scene has
  // loaded (its remote values are active); the start-up runs when it is raised.
  void Setup(const References& references, engine::Event<>* sceneLoaded);
  // Share sheet of the platform: receives the text to share.
  void SetShareSheet(std::function<void(const std::string&)> share) {
    _adsTelemetry._shareSheet = std::move(share);
  }

  // The state the scene's tools and tests read (the built-in player among them).
  bool IsLevelWithVideo() const;
  int CurrentLevel() const { return _levelPlay._currentLevel; }
  int LastPassedLevel() const { return _outcome._lastPassedLevel; }
  int TotalSteps() const { return _levelPlay._totalSteps; }
  int UsedSteps() const { return _levelPlay._usedSteps; }
  int LevelsCount() const { return _startup._levelsCount; }
  ELostVariant LostVariant() const { return _outcome._lostVariant; }
  bool IsWarningDistance() const { return _levelPlay._isWarningDistance; }
  const std::string& AdType() const { return _outcome._adType; }
  const Level& CurrentLevelData() const { return _levelPlay._currentLevelData; }
  int Second() const { return _levelPlay._second; }
  int Tick() const { return _levelPlay._tick; }
  bool IsSceneStarted() const { return _startup._sceneStarted; }

  // The move step of level `lvlNum`: the block size times the remote percent.
  float GetMoveUpValue(int lvlNum) const;
  float GetMoveUpPercent(int lvlNum) const;
  // The remote number of move steps of a continue, as far as the field allows.
  int GetMoveDownNumber(float moveStep) const;
  // Calls OnPlayLevel (no caller in the scene; kept for tools).
  void PlayLevel(int index);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

 private:
  // --- level play -----------------------------------------------------------------------
  void OnPlayLevel(int lvlNum);
  void OnRestartLevel(int lvlNum);
  void Restart(int currentLevel);
  // Hides `view` once the loading overlay has slid down over it, its controls locked till
  // then: the field behind a win, fail or pause screen has no top bar and must not show while
  // the overlay comes down.
  void HideUnderLoading(EView view);
  void LoadingWrapper(std::function<void()> beforeLoading, std::function<void()> afterLoading,
                      float time);
  void PrepareLevelData(int lvlNum);
  void UpdateCurrentLevelData(int lvlNum);
  void ResetGameObjects();
  void ResetProgressBar();
  void OnStartSpawnedBricks();
  void OnFinishSpawnedBricks();
  void OnBeginDrag(const engine::PointerEventData& eventData);
  void OnDrag(const engine::PointerEventData& eventData);
  void OnEndDrag(const engine::PointerEventData& eventData);
  void AimOnBottom();
  void OnShootingStarted();
  void OnBallSpawn(int value);
  void OnShootingEnded();
  void OnBallHit(Brick* brick, Ball* ball);
  void OnBrickDestroy(Brick* brick);
  void OnBallHitEndPanel(engine::Vec2 position);
  void OnBallDestroyed(Ball& ball);
  void OnAllBallDestroyed();
  void OnChangeWarningDistanceState(bool state);
  void StartGameTimer(float duration);
  void StopGameTimer();
  void GameTick();
  void TryShowAimHint();
  void OnFirstEntrance();
  AimHintView* ChosenAimHint() const;
  void OnGameViewShown();
  void OnGameViewHidden();

  // --- outcome --------------------------------------------------------------------------
  void OnWin();
  engine::Routine DOFadeVideoPlayer();
  void OnWinVideoEnded(engine::VideoPlayer* vp);
  bool IsPlayPassedLevelAgain() const;
  // The stored current level as far as the catalogue reaches; the stored value is left as it
  // is, so a catalogue that grows again gives the player back their place.
  int StoredCurrentLevel() const;
  void OnWinIncreaseLevel();
  void OnNextLevel();
  void OnWinClose();
  void OnWinRestart();
  void OnHome();
  void OnRestart();
  void OnFailRestart();
  void OnLost(ELostVariant lostVariant);
  void OnFreeContinue();
  void SetAdType(ELostVariant lostVariant);
  void RewardedVideoAdRewardedEvent(const AdPlacement& placement);
  void RewardedVideoAdClosedEvent();
  void FreeContinueSteps(int steps);
  void OnContinue();
  void MoveDownAfterContinue(float moveStep, int count);

  // --- start-up, wiring and navigation ------------------------------------------------------
  void OnSceneLoaded();
  void StartGame();
  void SetupData();
  void TrySendDeepLink(const std::string& link);
  void AddEventListeners();
  void RemoveEventListeners();
  void OnShowView(EView obj);
  void OnHideView(EView obj);
  void OnPlay();
  void OnLevels();
  void OnSettings();
  void OpenLevelsList();
  void OnLevelsListLevel(int levelId);
  void OnPause();
  void OnPauseClose();
  void OnSoundToggle();
  void OnMusicToggle(ESound sound);
  void OnOpenDevelopment();
  void OnSubmitDevSettings(int level, bool isClear);
  void OnOpenDebug();
  void OnDisableAds();
  void OnShowTopBanner();
  void OnShowBottomBanner();
  void SetupLevels();

  // --- abilities --------------------------------------------------------------------------
  void OnAbility(EAbility ability);
  void OnBomb();
  void OnLineDown(std::function<void()> onComplete);
  void OnDevideNumbers(std::function<void()> onComplete);
  void OnIncreaseBallsAmount();
  void OnStopBalls();
  void ResetAbility();
  void TryShowAbilitiesButtons();
  void HideAbilitiesButtons();
  void SetStopBallsButtonState(bool state);
  void SetNormalLook();

  // --- ads, rating, sharing and telemetry -----------------------------------------------------
  void TryShowInterstitial(int lvl, const std::string& adType);
  void LevelFinishAd();
  void LevelRestartAd();
  void InterstitialAdShowSucceededEvent(const std::string& placement);
  void TrySendInterstitialSuccessEvent();
  void InterstitialAdClosedEvent();
  void OnBannerShowed();
  void OnBannerHid();
  void OnScreenChanged();
  // The fit moved the bottom panel's start by `y`: what measures from that start follows.
  void ShiftBottomStart(float y);
  void TryShowRateModal();
  bool IsRateModalLevel() const;
  void OnRateLater();
  void OnContinueButton();
  void OnShare();
  engine::Routine ShareUrl();
  void OnDeepLink(const std::string& link);
  void OnNotificationOpenedInBackground(const std::string& messageToken);
  void OnNotificationOpenedInForeground(const std::string& messageToken);
  void OnTokenReceived(const std::string& token);
  void OnAdvertisingIdE(const std::string& value);
  void SendEvent(const std::string& eventName) const;

  // Level play (GameSceneContextLevelPlay.cpp): the running level, its shot and its timers.
  struct LevelPlayState {
    int _totalSteps = 0;
    int _usedSteps = 0;
    int _ballsHitBottom = 0;
    int _currentLevel = 0;
    int _second = 0;
    int _tick = 0;
    bool _canShowSpeedUpAnimation = false;
    engine::RoutineHandle _setImageBackgroundCoroutine;
    engine::RoutineHandle _resetLevelVideoControllerCoroutine;
    engine::RoutineHandle _coroutine;
    engine::RoutineHandle _timer;
    Level _currentLevelData;
    bool _hasCurrentLevelData = false;
    bool _isWarningDistance = false;
    // Nesting of OnBrickDestroy while an explosion chain runs.
    int _brickDestroyDepth = 0;
    // One set of the touch zone's handlers per showing of the game screen (a hide takes out the
    // newest set).
    std::list<engine::Subscriptions> _gameViewListeners;
  };

  // Outcome (GameSceneContextOutcome.cpp): how the running attempt ended and the continue.
  struct OutcomeState {
    int _lastPassedLevel = 0;
    bool _isLost = false;
    std::string _adType;
    ELostVariant _lostVariant = ELostVariant::NONE;
  };

  // Abilities (GameSceneContextAbilities.cpp).
  struct AbilitiesState {
    // An offer of the ability buttons made while the game screen was away (the shot that lost
    // the level ended behind the fail screen).
    bool _abilitiesButtonsDeferred = false;
  };

  // Ads, rating, sharing and telemetry (GameSceneContextAdsTelemetry.cpp).
  struct AdsTelemetryState {
    std::function<void(const std::string&)> _shareSheet;
  };

  // Start-up and wiring (GameSceneContextStartup.cpp, GameSceneContext.cpp): the catalogue's
  // size and what the mediator has added to other components' events, taken out again with the
  // lists (the scene-loaded notice while enabled and the wiring of the scene's start).
  struct StartupState {
    int _levelsCount = 0;
    int _levelsPrefabsCount = 0;
    engine::Event<>* _sceneLoaded = nullptr;
    bool _sceneStarted = false;
    engine::Subscriptions _sceneLoadedListener;
    engine::Subscriptions _eventListeners;
  };

  // The screens, looked up by their EView when the scene has loaded (start-up) and read by
  // every concern.
  struct Screens {
    engine::Ref<WinView> _winView;
    engine::Ref<FailView> _failView;
    engine::Ref<MainView> _mainView;
    engine::Ref<GameView> _gameView;
    engine::Ref<RateView> _rateView;
    engine::Ref<screens::VideoView> _videoView;
    engine::Ref<PauseView> _pauseView;
    engine::Ref<SettingsView> _settingsView;
    engine::Ref<LevelsListView> _levelsListView;
    engine::Ref<DevelopmentView> _developmentView;
    engine::Ref<DebugView> _debugView;
  };

  References _refs;
  Screens _screens;
  LevelPlayState _levelPlay;
  OutcomeState _outcome;
  AbilitiesState _abilities;
  AdsTelemetryState _adsTelemetry;
  StartupState _startup;
};

}  // namespace salvo
