#include "scenes/FloorBuilder.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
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

// The panel's face: rows of dark tiles laid like bricks, a few of them faintly in the bricks'
// colours, so the floor reads as the game's own ground however far the panel rises. One
// picture a band of kFaceRows rows across the floor, stacked down the panel.
constexpr int kFaceRows = 8;
constexpr int kTexelsPerCell = 32;
constexpr Color kFaceTile = Color::Hex(0x222a50);
constexpr Color kFaceTileTop = Color::Hex(0x2c3662);
constexpr Color kFaceSeam = Color::Hex(0x161c38);
constexpr Color kFaceAccents[] = {Color::Hex(0x3fa7d6), Color::Hex(0x8a57d8), Color::Hex(0xea4f74),
                                  Color::Hex(0xf2832f), Color::Hex(0x3fcf98)};

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(engine::Clamp01(v) * 255.0f));
}

const engine::Sprite* FaceSprite(engine::Graphics& graphics, float widthCells) {
  const std::string name = "floor_face";
  for (const std::string& known : graphics.Atlas().Names())
    if (known == name) return graphics.GetSprite(name);
  engine::AtlasPage page;
  page.width = static_cast<int>(std::lround(widthCells * kTexelsPerCell));
  page.height = kFaceRows * kTexelsPerCell;
  page.rgba.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 255);
  const float t = static_cast<float>(kTexelsPerCell);
  const float centre = static_cast<float>(page.width) * 0.5f;
  for (int y = 0; y < page.height; ++y) {
    const int row = y / kTexelsPerCell;
    const float inRowY = static_cast<float>(y % kTexelsPerCell);
    // Every other row shifted by half a tile, the rows lined up with the field's columns.
    const float shift = (row % 2 == 0) ? 0.5f : 0.0f;
    for (int x = 0; x < page.width; ++x) {
      const float cellX = (static_cast<float>(x) + 0.5f - centre) / t + shift;
      const int column = static_cast<int>(std::floor(cellX));
      const float inCellX = (cellX - std::floor(cellX)) * t;
      const bool seam = inCellX < 1.5f || inCellX > t - 1.5f || inRowY < 1.5f || inRowY > t - 1.5f;
      Color c = kFaceTile;
      if (seam) {
        c = kFaceSeam;
      } else {
        // A lit top edge on each tile; one tile in seven takes a faint accent.
        if (inRowY < 5.0f) c = kFaceTileTop;
        const unsigned hash =
            static_cast<unsigned>(column * 73856093) ^ static_cast<unsigned>(row * 19349663);
        if (hash % 7u == 0u)
          c = Color::Lerp(c, kFaceAccents[(hash / 7u) % std::size(kFaceAccents)], 0.16f);
      }
      std::uint8_t* p = &page.rgba[(static_cast<size_t>(y) * static_cast<size_t>(page.width) +
                                    static_cast<size_t>(x)) *
                                   4];
      p[0] = Byte(c.r);
      p[1] = Byte(c.g);
      p[2] = Byte(c.b);
      p[3] = 255;
    }
  }
  return graphics.Atlas().AddPicture(name, std::move(page), static_cast<float>(kTexelsPerCell));
}

}  // namespace

void FloorBuilder::Build(engine::Scene& scene, engine::Graphics& graphics, GameObject& panel,
                         const FieldGeometry& geometry, float width, int glowOrder) {
  const int panelOrder = FLOOR_ORDER;
  // Deep enough to reach the bottom of the view with the panel risen to the top of the field.
  const float depth = geometry.TopInnerY() - geometry.ViewBottomY() + 1.0f;
  Fill(scene, graphics, panel, "Panel", {0.0f, -depth * 0.5f}, {width, depth}, kFloorColor,
       panelOrder);
  // The face over it, band under band from the curb down.
  const float cell = geometry.BlockSize();
  const engine::Sprite* face = FaceSprite(graphics, width / cell);
  const float band = static_cast<float>(kFaceRows) * cell;
  for (float top = -CURB_DEPTH; top > -depth; top -= band) {
    GameObject& object = scene.CreateObject("Face", &panel.transform());
    object.transform().SetLocalPosition({0.0f, top - band * 0.5f});
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(face);
    sprite.SetSize({width, band});
    sprite.SetSortingOrder(panelOrder);
  }
  // The curb: a row of tiles, one a cell, with dark seams between them.
  Fill(scene, graphics, panel, "Curb", {0.0f, -CURB_DEPTH * 0.5f}, {width, CURB_DEPTH}, kCurbColor,
       panelOrder);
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
