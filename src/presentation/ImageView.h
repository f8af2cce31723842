#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/TweenHandle.h"

namespace salvo {

// The still background behind the field: one world sprite that fades in when a level's
// bricks have appeared and grows and brightens when a picture level is won. Pictures are
// named by the level's content and read from assets/backgrounds/NAME.png on first use; a
// picture that is missing or cannot be read is reported once and the level shows the flat
// backdrop tone of its name instead.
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
  // True when the last FadeIn found the picture's file (else the flat tone shows).
  bool ShowsPicture() const;

  // Where a picture name's file is: assets/backgrounds/NAME.png; empty for a name that is
  // not one (letters, digits, '_' and '-', at most 64).
  static std::string PicturePath(const std::string& name);

 private:
  void KillTweens();
  // The picture read from its file, null when there is none (reported once per file).
  std::shared_ptr<const engine::PixelImage> LoadPicture(const std::string& name);
  // Fades `renderer` to `opacity` over `time` of real time, as `_fade`.
  void FadeTo(engine::SpriteRenderer& renderer, float opacity, float time);

  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  std::string _picture;
  std::map<std::string, std::shared_ptr<const engine::PixelImage>> _pictures;  // null: unreadable
  engine::TweenHandle _fade;
  engine::TweenHandle _scale;
};

}  // namespace salvo
