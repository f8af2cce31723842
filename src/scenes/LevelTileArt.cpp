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

// Texels of a tile background, its corner radius and the borders that stay unstretched.
constexpr int kTileTexels = 96;
constexpr float kRadius = 26.0f;
constexpr float kBorder = 34.0f;
// The lit rim along the top and the darker lip along the bottom, in texels.
constexpr float kRim = 3.0f;
constexpr float kLip = 7.0f;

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
constexpr TileLook kCurrent{"levels_tile_current",
                            Color::Hex(0x313c6e),
                            Color::Hex(0x252e58),
                            Color::Hex(0x4a5690),
                            Color::Hex(0x161c3a),
                            Color::Hex(0x3fcf98),
                            5.0f};

std::uint8_t Byte(float v) {
  return static_cast<std::uint8_t>(std::lround(engine::Clamp01(v) * 255.0f));
}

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
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

const engine::Sprite* Tile(engine::Graphics& graphics, const TileLook& look) {
  engine::SpriteAtlas& atlas = graphics.Atlas();
  for (const std::string& known : atlas.Names())
    if (known == look.name) return graphics.GetSprite(look.name);
  engine::AtlasPage page;
  page.width = page.height = kTileTexels;
  page.rgba.assign(static_cast<size_t>(kTileTexels) * kTileTexels * 4, 0);
  const float size = static_cast<float>(kTileTexels);
  for (int y = 0; y < kTileTexels; ++y) {
    for (int x = 0; x < kTileTexels; ++x) {
      float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      float d = RoundedBox(px, py, size, size, kRadius);
      float coverage = engine::Clamp01(0.5f - d);
      if (coverage <= 0.0f) continue;
      // The face: a gentle gradient; the rim: a lighter line just inside the top edge; the
      // lip: a darker band just inside the bottom edge, as if the tile stood off the page.
      Color c = Color::Lerp(look.top, look.bottom, py / size);
      float fromTop = RoundedBox(px, py + kRim, size, size, kRadius);
      float fromBottom = RoundedBox(px, py - kLip, size, size, kRadius);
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
  const float border[4] = {kBorder, kBorder, kBorder, kBorder};
  return atlas.AddPicture(look.name, std::move(page), engine::SpriteAtlas::kPixelsPerUnit, border);
}

}  // namespace

const engine::Sprite* LevelTileArt::ClosedBackground(engine::Graphics& graphics) {
  return Tile(graphics, kClosed);
}

const engine::Sprite* LevelTileArt::CurrentBackground(engine::Graphics& graphics) {
  return Tile(graphics, kCurrent);
}

const engine::Sprite* LevelTileArt::Fade(engine::Graphics& graphics, bool opaqueTop) {
  const char* kName = opaqueTop ? "levels_fade_top" : "levels_fade_bottom";
  engine::SpriteAtlas& atlas = graphics.Atlas();
  for (const std::string& known : atlas.Names())
    if (known == kName) return graphics.GetSprite(kName);
  engine::AtlasPage page;
  page.width = 4;
  page.height = 64;
  page.rgba.assign(static_cast<size_t>(page.width) * static_cast<size_t>(page.height) * 4, 0);
  for (int y = 0; y < page.height; ++y) {
    float t = (static_cast<float>(y) + 0.5f) / static_cast<float>(page.height);
    if (opaqueTop) t = 1.0f - t;
    for (int x = 0; x < page.width; ++x)
      Put(page, x, y, Color::White().WithAlpha(t * t * (3.0f - 2.0f * t)));
  }
  return atlas.AddPicture(kName, std::move(page), engine::SpriteAtlas::kPixelsPerUnit);
}

}  // namespace salvo
