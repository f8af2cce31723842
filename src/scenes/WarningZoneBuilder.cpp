/*
 * Builds a controller over two trigger zones that share a bottom line and a width but differ in
 * tag and height. MakeZone makes each zone with its collider and view. Build puts both under one
 * root, adds a coloured band to the warning zone when graphics are given, and hands the views to
 * the controller on that root.
 */
#include "scenes/WarningZoneBuilder.h"

#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "field/WarningZoneController.h"
#include "field/WarningZoneView.h"
#include "model/FieldGeometry.h"
#include "scenes/FieldStyle.h"

namespace salvo {

namespace {

WarningZoneView& MakeZone(engine::Scene& scene, engine::Transform* parent, const char* name,
                          const char* tag, float cells, float lossLineY, float blockSize) {
  engine::GameObject& zone = scene.CreateObject(name, parent);
  zone.SetTag(tag);
  zone.SetLayer(PhysicsLayers::ZONE);
  // With a block size of 1, 3 cells give a box 3 high; centred at lossLineY + 1.5, its bottom edge
  // lies on lossLineY.
  const float height = cells * blockSize;
  // Twice the wall's inner x spans wall to wall, because the zone is centred on x = 0.
  const float width = 2.0f * FieldGeometry(blockSize).WallInnerX();
  // Bottom edge on the loss line: the zone grows upward from it when sized.
  zone.transform().SetPosition({0.0f, lossLineY + height * 0.5f});
  auto& collider = zone.AddComponent<engine::BoxCollider2D>();
  collider.SetIsTrigger(true);
  collider.SetSize({width, height});
  auto& view = zone.AddComponent<WarningZoneView>();
  view.SetBoxCollider2D(&collider);
  return view;
}

}  // namespace

WarningZoneController& WarningZoneBuilder::Build(engine::Scene& scene, engine::Transform* parent,
                                                 float lossLineY, float blockSize,
                                                 engine::Graphics* graphics) {
  engine::Scene::ConstructionScope scope(scene);
  engine::GameObject& root = scene.CreateObject("WarningZones", parent);
  WarningZoneView& warning = MakeZone(scene, &root.transform(), "WarningZone", "warningBlock",
                                      WARNING_CELLS, lossLineY, blockSize);
  WarningZoneView& distance = MakeZone(scene, &root.transform(), "DistanceZone", "distanceZone",
                                       DISTANCE_CELLS, lossLineY, blockSize);
  // Null graphics gives the same zones and controller, just without the band.
  if (graphics) {
    // A faint red band shows the warning zone's reach.
    engine::GameObject& band = scene.CreateObject("Band", &warning.transform());
    auto& sprite = band.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(graphics->GetSprite("white"));
    sprite.SetColor(
        FieldStyle::Colour(FieldStyle::kWarningZoneColour, FieldStyle::kWarningZoneAlpha));
    // The band copies the collider's size as it is now, so the two match when built.
    if (const auto* box = warning.BoxCollider()) sprite.SetSize(box->Size());
    sprite.SetSortingOrder(FieldStyle::kOrderZone);
  }
  auto& controller = root.AddComponent<WarningZoneController>();
  controller.SetWarningZoneView(&warning);
  controller.SetWarningDistanceZoneView(&distance);
  return controller;
}

}  // namespace salvo
