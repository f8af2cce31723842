#include "presentation/ImageView.h"

#include "presentation/SpriteLookup.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"

namespace salvo {

namespace {

// A picture the atlas does not have still gets a backdrop of its own: a deep colour made from
// its name, so that levels stay told apart.
engine::Color BackdropColour(const std::string& name) {
  size_t h = std::hash<std::string>{}(name);
  auto channel = [&](int shift) {
    return 0.08f + static_cast<float>((h >> shift) & 0xff) / 255.0f * 0.22f;
  };
  return engine::Color{channel(0), channel(8), channel(16), 1.0f};
}

}  // namespace

void ImageView::FadeIn(const std::string& sprite, float opacity, float time) {
  engine::SpriteRenderer* renderer = _spriteRenderer.Get();
  if (!renderer) return;
  _picture = sprite;
  const engine::Sprite* picture =
      sprite.empty() ? nullptr : SpriteLookup::Find(engine().graphics, sprite);
  renderer->SetSprite(picture);
  engine::Color colour = picture ? engine::Color::White() : BackdropColour(sprite);
  colour.a = renderer->Alpha();
  renderer->SetColor(colour);
  KillTweens();
  engine::Ref<engine::SpriteRenderer> target(renderer);
  _fade = engine()
              .tweens
              .Fade(
                  *renderer, [target] { return target ? target->Alpha() : 0.0f; },
                  [target](float a) {
                    if (target) target->SetAlpha(a);
                  },
                  opacity, time)
              .SetUnscaled();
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
  engine::Ref<engine::SpriteRenderer> target(renderer);
  _fade = engine()
              .tweens
              .Fade(
                  *renderer, [target] { return target ? target->Alpha() : 0.0f; },
                  [target](float a) {
                    if (target) target->SetAlpha(a);
                  },
                  1.0f, fadeOutTime)
              .SetUnscaled();
}

void ImageView::KillTweens() {
  _fade.Kill();
  _scale.Kill();
}

}  // namespace salvo
