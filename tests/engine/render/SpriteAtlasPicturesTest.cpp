// Pictures added to a built atlas: read from PNGs once per name, drawn by a backend that had
// already uploaded the atlas.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::AtlasPage;
using engine::Color;
using engine::SpriteAtlas;

// Fills a page with one colour, four bytes per texel in the order r, g, b, a. The cast truncates,
// so 0.5 becomes 127, while 0 and 1 map exactly to 0 and 255.
AtlasPage Solid(int w, int h, Color c) {
  AtlasPage page;
  page.width = w;
  page.height = h;
  for (int i = 0; i < w * h; ++i)
    for (float v : {c.r, c.g, c.b, c.a})
      page.rgba.push_back(static_cast<std::uint8_t>(v * 255.0f));
  return page;
}

// Returns void because the ASSERT macros need it. A failed one leaves only this helper, and the
// calling test goes on.
void SavePng(const AtlasPage& page, const fs::path& file) {
  // The surface borrows the page's bytes instead of copying them, so the page must live until the
  // surface is freed. The pitch is four bytes per texel, 24 for a width of 6.
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(page.rgba.data()), page.width,
                                         page.height, 32, page.width * 4, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(IMG_SavePNG(s, file.string().c_str()), 0);
  SDL_FreeSurface(s);
}

TEST(SpriteAtlasPictures, APngIsReadOnceAndAMissingOrBrokenOneIsSaidOnce) {
  salvo::testing::TempFolder folder("salvo-pictures");
  SavePng(Solid(6, 9, Color::Hex(0x3366ff)), folder.path() / "level_007.png");
  // The temporary stream closes at the end of the statement, so the file is complete before it is
  // loaded.
  std::ofstream(folder.path() / "broken.png") << "not a picture";
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });

  SpriteAtlas atlas;
  const engine::Sprite* picture = atlas.LoadPicture("level_007", folder.path() / "level_007.png");
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->pixelSize, engine::Vec2(6.0f, 9.0f));
  // Byte 2 is the blue channel of the first texel, 0xff in 0x3366ff.
  EXPECT_EQ(atlas.Pages()[static_cast<size_t>(picture->page)].rgba[2], 0xff);
  size_t pages = atlas.Pages().size();
  // A second load under the same name gives back the same sprite and adds no page.
  EXPECT_EQ(atlas.LoadPicture("level_007", folder.path() / "level_007.png"), picture);
  EXPECT_EQ(atlas.Pages().size(), pages);
  EXPECT_EQ(atlas.GetSprite("level_007"), picture);

  for (const char* name : {"missing", "broken"}) {
    fs::path file = folder.path() / (std::string(name) + ".png");
    EXPECT_EQ(atlas.LoadPicture(name, file), nullptr) << name;
    EXPECT_EQ(atlas.LoadPicture(name, file), nullptr) << name;
  }
  // Four failed loads give two warnings: a failure is remembered by name just as a success is.
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("missing.png"), std::string::npos);
  EXPECT_NE(warnings[1].find("broken.png"), std::string::npos);
}

TEST(SpriteAtlasPictures, APictureAddedAfterTheFirstFrameIsDrawnWithItsOwnPixels) {
  SpriteAtlas atlas;
  engine::CaptureBackend backend(40, 40);
  ASSERT_TRUE(backend.Ok());
  const engine::Sprite* white = atlas.GetSprite("white");
  // The quad covers the whole 40 x 40 target, so the pixel at (20, 20) surely lies inside it.
  const engine::Vec2 quad[4] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
  engine::Painter* painter = backend.BeginFrame(Color::Black(), atlas);
  painter->DrawQuad(white, quad, Color::White());
  backend.EndFrame();

  // Pages uploaded; now a picture arrives, as a tile of a list fills in.
  const engine::Sprite* red =
      atlas.AddPicture("late", Solid(4, 4, Color::Hex(0xff0000)), SpriteAtlas::kPixelsPerUnit);
  ASSERT_NE(red, nullptr);
  // The backend has to pick up the page that was added since its first frame; otherwise the quad
  // would not come out red.
  painter = backend.BeginFrame(Color::Black(), atlas);
  painter->DrawQuad(red, quad, Color::White());
  backend.EndFrame();
  Color c = backend.PixelAt(20, 20);
  EXPECT_GT(c.r, 0.9f);
  EXPECT_LT(c.g, 0.1f);
  // The pages uploaded before still draw as they did.
  painter = backend.BeginFrame(Color::Black(), atlas);
  painter->DrawQuad(white, quad, Color::White());
  backend.EndFrame();
  // Green tells the two sprites apart, being near 1 for white and near 0 for the red picture.
  EXPECT_GT(backend.PixelAt(20, 20).g, 0.9f);
}

}  // namespace
