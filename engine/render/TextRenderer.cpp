#include "engine/render/TextRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace engine {

void TextRenderer::Draw(Painter& painter, const Camera& camera) {
  if (text_.empty() || color_.a <= 0.0f) return;
  float sizePx = fontSize_ * std::fabs(transform().LossyScale().y) * camera.TargetPixelsPerUnit();
  if (sizePx < 1.0f) return;  // too small to read; also keeps fonts from tiny sizes
  Vec2 anchor = camera.WorldToTargetPoint(transform().Position());
  painter.DrawTextRotated(text_, anchor, sizePx, color_, alignment_, transform().Rotation(), bold_);
}

}  // namespace engine
