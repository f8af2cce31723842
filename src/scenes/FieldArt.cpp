#include "scenes/FieldArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"

namespace salvo {

namespace {

using engine::Vec2;

// What decorates a face, as bits: light marks on the body, strongest near the edges, so the
// number in the middle keeps its contrast.
enum Pattern : unsigned {
  kPlain = 0,
  kInset = 1u << 0,    // a thin groove around a raised middle
  kStripes = 1u << 1,  // light diagonal stripes
  kStuds = 1u << 2,    // four round studs in the corners
  kDots = 1u << 3,     // a grid of small dots
  kDiamond = 1u << 4,  // a diamond outline
  kChevron = 1u << 5,  // stacked chevrons
  kChecker = 1u << 6,  // a soft checkerboard
  kSparkle = 1u << 7,  // a glint in the upper right
};

// Band order (9 or less first). Neighbouring bands never share a pattern.
constexpr std::array<unsigned, FieldArt::BRICK_FACES> kBandPatterns{
    kPlain,
    kInset,
    kStripes,
    kStuds,
    kDots,
    kDiamond,
    kChevron,
    kInset | kStuds,
    kStripes | kInset,
    kChecker,
    kDiamond | kStuds,
    kChevron | kInset,
    kDots | kInset,
    kStripes | kStuds,
    kDiamond | kSparkle,
};

float Clamp01(float v) {
  return std::min(1.0f, std::max(0.0f, v));
}
float Smooth(float edge0, float edge1, float x) {
  float t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0f - 2.0f * t);
}

// Signed distance to a rounded square centred on 0 (normalised units, negative inside).
float RoundedBox(Vec2 p, float half, float radius) {
  float qx = std::fabs(p.x) - half + radius, qy = std::fabs(p.y) - half + radius;
  float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
  return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// How much lighter (positive) or darker (negative) the pattern makes a point inside the face;
// `aa` is the width of one texel, for soft edges.
float PatternShade(unsigned pattern, Vec2 p, float aa) {
  float shade = 0.0f;
  auto line = [aa](float distance, float halfWidth) {
    return 1.0f - Smooth(halfWidth - aa, halfWidth + aa, std::fabs(distance));
  };
  if (pattern & kInset) {
    float groove = line(RoundedBox(p, 0.64f, 0.22f), 0.06f);
    shade -= 0.9f * groove;
    if (RoundedBox(p, 0.64f, 0.22f) < 0.0f) shade += 0.3f;
  }
  if (pattern & kStripes) {
    float s = std::sin((p.x + p.y) * 3.14159f * 2.2f);
    shade += 0.8f * Smooth(0.35f, 0.55f, s);
  }
  if (pattern & kStuds) {
    for (float sx : {-1.0f, 1.0f})
      for (float sy : {-1.0f, 1.0f}) {
        Vec2 c{sx * 0.64f, sy * 0.64f};
        float d = std::hypot(p.x - c.x, p.y - c.y) - 0.14f;
        float inside = 1.0f - Smooth(-aa, aa, d);
        // A stud is lit from above: light on its upper half, a shadow under it.
        shade += inside * (p.y > c.y ? 0.9f : 0.35f);
        float rim = line(d + 0.02f, 0.02f);
        shade -= 0.5f * rim * (p.y < c.y ? 1.0f : 0.0f);
      }
  }
  if (pattern & kDots) {
    float gx = p.x / 0.42f - std::round(p.x / 0.42f), gy = p.y / 0.42f - std::round(p.y / 0.42f);
    float d = std::hypot(gx, gy) * 0.42f - 0.075f;
    shade += 0.7f * (1.0f - Smooth(-aa, aa, d));
  }
  if (pattern & kDiamond) {
    float d = std::fabs(p.x) + std::fabs(p.y) - 0.62f;
    shade += 1.0f * line(d * 0.7071f, 0.06f);
    if (d < 0.0f) shade += 0.12f;
  }
  if (pattern & kChevron) {
    float v = p.y + std::fabs(p.x) * 0.7f;
    float f = v / 0.5f - std::floor(v / 0.5f);
    shade += 0.8f * line((f - 0.5f) * 0.5f, 0.1f);
  }
  if (pattern & kChecker) {
    int cx = static_cast<int>(std::floor((p.x + 1.0f) * 2.5f));
    int cy = static_cast<int>(std::floor((p.y + 1.0f) * 2.5f));
    if ((cx + cy) % 2 == 0) shade += 0.5f;
  }
  if (pattern & kSparkle) {
    Vec2 c{0.52f, 0.52f};
    float dx = std::fabs(p.x - c.x), dy = std::fabs(p.y - c.y);
    // A four-pointed glint: two thin crossed diamonds.
    float d = std::min(dx * 4.0f + dy, dy * 4.0f + dx) - 0.22f;
    shade += 1.4f * (1.0f - Smooth(-aa * 2.0f, aa * 2.0f, d));
  }
  return shade;
}

// The face is white and greys: the style tints it with its band colour, so the flash (a paler
// tint) and the band's own colour both keep the relief and the pattern.
engine::AtlasPage DrawFace(int band) {
  const int n = FieldArt::BRICK_FACE_TEXELS;
  const unsigned pattern = kBandPatterns[static_cast<size_t>(band)];
  engine::AtlasPage page;
  page.width = page.height = n;
  page.rgba.resize(static_cast<size_t>(n) * n * 4);
  const float texel = 2.0f / static_cast<float>(n);
  auto mix = [](float a, float b, float t) { return a + (b - a) * t; };
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      Vec2 p{(static_cast<float>(x) + 0.5f) * texel - 1.0f,
             1.0f - (static_cast<float>(y) + 0.5f) * texel};
      const float d = RoundedBox(p, 0.98f, 0.3f);
      const float alpha = Clamp01(0.5f - d / texel);
      const float inside = -d;  // distance in from the edge
      // Lit from above: a brighter top, a deeper bottom.
      float v = mix(0.74f, 0.92f, Clamp01((p.y + 1.0f) * 0.5f));
      // Bevel: the upper edge catches the light, the lower edge falls into shadow.
      const float bevel = 1.0f - Smooth(0.06f, 0.17f, inside);
      const float lit = Clamp01(0.5f + p.y * 0.9f - p.x * 0.2f);
      v = mix(v, mix(0.5f, 1.0f, lit), bevel * 0.9f);
      // A glossy band across the upper half.
      const float gloss = Smooth(0.05f, 0.45f, p.y) * (1.0f - Smooth(0.6f, 0.78f, p.y));
      v = mix(v, 1.0f, gloss * 0.3f * Smooth(0.12f, 0.22f, inside));
      if (inside > 0.17f) {
        const float shade = std::clamp(PatternShade(pattern, p, texel), -1.0f, 1.0f);
        v = shade >= 0.0f ? mix(v, 1.0f, shade * 0.7f) : v * (1.0f + shade * 0.42f);
      }
      // A thin dark outline keeps neighbouring bricks apart.
      v = mix(v * 0.45f, v, Smooth(0.0f, 0.04f, inside));
      const auto grey = static_cast<std::uint8_t>(Clamp01(v) * 255.0f + 0.5f);
      std::uint8_t* o = &page.rgba[(static_cast<size_t>(y) * n + x) * 4];
      o[0] = o[1] = o[2] = grey;
      o[3] = static_cast<std::uint8_t>(alpha * 255.0f + 0.5f);
    }
  }
  return page;
}

// Drawn once per run: every atlas gets a copy.
const std::vector<engine::AtlasPage>& Faces() {
  static const std::vector<engine::AtlasPage> faces = [] {
    std::vector<engine::AtlasPage> all;
    for (int band = 0; band < FieldArt::BRICK_FACES; ++band)
      all.push_back(DrawFace(band));
    return all;
  }();
  return faces;
}

}  // namespace

std::string FieldArt::BrickFaceName(int band) {
  return "brick_face_" + std::to_string(band);
}

const engine::Sprite* FieldArt::BrickFace(engine::Graphics& graphics, int band) {
  band = std::clamp(band, 0, BRICK_FACES - 1);
  // The atlas keeps the first picture of a name: a scene built again adds nothing.
  return graphics.Atlas().AddPicture(BrickFaceName(band), Faces()[static_cast<size_t>(band)],
                                     engine::SpriteAtlas::kPixelsPerUnit);
}

}  // namespace salvo
