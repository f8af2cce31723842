#pragma once

#include <functional>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"
#include "model/EBrickType.h"

namespace salvo {

// The marker on a special brick: an icon that pulses while the brick waits and goes away when
// the brick breaks.
class BaseExplosion : public engine::Component {
 public:
  void SetIcon(engine::SpriteRenderer* icon) { _icon = icon; }
  engine::SpriteRenderer* Icon() const { return _icon.Get(); }
  void SetType(EBrickType brickType) { _brickType = brickType; }
  EBrickType Type() const { return _brickType; }
  bool IsAnimating() const { return _sequence.IsActive(); }

  virtual void Play();
  virtual void Stop();
  virtual void StartDefaultAnimation();
  // Ends the idle animation and hides the icon.
  void EndWarningFrame();

 protected:
  void OnDisable() override;
  void SetIconVisible(bool visible);
  // Shows the icon and loops the steps `append` adds to a sequence on it, in real time, as
  // the idle animation.
  void LoopIconAnimation(const std::function<void(engine::Tweens&, engine::TweenSequence&,
                                                  engine::Transform&)>& append);

  engine::Ref<engine::SpriteRenderer> _icon;
  engine::TweenHandle _sequence;
  EBrickType _brickType = EBrickType::DEFAULT;
};

}  // namespace salvo
