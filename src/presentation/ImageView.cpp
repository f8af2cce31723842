/*
 * Fills one sprite renderer with a level's background and animates its opacity and scale. A name
 * is resolved to a picture file first, then to a sprite, and last to a plain backdrop tone. Files
 * are read once per name and kept in a map. The fade and scale tweens are held in members, so a
 * new animation or a reset can stop the running ones before it touches the renderer.
 */
#include "presentation/ImageView.h"

#include "presentation/BackdropPalette.h"
#include "presentation/SpriteLookup.h"

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/AssetFolder.h"
#include "engine/render/PictureFile.h"
#include "engine/scene/GameObject.h"

namespace salvo {

// Only ASCII letters, digits, underscore and hyphen pass, up to 64 characters, so a name cannot
// carry a separator or dots out of the backgrounds folder: "bg_dusk" gives
// backgrounds/bg_dusk.png, "a/b" gives an empty path.
std::string ImageView::PicturePath(const std::string& name) {
  if (name.empty() || name.size() > 64) return {};
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return {};
  return (engine::AssetFolder::Path() / "backgrounds" / (name + ".png")).string();
}

std::shared_ptr<const engine::PixelImage> ImageView::LoadPicture(const std::string& name) {
  if (name.empty()) return nullptr;
  if (auto it = _pictures.find(name); it != _pictures.end()) return it->second;
  std::shared_ptr<const engine::PixelImage> picture;
  std::string path = PicturePath(name);
  if (path.empty()) {
    engine::Diagnostics::Warn(
        "backgrounds: a level names a picture that is not a picture name; showing the plain "
        "backdrop");
  } else {
    engine::Result<engine::PixelImage> read = engine::LoadPicture(path);
    if (read.Ok())
      picture = std::make_shared<const engine::PixelImage>(std::move(read).Value());
    else
      engine::Diagnostics::Warn("backgrounds: " + read.Error().ToString() +
                                "; showing the plain backdrop");
  }
  // A failed load is stored as null too, so a bad name is tried and warned about once, not at each
  // level start.
  _pictures[name] = picture;
  return picture;
}

bool ImageView::ShowsPicture() const {
  engine::SpriteRenderer* renderer = _spriteRenderer.Get();
  return renderer && renderer->GetPicture();
}

void ImageView::FadeIn(const std::string& sprite, float opacity, float time) {
  engine::SpriteRenderer* renderer = _spriteRenderer.Get();
  if (!renderer) return;
  _picture = sprite;
  std::shared_ptr<const engine::PixelImage> file = LoadPicture(sprite);
  const engine::Sprite* picture =
      file || sprite.empty() ? nullptr : SpriteLookup::Find(engine().graphics, sprite);
  renderer->SetPicture(file);
  renderer->SetSprite(picture);
  engine::Color colour = file || picture ? engine::Color::White() : BackdropPalette::Find(sprite);
  // Keeps the current alpha, since the colour's own would make the background jump before the fade
  // starts from there.
  colour.a = renderer->Alpha();
  renderer->SetColor(colour);
  KillTweens();
  FadeTo(*renderer, opacity, time);
}

void ImageView::ResetImageBackground() {
  engine::SpriteRenderer* renderer = _spriteRenderer.Get();
  if (!renderer) return;
  // Must come before the alpha is cleared, or a running fade would raise it again.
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
  // The lambdas hold this Ref and test it at each step, as the tween may outlast the renderer.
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
