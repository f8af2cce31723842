#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class UiKit;
class WinView;

// The win screen's panel under the main canvas: three big stars in their slots, the catalogue
// bar with its figure, restart and next buttons, the close (or home) button, and the clips
// that reveal them.
class WinViewBuilder {
 public:
  static WinView& Build(UiKit& kit, engine::GameObject& canvas);
};

}  // namespace salvo
