#include "scenes/TouchZoneTemplate.h"

#include <vector>

#include "content/PhysicsLayers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/GameObject.h"
#include "field/CannonView.h"
#include "field/PathRaycaster.h"
#include "field/TouchZoneView.h"
#include "model/FieldGeometry.h"
#include "scenes/BallTemplates.h"

namespace salvo {

namespace {

using engine::Color;
using engine::Vec2;

// The cannon: a round body with a light rim over a barrel that follows the aim, standing on a
// small base on the floor line. The wrap sits CANNON_OFFSET above the line.
constexpr float kCannonDiameter = 0.34f;
constexpr Vec2 kBarrelSize{0.27f, 0.12f};
constexpr float kBarrelOffset = 0.2f;
constexpr Vec2 kMuzzleSize{0.06f, 0.145f};
constexpr float kMuzzleOffset = 0.31f;
constexpr Vec2 kBaseSize{0.5f, 0.1f};
constexpr float kBaseY = -FieldGeometry::CANNON_OFFSET + kBaseSize.y * 0.5f;
constexpr Color kCannonLight = Color::Hex(0xe8ecff);
constexpr Color kCannonDark = Color::Hex(0x4b58b0);
constexpr Color kCannonBomb = Color::Hex(0xff6a2b);
constexpr Color kRimColor = Color::Hex(0xffffff, 0.6f);
constexpr Color kBarrelColor = Color::Hex(0xc9d3f5);
constexpr Color kMuzzleColor = Color::Hex(0x3fcf98);
constexpr Color kBaseColor = Color::Hex(0x384275);
constexpr Color kShineColor = Color::Hex(0xffffff, 0.32f);
// Beside the cannon, a little above its middle so that balls sliding home along the floor
// pass under it (CannonView picks the side).
constexpr float kLabelSize = 0.2f;
constexpr float kLabelY = 0.12f;
constexpr Color kLabelColor = Color::Hex(0xe8ecff);
// The cannon starts pointing straight up.
constexpr float kStartAngle = 90.0f;

}  // namespace

std::vector<CannonData> TouchZoneTemplate::CannonLooks(engine::Graphics& graphics) {
  const engine::Sprite* circle = graphics.GetSprite("circle");
  return {
      {ECannon::DEFAULT, circle, kCannonLight, {}, 0.0f, {1.0f, 1.0f}, {}, kCannonDiameter * 0.5f},
      {ECannon::BLACK, circle, kCannonDark, {}, 0.0f, {1.0f, 1.0f}, {}, kCannonDiameter * 0.5f},
      {ECannon::BOMB, circle, kCannonBomb, {}, 0.0f, {1.15f, 1.15f}, {}, kCannonDiameter * 0.575f},
  };
}

engine::Template TouchZoneTemplate::Make(engine::Graphics& graphics, const Configs& configs) {
  const engine::Sprite* ring = graphics.GetSprite("ring");
  const engine::Sprite* panel = graphics.GetSprite("panel");
  const engine::Sprite* glow = graphics.GetSprite("glow");
  std::vector<CannonData> cannons = CannonLooks(graphics);
  engine::Template pathDot = BallTemplates::PathDot(graphics);
  engine::Template centerDot = BallTemplates::CenterPathDot(graphics);
  const Configs* settings = &configs;
  const FieldGeometry geometry(configs.BlockSize());

  return engine::Template("TouchZone", [=](engine::GameObject& root) {
    engine::Scene& scene = root.scene();
    root.SetLayer(PhysicsLayers::UI);
    root.transform().SetPosition({0.0f, geometry.SceneEndY()});

    // Drags start anywhere over the field: the zone reaches from below the view to the top.
    auto& area = root.AddComponent<engine::BoxCollider2D>();
    area.SetIsTrigger(true);
    const float bottom = geometry.ViewBottomY() - geometry.SceneEndY() - 1.0f;
    // The screen fit moves the field's top and bottom apart by up to twice its limit.
    const float top = geometry.TopInnerY() - geometry.SceneEndY() + 2.0f * geometry.FitShiftLimit();
    const float width = 2.0f * (geometry.WallInnerX() + FieldGeometry::WALL_THICKNESS);
    area.SetSize({width, top - bottom});
    area.SetOffset({0.0f, (top + bottom) * 0.5f});

    auto& dots = scene.CreateObject("AimDots", &root.transform());
    dots.SetActive(false);

    auto& wrap = scene.CreateObject("CannonWrap", &root.transform());
    wrap.transform().SetLocalPosition({0.0f, FieldGeometry::CANNON_OFFSET});
    auto sprite = [&](engine::GameObject& object, const engine::Sprite* look, Vec2 size,
                      Color color, int order) -> engine::SpriteRenderer& {
      auto& r = object.AddComponent<engine::SpriteRenderer>();
      r.SetSprite(look);
      r.SetSize(size);
      r.SetColor(color);
      r.SetSortingOrder(order);
      return r;
    };
    auto& base = scene.CreateObject("Base", &wrap.transform());
    base.transform().SetLocalPosition({0.0f, kBaseY});
    sprite(base, panel, kBaseSize, kBaseColor, CANNON_ORDER - 1)
        .SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);

    auto& turning = scene.CreateObject("CannonTransform", &wrap.transform());
    turning.transform().SetLocalRotation(kStartAngle);
    // The drawn barrel turns on a pivot of its own, which the cannon view keeps off the floor.
    auto& pivot = scene.CreateObject("BarrelPivot", &wrap.transform());
    pivot.transform().SetLocalRotation(kStartAngle);
    auto& barrel = scene.CreateObject("Barrel", &pivot.transform());
    barrel.transform().SetLocalPosition({kBarrelOffset, 0.0f});
    sprite(barrel, panel, kBarrelSize, kBarrelColor, CANNON_ORDER - 1)
        .SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
    auto& muzzle = scene.CreateObject("Muzzle", &pivot.transform());
    muzzle.transform().SetLocalPosition({kMuzzleOffset, 0.0f});
    sprite(muzzle, panel, kMuzzleSize, kMuzzleColor, CANNON_ORDER - 1)
        .SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);

    auto& body = scene.CreateObject("Cannon", &turning.transform());
    body.SetLayer(PhysicsLayers::UI);
    auto& bodySprite = body.AddComponent<engine::SpriteRenderer>();
    bodySprite.SetSize({kCannonDiameter, kCannonDiameter});
    bodySprite.SetSortingOrder(CANNON_ORDER);
    auto& bodyCollider = body.AddComponent<engine::CircleCollider2D>();
    bodyCollider.SetIsTrigger(true);
    auto& rim = scene.CreateObject("Rim", &body.transform());
    sprite(rim, ring, {kCannonDiameter, kCannonDiameter}, kRimColor, CANNON_ORDER);
    // A soft light on the upper left that does not turn with the aim.
    auto& shine = scene.CreateObject("Shine", &wrap.transform());
    shine.transform().SetLocalPosition({-0.05f, 0.05f});
    sprite(shine, glow, {0.16f, 0.16f}, kShineColor, CANNON_ORDER);

    // Muzzle and ray source turn with the cannon; their up axes are its firing direction.
    auto& aim = scene.CreateObject("Aim", &turning.transform());
    aim.transform().SetLocalRotation(-90.0f);
    auto& raySource = scene.CreateObject("RaySource", &turning.transform());
    raySource.transform().SetLocalRotation(-90.0f);

    auto& labelObject = scene.CreateObject("BallsCount", &wrap.transform());
    labelObject.transform().SetLocalPosition({0.0f, kLabelY});
    auto& label = labelObject.AddComponent<engine::TextRenderer>();
    label.SetFontSize(kLabelSize);
    label.SetBold(true);
    label.SetColor(kLabelColor);
    label.SetSortingOrder(LABEL_ORDER);

    auto& cannon = root.AddComponent<CannonView>();
    cannon.SetCannonWrap(&wrap);
    cannon.SetCannonBody(&body);
    cannon.SetCannonSpriteRenderer(&bodySprite);
    cannon.SetCannonCircleCollider(&bodyCollider);
    cannon.SetBallsCountLabel(&label);
    cannon.SetBarrel(&turning.transform(), &pivot.transform());
    cannon.SetCannonData(cannons);
    cannon.SetCannon(ECannon::DEFAULT);
    cannon.SetBallsCount(settings->BallsPerShot());

    auto& raycaster = root.AddComponent<PathRaycaster>();
    raycaster.SetConfigs(settings);
    raycaster.SetPathParticle(pathDot);
    raycaster.SetCenterPathParticle(centerDot);
    raycaster.SetAimParticlesParent(&dots);
    raycaster.SetAim(&aim.transform());
    raycaster.SetRaySource(&raySource.transform());

    auto& view = root.AddComponent<TouchZoneView>();
    view.SetCannon(&cannon);
    view.SetPathRaycaster(&raycaster);
    view.SetAim(&aim.transform());
    view.SetCannonTransform(&turning.transform());
  });
}

}  // namespace salvo
