#pragma once

#include "engine/core/Ref.h"

namespace salvo {

class APIManager;
class AbilitiesButtonsView;
class AdaptivePositionController;
class AdsManager;
class AnalyticsManager;
class BackgroundManager;
class BricksController;
class CameraConstantWidth;
class CanvasManager;
class Configs;
class CoroutineManager;
class GameDatabaseController;
class LevelGeneratorManager;
class MoveObjectsController;
class NotificationManager;
class RemoteConfigsManager;
class SceneLimitsView;
class SocialManager;
class SoundsManager;
class SpawnerBallController;
class SpawnerBrickController;
class StorageController;
class StringsManager;
class TimerManager;
class TouchZoneController;
class ViewManager;
class WarningZoneController;

// The scene's components that the mediator talks to, as the scene builder hands them over.
// They live as long as the scene and are never replaced; the mediator holds this record as one
// member, so this is the one place they are listed. The settings are no scene object and
// outlive the scene.
struct GameSceneContextReferences {
  engine::Ref<StorageController> _storageController;
  const Configs* _configs = nullptr;
  engine::Ref<GameDatabaseController> _gameDatabaseController;
  engine::Ref<APIManager> _apiManager;
  engine::Ref<AdsManager> _adsManager;
  engine::Ref<SocialManager> _socialManager;
  engine::Ref<AnalyticsManager> _analyticsManager;
  engine::Ref<RemoteConfigsManager> _remoteConfigsManager;
  engine::Ref<NotificationManager> _notificationManager;
  engine::Ref<StringsManager> _stringsManager;
  engine::Ref<BricksController> _bricksController;
  engine::Ref<SpawnerBrickController> _bricksSpawnerManager;
  engine::Ref<SpawnerBallController> _ballSpawnerManager;
  engine::Ref<WarningZoneController> _warningZoneController;
  engine::Ref<CoroutineManager> _coroutineManager;
  engine::Ref<ViewManager> _viewManager;
  engine::Ref<TimerManager> _timerManager;
  engine::Ref<SoundsManager> _soundsManager;
  engine::Ref<LevelGeneratorManager> _levelGeneratorManager;
  engine::Ref<BackgroundManager> _backgroundManager;
  engine::Ref<CanvasManager> _canvasManager;
  engine::Ref<TouchZoneController> _touchZoneController;
  engine::Ref<MoveObjectsController> _moveObjectsController;
  engine::Ref<AbilitiesButtonsView> _abilitiesButtonsView;
  engine::Ref<SceneLimitsView> _sceneLimitsView;
  engine::Ref<AdaptivePositionController> _adaptivePositionController;
  engine::Ref<CameraConstantWidth> _cameraConstantWidth;
};

}  // namespace salvo
