/*
 * Draws a picture into the element's pixel rect without distorting it: COVER narrows the part of
 * the picture that is sampled, CONTAIN shrinks and centres the target box.
 */
#include "services/AdPicture.h"

#include "engine/render/Painter.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDrawContext.h"

namespace salvo {

void AdPicture::Draw(engine::UiDrawContext& ctx) {
  if (!_picture || _picture->Empty()) return;
  engine::Rect box = ctx.ToPixelRect(rectTransform().CanvasRect());
  // Written as negations so that a NaN size is turned away as well.
  if (!(box.width > 0.0f) || !(box.height > 0.0f)) return;
  const float boxAspect = box.width / box.height;
  const float aspect = static_cast<float>(_picture->width) / static_cast<float>(_picture->height);
  engine::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
  if (_fit == Fit::COVER) {
    // A 2:1 picture in a square box gets uv.width 0.5 and uv.x 0.25: its middle half.
    if (aspect > boxAspect) {
      uv.width = boxAspect / aspect;
      uv.x = (1.0f - uv.width) * 0.5f;
    } else {
      uv.height = aspect / boxAspect;
      uv.y = (1.0f - uv.height) * 0.5f;
    }
  } else if (aspect > boxAspect) {
    const float h = box.width / aspect;
    box.y += (box.height - h) * 0.5f;
    box.height = h;
  } else {
    const float w = box.height * aspect;
    box.x += (box.width - w) * 0.5f;
    box.width = w;
  }
  ctx.painter().DrawImage(*_picture, uv, box, DrawColor(ctx));
}

}  // namespace salvo
