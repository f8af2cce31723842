/*
 * Builds the templates for the brick kinds. The constructor looks up sprites and band styles once
 * into a Data block; Make captures that block in a template, and BuildBrick furnishes a root from
 * it: collider and logic on the root, body, number and marker on a squashing child, and frame,
 * bursts and flash beside it. Data is shared, not copied, so templates keep it alive after their
 * BrickTemplates is gone, and a later SetStyles also reaches bricks they build afterwards.
 */
#include "scenes/BrickTemplates.h"

#include <string>

#include "content/Configs.h"
#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "field/BaseExplosion.h"
#include "field/BaseParticleView.h"
#include "field/Brick.h"
#include "field/BrickStyleView.h"
#include "field/ExplosionBomb.h"
#include "field/ExplosionParticleView.h"
#include "field/Moving.h"
#include "scenes/FieldArt.h"
#include "scenes/FieldStyle.h"
#include "util/CoroutineManager.h"

namespace salvo {

using engine::Color;
using engine::GameObject;
using engine::SpriteRenderer;
using engine::Vec2;

// The sprite pointers are borrowed from the graphics passed to the constructor, so those sprites
// must outlive the templates that share this block.
struct BrickTemplates::Data {
  float blockSize = 0.0f;  // set by the constructor
  engine::Ref<CoroutineManager> coroutineManager;
  std::vector<BrickStyleData> styles;
  // The "panel" sprite in plain white, not the `white` sprite below.
  TintedSprite whiteSprite;
  const engine::Sprite* brick = nullptr;
  const engine::Sprite* plain = nullptr;
  const engine::Sprite* white = nullptr;
  const engine::Sprite* ring = nullptr;
  const engine::Sprite* circle = nullptr;
  const engine::Sprite* glow = nullptr;
  const engine::Sprite* arrow = nullptr;

  // Side of the template's tile: the look at rest divided by the scale bricks rest at.
  float Tile() const { return blockSize * FieldStyle::kBrickFill / FieldStyle::kBrickRestScale; }
  // Side of a whole cell in the template's own units. Dividing by the rest scale cancels the scale
  // the brick is later given: if a block were 0.6 and the rest scale 0.5, Cell would be 1.2, and
  // 1.2 * 0.5 is 0.6 again on the field.
  float Cell() const { return blockSize / FieldStyle::kBrickRestScale; }
};

namespace {

// Each band has a face of its own (relief and pattern, FieldArt) tinted with its colour; the
// flash lights the same face up towards white.
std::vector<BrickStyleData> MakeBandStyles(engine::Graphics& graphics) {
  std::vector<BrickStyleData> styles(FieldStyle::kBandColours.size());
  for (size_t band = 0; band < FieldStyle::kBandColours.size(); ++band) {
    Color body = FieldStyle::Colour(FieldStyle::kBandColours[band]);
    const engine::Sprite* face = FieldArt::BrickFace(graphics, static_cast<int>(band));
    BrickStyleData style;
    style.defaultSprite = {face, body};
    style.interactionSprite = {face, Color::Lerp(body, Color::White(), FieldStyle::kFlashWhiten)};
    style.material = {Color::Lerp(body, Color::White(), 0.25f), nullptr};
    style.textColor = FieldStyle::Colour(FieldStyle::kNumberLight);
    // Files the style under the index BrickStyleView itself gives for that number, so band 3 goes
    // where a brick showing 30 will look. StyleIndex must give each band an index of its own below
    // the number of colours: the write is unchecked, and a shared index would leave another slot
    // empty.
    int number = static_cast<int>(band) * 10;
    styles[static_cast<size_t>(BrickStyleView::StyleIndex(number))] = style;
  }
  return styles;
}

SpriteRenderer& AddSprite(GameObject& object, const engine::Sprite* sprite, Vec2 size, Color color,
                          int order) {
  SpriteRenderer& renderer = object.AddComponent<SpriteRenderer>();
  renderer.SetSprite(sprite);
  renderer.SetSize(size);
  renderer.SetColor(color);
  renderer.SetSortingOrder(order);
  return renderer;
}

GameObject& Child(GameObject& parent, const char* name, Vec2 at = {}, float rotation = 0.0f) {
  GameObject& child = parent.scene().CreateObject(name, &parent.transform());
  child.transform().SetLocalPosition(at);
  child.transform().SetLocalRotation(rotation);
  return child;
}

// `hit` chooses between the small puff of a hit and the larger, faster, heavier burst of a break.
// The start radius grows with the cell, while speeds, particle sizes and gravity are fixed, so a
// very different block size needs them tuned again.
engine::ParticleSystem& AddBurst(GameObject& parent, const char* name, bool hit,
                                 const engine::Sprite* sprite, float cell) {
  GameObject& object = Child(parent, name);
  auto& system = object.AddComponent<engine::ParticleSystem>(hit ? 16 : 32);
  system.SetSortingOrder(FieldStyle::kOrderParticles);
  system.SetSprite(sprite);
  if (hit) {
    system.SetBurstCount(FieldStyle::kHitParticles);
    system.SetLifetime(FieldStyle::kHitLifetimeMin, FieldStyle::kHitLifetimeMax);
    system.SetSpeed(0.6f, 1.6f);
    system.SetStartSize(0.03f, 0.06f);
    system.SetShapeRadius(cell * 0.25f);
    system.SetGravity({0.0f, -2.0f});
  } else {
    system.SetBurstCount(FieldStyle::kBreakParticles);
    system.SetLifetime(FieldStyle::kBreakLifetimeMin, FieldStyle::kBreakLifetimeMax);
    system.SetSpeed(1.0f, 3.0f);
    system.SetStartSize(0.05f, 0.10f);
    system.SetShapeRadius(cell * 0.3f);
    system.SetGravity({0.0f, -5.0f});
  }
  return system;
}

// The marker of a special brick: a faint track with arrows for rows and columns, a ring with
// four studs for the radius brick.
void AddMarker(GameObject& root, GameObject& face, EBrickType type, const BrickTemplates::Data& d) {
  // The marker's measures are shares of the tile, so it scales with the block size.
  const float s = d.Tile();
  const Color icon = FieldStyle::Colour(FieldStyle::kMarkerColour, FieldStyle::kMarkerAlpha);
  const Color track = FieldStyle::Colour(FieldStyle::kMarkerColour, FieldStyle::kMarkerTrackAlpha);
  const int order = FieldStyle::kOrderMarker;
  // Arrow centres sit at 0.33 of the tile, so their outer edges reach 0.33 + 0.1 = 0.43, just past
  // the track's end at 0.39.
  const float arrowSize = s * 0.2f, arrowAt = s * 0.33f, trackLong = s * 0.78f,
              trackThin = s * 0.05f;
  GameObject& marker = Child(face, "Marker");

  if (type == EBrickType::EXPLOSION_CIRCLE_R1) {
    SpriteRenderer& ring = AddSprite(marker, d.ring, {s * 0.84f, s * 0.84f}, icon, order);
    // A stud is 0.1 wide, so its outer edge is at 0.36 + 0.05 = 0.41 of the tile, within the ring
    // sprite's half size of 0.42.
    const float studAt = s * 0.36f;
    const Vec2 studs[4] = {{studAt, 0}, {-studAt, 0}, {0, studAt}, {0, -studAt}};
    for (Vec2 at : studs)
      AddSprite(Child(marker, "Stud", at), d.circle, {s * 0.1f, s * 0.1f}, icon, order);
    // The ring that bursts out over the neighbours when the brick breaks: 0.4 of its size
    // spans the three cells the break reaches.
    const float pulseSize = 3.0f * d.Cell() / ExplosionBomb::PULSE_SCALE;
    // Hung on the root and not on the face, so the squash of a hit does not distort it. With a
    // cell of 1.2 and a pulse scale of 0.4 its size is 3 * 1.2 / 0.4 = 9, which spans 3.6, three
    // cells, at that scale.
    GameObject& pulseObject = Child(root, "Pulse");
    pulseObject.transform().SetLocalScale({0.1f, 0.1f});
    SpriteRenderer& pulse =
        AddSprite(pulseObject, d.ring, {pulseSize, pulseSize},
                  FieldStyle::Colour(FieldStyle::kPulseColour, 0.9f), FieldStyle::kOrderFrame);
    pulseObject.SetActive(false);
    auto& bomb = root.AddComponent<ExplosionBomb>();
    bomb.SetIcon(&ring);
    bomb.SetPulse(&pulse);
    return;
  }

  const bool rows = type == EBrickType::EXPLOSION_HORIZONTAL ||
                    type == EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL;
  const bool columns = type == EBrickType::EXPLOSION_VERTICAL ||
                       type == EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL;
  Vec2 trackSize = rows ? Vec2{trackLong, trackThin} : Vec2{trackThin, trackLong};
  // The marker object carries one track itself: the horizontal one for row and cross bricks, the
  // vertical one for column bricks. The cross brick gets its vertical track on a child.
  SpriteRenderer& iconRenderer = AddSprite(marker, d.white, trackSize, track, order);
  if (rows && columns)
    AddSprite(Child(marker, "Track"), d.white, {trackThin, trackLong}, track, order);
  // arrow_down points down; turning it by 90 degrees points it right.
  auto arrow = [&](Vec2 at, float rotation) {
    AddSprite(Child(marker, "Arrow", at, rotation), d.arrow, {arrowSize, arrowSize}, icon, order);
  };
  if (rows) {
    arrow({arrowAt, 0}, 90.0f);
    arrow({-arrowAt, 0}, -90.0f);
  }
  if (columns) {
    arrow({0, arrowAt}, 180.0f);
    arrow({0, -arrowAt}, 0.0f);
  }
  // The icon is the track on the marker object, as the ring is for the radius brick; arrows and
  // studs are not passed on, but they are children of that same object.
  root.AddComponent<BaseExplosion>().SetIcon(&iconRenderer);
}

// Decides which kinds get a marker, an explosion and the warm break burst. A new exploding kind
// has to be added here and to the row and column tests in AddMarker; missing from those, it would
// get a bare vertical track without arrows.
bool IsSpecial(EBrickType type) {
  return type == EBrickType::EXPLOSION_HORIZONTAL || type == EBrickType::EXPLOSION_VERTICAL ||
         type == EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL ||
         type == EBrickType::EXPLOSION_CIRCLE_R1;
}

// Gives the template its name. The switch has no default label, so a compiler that checks enum
// switches can point out a kind left without one.
const char* KindName(EBrickType type) {
  switch (type) {
    case EBrickType::DEFAULT:
      return "Brick";
    case EBrickType::MOVING:
      return "MovingBrick";
    case EBrickType::MILL:
      return "MillBrick";
    case EBrickType::SPINNER:
      return "SpinnerBrick";
    case EBrickType::EXPLOSION_HORIZONTAL:
      return "RowBrick";
    case EBrickType::EXPLOSION_VERTICAL:
      return "ColumnBrick";
    case EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL:
      return "CrossBrick";
    case EBrickType::EXPLOSION_CIRCLE_R1:
      return "RadiusBrick";
  }
  // Reached by a value that matches no case, such as an integer cast to the enum.
  return "Brick";
}

// The order matters: the parts Brick is given first exist before it, the number text is read from
// the finished Brick, and the explosion is looked up after AddMarker has created it.
void BuildBrick(GameObject& root, EBrickType type, const BrickTemplates::Data& d) {
  const float s = d.Tile();
  root.SetLayer(PhysicsLayers::BRICK);

  // The drawn brick (body, number, marker) sits on a child that squashes on a hit while the
  // collider on the root keeps its size.
  GameObject& face = Child(root, "Body");
  SpriteRenderer& body = AddSprite(face, d.brick, {s, s}, Color::White(), FieldStyle::kOrderBody);
  body.SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  auto& collider = root.AddComponent<engine::BoxCollider2D>();
  // Taken from the cell and not from the drawn tile, so changing kBrickFill alters the look
  // without changing the surface balls bounce off.
  const float c = d.Cell() * FieldStyle::kBrickColliderFill;
  collider.SetSize({c, c});
  collider.SetMaterial({0.0f, 1.0f});

  // Stays null for kinds that do not move, and the Brick is given that null.
  Moving* moving = nullptr;
  if (type == EBrickType::MOVING) {
    // Kinematic: moved by code, and balls meet it with its real velocity.
    auto& body2d = root.AddComponent<engine::Rigidbody2D>();
    body2d.SetBodyType(engine::RigidbodyType2D::Kinematic);
    moving = &root.AddComponent<Moving>();
  }

  auto& styleView = root.AddComponent<BrickStyleView>();
  styleView.SetBrickStyle(d.styles);
  styleView.SetWhiteSprite(d.whiteSprite);

  const bool special = IsSpecial(type);
  BaseParticleView& particles =
      special ? root.AddComponent<ExplosionParticleView>() : root.AddComponent<BaseParticleView>();

  // The Brick goes on after its companions so that it wakes when they are all in place.
  Brick& brick = root.AddComponent<Brick>();
  // MILL and SPINNER bricks get the same parts here as a DEFAULT one; this type and the template's
  // name are what set them apart.
  brick.SetBrickType(type);
  brick.SetBrickSprite(&body);
  brick.SetBoxCollider2D(&collider);
  brick.SetMoving(moving);
  brick.SetBrickStyleView(&styleView);
  brick.SetBaseParticleView(&particles);
  if (d.coroutineManager) brick.SetCoroutineManager(d.coroutineManager.Get());

  // A child of the root, so it keeps its shape while Body squashes.
  GameObject& frameObject = Child(root, "Frame");
  const float f = s * FieldStyle::kWarningFrameFill * 1.08f;
  SpriteRenderer& frame = AddSprite(frameObject, d.plain, {f, f},
                                    FieldStyle::Colour(FieldStyle::kWarningFrameColour), -1);
  frame.SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  frameObject.SetActive(false);
  brick.SetWarningFrame(&frame);

  GameObject& numberObject = Child(face, "Number");
  auto& number = numberObject.AddComponent<engine::TextRenderer>();
  number.SetFontSize(d.Cell() * FieldStyle::kNumberHeight);
  number.SetMaxWidth(d.Cell() * FieldStyle::kNumberMaxWidth);
  number.SetOutline(FieldStyle::Colour(FieldStyle::kNumberRimColour, FieldStyle::kNumberRimAlpha),
                    FieldStyle::kNumberRimWidth);
  number.SetBold(true);
  number.SetAlignment(engine::TextAlign::Center);
  number.SetSortingOrder(FieldStyle::kOrderNumber);
  // Shows the Toughness a new Brick starts with, so the text and the field agree from the start.
  number.SetText(std::to_string(brick.Toughness));
  brick.SetText(&number);

  if (special) {
    AddMarker(root, face, type, d);
    // Also has to find the ExplosionBomb of the radius brick, so that class must remain reachable
    // as a BaseExplosion.
    brick.SetExplosion(root.GetComponent<BaseExplosion>());
  }

  engine::ParticleSystem& hit = AddBurst(root, "HitParticles", true, d.circle, d.Cell());
  engine::ParticleSystem& shatter = AddBurst(root, "BreakParticles", false, d.white, d.Cell());
  if (special) {
    // Special bricks burst in their own warm sparks whatever their band.
    shatter.SetStartColor(FieldStyle::Colour(FieldStyle::kPulseColour));
    // Zero alpha at the end lets the sparks fade out instead of vanishing at full strength.
    shatter.SetEndColor(FieldStyle::Colour(0xff7a2e, 0.0f));
    shatter.SetSprite(d.glow);
    shatter.SetBurstCount(FieldStyle::kBreakParticles + 10);
  }
  // A white copy of the tile, hidden until the break; on the root it keeps its own scale, apart
  // from the squashed face.
  GameObject& popObject = Child(root, "BreakFlash");
  SpriteRenderer& pop =
      AddSprite(popObject, d.plain, {s, s}, Color::White(), FieldStyle::kOrderFrame);
  pop.SetDrawMode(SpriteRenderer::DrawMode::Sliced);
  popObject.SetActive(false);
  particles.SetHitSquash(&face.transform());
  particles.SetBreakPop(&pop);
  particles.SetParticleSystemHitSystems({engine::Ref<engine::ParticleSystem>(hit)});
  particles.SetParticleSystemDestroySystems({engine::Ref<engine::ParticleSystem>(shatter)});
}

}  // namespace

BrickTemplates::BrickTemplates(engine::Graphics& graphics, float blockSize,
                               CoroutineManager* coroutineManager)
    : _data(std::make_shared<Data>()) {
  Data& d = *_data;
  // A zero or negative size, or a NaN, fails the comparison and falls back to the block size of
  // default settings; Tile and Cell scale with it, so zero would give a brick without extent.
  d.blockSize = blockSize > 0.0f ? blockSize : Configs().BlockSize();
  d.coroutineManager = coroutineManager;
  d.brick = graphics.GetSprite("brick");
  d.plain = graphics.GetSprite("panel");
  d.white = graphics.GetSprite("white");
  d.ring = graphics.GetSprite("ring");
  d.circle = graphics.GetSprite("circle");
  d.glow = graphics.GetSprite("glow");
  d.arrow = graphics.GetSprite("arrow_down");
  d.styles = MakeBandStyles(graphics);
  // Uses d.plain, so it has to follow the lookup above.
  d.whiteSprite = {d.plain, Color::White()};
}

const std::vector<BrickStyleData>& BrickTemplates::Styles() const {
  return _data->styles;
}

void BrickTemplates::SetStyles(std::vector<BrickStyleData> styles) {
  _data->styles = std::move(styles);
}

// Tests the count alone, not the sprites or colours, and passes on BrickStyleView's message under
// this class's own error labels.
engine::Result<void> BrickTemplates::CheckStyles(const std::vector<BrickStyleData>& styles) {
  if (auto counted = BrickStyleView::CheckStyleCount(styles.size()); !counted.Ok())
    return engine::Error{"brick templates", "styles", counted.Error().message};
  return {};
}

float BrickTemplates::BlockSize() const {
  return _data->blockSize;
}

engine::Template BrickTemplates::Make(EBrickType brickType) const {
  // Copied to a local so the lambda can capture the pointer by value; capturing `this` would tie
  // the template to the lifetime of this object. Pointing to const keeps the builders from
  // changing what they share.
  std::shared_ptr<const Data> data = _data;
  return engine::Template(KindName(brickType), [data, brickType](GameObject& root) {
    BuildBrick(root, brickType, *data);
  });
}

// One row per kind, in enum order. The loop counts through the integer values, so they must be
// consecutive with DEFAULT first and EXPLOSION_CIRCLE_R1 last; a kind placed after that one would
// be left out of the table.
std::vector<BrickType> BrickTemplates::Table() const {
  std::vector<BrickType> rows;
  for (int t = static_cast<int>(EBrickType::DEFAULT);
       t <= static_cast<int>(EBrickType::EXPLOSION_CIRCLE_R1); ++t) {
    auto type = static_cast<EBrickType>(t);
    rows.push_back({type, Make(type)});
  }
  return rows;
}

}  // namespace salvo
