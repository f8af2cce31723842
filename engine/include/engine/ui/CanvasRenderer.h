#pragma once

#include "engine/core/Math.h"

namespace engine {

class Canvas;
class Engine;
class Painter;

// The overlay order the engine draws the canvases at; overlays meant to cover the UI (ads,
// fades) use higher orders.
constexpr int kCanvasOverlayOrder = 0;

// Draws the enabled canvases over the world, lowest sorting order first; inside a canvas in
// hierarchy order, so later siblings are on top. `viewport` is where the canvases go on the
// target, in target pixels (y = top edge); the size-only forms cover the whole target.
void DrawCanvases(Engine& engine, Painter& painter, Rect viewport);
void DrawCanvases(Engine& engine, Painter& painter, Vec2 targetSize);
void DrawCanvas(Canvas& canvas, Painter& painter, Rect viewport);

}  // namespace engine
