#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class StartView;
class UiKit;

// The start screen's panel: the title over the bricks' accents and the loading progress bar
// with its figure.
// Built closed under `safeArea`; the caller registers it with the view manager.
class StartViewBuilder {
 public:
  static StartView& Build(UiKit& kit, engine::GameObject& safeArea);
};

}  // namespace salvo
