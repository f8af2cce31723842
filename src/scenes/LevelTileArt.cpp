#include "scenes/LevelTileArt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/core/Math.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"

namespace salvo {

namespace {

using engine::Color;

// A tile background is drawn whole at the tile's own shape, two texels a design unit, so its
// corners, rim and ring scale with the tile and stay concentric with the well inside it at
// every screen size (sliced borders keep their pixels while the tile scales).
constexpr float kTexelsPerUnit = 2.0f;
constexpr float kRadius = 30.0f * kTexelsPerUnit;
// The lit rim along the top and the darker lip along the bottom.
constexpr float kRim = 4.0f * kTexelsPerUnit;
constexpr float kLip = 9.0f * kTexelsPerUnit;

struct TileLook {
  const char* name;
  Color top;
  Color bottom;
  Color rim;
  Color lip;
  Color ring = Color::Clear();  // an outline around the whole tile, `ringWidth` texels
  float ringWidth = 0.0f;
};

// One tile for every state: the current level's is the same face ringed in the play colour.
constexpr TileLook kClosed{"levels_tile_closed", Color::Hex(0x313c6e), Color::Hex(0x252e58),
                           Color::Hex(0x4a5690), Color::Hex(0x161c3a)};
constexpr TileLook kCurrent{"levels_tile_current", Color::Hex(0x313c6e), Color::Hex(0x252e58),
                            Color::Hex(0x4a5690),  Color::Hex(0x161c3a), Color::Hex(0x3fcf98),
                            6.0f * kTexelsPerUnit};

// Clamping first keeps the rounded value within a byte; 0.5 becomes 128.
std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(engine::Clamp01(v) * 255.0f));
}

// Rows follow one another from the top, four bytes a texel: on a page 96 wide, (2, 1) starts at
// byte 392. Nothing checks the range, so x and y must lie on the page.
void Put(engine::AtlasPage& page, int x, int y, Color c) {
  std::uint8_t* p = &page.rgba[(static_cast<size_t>(y) * static_cast<size_t>(page.width) +
                                static_cast<size_t>(x)) *
                               4];
  p[0] = Byte(c.r);
  p[1] = Byte(c.g);
  p[2] = Byte(c.b);
  p[3] = Byte(c.a);
}

// Signed distance to a rounded box filling the page, negative inside.
float RoundedBox(float x, float y, float width, float height, float radius) {
  float qx = std::fabs(x - width * 0.5f) - width * 0.5f + radius;
  float qy = std::fabs(y - height * 0.5f) - height * 0.5f + radius;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  // The first term counts outside the straight edges, the second inside them. For a 96 texel box
  // with radius 26, the centre gives -22 - 26 = -48, and the middle of an edge gives 26 - 26 = 0.
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

const engine::Sprite* Tile(engine::Graphics& graphics, const TileLook& look) {
  engine::SpriteAtlas& atlas = graphics.Atlas();
  for (const std::string& known : atlas.Names())
    if (known == look.name) return graphics.GetSprite(look.name);
  engine::AtlasPage page;
  page.width = static_cast<int>(LevelTileArt::TILE_WIDTH * kTexelsPerUnit);
  page.height = static_cast<int>(LevelTileArt::TILE_HEIGHT * kTexelsPerUnit);
  page.rgba.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 0);
  const float width = static_cast<float>(page.width);
  const float size = static_cast<float>(page.height);
  for (int y = 0; y < page.height; ++y) {
    for (int x = 0; x < page.width; ++x) {
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float d = RoundedBox(px, py, width, size, kRadius);
      float coverage = engine::Clamp01(0.5f - d);
      if (coverage <= 0.0f) continue;
      // The face: a gentle gradient; the rim: a lighter line just inside the top edge; the
      // lip: a darker band just inside the bottom edge, as if the tile stood off the page.
      Color c = Color::Lerp(look.top, look.bottom, py / size);
      float fromTop = RoundedBox(px, py + kRim, width, size, kRadius);
      float fromBottom = RoundedBox(px, py - kLip, width, size, kRadius);
      if (fromBottom > 0.0f && py > size * 0.5f)
        c = Color::Lerp(c, look.lip, engine::Clamp01(fromBottom + 0.5f));
      else if (fromTop > -1.0f && py < size * 0.5f)
        c = Color::Lerp(c, look.rim, engine::Clamp01(fromTop + 1.5f) * 0.8f);
      if (look.ringWidth > 0.0f)
        c = Color::Lerp(c, look.ring, engine::Clamp01(d + look.ringWidth + 0.5f));
      c.a = coverage;
      Put(page, x, y, c);
    }
  }
  return atlas.AddPicture(look.name, std::move(page), engine::SpriteAtlas::kPixelsPerUnit);
}

// Coverage of a pixel centred at (px, py) by a rounded box of the page's size.
float RoundedCoverage(float px, float py, float width, float height, float radius) {
  return engine::Clamp01(0.5f - RoundedBox(px, py, width, height, radius));
}

}  // namespace

const engine::Sprite* LevelTileArt::ClosedBackground(engine::Graphics& graphics) {
  return Tile(graphics, kClosed);
}

const engine::Sprite* LevelTileArt::CurrentBackground(engine::Graphics& graphics) {
  return Tile(graphics, kCurrent);
}

// The two directions are separate pictures, so each has its own name.
const engine::Sprite* LevelTileArt::Fade(engine::Graphics& graphics, bool opaqueTop) {
  const char* kName = opaqueTop ? "levels_fade_top" : "levels_fade_bottom";
  engine::SpriteAtlas& atlas = graphics.Atlas();
  for (const std::string& known : atlas.Names())
    if (known == kName) return graphics.GetSprite(kName);
  engine::AtlasPage page;
  // Alpha changes only from row to row, so a few columns are enough.
  page.width = 4;
  page.height = 64;
  page.rgba.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 0);
  for (int y = 0; y < page.height; ++y) {
    float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(page.height);
    // Row 0 is the top, where t is near 0; flipping it puts the opaque end there. The curve below
    // then eases both ends, with 0.25 giving about 0.16 and 0.5 staying 0.5.
    if (opaqueTop) t = 1.0f - t;
    for (int x = 0; x < page.width; ++x)
      Put(page, x, y, Color::White().WithAlpha(t * t * (3.0f - 2.0f * t)));
  }
  return atlas.AddPicture(kName, std::move(page), engine::SpriteAtlas::kPixelsPerUnit);
}

const engine::Sprite* LevelTileArt::Well(engine::Graphics& graphics) {
  constexpr const char* kName = "levels_well";
  engine::SpriteAtlas& atlas = graphics.Atlas();
  for (const std::string& known : atlas.Names())
    if (known == kName) return graphics.GetSprite(kName);
  engine::AtlasPage page;
  page.width = static_cast<int>(WELL_WIDTH * kTexelsPerUnit);
  page.height = static_cast<int>(WELL_HEIGHT * kTexelsPerUnit);
  page.rgba.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 0);
  const float w = static_cast<float>(page.width), h = static_cast<float>(page.height);
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x) {
      float coverage = RoundedCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                                       w, h, WELL_RADIUS * kTexelsPerUnit);
      if (coverage > 0.0f) Put(page, x, y, Color::White().WithAlpha(coverage));
    }
  return atlas.AddPicture(kName, std::move(page), engine::SpriteAtlas::kPixelsPerUnit);
}

void LevelTileArt::FitThumbnailToWell(engine::AtlasPage& page) {
  if (page.width <= 0 || page.height <= 0 ||
      page.rgba.size() < static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4)
    return;
  // The well's shape: a narrower picture gets side bands, a wider one bands at top and bottom,
  // each the colour of the picture's own edge beside it.
  const float aspect = WELL_WIDTH / WELL_HEIGHT;
  int width = page.width, height = page.height;
  if (static_cast<float>(width) < static_cast<float>(height) * aspect)
    width = static_cast<int>(std::lround(static_cast<float>(height) * aspect));
  else
    height = static_cast<int>(std::lround(static_cast<float>(width) / aspect));
  const int left = (width - page.width) / 2, top = (height - page.height) / 2;
  engine::AtlasPage fitted;
  fitted.width = width;
  fitted.height = height;
  fitted.rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  const float radius = WELL_RADIUS / WELL_WIDTH * static_cast<float>(width);
  for (int y = 0; y < height; ++y) {
    const int sy = std::clamp(y - top, 0, page.height - 1);
    for (int x = 0; x < width; ++x) {
      const int sx = std::clamp(x - left, 0, page.width - 1);
      const std::uint8_t* from =
          &page.rgba[(static_cast<size_t>(sy) * static_cast<size_t>(page.width) +
                      static_cast<size_t>(sx)) *
                     4];
      std::uint8_t* to = &fitted.rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) +
                                       static_cast<size_t>(x)) *
                                      4];
      float coverage =
          RoundedCoverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f,
                          static_cast<float>(width), static_cast<float>(height), radius);
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
      to[3] = static_cast<std::uint8_t>(std::lround(static_cast<float>(from[3]) * coverage));
    }
  }
  page = std::move(fitted);
}

}  // namespace salvo
