/*
 * Turns an obstacle type into a template whose builder fills a bare root with a body, blades, a
 * hub and a DynamicObject, plus a hinge for the physic types. The constructor looks up the sprites
 * and settles the block size once, in a Data block that each template co-owns, so templates stay
 * usable after this object is gone. Small predicates on the type pick the body, the number of
 * blades and their length. BladeLength uses the same length rule as the builder, so the two agree.
 */
#include "scenes/ObstacleTemplates.h"

#include "content/Configs.h"
#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "field/DynamicObject.h"
#include "scenes/FieldStyle.h"

namespace salvo {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

// Obstacle proportions in cells.
namespace {
// Tip to tip, so a long blade reaches 1.3 cells from the centre and a short one 0.85. These are
// the figures to check against the free space around an obstacle.
constexpr float kLongBlade = 2.6f;
constexpr float kShortBlade = 1.7f;
constexpr float kBladeThickness = 0.2f;
constexpr float kHubSize = 0.42f;
// A physic spinner keeps turning for a while after a ball knocks it, then settles.
constexpr float kSpinnerMass = 0.6f;
constexpr float kSpinnerAngularDrag = 0.6f;
}  // namespace

// Sizes are scaled by blockSize at build time. The sprites are borrowed, not owned, and have to
// outlive the templates that use them.
struct ObstacleTemplates::Data {
  float blockSize = 0.0f;  // set by the constructor
  const engine::Sprite* bar = nullptr;
  const engine::Sprite* circle = nullptr;
};

namespace {

bool IsPhysic(EDynamicType type) {
  return type == EDynamicType::PHYSIC_SPINNER || type == EDynamicType::SMALL_PHYSIC_SPINNER;
}
bool IsCross(EDynamicType type) {
  return type == EDynamicType::MILL || type == EDynamicType::SMALL_MILL;
}
// Types other than the two small ones get the long blade, so a new small type has to be added
// here.
float BladeCells(EDynamicType type) {
  return type == EDynamicType::SMALL_MILL || type == EDynamicType::SMALL_PHYSIC_SPINNER
             ? kShortBlade
             : kLongBlade;
}

const char* KindName(EDynamicType type) {
  switch (type) {
    case EDynamicType::MILL:
      return "Mill";
    case EDynamicType::SPINNER:
      return "Spinner";
    case EDynamicType::SMALL_MILL:
      return "SmallMill";
    case EDynamicType::PHYSIC_SPINNER:
      return "PhysicSpinner";
    case EDynamicType::SMALL_PHYSIC_SPINNER:
      return "SmallPhysicSpinner";
  }
  // Reached only by a value that matches no case above.
  return "Obstacle";
}

// The drawn bar is a child while its collider is on the root. Neither is given an offset, so both
// stay centred on the root and turn with it. A second call adds a second collider to the same
// root.
void AddBlade(GameObject& root, const ObstacleTemplates::Data& d, Vec2 size, Color colour) {
  GameObject& blade = root.scene().CreateObject("Blade", &root.transform());
  auto& sprite = blade.AddComponent<SpriteRenderer>();
  sprite.SetSprite(d.bar);
  // Slicing keeps the bar's corners in shape when it is stretched to a long, thin size.
  sprite.SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  sprite.SetSize(size);
  sprite.SetColor(colour);
  sprite.SetSortingOrder(FieldStyle::kOrderObstacle);
  // The shape is on the root, where DynamicObject hears the bottom line.
  auto& collider = root.AddComponent<engine::BoxCollider2D>();
  collider.SetSize(size);
  collider.SetMaterial({0.0f, 1.0f});
}

// The body goes on before the colliders and the hinge, so they find it on the root when they are
// added.
void BuildObstacle(GameObject& root, EDynamicType type, const ObstacleTemplates::Data& d) {
  root.SetLayer(PhysicsLayers::OBSTACLE);
  const float length = BladeCells(type) * d.blockSize;
  const float thickness = kBladeThickness * d.blockSize;
  const bool physic = IsPhysic(type);
  const Color colour =
      FieldStyle::Colour(physic ? FieldStyle::kPhysicSpinnerColour : FieldStyle::kObstacleColour);

  auto& body = root.AddComponent<engine::Rigidbody2D>();
  if (physic) {
    body.SetBodyType(engine::RigidbodyType2D::Dynamic);
    body.SetGravityScale(0.0f);
    body.SetMass(kSpinnerMass);
    body.SetAngularDrag(kSpinnerAngularDrag);
  } else {
    // Turned by code; kinematic so balls meet the blades' real motion.
    body.SetBodyType(engine::RigidbodyType2D::Kinematic);
  }

  AddBlade(root, d, {length, thickness}, colour);
  // The second blade swaps width and height instead of being rotated. With a block size of 0.5, a
  // MILL gets bars of 1.3 by 0.1 and 0.1 by 1.3.
  if (IsCross(type)) AddBlade(root, d, {thickness, length}, colour);

  GameObject& hub = root.scene().CreateObject("Hub", &root.transform());
  auto& hubSprite = hub.AddComponent<SpriteRenderer>();
  hubSprite.SetSprite(d.circle);
  hubSprite.SetSize({kHubSize * d.blockSize, kHubSize * d.blockSize});
  hubSprite.SetColor(FieldStyle::Colour(FieldStyle::kObstacleHubColour));
  // One order above the blades, so the hub covers the place where they cross. It is drawing only
  // and adds no collider.
  hubSprite.SetSortingOrder(FieldStyle::kOrderObstacle + 1);

  if (physic) {
    // Pinned to the world at its centre: balls can only turn it.
    auto& hinge = root.AddComponent<engine::HingeJoint2D>();
    hinge.SetAnchor({0.0f, 0.0f});
    // The joint works out its world end itself, so the template needs no position.
    hinge.SetAutoConfigureConnectedAnchor(true);
  }

  auto& dynamicObject = root.AddComponent<DynamicObject>();
  dynamicObject.SetDynamicType(type);
  dynamicObject.SetRight(true);
  // Physic spinners are turned by the balls alone.
  dynamicObject.SetSpeed(physic ? 0.0f : DynamicObject::DEFAULT_SPEED);
}

}  // namespace

ObstacleTemplates::ObstacleTemplates(engine::Graphics& graphics, float blockSize)
    : _data(std::make_shared<Data>()) {
  // Zero or a negative size falls back to the block size of a default Configs.
  _data->blockSize = blockSize > 0.0f ? blockSize : Configs().BlockSize();
  _data->bar = graphics.GetSprite("panel");
  _data->circle = graphics.GetSprite("circle");
}

float ObstacleTemplates::BladeLength(EDynamicType dynamicType) const {
  return BladeCells(dynamicType) * _data->blockSize;
}

engine::Template ObstacleTemplates::Make(EDynamicType dynamicType) const {
  // The lambda captures the shared data and not `this`, so it does not depend on this object's
  // lifetime.
  std::shared_ptr<const Data> data = _data;
  return engine::Template(KindName(dynamicType), [data, dynamicType](GameObject& root) {
    BuildObstacle(root, dynamicType, *data);
  });
}

std::vector<DynamicObjectType> ObstacleTemplates::Table() const {
  std::vector<DynamicObjectType> rows;
  // Walks the enum by number, both ends included, so the types must stay contiguous between MILL
  // and SMALL_PHYSIC_SPINNER. One added outside that range gets no row.
  for (int t = static_cast<int>(EDynamicType::MILL);
       t <= static_cast<int>(EDynamicType::SMALL_PHYSIC_SPINNER); ++t) {
    auto type = static_cast<EDynamicType>(t);
    rows.push_back({type, Make(type)});
  }
  return rows;
}

}  // namespace salvo
