/*
 * Checks sprite lookup, packing and overriding in the atlas through its public calls and the
 * pixels of its pages. Each test builds its own atlas, some from a temporary folder of PNG files,
 * looks sprites up by name, then uses the page index and uv region it gets back to find texels.
 * Page 0 holds the drawn sprites, while a picture loaded from the folder sits on a later page.
 * Order matters in the last test: sprites added before the first lookup land on page 0, later ones
 * on a new page.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/render/ProceduralSprite.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteShapes.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::AtlasPage;
using engine::Sprite;
using engine::SpriteAtlas;

// Alpha of the texel at a fraction (0..1, y down) of a sprite's region.
int AlphaAt(const SpriteAtlas& atlas, const Sprite& s, float fx, float fy) {
  const AtlasPage& page = atlas.Pages()[static_cast<size_t>(s.page)];
  int x = static_cast<int>((s.uv.x + s.uv.width * fx) * page.width);
  int y = static_cast<int>((s.uv.y + s.uv.height * fy) * page.height);
  // A fraction of 1 on a region that reaches the page's edge gives x equal to the width, one past
  // the last column; the clamp pulls it back.
  x = std::min(x, page.width - 1);
  y = std::min(y, page.height - 1);
  return page.rgba[(static_cast<size_t>(y) * page.width + x) * 4 + 3];
}

// A folder of its own per test process (mkdtemp): parallel runs never share one.
class TempDir : public salvo::testing::TempFolder {
 public:
  TempDir() : TempFolder("salvo-atlas") {}
};

TEST(SpriteAtlas, HasEveryNamedSpriteWithSaneRegions) {
  SpriteAtlas atlas;
  const char* names[] = {"white", "circle",     "ring",         "glow",     "brick",    "panel",
                         "card",  "star",       "star_outline", "hand",     "pause",    "play",
                         "home",  "restart",    "close",        "settings", "sound_on", "sound_off",
                         "music", "arrow_down", "plus",         "stop",     "check"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    const Sprite* s = atlas.GetSprite(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->name, name);
    ASSERT_GE(s->page, 0);
    ASSERT_LT(s->page, static_cast<int>(atlas.Pages().size()));
    EXPECT_GE(s->pixelSize.x, 4.0f);
    EXPECT_GE(s->pixelSize.y, 4.0f);
    EXPECT_GE(s->uv.x, 0.0f);
    EXPECT_GE(s->uv.y, 0.0f);
    EXPECT_LE(s->uv.XMax(), 1.0f);
    EXPECT_LE(s->uv.YMax(), 1.0f);
    const AtlasPage& page = atlas.Pages()[static_cast<size_t>(s->page)];
    // uv is a fraction of the page, so multiplying by the page width must give back the size in
    // texels.
    EXPECT_NEAR(s->uv.width * page.width, s->pixelSize.x, 1e-3f);
    // Something is drawn in every sprite.
    int opaque = 0;
    // Samples a 7 x 7 grid from 1/8 to 7/8 of the region, since a shape such as a ring may be
    // empty at its centre.
    for (int i = 1; i < 8; ++i)
      for (int j = 1; j < 8; ++j)
        opaque += AlphaAt(atlas, *s, i / 8.0f, j / 8.0f) > 128;
    EXPECT_GT(opaque, 0);
  }
  EXPECT_EQ(atlas.GetSprite("no-such-sprite"), nullptr);
}

TEST(SpriteAtlas, ShapesHaveSoftEdgesAndBricksAreNineSliced) {
  SpriteAtlas atlas;
  const Sprite& circle = *atlas.GetSprite("circle");
  EXPECT_EQ(AlphaAt(atlas, circle, 0.5f, 0.5f), 255);
  EXPECT_EQ(AlphaAt(atlas, circle, 0.02f, 0.02f), 0);
  // Along the rim, partial coverage: anti-aliased, not a hard step.
  int partial = 0;
  // The middle row crosses the rim on the left and on the right, so at least one partly covered
  // texel is expected at each crossing.
  for (int i = 0; i < 128; ++i) {
    int a = AlphaAt(atlas, circle, i / 128.0f, 0.5f);
    partial += a > 0 && a < 255;
  }
  EXPECT_GE(partial, 2);

  const Sprite& brick = *atlas.GetSprite("brick");
  // Two opposite borders must leave some width between them, or nine-slicing would have no middle
  // to stretch.
  for (float b : brick.border) {
    EXPECT_GT(b, 0.0f);
    EXPECT_LT(b * 2.0f, brick.pixelSize.x);
  }
  EXPECT_EQ(AlphaAt(atlas, brick, 0.5f, 0.5f), 255);
  EXPECT_EQ(AlphaAt(atlas, brick, 0.0f, 0.0f), 0);  // rounded corner
  // Twice the nominal size: 200 texels per world unit.
  EXPECT_FLOAT_EQ(circle.pixelsPerUnit, SpriteAtlas::kPixelsPerUnit);
}

TEST(SpriteAtlas, APngOverridesASpriteAtTheSameWorldSize) {
  TempDir dir;
  SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 64, 32, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(img, nullptr);
  SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 10, 200, 30, 255));
  ASSERT_EQ(IMG_SavePNG(img, (dir.path() / "star.png").c_str()), 0);
  SDL_FreeSurface(img);

  SpriteAtlas plain;
  SpriteAtlas atlas(dir.path().string());
  const Sprite& builtIn = *plain.GetSprite("star");
  const Sprite& s = *atlas.GetSprite("star");
  ASSERT_GT(s.page, 0);
  const AtlasPage& page = atlas.Pages()[static_cast<size_t>(s.page)];
  EXPECT_EQ(page.width, 64);
  EXPECT_EQ(page.height, 32);
  EXPECT_EQ(page.rgba[1], 200);
  // World size is texels divided by pixelsPerUnit. A picture 64 texels wide that replaces a sprite
  // 0.64 units wide would need 100 per unit.
  EXPECT_FLOAT_EQ(s.pixelSize.x / s.pixelsPerUnit, builtIn.pixelSize.x / builtIn.pixelsPerUnit);
  // Others stay procedural.
  EXPECT_EQ(atlas.GetSprite("circle")->page, 0);
}

TEST(SpriteAtlas, ABrokenPngIsReportedAndTheBuiltInSpriteStays) {
  TempDir dir;
  // The PNG signature is there but no valid chunk follows, so decoding has to fail past the
  // signature. The temporary stream closes the file at the end of the statement, before the atlas
  // reads it.
  std::ofstream(dir.path() / "circle.png") << "\x89PNG\r\n\x1a\n this is not a picture";
  std::ofstream(dir.path() / "ring.png");  // empty file
  // Capture spans both the constructor and the lookups, so a report is caught whichever of them
  // loads the files.
  testing::internal::CaptureStderr();
  SpriteAtlas atlas(dir.path().string());
  const Sprite* circle = atlas.GetSprite("circle");
  const Sprite* ring = atlas.GetSprite("ring");
  std::string err = testing::internal::GetCapturedStderr();
  ASSERT_NE(circle, nullptr);
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(circle->page, 0);
  EXPECT_EQ(ring->page, 0);
  EXPECT_EQ(atlas.Pages().size(), 1u);
  EXPECT_NE(err.find("circle.png"), std::string::npos) << err;
  EXPECT_NE(err.find("ring.png"), std::string::npos) << err;
  EXPECT_NE(err.find("built-in"), std::string::npos) << err;
}

// A sprite a game draws for itself: a square of `side` texels, opaque in its middle half.
engine::ProceduralSprite Square(const char* name, int side) {
  engine::ProceduralSprite s;
  s.name = name;
  s.image = engine::shapes::Draw(side, side, [](engine::Vec2 p) {
    return engine::shapes::Box(p, {0, 0}, {0.5f, 0.5f}, 0.0f);
  });
  return s;
}

TEST(SpriteAtlas, AGamesSpritesArePackedWithTheEnginesBeforeTheBuildAndApartAfter) {
  TempDir dir;
  SDL_Surface* img = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(img, nullptr);
  SDL_FillRect(img, nullptr, SDL_MapRGBA(img->format, 10, 200, 30, 255));
  ASSERT_EQ(IMG_SavePNG(img, (dir.path() / "overridden.png").c_str()), 0);
  SDL_FreeSurface(img);

  SpriteAtlas atlas(dir.path().string());
  std::vector<engine::ProceduralSprite> early;
  early.push_back(Square("early", 96));
  early.push_back(Square("overridden", 64));
  early.push_back(Square("circle", 32));  // the engine's name: its own sprite stays
  atlas.AddSprites(std::move(early));
  // Asking whether a name exists must not trigger the build, which the next line confirms.
  EXPECT_TRUE(atlas.Has("early"));
  EXPECT_FALSE(atlas.Built());

  const Sprite* first = atlas.GetSprite("early");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->page, 0);
  EXPECT_FLOAT_EQ(first->pixelSize.x, 96.0f);
  EXPECT_EQ(AlphaAt(atlas, *first, 0.5f, 0.5f), 255);
  // 0.1 is outside the opaque middle half, which spans 0.25 to 0.75 of the side.
  EXPECT_EQ(AlphaAt(atlas, *first, 0.1f, 0.1f), 0);
  // 128 is the width of the engine's circle; the game's would have been 32.
  EXPECT_FLOAT_EQ(atlas.GetSprite("circle")->pixelSize.x, 128.0f);
  // The override folder holds for a game's sprite as for the engine's.
  const Sprite* overridden = atlas.GetSprite("overridden");
  ASSERT_NE(overridden, nullptr);
  EXPECT_GT(overridden->page, 0);
  EXPECT_EQ(atlas.Pages()[static_cast<size_t>(overridden->page)].rgba[1], 200);

  const size_t pages = atlas.Pages().size();
  std::vector<engine::ProceduralSprite> late;
  late.push_back(Square("late", 48));
  late.push_back(Square("early", 16));
  atlas.AddSprites(std::move(late));
  ASSERT_EQ(atlas.Pages().size(), pages + 1);
  const Sprite* after = atlas.GetSprite("late");
  ASSERT_NE(after, nullptr);
  EXPECT_EQ(after->page, static_cast<int>(pages));
  EXPECT_EQ(AlphaAt(atlas, *after, 0.5f, 0.5f), 255);
  // The address is unchanged too, so a pointer taken before the later AddSprites still serves, and
  // the 16-texel duplicate is dropped.
  EXPECT_EQ(atlas.GetSprite("early"), first);
  EXPECT_FLOAT_EQ(first->pixelSize.x, 96.0f);
}

}  // namespace
