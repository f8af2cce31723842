#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class ToastView;
class UiKit;

// The toast: a capsule with a green check and one line of text near the bottom of the safe
// area, over every screen built before it; hidden until shown. Takes no taps.
class ToastViewBuilder {
 public:
  // Where the capsule's centre sits above the safe area's bottom edge, and its height.
  static constexpr float BOTTOM_OFFSET = 230.0f;
  static constexpr float HEIGHT = 88.0f;

  static ToastView& Build(UiKit& kit, engine::GameObject& safeArea);
};

}  // namespace salvo
