#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class CanvasManager;
class CoroutineManager;
class LevelsListView;
class StorageController;
class UiKit;

// The levels list: the stars count, the close button and a scrolling grid of level tiles.
// Built closed under `safeArea`; the caller registers it with the view manager.
class LevelsListViewBuilder {
 public:
  static LevelsListView& Build(UiKit& kit, engine::GameObject& safeArea,
                               StorageController* storageController,
                               CoroutineManager* coroutineManager, CanvasManager* canvasManager);
};

}  // namespace salvo
