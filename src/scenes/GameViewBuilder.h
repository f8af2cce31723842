#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class GameView;
class UiKit;

// The display over the play field: the top panel with pause, level number, step progress and
// stars, the steps left, the speed-boost hint and the two aiming hints.
// Built closed under `safeArea`; the caller registers it with the view manager.
class GameViewBuilder {
 public:
  static GameView& Build(UiKit& kit, engine::GameObject& safeArea);
};

}  // namespace salvo
