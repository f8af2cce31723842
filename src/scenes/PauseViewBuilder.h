#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class PauseView;
class UiKit;

// The pause card over the dimmed field: sound and music switches, home, resume and restart.
// Built closed under `safeArea`; the caller registers it with the view manager.
class PauseViewBuilder {
 public:
  static PauseView& Build(UiKit& kit, engine::GameObject& safeArea);
};

}  // namespace salvo
