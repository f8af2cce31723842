#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class CanvasManager;
class CoroutineManager;
class UiKit;
namespace screens {
class VideoView;
}

// The continue overlay: a shade low on the screen and the pulsing continue button, parked off
// screen to the left until it slides in.
// Built closed under `safeArea`; the caller registers it with the view manager.
class VideoViewBuilder {
 public:
  static screens::VideoView& Build(UiKit& kit, engine::GameObject& safeArea,
                                   CanvasManager* canvasManager,
                                   CoroutineManager* coroutineManager);
};

}  // namespace salvo
