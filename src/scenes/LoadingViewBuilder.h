#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class CanvasManager;
class LoadingView;
class UiKit;

// The loading overlay: a ring of fading dots, parked one canvas height up until it slides
// down.
// Built closed under `safeArea`; the caller registers it with the view manager.
class LoadingViewBuilder {
 public:
  static LoadingView& Build(UiKit& kit, engine::GameObject& safeArea, CanvasManager* canvasManager);
};

}  // namespace salvo
