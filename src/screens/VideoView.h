#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "engine/tween/TweenHandle.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
}

namespace salvo {

class AnimationClips;
class CanvasManager;
class CoroutineManager;

// The background video player shares this class name; the continue overlay lives in its own
// namespace so that both can be linked into the game.
namespace screens {

// The continue overlay over the win video: slides in from the left, then its continue button
// starts to pulse; slides out to the left and hides.
class VideoView : public BaseView {
 public:
  static constexpr float MOVE_SPEED = 0.9f;
  static constexpr const char* CONTINUE_CLIP = "ContinueButton";

  engine::Event<> OnContinue;

  // Scene set-up.
  void Setup(CanvasManager* canvasManager, CoroutineManager* coroutineManager,
             AnimationClips* animation, engine::Button* continueButton);

  void Close() override;
  void Open() override;

 protected:
  void AddListeners() override;

 private:
  void StopPending();

  engine::Ref<CanvasManager> _canvasManager;
  engine::Ref<CoroutineManager> _coroutineManager;
  engine::Ref<AnimationClips> _animation;
  engine::Ref<engine::Button> _continueButton;
  engine::RoutineHandle _coroutine;
  engine::TweenHandle _move;
};

}  // namespace screens
}  // namespace salvo
