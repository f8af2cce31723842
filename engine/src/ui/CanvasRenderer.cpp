/*
 * Draws the enabled canvases in ascending sorting order, so that higher ones paint over lower
 * ones. For each canvas the layout groups place their children first, then a walk of the object
 * tree hands each visited object to a visitor, which draws its graphics and passes clip rectangles
 * on to the painter.
 */
#include "engine/ui/CanvasRenderer.h"

#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Painter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasWalker.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiDrawContext.h"

namespace engine {

namespace {

struct DrawVisitor {
  UiDrawContext& ctx;

  void Visit(GameObject& go, const UiWalkState& state) {
    ctx.SetAlpha(state.alpha);
    if (state.alpha <= 0.0f) return;
    const auto& components = go.Components();
    // Indexing instead of iterators keeps the loop valid if a Draw adds a component to this
    // object.
    for (size_t i = 0; i < components.size(); ++i) {
      auto* g = dynamic_cast<Graphic*>(components[i].get());
      if (g && g->IsActiveAndEnabled()) g->Draw(ctx);
    }
  }
  void PushClip(Rect canvasRect) { ctx.painter().PushClip(ctx.ToPixelRect(canvasRect)); }
  void PopClip() { ctx.painter().PopClip(); }
};

}  // namespace

void DrawCanvas(Canvas& canvas, Painter& painter, Rect viewport) {
  if (!canvas.IsActiveAndEnabled()) return;
  LayoutGroup::ApplyTree(canvas.gameObject());
  UiDrawContext ctx(painter, canvas, viewport);
  DrawVisitor visitor{ctx};
  CanvasWalker::Walk(canvas.gameObject(), visitor);
}

void DrawCanvases(Engine& engine, Painter& painter, Rect viewport) {
  // Every drawn frame sorts the canvases: into storage kept from frame to frame (taken out
  // while in use, so a draw inside a draw still gets its own).
  static thread_local std::vector<Canvas*> kept;
  std::vector<Canvas*> order = std::move(kept);
  engine.input.Events().SortedCanvases(order);
  for (Canvas* canvas : order)
    DrawCanvas(*canvas, painter, viewport);
  // Puts the buffer back for the next frame; one left here by a nested draw is replaced.
  kept = std::move(order);
}

void DrawCanvases(Engine& engine, Painter& painter, Vec2 targetSize) {
  DrawCanvases(engine, painter, Rect{0.0f, 0.0f, targetSize.x, targetSize.y});
}

}  // namespace engine
