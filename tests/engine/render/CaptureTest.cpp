/*
 * Draws small scenes through the engine and judges the result by pixel colour. The fixture builds
 * a red circle on blue, and the tests add to it or swap the screen profile or backend. A test
 * first sets up its backend or screenshot request, then calls Frame, and only then looks at the
 * saved PNG, the backend's pixels or the callback's result. Expected places follow from the
 * camera: 96 pixels per unit around (270, 480), with world y up and pixel y down.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Engine;
using engine::Vec2;

// The process id keeps test runs at the same time from writing to one file.
fs::path TempPng(const std::string& name) {
  return fs::temp_directory_path() / ("salvo-capture-" + std::to_string(::getpid()) + "-" + name);
}

struct Rgb {
  int r, g, b;
};
// x and y must lie inside the surface, as nothing checks them here. Rows are stepped by pitch,
// since they may be padded beyond width times pixel size.
Rgb PixelOf(SDL_Surface* s, int x, int y) {
  Uint32 v = 0;
  const Uint8* p =
      static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
  // Copies only the pixel's own bytes into the zeroed value. An image may have three bytes per
  // pixel, and reading four would take in part of the next one.
  std::memcpy(&v, p, s->format->BytesPerPixel);
  Uint8 r, g, b;
  SDL_GetRGB(v, s->format, &r, &g, &b);
  return {r, g, b};
}

// A scene with a red circle one unit right of centre on a blue background.
class CaptureTest : public testing::Test {
 protected:
  CaptureTest() {
    auto& cam = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
    cam.SetOrthographicSize(5.0f);  // 96 px per unit on 540 x 960
    cam.SetBackgroundColor(Color::Hex(0x0000ff));
    auto& ball = scene.CreateObject("ball");
    ball.transform().SetPosition({1, 0});
    auto& sr = ball.AddComponent<engine::SpriteRenderer>();
    sr.SetSprite(engine.graphics.GetSprite("circle"));
    sr.SetSize({1, 1});
    sr.SetColor(Color::Hex(0xff0000));
  }
  // Must stay declared before scene: members are initialised in this order, and scene is made by
  // calling engine.
  Engine engine;
  engine::Scene& scene = engine.CreateScene("s");
};

TEST_F(CaptureTest, HeadlessScreenshotShowsTheSpriteWhereTheCameraPutsIt) {
  fs::path path = TempPng("headless.png");
  bool done = false, ok = false;
  // The callback writes to locals by reference, so it has to run before this test returns; the
  // Frame call below serves the request.
  engine.graphics.RequestScreenshot(path.string(), [&](bool success, const std::string&) {
    done = true;
    ok = success;
  });
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(done);
  ASSERT_TRUE(ok);
  EXPECT_FALSE(engine.graphics.ScreenshotPending());

  SDL_Surface* img = IMG_Load(path.c_str());
  ASSERT_NE(img, nullptr) << IMG_GetError();
  EXPECT_EQ(img->w, 540);
  EXPECT_EQ(img->h, 960);
  Rgb centre = PixelOf(img, 270 + 96, 480);  // the ball
  EXPECT_GT(centre.r, 240);
  EXPECT_LT(centre.b, 20);
  // The samples keep 8 px away from the rim at 48 px, one at 40 and one at 56, so blended edge
  // pixels do not decide the result.
  Rgb edgeInside = PixelOf(img, 270 + 96 + 40, 480);  // 40 px out of a 48 px radius
  EXPECT_GT(edgeInside.r, 200);
  Rgb outside = PixelOf(img, 270 + 96 + 56, 480);
  EXPECT_LT(outside.r, 20);
  EXPECT_GT(outside.b, 240);
  Rgb screenCentre = PixelOf(img, 270, 480);
  EXPECT_GT(screenCentre.b, 240);
  SDL_FreeSurface(img);
  fs::remove(path);
}

TEST_F(CaptureTest, LetterboxesADeviceScreenIntoTheFrame) {
  // A 1080 x 2340 screen drawn into a 540 x 960 capture: 443 x 960 in the middle, bars around.
  engine.screen.UseProfile("notch");
  auto owned = std::make_unique<engine::CaptureBackend>(540, 960);
  // Ownership moves to graphics on the next line, so this plain pointer is kept for reading
  // pixels. It is good only while that backend stays set.
  engine::CaptureBackend* backend = owned.get();
  engine.graphics.SetBackend(std::move(owned));
  engine.Frame(1.0f / 60.0f);
  // The picture is 1080 * 960 / 2340 = 443 px wide, which leaves bars of about 48 px on each side.
  // So x = 10 falls in a bar and x = 270 on the blue background.
  Color bar = backend->PixelAt(10, 480);
  Color inside = backend->PixelAt(270, 100);
  EXPECT_LT(bar.b, 0.05f);
  EXPECT_GT(inside.b, 0.9f);
  engine::Viewport v = engine.graphics.CurrentViewport();
  EXPECT_NEAR(v.rect.width, 1080.0f * 960.0f / 2340.0f, 0.5f);
}

TEST_F(CaptureTest, TextIsDrawnWithTheFontAndAMissingFontDoesNotCrash) {
  auto& label = scene.CreateObject("label");
  label.transform().SetPosition({-1.5f, 3});
  auto& t = label.AddComponent<engine::TextRenderer>();
  t.SetText("88");
  t.SetFontSize(1.0f);
  t.SetColor(Color::White());
  // Counts near-white pixels in a 160 x 120 box around the label: world (-1.5, 3) is pixel (270 -
  // 144, 480 - 288) = (126, 192). Blue and red each lack two channels, so only the text can count.
  auto count = [](engine::CaptureBackend& b) {
    int white = 0;
    for (int y = 480 - 3 * 96 - 60; y < 480 - 3 * 96 + 60; ++y)
      for (int x = 270 - 144 - 80; x < 270 - 144 + 80; ++x) {
        Color c = b.PixelAt(x, y);
        white += c.r > 0.8f && c.g > 0.8f && c.b > 0.8f;
      }
    return white;
  };
  {
    auto owned = std::make_unique<engine::CaptureBackend>(540, 960);
    auto* backend = owned.get();
    engine.graphics.SetBackend(std::move(owned));
    engine.Frame(1.0f / 60.0f);
    EXPECT_GT(count(*backend), 200);
  }
  engine::FontSettings missing{"/nonexistent/regular.ttf", "/nonexistent/bold.ttf"};
  auto owned = std::make_unique<engine::CaptureBackend>(540, 960, missing);
  auto* backend = owned.get();
  engine.graphics.SetBackend(std::move(owned));
  // Capture starts after the backend is set, so the warning has to come from drawing. The second
  // frame shows that drawing carries on after the font failed to load.
  testing::internal::CaptureStderr();
  engine.Frame(1.0f / 60.0f);
  engine.Frame(1.0f / 60.0f);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("/nonexistent/bold.ttf"), std::string::npos) << err;
  EXPECT_EQ(count(*backend), 0);
}

TEST_F(CaptureTest, AScreenshotToAnUnwritablePathFailsWithAReason) {
  std::string error;
  // Starts as true, so the test also fails if the callback is never called.
  bool ok = true;
  engine.graphics.RequestScreenshot("/nonexistent-dir/shot.png",
                                    [&](bool success, const std::string& e) {
                                      ok = success;
                                      error = e;
                                    });
  engine.Frame(1.0f / 60.0f);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
}

}  // namespace
