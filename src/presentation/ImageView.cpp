#include "presentation/ImageView.h"

#include "presentation/BackdropPalette.h"
#include "presentation/SpriteLookup.h"

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace salvo {

void ImageView::FadeIn(const std::string& sprite, float opacity, float time) {
  engine::SpriteRenderer* renderer = _spriteRenderer.Get();
  if (!renderer) return;
  _picture = sprite;
  const engine::Sprite* picture =
      sprite.empty() ? nullptr : SpriteLookup::Find(engine().graphics, sprite);
  renderer->SetSprite(picture);
  engine::Color colour = picture ? engine::Color::White() : BackdropPalette::Find(sprite);
  colour.a = renderer->Alpha();
  renderer->SetColor(colour);
  KillTweens();
  FadeTo(*renderer, opacity, time);
}

void ImageView::ResetImageBackground() {
  engine::SpriteRenderer* renderer = _spriteRenderer.Get();
  if (!renderer) return;
  KillTweens();
  renderer->SetAlpha(0.0f);
  renderer->transform().SetLocalScale({RESET_SCALE, RESET_SCALE});
}

void ImageView::PlayAnimation(float scaleValue, float scaleTime, float fadeOutTime) {
  engine::SpriteRenderer* renderer = _spriteRenderer.Get();
  if (!renderer) return;
  KillTweens();
  _scale = engine().tweens.Scale(renderer->transform(), scaleValue, scaleTime).SetUnscaled();
  FadeTo(*renderer, 1.0f, fadeOutTime);
}

void ImageView::FadeTo(engine::SpriteRenderer& renderer, float opacity, float time) {
  engine::Ref<engine::SpriteRenderer> target(&renderer);
  _fade = engine()
              .tweens
              .Fade(
                  renderer, [target] { return target ? target->Alpha() : 0.0f; },
                  [target](float a) {
                    if (target) target->SetAlpha(a);
                  },
                  opacity, time)
              .SetUnscaled();
}

void ImageView::KillTweens() {
  _fade.Kill();
  _scale.Kill();
}

}  // namespace salvo
