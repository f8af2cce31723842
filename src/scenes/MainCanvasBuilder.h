#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class CanvasManager;
class UiKit;
class ViewManager;

// What the screens are built into.
struct MainCanvas {
  engine::GameObject* canvas = nullptr;
  // The container of every screen, fitted to the screen's safe area.
  engine::GameObject* safeArea = nullptr;
  // The main screen's backdrop, past the safe area; closed until the main screen opens it.
  engine::GameObject* defaultBackground = nullptr;
  CanvasManager* canvasManager = nullptr;
  ViewManager* viewManager = nullptr;
};

// The main canvas with its CanvasManager and ViewManager, the main screen's backdrop and the
// safe-area container, in the kit's scene. Built before any screen.
class MainCanvasBuilder {
 public:
  static MainCanvas Build(UiKit& kit);
};

}  // namespace salvo
