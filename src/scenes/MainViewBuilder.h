#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class MainView;
class UiKit;

// The main screen's panel: the title, the level card (placeholder art under the level's
// picture), the level number, the play and levels buttons and the play button's breathing.
// `defaultBackground` is the canvas' backdrop that the screen opens with it.
// Built closed under `safeArea`; the caller registers it with the view manager.
class MainViewBuilder {
 public:
  static MainView& Build(UiKit& kit, engine::GameObject& safeArea,
                         engine::GameObject* defaultBackground);
};

}  // namespace salvo
