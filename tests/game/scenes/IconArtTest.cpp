// The game's own icons come from the game, packed into the engine's atlas with its shapes.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "scenes/IconArt.h"

namespace {

const char* const kIcons[] = {"bomb", "divide", "recall", "heart", "lock", "share"};

// Texels of a sprite's region that are more than half covered.
int Covered(const engine::SpriteAtlas& atlas, const engine::Sprite& s) {
  const engine::AtlasPage& page = atlas.Pages()[static_cast<size_t>(s.page)];
  int x0 = static_cast<int>(s.uv.x * page.width), y0 = static_cast<int>(s.uv.y * page.height);
  int covered = 0;
  for (int y = 0; y < static_cast<int>(s.pixelSize.y); ++y)
    for (int x = 0; x < static_cast<int>(s.pixelSize.x); ++x)
      covered += page.rgba[(static_cast<size_t>(y0 + y) * page.width + x0 + x) * 4 + 3] > 128;
  return covered;
}

TEST(IconArt, TheGamesIconsAreTheGamesAndGoIntoTheAtlasWithTheEngines) {
  {
    engine::Engine bare;
    engine::ScopedDiagnosticsSink quiet([](std::string_view) {});
    for (const char* name : kIcons)
      EXPECT_EQ(bare.graphics.GetSprite(name), nullptr) << name << " is drawn by the engine";
  }
  engine::Engine engine;
  salvo::IconArt::Install(engine.graphics);
  salvo::IconArt::Install(engine.graphics);  // a second scene build adds nothing
  engine::SpriteAtlas& atlas = engine.graphics.Atlas();
  ASSERT_EQ(atlas.Pages().size(), 1u);
  for (const char* name : kIcons) {
    SCOPED_TRACE(name);
    const engine::Sprite* s = atlas.GetSprite(name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->page, 0);
    EXPECT_FLOAT_EQ(s->pixelsPerUnit, engine::SpriteAtlas::kPixelsPerUnit);
    const int area = static_cast<int>(s->pixelSize.x * s->pixelSize.y);
    const int covered = Covered(atlas, *s);
    // A glyph, not a blank nor a filled square.
    EXPECT_GT(covered, area / 20);
    EXPECT_LT(covered, area * 3 / 4);
  }
}

}  // namespace
