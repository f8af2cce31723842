/*
 * Paints a small picture of a level in layers: the field, its column lines, the paths of moving
 * bricks, the bricks, then the obstacles, each covering what came before. Draw sends every world
 * position through one Mapping to get pixels, and every shape through Quad or Dot to the painter.
 * LevelThumbnailRenderer does the same for files: it owns an atlas and an offscreen backend, opens
 * a frame, has Draw fill it and saves the result.
 */
#include "scenes/LevelThumbnail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"

namespace salvo {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

// Plain bricks darken and warm up as their numbers grow, one step per band of five.
constexpr std::array<unsigned, 8> PLAIN_BANDS{0x5ec8f2, 0x4a9bf0, 0x6a7cf5, 0x9a6cf0,
                                              0xd064d8, 0xef5f9a, 0xf57a52, 0xf2a93b};
constexpr unsigned FIELD = 0x141833;
constexpr unsigned GRID = 0x1d2245;
constexpr unsigned MOVING = 0x4fd6a4;
constexpr unsigned MILL_BRICK = 0x9fb3c8;
constexpr unsigned SPINNER_BRICK = 0xc7d36a;
constexpr unsigned ROW_BREAKER = 0xffd23f;
constexpr unsigned COLUMN_BREAKER = 0xff9f1c;
constexpr unsigned CROSS_BREAKER = 0xff6b6b;
constexpr unsigned RADIUS_BREAKER = 0xff4fd8;
constexpr unsigned OBSTACLE = 0xe8ecff;
constexpr unsigned PATH = 0x4fd6a4;
// The share of a cell a tile covers (bricks are drawn smaller than their cell on the field).
constexpr float TILE_SHARE = 0.84f;

// World to pixel conversion for a field of 11 columns by 16 rows, with the world origin in column
// 5, row 7. With a block size of 1, the point (-5, 7) falls in column 0, row 0, half a cell in
// from the box's left and top edges.
struct Mapping {
  Rect box;
  float cell;
  // World units per cell; it is a divisor below, so it must not be zero.
  float blockSize;
  // Pixel centre of a world point; rows grow downwards on screen.
  Vec2 operator()(Vec3 world) const {
    const float column = world.x / blockSize + 5.0f;
    const float row = 7.0f - world.y / blockSize;
    return {box.x + (column + 0.5f) * cell, box.y + (row + 0.5f) * cell};
  }
};

// `half` holds half extents along the quad's own axes, before it turns about `centre`.
void Quad(engine::Painter& painter, const engine::Sprite* sprite, Vec2 centre, Vec2 half,
          float degrees, Color color) {
  // Screen y points down, so a counter-clockwise world turn is clockwise in pixels.
  const Vec2 right = Vec2{1.0f, 0.0f}.Rotated(-degrees) * half.x;
  const Vec2 down = Vec2{0.0f, 1.0f}.Rotated(-degrees) * half.y;
  // Corners run round the outline, from the top left clockwise when the quad is not turned.
  const Vec2 corners[4] = {centre - right - down, centre + right - down, centre + right + down,
                           centre - right + down};
  painter.DrawQuad(sprite, corners, color);
}

void Dot(engine::Painter& painter, const engine::Sprite* circle, Vec2 at, float radius,
         Color color) {
  Quad(painter, circle, at, {radius, radius}, 0.0f, color);
}

}  // namespace

Color LevelThumbnail::FieldColor() {
  return Color::Hex(FIELD);
}

// Kinds with a colour of their own ignore the toughness; only the rest are coloured by band.
Color LevelThumbnail::TileColor(EBrickType kind, int toughness) {
  switch (kind) {
    case EBrickType::MOVING:
      return Color::Hex(MOVING);
    case EBrickType::MILL:
      return Color::Hex(MILL_BRICK);
    case EBrickType::SPINNER:
      return Color::Hex(SPINNER_BRICK);
    case EBrickType::EXPLOSION_HORIZONTAL:
      return Color::Hex(ROW_BREAKER);
    case EBrickType::EXPLOSION_VERTICAL:
      return Color::Hex(COLUMN_BREAKER);
    case EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL:
      return Color::Hex(CROSS_BREAKER);
    case EBrickType::EXPLOSION_CIRCLE_R1:
      return Color::Hex(RADIUS_BREAKER);
    case EBrickType::DEFAULT:
      break;
  }
  // Toughness 1 to 5 gives band 0, 6 to 10 gives band 1, and 36 or more stays in the last band, 7.
  // Zero and negative values end in band 0, so the index stays inside the table.
  const int band = std::clamp((toughness - 1) / 5, 0, static_cast<int>(PLAIN_BANDS.size()) - 1);
  return Color::Hex(PLAIN_BANDS[static_cast<size_t>(band)]);
}

void LevelThumbnail::Draw(engine::Painter& painter, engine::SpriteAtlas& atlas, Rect box,
                          const LevelBricksInStorage& level, float blockSize, bool numbers) {
  // Taking the smaller ratio keeps the cells square and the whole field inside the box. A box of
  // 220 by 400 gives min(20, 25) = 20 pixels a cell, and the 80 pixels to spare lie at the bottom,
  // as rows count from the top.
  const Mapping map{box, std::min(box.width / 11.0f, box.height / 16.0f), blockSize};
  const engine::Sprite* tile = atlas.GetSprite("brick");
  const engine::Sprite* circle = atlas.GetSprite("circle");
  const engine::Sprite* white = atlas.GetSprite("white");

  Quad(painter, nullptr, {box.x + box.width * 0.5f, box.y + box.height * 0.5f},
       {box.width * 0.5f, box.height * 0.5f}, 0.0f, Color::Hex(FIELD));
  // Faint column lines help read positions on the contact sheet.
  for (int column = 1; column < 11; ++column)
    Quad(painter, nullptr, {box.x + column * map.cell, box.y + box.height * 0.5f},
         {0.5f, box.height * 0.5f}, 0.0f, Color::Hex(GRID));

  // Paths first, under the tiles.
  for (const BrickInStorage& brick : level.bricks) {
    // The test for waypoints must come before the loop below dereferences them.
    if (brick.brickType != EBrickType::MOVING || !brick.waypoints) continue;
    Vec2 previous = map(brick.position);
    for (Vec3 point : *brick.waypoints) {
      // A frozen axis keeps the brick's own coordinate: from (1, 2) with freezeY, a waypoint at
      // (4, 5) becomes (4, 2). `point` is a copy, so the level stays as it was.
      if (brick.freezeX) point.x = brick.position.x;
      if (brick.freezeY) point.y = brick.position.y;
      const Vec2 next = map(point);
      // Dots sit about half a cell apart: a stretch of three cells takes 6 steps and 7 dots. At
      // least one step keeps the division by `steps` valid when two points coincide.
      const int steps = std::max(1, static_cast<int>((next - previous).Length() / (map.cell * 0.5f)));
      for (int s = 0; s <= steps; ++s)
        Dot(painter, circle, Vec2::Lerp(previous, next, static_cast<float>(s) / steps),
            map.cell * 0.09f, Color::Hex(PATH, 0.7f));
      previous = next;
    }
  }

  // Half a tile's side: a 20 pixel cell gives 8.4, so a tile is 16.8 wide and unturned neighbours
  // stand 3.2 apart.
  const float half = map.cell * TILE_SHARE * 0.5f;
  for (const BrickInStorage& brick : level.bricks) {
    const Vec2 at = map(brick.position);
    const float degrees = brick.rotation.ZDegrees();
    Quad(painter, tile, at, {half, half}, degrees, TileColor(brick.brickType, brick.toughness));
    // Below 14 pixels a cell the numbers are left out even when asked for.
    if (numbers && map.cell >= 14.0f)
      painter.DrawText(std::to_string(brick.toughness),
                       Rect{at.x - half, at.y - half, half * 2.0f, half * 2.0f}, map.cell * 0.42f,
                       Color::Hex(0x10132a), engine::TextAlign::Center,
                       engine::TextVAlign::Middle, true);
  }

  if (level.dynamicObjects) {
    for (const DynamicInStorage& obstacle : *level.dynamicObjects) {
      const Vec2 at = map(obstacle.position);
      const float degrees = obstacle.rotation.ZDegrees();
      const bool small = obstacle.dynamicType == EDynamicType::SMALL_MILL ||
                         obstacle.dynamicType == EDynamicType::SMALL_PHYSIC_SPINNER;
      // Half the length of a blade bar, which reaches from the centre both ways; a large obstacle
      // thus spans 2.9 cells.
      const float arm = map.cell * (small ? 0.9f : 1.45f);
      const Color color = Color::Hex(OBSTACLE, 0.9f);
      Quad(painter, white, at, {arm, map.cell * 0.12f}, degrees, color);
      // Mills have four blades, spinners two.
      if (obstacle.dynamicType == EDynamicType::MILL ||
          obstacle.dynamicType == EDynamicType::SMALL_MILL)
        Quad(painter, white, at, {arm, map.cell * 0.12f}, degrees + 90.0f, color);
      // The hub goes last, over the place where the bars cross.
      Dot(painter, circle, at, map.cell * 0.22f, Color::Hex(0xff6b6b));
    }
  }
}

LevelThumbnailRenderer::LevelThumbnailRenderer()
    : atlas_(std::make_unique<engine::SpriteAtlas>()),
      backend_(std::make_unique<engine::CaptureBackend>(LevelThumbnail::WIDTH,
                                                        LevelThumbnail::HEIGHT)) {}

// Defined where the atlas and backend are complete types, which unique_ptr needs to delete them.
LevelThumbnailRenderer::~LevelThumbnailRenderer() = default;

// Returns false with `error` set when no frame can be opened; in that case there is no frame to
// end.
bool LevelThumbnailRenderer::Save(const LevelBricksInStorage& level, float blockSize,
                                  const std::filesystem::path& file, std::string& error) {
  engine::Painter* painter = backend_->BeginFrame(LevelThumbnail::FieldColor(), *atlas_);
  if (!painter) {
    error = "no offscreen surface to draw on";
    return false;
  }
  LevelThumbnail::Draw(*painter, *atlas_,
                       Rect{0.0f, 0.0f, static_cast<float>(LevelThumbnail::WIDTH),
                            static_cast<float>(LevelThumbnail::HEIGHT)},
                       level, blockSize, false);
  // Saving comes while the frame is still open, and the result is held so that the frame is ended
  // after a failed save too.
  const bool saved = backend_->SaveFrame(file.string(), error);
  backend_->EndFrame();
  return saved;
}

}  // namespace salvo
