#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Sprite.h"

namespace engine {

class PixelImage;

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// What a backend draws with. Coordinates are target pixels, x right and y down; a pixel Rect
// here has y at its top edge.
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
  virtual void DrawText(std::string_view text, Rect box, float sizePx, Color color, TextAlign align,
                        TextVAlign valign, bool bold) = 0;
  virtual Vec2 MeasureText(std::string_view text, float sizePx, bool bold) = 0;
  // Clip further drawing to a pixel rectangle (scroll views); Unclip restores the previous.
  virtual void PushClip(Rect pixelRect) = 0;
  virtual void PopClip() = 0;
  virtual Vec2 TargetSize() const = 0;

  // As DrawSliced, with the borders drawn at `borderScale` target pixels per texel (DrawSliced
  // draws them at one pixel per texel). Borders shrink evenly when the rectangle is too small.
  // The default splits the sprite into nine DrawQuad calls.
  virtual void DrawSlicedScaled(const Sprite& sprite, Rect pixelRect, Color color,
                                float borderScale);
  // One line of text turned by `degrees` (counter-clockwise on screen) about `anchor`, which is
  // the left end, centre or right end of the line by `align`, at its vertical middle. The
  // default ignores the turn and draws through DrawText.
  virtual void DrawTextRotated(std::string_view text, Vec2 anchor, float sizePx, Color color,
                               TextAlign align, float degrees, bool bold);
  // The part `uv` (normalised, y down) of a CPU picture in an axis-aligned pixel rectangle,
  // tinted by `color`. The picture is uploaded on its first draw and again when its version
  // changes. The default draws nothing (backends that keep no pixels).
  virtual void DrawImage(const PixelImage& image, Rect uv, Rect pixelRect, Color color);
};

}  // namespace engine
