#include "flow/LoadingSceneContext.h"

#include <algorithm>

#include "engine/Engine.h"
#include "progress/StorageController.h"
#include "screens/StartProgressBar.h"
#include "screens/StartView.h"
#include "screens/ViewManager.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteServiceManager.h"
#include "util/Logger.h"

namespace salvo {

void LoadingSceneContext::Setup(const References& references, float remoteTimeLimit) {
  _storageController = references._storageController;
  _viewManager = references._viewManager;
  _analyticsManager = references._analyticsManager;
  _remoteServiceManager = references._remoteServiceManager;
  _remoteTimeLimit = remoteTimeLimit;
}

// The screen never dims while loading. Full screen is the phone's own state; a desktop window
// is left as the player sized it.
void LoadingSceneContext::Awake() {
  engine().screen.SetSleepTimeout(engine::Screen::kNeverSleep);
}

void LoadingSceneContext::Start() {
  // The first records are written before anything of the remote configuration runs.
  if (_storageController && _storageController->IsFirstEntrance()) {
    if (_analyticsManager) _analyticsManager->SendEvent("first_initialized");
    _storageController->InitGameData();
  }
  if (RemoteServiceManager* remote = _remoteServiceManager.Get()) {
    remote->Init();
    // The event can only come in a later frame, so the subscription is in time.
    remote->OnFetchedRemoteConfigs.Add(this, &LoadingSceneContext::OnConfigsSetup);
  }
  engine::StartRoutine(*this, LoadAsyncScene());
}

void LoadingSceneContext::OnDestroy() {
  if (RemoteServiceManager* remote = _remoteServiceManager.Get())
    remote->OnFetchedRemoteConfigs.Remove(this, &LoadingSceneContext::OnConfigsSetup);
}

void LoadingSceneContext::OnConfigsSetup() {
  _allowSceneActivation = true;
}

void LoadingSceneContext::CheckTimeLimit() {
  if (_allowSceneActivation) return;
  _waited += engine().time.UnscaledDeltaTime();
  if (_waited < _remoteTimeLimit) return;
  _allowSceneActivation = true;
  Logger::Info("Remote config: no answer in ", _remoteTimeLimit,
               " s; the game starts with the values the service holds");
}

engine::Routine LoadingSceneContext::LoadAsyncScene() {
  _asyncLoad =
      engine().sceneManager.LoadSceneAsync(GAME_SCENE_BUILD_INDEX, engine::LoadSceneMode::Single);
  engine::Ref<engine::SceneLoadOperation> asyncLoad = _asyncLoad;
  if (!asyncLoad) co_return;
  asyncLoad->SetAllowSceneActivation(false);

  StartView* startView = _viewManager ? _viewManager->GetView<StartView>(EView::START) : nullptr;
  engine::Ref<StartProgressBar> progressBar(startView ? startView->StartProgressBar() : nullptr);
  if (progressBar) progressBar->StartLoading(LOADING_MAX_VALUE, LOADING_TIME);

  constexpr float kReady = engine::SceneLoadOperation::kReadyProgress;
  while (asyncLoad && !asyncLoad->IsDone()) {
    CheckTimeLimit();
    const float p = std::clamp(asyncLoad->Progress() / kReady, 0.0f, 1.0f);
    if (asyncLoad->Progress() >= kReady && _allowSceneActivation) {
      if (progressBar) {
        // The fake animation must not write over the final state in this frame's tweens.
        engine().tweens.Kill(*progressBar);
        // The slider's range is 0..1: full.
        progressBar->SetSliderValue(p);
        progressBar->SetProgressText(StartProgressBar::FormatProgress(100.0f, p));
      }
      asyncLoad->SetAllowSceneActivation(true);
    }
    co_await engine::WaitForNextFrame{};
  }
}

}  // namespace salvo
