#include "scenes/FloorBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "scenes/BallTemplates.h"
#include "scenes/TouchZoneTemplate.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

constexpr Color kFloorColor = Color::Hex(0x1b2242);
constexpr Color kCurbColor = Color::Hex(0x2e3866);
constexpr Color kSeamColor = Color::Hex(0x151b36);
constexpr Color kEdgeColor = Color::Hex(0x8c98ff);
constexpr Color kGlowColor = Color::Hex(0x6f7dff, 0.14f);
constexpr Color kShadeColor = Color::Hex(0x0d1124, 0.35f);
constexpr float kSeamWidth = 0.03f;
static_assert(BallTemplates::BALL_ORDER < FloorBuilder::FLOOR_ORDER &&
                  FloorBuilder::FLOOR_ORDER < TouchZoneTemplate::CANNON_ORDER,
              "the floor covers the balls and the cannon stands on it");

void Fill(engine::Scene& scene, engine::Graphics& graphics, GameObject& parent, const char* name,
          Vec2 centre, Vec2 size, Color color, int order) {
  GameObject& object = scene.CreateObject(name, &parent.transform());
  object.transform().SetLocalPosition(centre);
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(graphics.GetSprite("white"));
  sprite.SetSize(size);
  sprite.SetColor(color);
  sprite.SetSortingOrder(order);
}

}  // namespace

void FloorBuilder::Build(engine::Scene& scene, engine::Graphics& graphics, GameObject& panel,
                         const FieldGeometry& geometry, float width, int glowOrder) {
  const int panelOrder = FLOOR_ORDER;
  // Deep enough to reach the bottom of the view with the panel risen to the top of the field.
  const float depth = geometry.TopInnerY() - geometry.ViewBottomY() + 1.0f;
  Fill(scene, graphics, panel, "Panel", {0.0f, -depth * 0.5f}, {width, depth}, kFloorColor,
       panelOrder);
  // The curb: a row of tiles, one a cell, with dark seams between them.
  Fill(scene, graphics, panel, "Curb", {0.0f, -CURB_DEPTH * 0.5f}, {width, CURB_DEPTH}, kCurbColor,
       panelOrder);
  const float cell = geometry.BlockSize();
  for (int i = -FieldGeometry::COLUMNS / 2 - 1; i <= FieldGeometry::COLUMNS / 2 + 1; ++i) {
    const float x = (static_cast<float>(i) + 0.5f) * cell;
    if (x < -width * 0.5f || x > width * 0.5f) continue;
    Fill(scene, graphics, panel, "Seam", {x, -CURB_DEPTH * 0.5f}, {kSeamWidth, CURB_DEPTH},
         kSeamColor, panelOrder);
  }
  // A soft shadow under the curb gives it a little height.
  Fill(scene, graphics, panel, "CurbShadow", {0.0f, -CURB_DEPTH - 0.04f}, {width, 0.08f},
       kShadeColor, panelOrder);
  // Where the balls come back to: a bright edge with a glow over it.
  Fill(scene, graphics, panel, "Glow", {0.0f, GLOW_HEIGHT * 0.5f},
       {2.0f * geometry.WallInnerX(), GLOW_HEIGHT}, kGlowColor, glowOrder);
  Fill(scene, graphics, panel, "SceneEndLine", {}, {width, EDGE_WIDTH}, kEdgeColor, panelOrder);
}

}  // namespace salvo
