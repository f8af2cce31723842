/*
 * Makes the picture pages and the named sprites that painters draw from. Shapes are computed as
 * signed distances, packed with any added sprites into a shared page, and then replaced one by one
 * by PNG files of the same name where an override directory has them. All of this waits for Build,
 * which GetSprite calls by itself; sprites added earlier queue in added_, and later ones are
 * packed at once onto a page of their own. Pages are only appended, so a page index stored in a
 * sprite stays valid.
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
#include "engine/render/ProceduralSprite.h"
#include "engine/render/SpriteShapes.h"

namespace engine {

SpriteAtlas::SpriteAtlas(std::string overrideDir) : overrideDir_(std::move(overrideDir)) {}
SpriteAtlas::~SpriteAtlas() = default;

// Runs its work once. Overrides come second because they walk sprites_, which Generate fills;
// sprites packed after this point do not pass through ApplyOverrides.
void SpriteAtlas::Build() {
  if (built_) return;
  built_ = true;
  Generate();
  ApplyOverrides();
}

// Returns the first match in packing order, or null. Each sprite is its own heap object, so the
// pointer survives sprites_ growing, and an override changes the object in place.
const Sprite* SpriteAtlas::GetSprite(std::string_view name) {
  Build();
  for (const auto& s : sprites_)
    if (s->name == name) return s.get();
  // insert reports true only the first time a name is seen, so a draw loop asking for a missing
  // sprite warns once and not every frame.
  if (reportedMissing_.insert(std::string(name)).second)
    Diagnostics::Warn("sprites: no sprite named \"" + std::string(name) + "\"");
  return nullptr;
}

// Does not call Build: sprites still queued in added_ are left out, and before the first Build the
// list is empty.
std::vector<std::string> SpriteAtlas::Names() const {
  std::vector<std::string> names;
  for (const auto& s : sprites_)
    names.push_back(s->name);
  return names;
}

namespace {

using namespace shapes;

// The engine's own shapes: what any game's field and screens are drawn with.
std::vector<ProceduralSprite> MakeSprites() {
  std::vector<ProceduralSprite> out;
  auto add = [&out](std::string name, AtlasPage img) {
    ProceduralSprite m;
    m.name = std::move(name);
    m.image = std::move(img);
    out.push_back(std::move(m));
  };
  const int big = 128, icon = 96;

  {
    ProceduralSprite white;
    white.name = "white";
    white.image = {8, 8, std::vector<std::uint8_t>(8 * 8 * 4, 255)};
    // Pack centres this part in the image, leaving two texels of white on each side.
    white.pixelSize = {4, 4};  // the middle of the block: filtering never reaches its edge
    white.pixelsPerUnit = 4.0f;
    white.solid = true;
    out.push_back(std::move(white));
  }
  add("circle", Draw(big, big, [](Vec2 p) { return Circle(p, {0, 0}, 0.975f); }));
  // The absolute value turns the disc's distance into distance from its rim; less 0.11 it covers
  // radii 0.75 to 0.97.
  add("ring", Draw(big, big, [](Vec2 p) { return std::fabs(Circle(p, {0, 0}, 0.86f)) - 0.11f; }));
  // Relies on the two add calls just above being the last ones, in that order.
  out[out.size() - 2].round = out.back().round = true;  // circle, ring
  add("glow", Draw(
                  64, 64,
                  [](Vec2 p) {
                    // This edge does not survive: the loop below writes the alpha of every texel
                    // again.
                    return Circle(p, {0, 0}, 0.97f);
                  },
                  [](Vec2, float) { return 1.0f; }));
  out.back().round = true;
  // Soft particles: alpha falls off towards the rim.
  {
    AtlasPage& g = out.back().image;
    for (int y = 0; y < g.height; ++y)
      for (int x = 0; x < g.width; ++x) {
        float dx = (x + 0.5f - 32.0f) / 32.0f, dy = (y + 0.5f - 32.0f) / 32.0f;
        // Clamped because the square below would rise again past the rim: a corner at r = 1.39
        // would get an alpha near 39 instead of 0.
        float r = std::min(std::sqrt(dx * dx + dy * dy), 1.0f);
        // Byte 3 of a texel is its alpha. Halfway out, r = 0.5 gives 0.25 * 255, rounded to 64.
        // The 64 here and the 32 above are the image size and its half, so they must change along
        // with it.
        g.rgba[(static_cast<size_t>(y) * 64 + x) * 4 + 3] =
            static_cast<std::uint8_t>((1.0f - r) * (1.0f - r) * 255.0f + 0.5f);
      }
  }

  // Rounded tiles, nine-sliced: corners 18 texels round, borders 24.
  auto tile = [](Vec2 p) { return Box(p, {0, 0}, {0.979f, 0.979f}, 0.375f); };
  {
    ProceduralSprite brick;
    brick.name = "brick";
    // A light top and a darker bottom give the bricks some body under any tint.
    brick.image = Draw(icon, icon, tile, [](Vec2 p, float) {
      // y points up, so the shade runs from 0.84 at the bottom over 0.92 in the middle. Above 0.72
      // it is already 0.978, and the extra 0.08 clamps it to a full white strip.
      float shade = Lerp(0.84f, 1.0f, Clamp01((p.y + 1.0f) * 0.5f));
      return p.y > 0.72f ? std::min(1.0f, shade + 0.08f) : shade;
    });
    // One texel of margin and an 18 texel corner end at 19, so a border of 24 keeps the whole
    // curve inside the corner cells, which must not be stretched.
    std::fill(std::begin(brick.border), std::end(brick.border), 24.0f);
    out.push_back(std::move(brick));
    ProceduralSprite panel;
    panel.name = "panel";
    panel.image = Draw(icon, icon, tile);
    std::fill(std::begin(panel.border), std::end(panel.border), 24.0f);
    out.push_back(std::move(panel));
    // The same rounded tile for the screens' cards and buttons with a middle of two texels: a
    // sliced edge strip then never shrinks enough to fall to a blurred mip level, which drew
    // a soft dark seam down the left and right edges of short buttons.
    constexpr int kCard = 50;
    // Shape coordinates run from -1 to 1, so dividing by half the size turns texels into shape
    // units: a margin of 1 texel and a radius of 18, as on the brick.
    constexpr float kCardHalf = kCard * 0.5f;
    ProceduralSprite card;
    card.name = "card";
    card.image = Draw(kCard, kCard, [](Vec2 p) {
      return Box(p, {0, 0}, {1.0f - 1.0f / kCardHalf, 1.0f - 1.0f / kCardHalf}, 18.0f / kCardHalf);
    });
    std::fill(std::begin(card.border), std::end(card.border), 24.0f);
    out.push_back(std::move(card));
  }

  // Subtracting from a distance grows the shape and rounds its points; the other icons use the
  // same trick.
  add("star", Draw(big, big, [](Vec2 p) { return Star(p, 5, 0.9f, 0.4f) - 0.05f; }));
  add("star_outline",
      Draw(big, big, [](Vec2 p) { return std::fabs(Star(p, 5, 0.86f, 0.39f) - 0.03f) - 0.065f; }));
  add("hand", DrawOutlined(
                  big, big,
                  [](Vec2 p) {
                    // The raised finger; the box is the palm, the three short segments are folded
                    // fingers and the slanted one is the thumb.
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
        // The door is cut last, out of the finished union. It reaches down to -0.84, just past the
        // body's bottom at -0.82, so it opens at the floor.
        return Cut(Union(Union(roof, body), chimney), door);
      }));
  add("restart", Draw(icon, icon, [](Vec2 p) {
        // The arc ends at 400 degrees, which is 40 again; the arrow head sits there. n points
        // outwards and t along the direction of turning, so the tip continues the arc and the base
        // lies across it.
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
        // The point is turned, not the box, so one tooth definition serves all eight directions. A
        // tooth spans 0.48 to 0.88 from the centre and so overlaps the disc of 0.56.
        for (int k = 0; k < 8; ++k)
          d = Union(
              d, Box(p.Rotated(-45.0f * static_cast<float>(k)), {0, 0.68f}, {0.15f, 0.2f}, 0.05f));
        return Cut(d, Circle(p, {0, 0}, 0.24f));
      }));
  // dx moves the whole speaker sideways; sound_off shifts it left to make room for the cross.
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
        // The beam's ends lie on the outer edges of the stems: -0.2 - 0.065 = -0.265 and 0.62 +
        // 0.065 = 0.685.
        return Union(
            d, Polygon(p, {{-0.265f, 0.40f}, {0.685f, 0.56f}, {0.685f, 0.80f}, {-0.265f, 0.64f}}));
      }));
  add("arrow_down", Draw(icon, icon, [](Vec2 p) {
        return Union(Segment(p, {0, 0.7f}, {0, -0.1f}, 0.12f),
                     Polygon(p, {{-0.5f, 0.0f}, {0.5f, 0.0f}, {0, -0.68f}}) - 0.05f);
      }));
  add("plus", Draw(icon, icon, [](Vec2 p) {
        return Union(Segment(p, {-0.62f, 0}, {0.62f, 0}, 0.13f),
                     Segment(p, {0, -0.62f}, {0, 0.62f}, 0.13f));
      }));
  add("stop", Draw(icon, icon, [](Vec2 p) { return Box(p, {0, 0}, {0.56f, 0.56f}, 0.14f); }));
  add("check", Draw(icon, icon, [](Vec2 p) {
        return Union(Segment(p, {-0.56f, 0.02f}, {-0.16f, -0.42f}, 0.13f),
                     Segment(p, {-0.16f, -0.42f}, {0.6f, 0.46f}, 0.13f));
      }));
  return out;
}

// Never less than 64: 32 gives 64, 64 stays 64, and 160 gives 256.
int NextPowerOfTwo(int v) {
  int p = 64;
  while (p < v)
    p *= 2;
  return p;
}

}  // namespace

// A name that is already packed or queued keeps its first picture; the newcomer is dropped without
// a warning.
void SpriteAtlas::AddSprites(std::vector<ProceduralSprite> sprites) {
  std::erase_if(sprites, [this](const ProceduralSprite& s) { return Has(s.name); });
  // Past Build, packing nothing would still append an empty page of 1024 x 64.
  if (sprites.empty()) return;
  // Queued sprites share the first page with the engine's own shapes.
  if (!built_) {
    for (ProceduralSprite& s : sprites)
      added_.push_back(std::move(s));
    return;
  }
  Pack(std::move(sprites));
}

// Looks at both packed and queued sprites, and does not trigger Build.
bool SpriteAtlas::Has(std::string_view name) const {
  for (const auto& s : sprites_)
    if (s->name == name) return true;
  for (const ProceduralSprite& s : added_)
    if (s.name == name) return true;
  return false;
}

void SpriteAtlas::Generate() {
  // The engine's shapes go first and Pack keeps that order in sprites_, so where an added sprite
  // has the same name, GetSprite finds the engine's.
  std::vector<ProceduralSprite> made = MakeSprites();
  for (ProceduralSprite& s : added_)
    made.push_back(std::move(s));
  added_.clear();
  Pack(std::move(made));
}

// Appends one page holding all of `made`, and one sprite for each picture. A picture may be up to
// 992 texels wide, the page less a gap on both sides: a wider one starts a new shelf but is not
// split or shrunk.
void SpriteAtlas::Pack(std::vector<ProceduralSprite> made) {
  // Shelf packing, tallest first, on a grid of 16 texels with a gap of 16: mip levels down to
  // an eighth keep whole-texel regions and do not bleed into neighbours.
  constexpr int kPageWidth = 1024, kGrid = 16, kGap = 16;
  // Only indices are sorted, so `at` and sprites_ keep the order of `made`. The stable sort leaves
  // equal heights in that order too, which makes the layout repeatable.
  std::vector<size_t> order(made.size());
  for (size_t i = 0; i < order.size(); ++i)
    order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&made](size_t a, size_t b) {
    return made[a].image.height > made[b].image.height;
  });
  // Rounds up to the grid: 50 becomes 64, 96 stays 96. Positions start on the grid and move by
  // multiples of it, so they stay on it.
  auto up = [](int v) { return (v + kGrid - 1) / kGrid * kGrid; };
  std::vector<std::pair<int, int>> at(made.size());
  int x = kGap, y = kGap, shelf = 0;
  for (size_t i : order) {
    const AtlasPage& img = made[i].image;
    // Pictures 128 wide start at 16, 160 and so on up to 880, where 880 + 128 + 16 is exactly
    // 1024: seven fit on a shelf.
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
  // The last shelf is never closed in the loop, so its height is added here. A single shelf of 128
  // needs 16 + 128 + 16 = 160 and gets 256.
  page.height = NextPowerOfTwo(y + up(shelf) + kGap);
  // Transparent white, so that filtering at shape edges never pulls in black.
  page.rgba.assign(static_cast<size_t>(page.width) * page.height * 4, 0);
  for (size_t i = 0; i < page.rgba.size(); i += 4)
    page.rgba[i] = page.rgba[i + 1] = page.rgba[i + 2] = 255;

  for (size_t i = 0; i < made.size(); ++i) {
    const ProceduralSprite& m = made[i];
    auto [px, py] = at[i];
    // Copied row by row, since a row of the page is longer than a row of the picture.
    for (int row = 0; row < m.image.height; ++row)
      std::copy_n(&m.image.rgba[static_cast<size_t>(row) * m.image.width * 4], m.image.width * 4,
                  &page.rgba[(static_cast<size_t>(py + row) * page.width + px) * 4]);
    auto sprite = std::make_unique<Sprite>();
    sprite->name = m.name;
    // The index this page will have: it is pushed only after the loop.
    sprite->page = static_cast<int>(pages_.size());
    Vec2 size = m.pixelSize.x > 0
                    ? m.pixelSize
                    : Vec2{static_cast<float>(m.image.width), static_cast<float>(m.image.height)};
    // A part smaller than its image is taken from the middle. For "white" this is (8 - 4) / 2 = 2,
    // so its uv starts two texels in and is 4 / 1024 wide; for a whole image it is 0.
    float ox = (static_cast<float>(m.image.width) - size.x) * 0.5f;
    float oy = (static_cast<float>(m.image.height) - size.y) * 0.5f;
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

// Looks for "<name>.png" for each sprite and gives every readable one a page of its own. A file
// that is absent or cannot be read leaves the generated sprite as it was.
void SpriteAtlas::ApplyOverrides() {
  if (overrideDir_.empty()) return;
  namespace fs = std::filesystem;
  // With an error code these checks report failure instead of throwing, and a failure counts as
  // not there.
  std::error_code ec;
  if (!fs::is_directory(overrideDir_, ec)) return;
  for (auto& sprite : sprites_) {
    fs::path path = fs::path(overrideDir_) / (sprite->name + ".png");
    if (!fs::exists(path, ec)) continue;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    // RGBA32 means the bytes lie in the order R, G, B, A on any platform, as the pages hold them.
    // The result is a separate surface, so the loaded one can be freed right away.
    SDL_Surface* rgba =
        loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (loaded) SDL_FreeSurface(loaded);
    // Null covers both a failed load and a failed conversion.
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
    // Surface rows may be padded, so the source steps by pitch while the page stays tightly
    // packed.
    for (int row = 0; row < page.height; ++row)
      std::copy_n(static_cast<const std::uint8_t*>(rgba->pixels) + row * rgba->pitch,
                  page.width * 4, &page.rgba[static_cast<size_t>(row) * page.width * 4]);
    SDL_FreeSurface(rgba);
    // Same world size as the built-in sprite, whatever the picture's resolution.
    float kx = static_cast<float>(page.width) / sprite->pixelSize.x;
    // Both factors need the old pixelSize, so they are taken before it is overwritten below.
    float ky = static_cast<float>(page.height) / sprite->pixelSize.y;
    sprite->page = static_cast<int>(pages_.size());
    sprite->uv = {0, 0, 1, 1};
    // A picture of one's own may be anything.
    sprite->solid = false;
    sprite->round = false;
    // A 256 x 256 picture for the 128 texel circle gives kx = 2: twice the texels at twice the
    // texels per unit is the same width. There is one such number for both axes, and it follows
    // the width.
    sprite->pixelsPerUnit *= kx;
    // Borders 0 and 2 are horizontal, 1 and 3 vertical. A 192 x 96 brick has kx = 2 and ky = 1, so
    // its borders become 48 and 24 and still mark the same share of the picture.
    sprite->border[0] *= kx;
    sprite->border[2] *= kx;
    sprite->border[1] *= ky;
    sprite->border[3] *= ky;
    sprite->pixelSize = {static_cast<float>(page.width), static_cast<float>(page.height)};
    pages_.push_back(std::move(page));
  }
}

}  // namespace engine
