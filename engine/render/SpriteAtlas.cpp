/*
 * Draws the built-in sprites on the CPU from signed distance functions, packs them into one RGBA
 * page and lets PNG files in a directory replace them by name. Build runs once, on request or at
 * the first GetSprite: Generate fills sprites_ and page 0, then ApplyOverrides repoints sprites at
 * pages of their own, so that order matters. Shapes are lambdas over a point in normalised space;
 * Draw samples them once per texel and turns distance into alpha. Sprites are mostly white so that
 * a tint can colour them.
 */
#include "engine/render/SpriteAtlas.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>

#include "engine/core/Diagnostics.h"
#include "engine/core/Math.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string overrideDir) : overrideDir_(std::move(overrideDir)) {}
SpriteAtlas::~SpriteAtlas() = default;

void SpriteAtlas::Build() {
  if (built_) return;
  // Set before the work starts, so later calls return at once and do not add the sprites and pages
  // a second time.
  built_ = true;
  Generate();
  ApplyOverrides();
}

const Sprite* SpriteAtlas::GetSprite(std::string_view name) {
  Build();
  for (const auto& s : sprites_)
    if (s->name == name) return s.get();
  // insert reports true only for a name not yet in the set, so a sprite asked for every frame is
  // warned about once.
  if (reportedMissing_.insert(std::string(name)).second)
    Diagnostics::Warn("sprites: no sprite named \"" + std::string(name) + "\"");
  return nullptr;
}

// Does not trigger Build itself: before the first Build or GetSprite call the list is empty. The
// order is that of MakeSprites, not of the packing.
std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> names;
  for (const auto& s : sprites_)
    names.push_back(s->name);
  return names;
}

namespace {

// Signed distances in a sprite's normalised space: [-1, 1] across its shorter side, y up.
float Circle(Vec2 p, Vec2 c, float r) {
  return Vec2::Distance(p, c) - r;
}

float Box(Vec2 p, Vec2 c, Vec2 half, float radius) {
  // q is measured from the box shrunk by the corner radius; the radius is taken off again at the
  // end, which rounds the corners. With half 0.979 and radius 0.375 the centre gives q = -0.604 on
  // both axes, so the result is -0.604 - 0.375 = -0.979, the distance to the nearest side.
  Vec2 q{std::fabs(p.x - c.x) - half.x + radius, std::fabs(p.y - c.y) - half.y + radius};
  Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
  return outside.Length() + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
  Vec2 pa = p - a, ba = b - a;
  // h is how far along a-b the nearest point lies; clamping it to 0..1 gives the round ends. The
  // 1e-12 floor avoids dividing by zero when both ends coincide, which then yields a disc.
  float h = Clamp01(Vec2::Dot(pa, ba) / std::max(Vec2::Dot(ba, ba), 1e-12f));
  return (pa - ba * h).Length() - radius;
}

// Signed distance to a closed polygon of `n` points (negative inside, by the even-odd rule).
float PolygonOf(Vec2 p, const Vec2* v, int n) {
  // Distances stay squared until the final square root. Needs at least one point, and neighbouring
  // points must differ because each edge's squared length is a divisor.
  float d = Vec2::Dot(p - v[0], p - v[0]);
  float sign = 1.0f;
  // j trails i by one and starts at the last point, so the closing edge is included.
  for (int i = 0, j = n - 1; i < n; j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * Clamp01(Vec2::Dot(w, e) / Vec2::Dot(e, e));
    d = std::min(d, Vec2::Dot(b, b));
    bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
    // Flips once for each edge that a horizontal ray from p crosses; an odd number of flips leaves
    // the sign negative, meaning inside. The half-open y test counts a vertex shared by two edges
    // consistently.
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
  }
  return sign * std::sqrt(d);
}

float Polygon(Vec2 p, std::initializer_list<Vec2> points) {
  return PolygonOf(p, points.begin(), static_cast<int>(points.size()));
}

// A stroke of half-width `half` along the circle arc from `from` to `to` degrees (counter-
// clockwise), with round ends.
float Arc(Vec2 p, Vec2 c, float r, float from, float to, float half) {
  Vec2 d = p - c;
  float a = std::atan2(d.y, d.x) * kRad2Deg;
  // Angle past `from`, wrapped to 0..360; the 720 keeps the operand of fmod positive for the
  // angles used here, `to` may exceed 360. For an arc from 120 to 400, a point at 30 degrees gives
  // 630 mod 360 = 270, within the span of 280, while one at 60 gives 300 and falls in the gap.
  float rel = std::fmod(a - from + 720.0f, 360.0f);
  if (rel <= to - from) return std::fabs(d.Length() - r) - half;
  // Outside the span the nearest part of the stroke is one of its two end points, which is what
  // rounds the ends.
  Vec2 e0 = c + Vec2{std::cos(from * kDeg2Rad), std::sin(from * kDeg2Rad)} * r;
  Vec2 e1 = c + Vec2{std::cos(to * kDeg2Rad), std::sin(to * kDeg2Rad)} * r;
  return std::min(Vec2::Distance(p, e0), Vec2::Distance(p, e1)) - half;
}

float Star(Vec2 p, int points, float outer, float inner) {
  // Distance to the star polygon, built on the fly (at most 16 points).
  Vec2 v[32];
  int n = std::min(points, 16) * 2;
  for (int i = 0; i < n; ++i) {
    // Starts straight up and goes counter-clockwise, even vertices on the outer radius and odd
    // ones on the inner. Five points make ten vertices, 36 degrees apart.
    float a = (90.0f + 180.0f * static_cast<float>(i) / static_cast<float>(n / 2)) * kDeg2Rad;
    float r = i % 2 == 0 ? outer : inner;
    v[i] = {std::cos(a) * r, std::sin(a) * r};
  }
  return PolygonOf(p, v, n);
}

float Union(float a, float b) {
  return std::min(a, b);
}
float Cut(float a, float b) {
  // Keeps what is in a but not in b: negating b turns its inside out, and the maximum is the
  // intersection.
  return std::max(a, -b);
}

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

using Sdf = std::function<float(Vec2)>;
// Brightness (0..1) at a normalised point; the sprites are white so that colour tints them.
using Shade = std::function<float(Vec2, float insideCoverage)>;

// Coverage from the signed distance: a one-texel ramp centred on the edge.
float Coverage(float distanceTexels) {
  return Clamp01(0.5f - distanceTexels);
}

Image Draw(int w, int h, const Sdf& sdf, const Shade& shade = {}) {
  Image img{w, h, std::vector<std::uint8_t>(static_cast<size_t>(w) * h * 4)};
  float halfSide = static_cast<float>(std::min(w, h)) * 0.5f;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Samples the texel's centre and flips y, since row 0 is the top of the image while shapes
      // have y up. In a 128-texel image the first column lies at (0.5 - 64) / 64, about -0.992.
      Vec2 p{(static_cast<float>(x) + 0.5f - w * 0.5f) / halfSide,
             (h * 0.5f - static_cast<float>(y) - 0.5f) / halfSide};
      // Multiplying by halfSide turns the normalised distance into texels, which keeps the soft
      // edge one texel wide at any image size. On the edge alpha is 0.5; half a texel inside it
      // reaches 1.
      float a = Coverage(sdf(p) * halfSide);
      float b = shade ? Clamp01(shade(p, a)) : 1.0f;
      std::uint8_t* o = &img.rgba[(static_cast<size_t>(y) * w + x) * 4];
      // Colour is not multiplied by alpha, so fully transparent texels keep their brightness too.
      o[0] = o[1] = o[2] = static_cast<std::uint8_t>(b * 255.0f + 0.5f);
      o[3] = static_cast<std::uint8_t>(a * 255.0f + 0.5f);
    }
  }
  return img;
}

// A white shape with a dark outline `outline` wide (normalised units) around it.
Image DrawOutlined(int w, int h, const Sdf& sdf, float outline, float dark) {
  float halfSide = static_cast<float>(std::min(w, h)) * 0.5f;
  return Draw(
      w, h, [&](Vec2 p) { return sdf(p) - outline; },
      [&](Vec2 p, float outer) {
        // The silhouette drawn is the shape grown by `outline`; this is the coverage of the
        // ungrown shape within it. Their ratio is 1 inside the shape and 0 in the rim, so
        // brightness runs from 1 to `dark`. The test on `outer` avoids a division by zero outside.
        float inner = Coverage(sdf(p) * halfSide);
        return outer > 0.0f ? Lerp(dark, 1.0f, std::min(inner / outer, 1.0f)) : 1.0f;
      });
}

struct Made {
  std::string name;
  Image image;
  // Nine-slice borders in texels. Entries 0 and 2 are horizontal and 1 and 3 vertical, as the
  // scaling in ApplyOverrides relies on.
  float border[4] = {0, 0, 0, 0};
  Vec2 pixelSize{0, 0};  // region used, when smaller than the image (the white block)
  float pixelsPerUnit = SpriteAtlas::kPixelsPerUnit;
  bool solid = false;
  bool round = false;
};

std::vector<Made> MakeSprites() {
  std::vector<Made> out;
  auto add = [&out](std::string name, Image img) {
    Made m;
    m.name = std::move(name);
    m.image = std::move(img);
    out.push_back(std::move(m));
  };
  const int big = 128, icon = 96;

  {
    Made white;
    white.name = "white";
    white.image = {8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
    white.pixelSize = {4, 4};  // the middle of the block: filtering never reaches its edge
    white.pixelsPerUnit = 4.0f;
    white.solid = true;
    out.push_back(std::move(white));
  }
  // Radius 0.975 of 64 is 62.4 texels, which leaves room for the soft edge before the image ends.
  add("circle", Draw(big, big, [](Vec2 p) { return Circle(p, {0, 0}, 0.975f); }));
  add("ring", Draw(big, big, [](Vec2 p) { return std::fabs(Circle(p, {0, 0}, 0.86f)) - 0.11f; }));
  // Found by position: these two must be the last sprites added when this line runs.
  out[out.size() - 2].round = out.back().round = true;  // circle, ring
  add("glow", Draw(
                  64, 64,
                  [](Vec2 p) {
                    return Circle(p, {0, 0}, 0.97f);
                  },
                  [](Vec2, float) { return 1.0f; }));
  out.back().round = true;
  // Soft particles: alpha falls off towards the rim.
  {
    // This reference points into `out`, so it must not outlive the block: the next push_back may
    // move the elements.
    Image& g = out.back().image;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        float dx = (x + 0.5f - 32.0f) / 32.0f, dy = (y + 0.5f - 32.0f) / 32.0f;
        float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
        // Replaces the alpha that Draw wrote with a squared falloff: 255 at the centre, about 64
        // halfway out and 0 at the rim and in the corners. The 32 and 64 here must match the image
        // size above.
        g.rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3] =
            static_cast<std::uint8_t>((1.0f - r) * (1.0f - r) * 255.0f + 0.5f);
      }
  }

  // Rounded tiles, nine-sliced: corners 18 texels round, borders 24.
  auto tile = [](Vec2 p) { return Box(p, {0, 0}, {0.979f, 0.979f}, 0.375f); };
  {
    Made brick;
    brick.name = "brick";
    // A light top and a darker bottom give the bricks some body under any tint.
    brick.image = Draw(icon, icon, tile, [](Vec2 p, float) {
      // Brightness rises from 0.84 at the bottom to 1 at the top. At y = 0.72 it is already about
      // 0.978, so the extra 0.08 lifts the strip above to full white.
      float shade = Lerp(0.84f, 1.0f, Clamp01((p.y + 1.0f) * 0.5f));
      return p.y > 0.72f ? std::min(1.0f, shade + 0.08f) : shade;
    });
    std::fill(std::begin(brick.border), std::end(brick.border), 24.0f);
    out.push_back(std::move(brick));
    Made panel;
    panel.name = "panel";
    panel.image = Draw(icon, icon, tile);
    std::fill(std::begin(panel.border), std::end(panel.border), 24.0f);
    out.push_back(std::move(panel));
    // The same rounded tile for the screens' cards and buttons with a middle of two texels: a
    // sliced edge strip then never shrinks enough to fall to a blurred mip level, which drew
    // a soft dark seam down the left and right edges of short buttons.
    constexpr int kCard = 50;
    constexpr float kCardHalf = kCard * 0.5f;
    Made card;
    card.name = "card";
    // With a half side of 25 the shape reaches 24 texels from the centre, one short of the image
    // edge, and its corners are 18 texels round like those of the tile. Two borders of 24 leave
    // the middle of two.
    card.image = Draw(kCard, kCard, [](Vec2 p) {
      return Box(p, {0, 0}, {1.0f - 1.0f / kCardHalf, 1.0f - 1.0f / kCardHalf}, 18.0f / kCardHalf);
    });
    std::fill(std::begin(card.border), std::end(card.border), 24.0f);
    out.push_back(std::move(card));
  }

  // Subtracting a constant from a distance grows the shape by that much and rounds its points;
  // many of the icons below do the same.
  add("star", Draw(big, big, [](Vec2 p) { return Star(p, 5, 0.9f, 0.4f) - 0.05f; }));
  // The absolute value turns the filled star into a band, covering distances from -0.035 to 0.095
  // around the polygon.
  add("star_outline",
      Draw(big, big, [](Vec2 p) { return std::fabs(Star(p, 5, 0.86f, 0.39f) - 0.03f) - 0.065f; }));
  add("lock", Draw(big, big, [](Vec2 p) {
        float body = Box(p, {0, -0.32f}, {0.66f, 0.5f}, 0.16f);
        // The legs run down to y = -0.1, below the body's top edge at 0.18, so shackle and body
        // overlap without a gap.
        float shackle = Union(Arc(p, {0, 0.28f}, 0.40f, 0.0f, 180.0f, 0.11f),
                              Union(Segment(p, {-0.40f, 0.28f}, {-0.40f, -0.1f}, 0.11f),
                                    Segment(p, {0.40f, 0.28f}, {0.40f, -0.1f}, 0.11f)));
        float keyhole =
            Union(Circle(p, {0, -0.22f}, 0.13f), Box(p, {0, -0.45f}, {0.055f, 0.16f}, 0.03f));
        // The keyhole is cut from the body before the shackle is joined, so it cannot bite into
        // the shackle.
        return Union(Cut(body, keyhole), shackle);
      }));
  add("hand", DrawOutlined(
                  big, big,
                  [](Vec2 p) {
                    float d = Segment(p, {-0.12f, -0.05f}, {-0.12f, 0.70f}, 0.15f);
                    d = Union(d, Box(p, {0.1f, -0.42f}, {0.40f, 0.36f}, 0.2f));
                    d = Union(d, Segment(p, {0.12f, -0.12f}, {0.12f, 0.10f}, 0.14f));
                    d = Union(d, Segment(p, {0.34f, -0.15f}, {0.34f, 0.04f}, 0.13f));
                    d = Union(d, Segment(p, {0.52f, -0.22f}, {0.52f, -0.04f}, 0.11f));
                    return Union(d, Segment(p, {-0.36f, -0.40f}, {-0.62f, -0.10f}, 0.13f));
                  },
                  0.07f, 0.16f));

  add("pause", Draw(icon, icon, [](Vec2 p) {
        return Union(Box(p, {-0.3f, 0}, {0.15f, 0.62f}, 0.07f),
                     Box(p, {0.3f, 0}, {0.15f, 0.62f}, 0.07f));
      }));
  add("play", Draw(icon, icon, [](Vec2 p) {
        return Polygon(p, {{-0.36f, 0.6f}, {0.66f, 0.0f}, {-0.36f, -0.6f}}) - 0.07f;
      }));
  add("home", Draw(icon, icon, [](Vec2 p) {
        float roof = Polygon(p, {{0, 0.78f}, {0.84f, 0.02f}, {-0.84f, 0.02f}}) - 0.05f;
        float body = Box(p, {0, -0.38f}, {0.56f, 0.44f}, 0.06f);
        float chimney = Box(p, {0.5f, 0.5f}, {0.09f, 0.22f}, 0.02f);
        float door = Box(p, {0, -0.58f}, {0.15f, 0.26f}, 0.04f);
        return Cut(Union(Union(roof, body), chimney), door);
      }));
  add("restart", Draw(icon, icon, [](Vec2 p) {
        // Must match the end of the arc below: 400 degrees is 40 after a full turn. n points
        // outwards there and t along the arc, so the head sits on the stroke's end and points
        // onwards.
        const float a = 40.0f * kDeg2Rad;
        Vec2 n{std::cos(a), std::sin(a)}, t{-std::sin(a), std::cos(a)};
        Vec2 at = n * 0.52f;
        float head =
            Polygon(p, {at + t * 0.34f, at + n * 0.28f - t * 0.02f, at - n * 0.28f - t * 0.02f}) -
            0.02f;
        return Union(Arc(p, {0, 0}, 0.52f, 120.0f, 400.0f, 0.11f), head);
      }));
  add("close", Draw(icon, icon, [](Vec2 p) {
        return Union(Segment(p, {-0.56f, -0.56f}, {0.56f, 0.56f}, 0.13f),
                     Segment(p, {-0.56f, 0.56f}, {0.56f, -0.56f}, 0.13f));
      }));
  add("settings", Draw(icon, icon, [](Vec2 p) {
        float d = Circle(p, {0, 0}, 0.56f);
        // Turns the sample point instead of the tooth, so one box serves for all eight. The tooth
        // starts at radius 0.48, inside the disc of 0.56, and so joins it.
        for (int k = 0; k < 8; ++k)
          d = Union(
              d, Box(p.Rotated(-45.0f * static_cast<float>(k)), {0, 0.68f}, {0.15f, 0.2f}, 0.05f));
        return Cut(d, Circle(p, {0, 0}, 0.24f));
      }));
  // dx slides the whole speaker sideways; "sound_off" moves it left by 0.08 to make room for the
  // cross.
  auto speaker = [](Vec2 p, float dx) {
    return Polygon(p, {{-0.78f + dx, 0.24f},
                       {-0.42f + dx, 0.24f},
                       {-0.02f + dx, 0.6f},
                       {-0.02f + dx, -0.6f},
                       {-0.42f + dx, -0.24f},
                       {-0.78f + dx, -0.24f}}) -
           0.03f;
  };
  add("sound_on", Draw(icon, icon, [speaker](Vec2 p) {
        return Union(speaker(p, 0.0f), Union(Arc(p, {-0.02f, 0}, 0.36f, -50.0f, 50.0f, 0.075f),
                                             Arc(p, {-0.02f, 0}, 0.64f, -50.0f, 50.0f, 0.075f)));
      }));
  add("sound_off", Draw(icon, icon, [speaker](Vec2 p) {
        return Union(speaker(p, -0.08f), Union(Segment(p, {0.3f, -0.24f}, {0.78f, 0.24f}, 0.075f),
                                               Segment(p, {0.3f, 0.24f}, {0.78f, -0.24f}, 0.075f)));
      }));
  add("music", Draw(icon, icon, [](Vec2 p) {
        float d = Union(Circle(p, {-0.4f, -0.5f}, 0.22f), Circle(p, {0.42f, -0.38f}, 0.22f));
        d = Union(d, Segment(p, {-0.2f, -0.5f}, {-0.2f, 0.52f}, 0.065f));
        d = Union(d, Segment(p, {0.62f, -0.38f}, {0.62f, 0.66f}, 0.065f));
        // The beam ends at x = -0.265 and 0.685, the outer edges of the stems: -0.2 - 0.065 and
        // 0.62 + 0.065.
        return Union(
            d, Polygon(p, {{-0.265f, 0.40f}, {0.685f, 0.56f}, {0.685f, 0.80f}, {-0.265f, 0.64f}}));
      }));
  add("share", Draw(icon, icon, [](Vec2 p) {
        float d = Union(Circle(p, {0.42f, 0.52f}, 0.2f), Circle(p, {-0.42f, 0}, 0.2f));
        d = Union(d, Circle(p, {0.42f, -0.52f}, 0.2f));
        d = Union(d, Segment(p, {-0.42f, 0}, {0.42f, 0.52f}, 0.065f));
        return Union(d, Segment(p, {-0.42f, 0}, {0.42f, -0.52f}, 0.065f));
      }));
  add("bomb", Draw(icon, icon, [](Vec2 p) {
        Vec2 c{-0.1f, -0.14f};
        float body = Circle(p, c, 0.6f);
        // Moved to the origin first, so that the turn is about the cap's own centre.
        float cap = Box((p - Vec2{0.32f, 0.28f}).Rotated(45.0f), {0, 0}, {0.16f, 0.12f}, 0.03f);
        float fuse = Segment(p, {0.42f, 0.40f}, {0.54f, 0.58f}, 0.05f);
        float spark = Star(p - Vec2{0.62f, 0.7f}, 4, 0.2f, 0.06f);
        float shine = Arc(p, c, 0.42f, 110.0f, 160.0f, 0.05f);
        return Union(Union(Cut(body, shine), cap), Union(fuse, spark));
      }));
  add("arrow_down", Draw(icon, icon, [](Vec2 p) {
        return Union(Segment(p, {0, 0.7f}, {0, -0.1f}, 0.12f),
                     Polygon(p, {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0, -0.68f}}) - 0.05f);
      }));
  add("divide", Draw(icon, icon, [](Vec2 p) {
        float one = Union(Segment(p, {-0.5f, 0.2f}, {-0.5f, 0.8f}, 0.075f),
                          Segment(p, {-0.5f, 0.8f}, {-0.66f, 0.66f}, 0.075f));
        float slash = Segment(p, {-0.34f, -0.72f}, {0.34f, 0.72f}, 0.06f);
        const float a = -20.0f * kDeg2Rad;
        // The point where the arc of the 2 begins, at -20 degrees, so the diagonal stroke starts
        // exactly there. Keep the angle, centre and radius equal to those of the arc.
        Vec2 end = Vec2{0.45f, -0.14f} + Vec2{std::cos(a), std::sin(a)} * 0.2f;
        float two = Union(Arc(p, {0.45f, -0.14f}, 0.2f, -20.0f, 180.0f, 0.075f),
                          Union(Segment(p, end, {0.26f, -0.78f}, 0.075f),
                                Segment(p, {0.26f, -0.78f}, {0.68f, -0.78f}, 0.075f)));
        return Union(Union(one, slash), two);
      }));
  add("plus", Draw(icon, icon, [](Vec2 p) {
        return Union(Segment(p, {-0.62f, 0}, {0.62f, 0}, 0.13f),
                     Segment(p, {0, -0.62f}, {0, 0.62f}, 0.13f));
      }));
  add("stop", Draw(icon, icon, [](Vec2 p) { return Box(p, {0, 0}, {0.56f, 0.56f}, 0.14f); }));
  add("recall", Draw(icon, icon, [](Vec2 p) {
        float d = Segment(p, {-0.4f, -0.62f}, {-0.4f, 0.12f}, 0.1f);
        d = Union(d, Arc(p, {0, 0.12f}, 0.4f, 0.0f, 180.0f, 0.1f));
        d = Union(d, Segment(p, {0.4f, 0.12f}, {0.4f, -0.2f}, 0.1f));
        return Union(d, Polygon(p, {{0.08f, -0.16f}, {0.72f, -0.16f}, {0.4f, -0.7f}}) - 0.03f);
      }));
  add("heart", Draw(big, big, [](Vec2 p) {
        float lobes = Union(Circle(p, {-0.36f, 0.28f}, 0.44f), Circle(p, {0.36f, 0.28f}, 0.44f));
        return Union(lobes, Polygon(p, {{-0.76f, 0.12f}, {0.76f, 0.12f}, {0.0f, -0.8f}}) - 0.04f);
      }));
  add("check", Draw(icon, icon, [](Vec2 p) {
        return Union(Segment(p, {-0.56f, 0.02f}, {-0.16f, -0.42f}, 0.13f),
                     Segment(p, {-0.16f, -0.42f}, {0.6f, 0.46f}, 0.13f));
      }));
  return out;
}

int NextPowerOfTwo(int v) {
  // The result is at least 64; a value that is already a power of two stays as it is, so 512 gives
  // 512 and 513 gives 1024.
  int p = 64;
  while (p < v)
    p *= 2;
  return p;
}

}  // namespace

void SpriteAtlas::Generate() {
  std::vector<Made> made = MakeSprites();
  // Shelf packing, tallest first, on a grid of 16 texels with a gap of 16: mip levels down to
  // an eighth keep whole-texel regions and do not bleed into neighbours.
  constexpr int kPageWidth = 1024, kGrid = 16, kGap = 16;
  // Sorts indices rather than the sprites, so sprites_ keeps the order of creation. The stable
  // sort also keeps equal heights in that order, which makes the layout repeatable.
  std::vector<size_t> order(made.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&made](size_t a, size_t b) {
    return made[a].image.height > made[b].image.height;
  });
  // Rounds up to the grid: 50 becomes 64, while 96 stays 96.
  auto up = [](int v) { return (v + kGrid - 1) / kGrid * kGrid; };
  std::vector<std::pair<int, int>> at(made.size());
  int x = kGap, y = kGap, shelf = 0;
  for (size_t i : order) {
    const Image& img = made[i].image;
    // Starts a new shelf when the image and its right-hand gap no longer fit. Seven images of 128
    // fill one exactly: the last starts at 880, and 880 + 128 + 16 = 1024. The next shelf then
    // begins at y = 16 + 128 + 16 = 160.
    if (x + img.width + kGap > kPageWidth) {
      x = kGap;
      y += up(shelf) + kGap;
      shelf = 0;
    }
    at[i] = {x, y};
    x += up(img.width) + kGap;
    shelf = std::max(shelf, img.height);
  }
  AtlasPage page;
  page.width = kPageWidth;
  // The last shelf is still open here, so its height has to be added. With the present sprites it
  // starts at 384 and is 96 high, which makes 496 and a page height of 512.
  page.height = NextPowerOfTwo(y + up(shelf) + kGap);
  // Transparent white, so that filtering at shape edges never pulls in black.
  page.rgba.assign(static_cast<size_t>(page.width) * page.height * 4, 0);
  for (size_t i = 0; i < page.rgba.size(); i += 4)
    page.rgba[i] = page.rgba[i + 1] = page.rgba[i + 2] = 255;

  for (size_t i = 0; i < made.size(); ++i) {
    const Made& m = made[i];
    auto [px, py] = at[i];
    for (int row = 0; row < m.image.height; ++row)
      std::copy_n(&m.image.rgba[static_cast<size_t>(row) * m.image.width * 4], m.image.width * 4,
                  &page.rgba[(static_cast<size_t>(py + row) * page.width + px) * 4]);
    auto sprite = std::make_unique<Sprite>();
    sprite->name = m.name;
    sprite->page = 0;
    // A zero pixelSize means the whole image. For the white block it is 4 of 8 texels, so the
    // offsets below are 2 and the uv covers just the middle.
    Vec2 size = m.pixelSize.x > 0
                    ? m.pixelSize
                    : Vec2{static_cast<float>(m.image.width), static_cast<float>(m.image.height)};
    float ox = (static_cast<float>(m.image.width) - size.x) * 0.5f;
    float oy = (static_cast<float>(m.image.height) - size.y) * 0.5f;
    // Stored as left, top, width and height in fractions of the page, not as two corners.
    sprite->uv = {(static_cast<float>(px) + ox) / page.width,
                  (static_cast<float>(py) + oy) / page.height, size.x / page.width,
                  size.y / page.height};
    sprite->pixelSize = size;
    sprite->pixelsPerUnit = m.pixelsPerUnit;
    std::copy(std::begin(m.border), std::end(m.border), sprite->border);
    sprite->solid = m.solid;
    sprite->round = m.round;
    sprites_.push_back(std::move(sprite));
  }
  pages_.push_back(std::move(page));
}

// Replaces the picture of each sprite that has a file "<name>.png" in the directory. The Sprite
// object stays the same, and one whose file cannot be read keeps its built-in picture.
void SpriteAtlas::ApplyOverrides() {
  if (overrideDir_.empty()) return;
  namespace fs = std::filesystem;
  // Passing this selects the filesystem calls that do not throw; a failed check then counts as
  // "not there".
  std::error_code ec;
  if (!fs::is_directory(overrideDir_, ec)) return;
  for (auto& sprite : sprites_) {
    fs::path path = fs::path(overrideDir_) / (sprite->name + ".png");
    if (!fs::exists(path, ec)) continue;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // RGBA32 means the bytes lie in memory as R, G, B, A on any platform, the layout AtlasPage
    // holds. The result is a separate surface, so the loaded one can be freed right after.
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    if (!rgba || rgba->w < 1 || rgba->h < 1) {
      Diagnostics::Warn("sprites: cannot read " + path.string() + " (" +
                        (rgba ? std::string("empty image") : std::string(IMG_GetError())) +
                        "); using the built-in \"" + sprite->name + "\"");
      if (rgba) SDL_FreeSurface(rgba);
      continue;
    }
    AtlasPage page;
    page.width = rgba->w;
    page.height = rgba->h;
    page.rgba.resize(static_cast<size_t>(page.width) * page.height * 4);
    // Copied row by row because a surface's pitch may be larger than width * 4.
    for (int row = 0; row < page.height; ++row)
      std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                  page.width * 4, &page.rgba[static_cast<size_t>(row) * page.width * 4]);
    SDL_FreeSurface(rgba);
    // Same world size as the built-in sprite, whatever the picture's resolution.
    float kx = static_cast<float>(page.width) / sprite->pixelSize.x;
    // Both factors need the built-in pixelSize, so they are taken before it is overwritten below.
    // A 192 by 192 picture for a 96-texel tile gives 2 and 2: borders go from 24 to 48 and
    // pixelsPerUnit doubles.
    float ky = static_cast<float>(page.height) / sprite->pixelSize.y;
    // The index the page will have once it is pushed at the end of this pass.
    sprite->page = static_cast<int>(pages_.size());
    sprite->uv = {0, 0, 1, 1};
    // A picture of one's own may be anything.
    sprite->solid = false;
    sprite->round = false;
    sprite->pixelsPerUnit *= kx;
    sprite->border[0] *= kx;
    sprite->border[2] *= kx;
    sprite->border[1] *= ky;
    sprite->border[3] *= ky;
    sprite->pixelSize = {static_cast<float>(page.width), static_cast<float>(page.height)};
    pages_.push_back(std::move(page));
  }
}

}  // namespace engine
