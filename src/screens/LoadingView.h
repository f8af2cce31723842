#pragma once

#include <functional>
#include <optional>

#include "engine/core/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenHandle.h"
#include "screens/BaseView.h"

namespace engine {
class GameObject;
class Label;
class Slider;
}  // namespace engine

namespace salvo {

class CanvasManager;

// The loading overlay: slides down over everything, spins while it waits, slides back up one
// canvas height and then hides.
class LoadingView : public BaseView {
 public:
  static constexpr float MOVE_SPEED = 0.3f;

  // Scene set-up.
  void Setup(CanvasManager* canvasManager, engine::GameObject* spinner);
  // What the overlay waits for, as a share done (0..1), or nothing: while the source tells a
  // share, `bar` shows it and `caption` reads "Preparing levels N%"; otherwise both are hidden.
  using ProgressSource = std::function<std::optional<float>()>;
  void SetProgress(ProgressSource source, engine::Slider* bar, engine::Label* caption);

  engine::Slider* ProgressBar() const { return _progressBar.Get(); }
  engine::Label* ProgressCaption() const { return _progressCaption.Get(); }

  void Update() override;

  void Close() override;
  void Open() override;

 protected:
  void OnDisable() override;

 private:
  void StartSpinner();

  void ShowProgress();

  engine::Ref<CanvasManager> _canvasManager;
  ProgressSource _progress;
  engine::Ref<engine::Slider> _progressBar;
  engine::Ref<engine::Label> _progressCaption;
  engine::Ref<engine::GameObject> _spinner;
  engine::TweenHandle _move;
  engine::TweenHandle _spin;
};

}  // namespace salvo
