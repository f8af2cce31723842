/*
 * Converts between world units, where y points up, and pixels, where y points down, around the
 * camera's position. orthographicSize_ is half the height of the view in world units, so each
 * scale divides a pixel height by twice that value. The screen methods read the current screen
 * size, while the target methods use the viewport that Graphics::DrawFrame set last.
 */
#include "engine/render/Camera.h"

#include "engine/Engine.h"
#include "engine/scene/Transform.h"

namespace engine {

Vec2 Camera::ScreenSize() const {
  const Screen& s = engine().screen;
  return {static_cast<float>(s.Width()), static_cast<float>(s.Height())};
}

float Camera::Aspect() const {
  Vec2 size = ScreenSize();
  return size.y > 0.0f ? size.x / size.y : 1.0f;
}

Vec2 Camera::ViewSize() const {
  return {2.0f * orthographicSize_ * Aspect(), 2.0f * orthographicSize_};
}

float Camera::PixelsPerUnit() const {
  return ScreenSize().y / (2.0f * orthographicSize_);
}

Vec2 Camera::WorldToScreenIn(Vec2 world, Vec2 screenSize) const {
  // With a height of 1920 and a size of 5 this is 192 pixels per unit, so a point one unit above
  // the camera lands at y = 960 - 192 = 768.
  float ppu = screenSize.y / (2.0f * orthographicSize_);
  Vec2 d = world - transform().Position();
  return {screenSize.x * 0.5f + d.x * ppu, screenSize.y * 0.5f - d.y * ppu};
}

Vec2 Camera::WorldToScreenPoint(Vec2 world) const {
  return WorldToScreenIn(world, ScreenSize());
}

Vec2 Camera::ScreenToWorldPoint(Vec2 screen) const {
  Vec2 size = ScreenSize();
  float ppu = size.y / (2.0f * orthographicSize_);
  // Written as a negation so that NaN ends here too, as does a zero height that would divide by
  // zero below.
  if (!(ppu > 0.0f)) return transform().Position();
  Vec2 c = transform().Position();
  return {c.x + (screen.x - size.x * 0.5f) / ppu, c.y - (screen.y - size.y * 0.5f) / ppu};
}

Vec2 Camera::WorldToTargetPoint(Vec2 world) const {
  return viewport_.ScreenToTarget(WorldToScreenIn(world, viewport_.screenSize));
}

float Camera::TargetPixelsPerUnit() const {
  return viewport_.screenSize.y / (2.0f * orthographicSize_) * viewport_.scale;
}

}  // namespace engine
