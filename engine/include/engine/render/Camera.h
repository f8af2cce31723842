#pragma once

#include "engine/core/Math.h"
#include "engine/render/Viewport.h"
#include "engine/scene/Component.h"

namespace engine {

// An orthographic camera looking at its transform's position. Screen points are Screen
// pixels with x right and y down; the view is `OrthographicSize` world units above and below
// the centre and as wide as the screen's aspect allows.
class Camera : public Component {
 public:
  float OrthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size) { orthographicSize_ = size > 1e-6f ? size : 1e-6f; }
  Color BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }

  // Screen width over height.
  float Aspect() const;
  Vec2 ScreenSize() const;
  // Visible width and height in world units.
  Vec2 ViewSize() const;
  // Screen pixels per world unit.
  float PixelsPerUnit() const;

  Vec2 WorldToScreenPoint(Vec2 world) const;
  Vec2 ScreenToWorldPoint(Vec2 screen) const;

  // Drawing: the mapping into the render target, set by Graphics before it draws.
  void SetViewport(const Viewport& viewport) { viewport_ = viewport; }
  const Viewport& CurrentViewport() const { return viewport_; }
  Vec2 WorldToTargetPoint(Vec2 world) const;
  float TargetPixelsPerUnit() const;

 private:
  Vec2 WorldToScreenIn(Vec2 world, Vec2 screenSize) const;

  float orthographicSize_ = 5.0f;
  Color backgroundColor_ = Color::Hex(0x1e2233);
  Viewport viewport_;
};

}  // namespace engine
