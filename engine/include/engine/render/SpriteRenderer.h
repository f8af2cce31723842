#pragma once

#include <memory>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/PixelImage.h"
#include "engine/render/Sprite.h"

namespace engine {

// Draws a sprite centred on its transform. Size in world units: the sprite's pixel size over
// its pixels per unit, or an explicit size; either is multiplied by the transform's scale.
// A null sprite draws a solid rectangle (1 x 1 unless a size is set).
class SpriteRenderer : public Drawable {
 public:
  enum class DrawMode { Simple, Sliced };

  const Sprite* GetSprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }
  // A picture read at run time (a level's background) drawn in place of the sprite, upright
  // and whole; null: the sprite again.
  const PixelImage* GetPicture() const { return picture_.get(); }
  void SetPicture(std::shared_ptr<const PixelImage> picture) { picture_ = std::move(picture); }
  Color GetColor() const { return color_; }
  void SetColor(Color color) { color_ = color; }
  float Alpha() const { return color_.a; }
  void SetAlpha(float alpha) { color_.a = alpha; }
  bool FlipX() const { return flipX_; }
  void SetFlipX(bool flip) { flipX_ = flip; }
  bool FlipY() const { return flipY_; }
  void SetFlipY(bool flip) { flipY_ = flip; }
  // Sliced keeps the sprite's nine-slice borders at their own size while the middle stretches.
  DrawMode GetDrawMode() const { return drawMode_; }
  void SetDrawMode(DrawMode mode) { drawMode_ = mode; }

  // Local size before the transform's scale.
  Vec2 Size() const;
  void SetSize(Vec2 size) {
    size_ = size;
    hasSize_ = true;
  }
  void ResetSize() { hasSize_ = false; }
  // Size after the transform's scale.
  Vec2 WorldSize() const;

  void Draw(Painter& painter, const Camera& camera) override;

 private:
  const Sprite* sprite_ = nullptr;
  std::shared_ptr<const PixelImage> picture_;
  Color color_ = Color::White();
  Vec2 size_{1, 1};
  bool hasSize_ = false;
  bool flipX_ = false;
  bool flipY_ = false;
  DrawMode drawMode_ = DrawMode::Simple;
};

}  // namespace engine
