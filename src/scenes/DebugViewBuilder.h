#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class DebugView;
class UiKit;

// The debug screen: the device's lines and a close button.
// Built closed under `safeArea`; the caller registers it with the view manager.
class DebugViewBuilder {
 public:
  static DebugView& Build(UiKit& kit, engine::GameObject& safeArea);
};

}  // namespace salvo
