#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// What a backend draws with. Coordinates are target pixels, x right and y down.
class Painter {
 public:
  virtual ~Painter() = default;

  // A textured (or, with a null sprite, solid) quad. Corners in order: top-left, top-right,
  // bottom-right, bottom-left.
  virtual void DrawQuad(const Sprite* sprite, const Vec2 corners[4], Color color) = 0;
  // A nine-sliced sprite in an axis-aligned pixel rectangle (rect.y is the top edge here).
  virtual void DrawSliced(const Sprite& sprite, Rect pixelRect, Color color) = 0;
  // Untextured triangles with a colour per vertex (trails, rings, particles).
  virtual void DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount) = 0;
  // One line of text in a box; `sizePx` is the font's pixel height. Text wider than the box
  // is drawn anyway, centred per the alignment.
  virtual void DrawText(std::string_view text, Rect box, float sizePx, Color color,
                        TextAlign align, TextVAlign valign, bool bold) = 0;
  virtual Vec2 MeasureText(std::string_view text, float sizePx, bool bold) = 0;
  // Clip further drawing to a pixel rectangle (scroll views); Unclip restores the previous.
  virtual void PushClip(Rect pixelRect) = 0;
  virtual void PopClip() = 0;
  virtual Vec2 TargetSize() const = 0;
};

}  // namespace engine
