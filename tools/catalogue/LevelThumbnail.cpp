/*
 * Paints a captured level as a small flat picture, either into a box on someone else's canvas or,
 * through LevelThumbnailRenderer, into an image file of its own. Draw converts world positions to
 * pixels with one Mapping and builds the picture from turned quads. It works from back to front:
 * background, column lines, moving paths, bricks with their marks and numbers, then obstacles.
 * Later shapes cover earlier ones, so the order of these steps is part of the result.
 */
#include "catalogue/LevelThumbnail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "model/FieldGeometry.h"
#include "scenes/FieldStyle.h"

namespace salvo {

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

constexpr unsigned FIELD = 0x141833;
constexpr unsigned GRID = 0x1d2245;
constexpr unsigned PATH = 0x7fd1b9;
// The share of a cell a tile covers (bricks are drawn smaller than their cell on the field).
constexpr float TILE_SHARE = 0.84f;

// Cells are square and start at the box's top left corner. With the box at 0, 0 and a cell of 16
// pixels, column 3, row 2 is centred at x 56, y 40. The half cell is added because whole columns
// and rows stand for cell centres.
struct Mapping {
  Rect box;
  float cell;
  FieldGeometry geometry;
  // Pixel centre of a world point; rows grow downwards on screen.
  Vec2 operator()(Vec3 world) const {
    const float column = geometry.ColumnOf(world.x);
    const float row = geometry.RowOf(world.y);
    return {box.x + (column + 0.5f) * cell, box.y + (row + 0.5f) * cell};
  }
};

// Takes half sizes, so {half, half} covers a square twice that wide.
void Quad(engine::Painter& painter, const engine::Sprite* sprite, Vec2 centre, Vec2 half,
          float degrees, Color color) {
  // Screen y points down, so a counter-clockwise world turn is clockwise in pixels.
  const Vec2 right = Vec2{1.0f, 0.0f}.Rotated(-degrees) * half.x;
  const Vec2 down = Vec2{0.0f, 1.0f}.Rotated(-degrees) * half.y;
  // The corners go around the shape: top left, top right, bottom right, bottom left before
  // turning.
  const Vec2 corners[4] = {centre - right - down, centre + right - down, centre + right + down,
                           centre - right + down};
  painter.DrawQuad(sprite, corners, color);
}

void Dot(engine::Painter& painter, const engine::Sprite* circle, Vec2 at, float radius,
         Color color) {
  Quad(painter, circle, at, {radius, radius}, 0.0f, color);
}

// The special bricks' marks, in the field's marker colour: a bar along the row or column they
// break, both for a cross, a ring for the radius, a dot for moving, mill and spinner bricks.
void DrawMarker(engine::Painter& painter, const engine::Sprite* white, const engine::Sprite* circle,
                EBrickType kind, Vec2 at, float half, float degrees) {
  const Color mark = Color::Hex(FieldStyle::kMarkerColour, FieldStyle::kMarkerAlpha);
  // This is half the bar's thickness, so the minimum of 1 keeps bars at least two pixels wide in
  // tiny pictures.
  const float thin = std::max(1.0f, half * 0.22f);
  switch (kind) {
    case EBrickType::EXPLOSION_HORIZONTAL:
      Quad(painter, white, at, {half * 0.8f, thin}, degrees, mark);
      break;
    case EBrickType::EXPLOSION_VERTICAL:
      Quad(painter, white, at, {thin, half * 0.8f}, degrees, mark);
      break;
    case EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL:
      Quad(painter, white, at, {half * 0.8f, thin}, degrees, mark);
      Quad(painter, white, at, {thin, half * 0.8f}, degrees, mark);
      break;
    case EBrickType::EXPLOSION_CIRCLE_R1:
      // The ring is a large dot with a smaller dark one on top, so the order matters. With half =
      // 10 the radii are 5.5 and 3, which leaves a ring 2.5 pixels wide.
      Dot(painter, circle, at, half * 0.55f, mark);
      Dot(painter, circle, at, half * 0.3f, Color::Hex(0x10132a, 0.8f));
      break;
    case EBrickType::MOVING:
    case EBrickType::MILL:
    case EBrickType::SPINNER:
      Dot(painter, circle, at, half * 0.3f, mark);
      break;
    case EBrickType::DEFAULT:
      break;
  }
}

}  // namespace

Color LevelThumbnail::FieldColor() {
  return Color::Hex(FIELD);
}

// Toughness 37 falls in band 3. Values beyond the last band share its colour, and negative ones
// get the first. The kind has no influence, as DrawMarker shows it instead.
Color LevelThumbnail::TileColor(EBrickType /*kind*/, int toughness) {
  // The field's own band colours: one band per ten of the number.
  const int band =
      std::clamp(toughness / 10, 0, static_cast<int>(FieldStyle::kBandColours.size()) - 1);
  return Color::Hex(FieldStyle::kBandColours[static_cast<size_t>(band)]);
}

void LevelThumbnail::Draw(engine::Painter& painter, engine::SpriteAtlas& atlas, Rect box,
                          const LevelBricksInStorage& level, float blockSize, bool numbers) {
  constexpr float columns = static_cast<float>(FieldGeometry::COLUMNS);
  constexpr float rows = static_cast<float>(FieldGeometry::MAX_ROWS);
  // The smaller of the two ratios makes the whole field fit the box; spare space ends up at the
  // right or the bottom.
  const Mapping map{box, std::min(box.width / columns, box.height / rows),
                    FieldGeometry(blockSize)};
  const engine::Sprite* tile = atlas.GetSprite("brick");
  const engine::Sprite* circle = atlas.GetSprite("circle");
  const engine::Sprite* white = atlas.GetSprite("white");

  Quad(painter, nullptr, {box.x + box.width * 0.5f, box.y + box.height * 0.5f},
       {box.width * 0.5f, box.height * 0.5f}, 0.0f, Color::Hex(FIELD));
  // Faint column lines help read positions on the contact sheet.
  for (int column = 1; column < FieldGeometry::COLUMNS; ++column)
    Quad(painter, nullptr, {box.x + column * map.cell, box.y + box.height * 0.5f},
         {0.5f, box.height * 0.5f}, 0.0f, Color::Hex(GRID));

  // Paths first, under the tiles.
  for (const BrickInStorage& brick : level.bricks) {
    if (brick.brickType != EBrickType::MOVING || !brick.waypoints) continue;
    // The path starts at the brick and joins the waypoints in order; it is not closed back to the
    // start.
    Vec2 previous = map(brick.position);
    for (Vec3 point : *brick.waypoints) {
      // A frozen axis keeps the brick's own coordinate, so with freezeX the path runs straight up
      // and down whatever x the waypoint has.
      if (brick.freezeX) point.x = brick.position.x;
      if (brick.freezeY) point.y = brick.position.y;
      const Vec2 next = map(point);
      // Dots are spaced about half a cell apart: 48 pixels at a cell of 16 give 6 steps and 7
      // dots. The minimum of 1 prevents a division by zero when two points coincide.
      const int steps =
          std::max(1, static_cast<int>((next - previous).Length() / (map.cell * 0.5f)));
      for (int s = 0; s <= steps; ++s)
        Dot(painter, circle, Vec2::Lerp(previous, next, static_cast<float>(s) / steps),
            map.cell * 0.09f, Color::Hex(PATH, 0.7f));
      previous = next;
    }
  }

  const float half = map.cell * TILE_SHARE * 0.5f;
  for (const BrickInStorage& brick : level.bricks) {
    const Vec2 at = map(brick.position);
    const float degrees = brick.rotation.ZDegrees();
    Quad(painter, tile, at, {half, half}, degrees, TileColor(brick.brickType, brick.toughness));
    DrawMarker(painter, white, circle, brick.brickType, at, half, degrees);
    // Numbers are skipped where cells are too small to read them. They stay upright even on a
    // turned brick.
    if (numbers && map.cell >= 14.0f)
      painter.DrawText(std::to_string(brick.toughness),
                       Rect{at.x - half, at.y - half, half * 2.0f, half * 2.0f}, map.cell * 0.42f,
                       Color::Hex(0x10132a), engine::TextAlign::Center, engine::TextVAlign::Middle,
                       true);
  }

  if (level.dynamicObjects) {
    for (const DynamicInStorage& obstacle : *level.dynamicObjects) {
      const Vec2 at = map(obstacle.position);
      const float degrees = obstacle.rotation.ZDegrees();
      const bool small = obstacle.dynamicType == EDynamicType::SMALL_MILL ||
                         obstacle.dynamicType == EDynamicType::SMALL_PHYSIC_SPINNER;
      // Half the blade length, so a large obstacle spans 2.9 cells and a small one 1.8.
      const float arm = map.cell * (small ? 0.9f : 1.45f);
      const bool physic = obstacle.dynamicType == EDynamicType::PHYSIC_SPINNER ||
                          obstacle.dynamicType == EDynamicType::SMALL_PHYSIC_SPINNER;
      const Color color =
          Color::Hex(physic ? FieldStyle::kPhysicSpinnerColour : FieldStyle::kObstacleColour);
      Quad(painter, white, at, {arm, map.cell * 0.12f}, degrees, color);
      // Mills have four blades, spinners two.
      if (obstacle.dynamicType == EDynamicType::MILL ||
          obstacle.dynamicType == EDynamicType::SMALL_MILL)
        Quad(painter, white, at, {arm, map.cell * 0.12f}, degrees + 90.0f, color);
      // Drawn last to cover the point where the blades cross.
      Dot(painter, circle, at, map.cell * 0.22f, Color::Hex(FieldStyle::kObstacleHubColour));
    }
  }
}

// The atlas and the drawing surface are made once and reused by later Save calls, so one renderer
// can serve a whole catalogue.
LevelThumbnailRenderer::LevelThumbnailRenderer()
    : atlas_(std::make_unique<engine::SpriteAtlas>()),
      backend_(std::make_unique<engine::CaptureBackend>(LevelThumbnail::WIDTH,
                                                        LevelThumbnail::HEIGHT)) {}

// Defined here because std::unique_ptr needs the complete types to delete them, and this file
// includes both.
LevelThumbnailRenderer::~LevelThumbnailRenderer() = default;

// Draws without brick numbers and fills the whole image. Once a frame has begun it is ended even
// if saving fails, which leaves the backend ready for the next level.
engine::Result<void> LevelThumbnailRenderer::Save(const LevelBricksInStorage& level,
                                                  float blockSize,
                                                  const std::filesystem::path& file) {
  engine::Painter* painter = backend_->BeginFrame(LevelThumbnail::FieldColor(), *atlas_);
  if (!painter) return engine::Error{file.string(), "", "no offscreen surface to draw on"};
  LevelThumbnail::Draw(*painter, *atlas_,
                       Rect{0.0f, 0.0f, static_cast<float>(LevelThumbnail::WIDTH),
                            static_cast<float>(LevelThumbnail::HEIGHT)},
                       level, blockSize, false);
  engine::Result<void> saved = backend_->SaveFrame(file.string());
  backend_->EndFrame();
  return saved;
}

}  // namespace salvo
