/*
 * Builds each screen under the canvas' safe area and hands it to the view manager as soon as its
 * builder returns. The context's managers and configs are only passed through, each to the
 * builders that take it. The levels list and the loading screen are also kept by name, because the
 * last step ties them together: the loading screen is given a function that reads how far the list
 * has filled.
 */
#include "scenes/GameScreensBuilder.h"

#include <optional>

#include "scenes/DebugViewBuilder.h"
#include "scenes/DevelopmentViewBuilder.h"
#include "scenes/FailViewBuilder.h"
#include "scenes/GameViewBuilder.h"
#include "scenes/LevelsListViewBuilder.h"
#include "scenes/LoadingViewBuilder.h"
#include "scenes/MainCanvasBuilder.h"
#include "scenes/MainViewBuilder.h"
#include "scenes/PauseViewBuilder.h"
#include "scenes/RateViewBuilder.h"
#include "scenes/SettingsViewBuilder.h"
#include "scenes/VideoViewBuilder.h"
#include "scenes/WinViewBuilder.h"
#include "screens/DebugView.h"
#include "screens/DevelopmentView.h"
#include "screens/FailView.h"
#include "screens/GameView.h"
#include "screens/LevelsListView.h"
#include "screens/LoadingView.h"
#include "screens/MainView.h"
#include "screens/PauseView.h"
#include "screens/RateView.h"
#include "screens/SettingsView.h"
#include "screens/VideoView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"

namespace salvo {

void GameScreensBuilder::Build(const Context& c) {
  UiKit& kit = c.kit;
  // The canvas must already hold its safe area and view manager, as both are dereferenced here.
  engine::GameObject& safeArea = *c.canvas.safeArea;
  ViewManager& views = *c.canvas.viewManager;
  views.AddView(MainViewBuilder::Build(kit, safeArea, c.canvas.defaultBackground));
  views.AddView(GameViewBuilder::Build(kit, safeArea));
  views.AddView(PauseViewBuilder::Build(kit, safeArea));
  views.AddView(SettingsViewBuilder::Build(kit, safeArea, c.configs));
  views.AddView(WinViewBuilder::Build(kit, safeArea));
  views.AddView(FailViewBuilder::Build(kit, safeArea));
  LevelsListView& levels = LevelsListViewBuilder::Build(kit, safeArea, c.storageController,
                                                        c.coroutineManager, c.canvas.canvasManager);
  views.AddView(levels);
  views.AddView(
      RateViewBuilder::Build(kit, safeArea, c.coroutineManager, c.analyticsManager, c.iarManager));
  views.AddView(DevelopmentViewBuilder::Build(kit, safeArea));
  views.AddView(DebugViewBuilder::Build(kit, safeArea));
  views.AddView(VideoViewBuilder::Build(kit, safeArea, c.canvas.canvasManager, c.coroutineManager));
  // Built after every other screen so that it covers them all, the levels list included.
  LoadingView& loading = LoadingViewBuilder::Build(kit, safeArea, c.canvas.canvasManager);
  views.AddView(loading);
  // The overlay held over the levels list's first fill shows the fill going on.
  engine::Ref<LevelsListView> list = &levels;
  // The function outlives this call, so it captures its own copy of the Ref and no reference to a
  // local.
  loading.SetProgress(
      [list]() -> std::optional<float> {
        // Without a list, or with the list hidden, there is no fill to report. The null test has
        // to come first, since the second test goes through the Ref.
        if (!list || !list->gameObject().ActiveInHierarchy()) return std::nullopt;
        return list->FillProgress();
      },
      loading.ProgressBar(), loading.ProgressCaption());
}

}  // namespace salvo
