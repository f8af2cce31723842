#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "screens/BaseView.h"

namespace engine {
class GameObject;
}

namespace salvo {

class CanvasManager;

// The loading overlay: slides down over everything, spins while it waits, slides back up one
// canvas height and then hides.
class LoadingView : public BaseView {
 public:
  static constexpr float MOVE_SPEED = 0.3f;

  // Scene set-up.
  void Setup(CanvasManager* canvasManager, engine::GameObject* spinner);

  void Close() override;
  void Open() override;

 protected:
  void OnDisable() override;

 private:
  void StartSpinner();

  engine::Ref<CanvasManager> _canvasManager;
  engine::Ref<engine::GameObject> _spinner;
  engine::TweenHandle _move;
  engine::TweenHandle _spin;
};

}  // namespace salvo
