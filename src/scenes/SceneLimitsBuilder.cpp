/*
 * Turns the field geometry into three box colliders, left, right and top, and leaves the bottom
 * open. They share one parent object, which is handed to the view on the holder so that the
 * boundary can be switched as a whole.
 */
#include "scenes/SceneLimitsBuilder.h"

#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "field/SceneLimitsView.h"
#include "model/FieldGeometry.h"

namespace salvo {

SceneLimitsView& SceneLimitsBuilder::Build(engine::Scene& scene, const FieldGeometry& geometry,
                                           engine::Transform* parent) {
  engine::Scene::ConstructionScope scope(scene);
  engine::GameObject& holder = scene.CreateObject("SceneLimitsView", parent);
  engine::GameObject& limits = scene.CreateObject("SceneLimits", &holder.transform());
  const float t = FieldGeometry::WALL_THICKNESS;
  const float x = geometry.WallInnerX() + t * 0.5f;
  // Placed from the top; the side walls reach below the lowest bottom line a screen fit makes.
  const engine::Vec2 origin = parent ? parent->Position() : engine::Vec2{};
  const float top = geometry.TopInnerY();
  const float bottom = geometry.SceneEndY() - 1.0f - 2.0f * geometry.FitShiftLimit();
  // The extra two thicknesses let the side walls overshoot by `t` at each end, which closes the
  // corners beside the top wall.
  const float height = top - bottom + 2.0f * t;
  auto wall = [&](const char* name, engine::Vec2 at, engine::Vec2 size) {
    engine::GameObject& w = scene.CreateObject(name, &limits.transform());
    w.SetLayer(PhysicsLayers::WALL);
    // The geometry gives field positions, so the parent's own position is taken off to get local
    // ones.
    w.transform().SetLocalPosition(at - origin);
    auto& box = w.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetMaterial({0.0f, 1.0f});
  };
  wall("LeftWall", {-x, (top + bottom) * 0.5f}, {t, height});
  wall("RightWall", {x, (top + bottom) * 0.5f}, {t, height});
  // Spans to the outer faces of the side walls: with an inner face at 5 and `t` of 1, `x` is 5.5
  // and the width 12.
  wall("Top", {0.0f, top + t * 0.5f}, {2.0f * x + t, t});
  auto& view = holder.AddComponent<SceneLimitsView>();
  view.SetSceneLimits(&limits);
  return view;
}

}  // namespace salvo
