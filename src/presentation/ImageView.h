#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"

namespace salvo {

// The still background behind the field: one world sprite that fades in when a level's
// bricks have appeared and grows and brightens when a picture level is won.
class ImageView : public engine::Component {
 public:
  static constexpr float RESET_SCALE = 0.66f;

  void SetActive(bool state) { gameObject().SetActive(state); }
  // Shows the picture named `sprite` and fades it to `opacity` over `time` (real time).
  void FadeIn(const std::string& sprite, float opacity, float time);
  void ResetImageBackground();
  void PlayAnimation(float scaleValue, float scaleTime, float fadeOutTime);

  // Scene set-up.
  void SetSpriteRenderer(engine::SpriteRenderer* renderer) { _spriteRenderer = renderer; }
  engine::SpriteRenderer* SpriteRenderer() const { return _spriteRenderer.Get(); }
  const std::string& Picture() const { return _picture; }

 private:
  void KillTweens();
  // Fades `renderer` to `opacity` over `time` of real time, as `_fade`.
  void FadeTo(engine::SpriteRenderer& renderer, float opacity, float time);

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  std::string _picture;
  engine::TweenHandle _fade;
  engine::TweenHandle _scale;
};

}  // namespace salvo
