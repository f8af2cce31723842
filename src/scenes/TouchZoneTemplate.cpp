#include "scenes/TouchZoneTemplate.h"

#include <vector>

#include "content/PhysicsLayers.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "field/CannonView.h"
#include "field/PathRaycaster.h"
#include "field/TouchZoneView.h"
#include "model/FieldGeometry.h"
#include "scenes/BallTemplates.h"

namespace salvo {

namespace {

using engine::Color;
using engine::Vec2;

// The cannon: a disc with a short barrel along its x axis, a thin ring around it.
constexpr float kCannonDiameter = 0.30f;
constexpr float kRingDiameter = 0.40f;
constexpr Vec2 kBarrelSize{0.16f, 0.075f};
constexpr float kBarrelOffset = 0.17f;
constexpr Color kCannonLight = Color::Hex(0xe8ecff);
constexpr Color kCannonDark = Color::Hex(0x3a4163);
constexpr Color kCannonBomb = Color::Hex(0xff6a2b);
constexpr Color kRingColor = Color::Hex(0x7d8cff, 0.55f);
// Below the cannon, on the bottom panel.
constexpr float kLabelOffset = -0.46f;
constexpr float kLabelSize = 0.2f;
constexpr Color kLabelColor = Color::Hex(0xc9d0f2);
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
  const engine::Sprite* white = graphics.GetSprite("white");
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
    auto& ringObject = scene.CreateObject("Ring", &wrap.transform());
    auto& ringSprite = ringObject.AddComponent<engine::SpriteRenderer>();
    ringSprite.SetSprite(ring);
    ringSprite.SetSize({kRingDiameter, kRingDiameter});
    ringSprite.SetColor(kRingColor);
    ringSprite.SetSortingOrder(CANNON_ORDER);

    auto& turning = scene.CreateObject("CannonTransform", &wrap.transform());
    turning.transform().SetLocalRotation(kStartAngle);
    auto& barrel = scene.CreateObject("Barrel", &turning.transform());
    barrel.transform().SetLocalPosition({kBarrelOffset, 0.0f});
    auto& barrelSprite = barrel.AddComponent<engine::SpriteRenderer>();
    barrelSprite.SetSprite(white);
    barrelSprite.SetSize(kBarrelSize);
    barrelSprite.SetColor(kCannonLight);
    barrelSprite.SetSortingOrder(CANNON_ORDER);

    auto& body = scene.CreateObject("Cannon", &turning.transform());
    body.SetLayer(PhysicsLayers::UI);
    auto& bodySprite = body.AddComponent<engine::SpriteRenderer>();
    bodySprite.SetSize({kCannonDiameter, kCannonDiameter});
    bodySprite.SetSortingOrder(CANNON_ORDER);
    auto& bodyCollider = body.AddComponent<engine::CircleCollider2D>();
    bodyCollider.SetIsTrigger(true);

    // Muzzle and ray source turn with the cannon; their up axes are its firing direction.
    auto& aim = scene.CreateObject("Aim", &turning.transform());
    aim.transform().SetLocalRotation(-90.0f);
    auto& raySource = scene.CreateObject("RaySource", &turning.transform());
    raySource.transform().SetLocalRotation(-90.0f);

    auto& labelObject = scene.CreateObject("BallsCount", &wrap.transform());
    labelObject.transform().SetLocalPosition({0.0f, kLabelOffset});
    auto& label = labelObject.AddComponent<engine::TextRenderer>();
    label.SetFontSize(kLabelSize);
    label.SetColor(kLabelColor);
    label.SetSortingOrder(LABEL_ORDER);

    auto& cannon = root.AddComponent<CannonView>();
    cannon.SetCannonWrap(&wrap);
    cannon.SetCannonBody(&body);
    cannon.SetCannonSpriteRenderer(&bodySprite);
    cannon.SetCannonCircleCollider(&bodyCollider);
    cannon.SetBallsCountLabel(&label);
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
