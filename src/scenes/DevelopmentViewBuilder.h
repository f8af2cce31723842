#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class DevelopmentView;
class UiKit;

// The developer screen: the level field, clear progress and the developer actions.
// Built closed under `safeArea`; the caller registers it with the view manager.
class DevelopmentViewBuilder {
 public:
  static DevelopmentView& Build(UiKit& kit, engine::GameObject& safeArea);
};

}  // namespace salvo
