#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class FailView;
class UiKit;

// The fail screen's panel under the main canvas: a card over the dimmed field with the reason,
// the question, the continue button and, below it, restart.
class FailViewBuilder {
 public:
  static FailView& Build(UiKit& kit, engine::GameObject& canvas);
};

}  // namespace salvo
