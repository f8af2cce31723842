// The software drawing path (SdlPainter on the capture backend's surface) draws what the
// sprites and texts ask for: fills for solid sprites, round sprites the same turned or not,
// nine-slices composed once per size as they would be drawn in nine pieces, numbers put
// together from digits as wide as they measure, and no allocation once warmed up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/render/CaptureBackend.h"
#include "engine/render/Painter.h"
#include "engine/render/SpriteAtlas.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Color;
using engine::Rect;
using engine::Vec2;

class SoftwarePainterTest : public testing::Test {
 protected:
  static constexpr int kW = 200, kH = 120;

  // The painter belongs to the backend and is meant for use up to the matching End. The tests read
  // pixels only after End.
  engine::Painter& Begin() { return *capture.BeginFrame(Color::Black(), atlas); }
  void End() { capture.EndFrame(); }
  // The mean difference of every channel between two frames' pixels, 0 to 1.
  double MeanDifference(const std::vector<Color>& a, const std::vector<Color>& b) {
    // Alpha is left out, hence the division by three channels. The first list must not be empty
    // and the second must be at least as long.
    double sum = 0.0;
    for (size_t i = 0; i < a.size(); ++i)
      sum += std::fabs(a[i].r - b[i].r) + std::fabs(a[i].g - b[i].g) + std::fabs(a[i].b - b[i].b);
    return sum / (3.0 * static_cast<double>(a.size()));
  }
  // Pixels are stored row by row, so (x, y) is found at y * kW + x.
  std::vector<Color> Pixels() {
    std::vector<Color> out;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        out.push_back(capture.PixelAt(x, y));
    return out;
  }
  // The corners go round from the top left, in the order DrawQuad takes them, and are turned about
  // the centre.
  static void Square(Vec2 centre, float half, float degrees, Vec2 out[4]) {
    const Vec2 corners[4] = {{-half, -half}, {half, -half}, {half, half}, {-half, half}};
    for (int i = 0; i < 4; ++i)
      out[i] = centre + corners[i].Rotated(degrees);
  }

  engine::CaptureBackend capture{kW, kH};
  engine::SpriteAtlas atlas;
};

TEST_F(SoftwarePainterTest, ASolidSpriteIsAnExactFill) {
  const engine::Sprite* white = atlas.GetSprite("white");
  ASSERT_NE(white, nullptr);
  EXPECT_TRUE(white->solid);
  engine::Painter& p = Begin();
  // The left and right edges fall between pixels. The points checked below lie just inside, at 11
  // and 59, so the test does not fix how an edge such as 10.3 is rounded.
  const Vec2 c[4] = {{10.3f, 10.0f}, {60.6f, 10.0f}, {60.6f, 50.0f}, {10.3f, 50.0f}};
  p.DrawQuad(white, c, Color::Hex(0x3366cc));
  End();
  for (Vec2 at : {Vec2{11, 11}, Vec2{59, 49}, Vec2{30, 30}}) {
    Color k = capture.PixelAt(static_cast<int>(at.x), static_cast<int>(at.y));
    EXPECT_NEAR(k.r, 0x33 / 255.0f, 1e-3f);
    EXPECT_NEAR(k.g, 0x66 / 255.0f, 1e-3f);
    EXPECT_NEAR(k.b, 0xcc / 255.0f, 1e-3f);
  }
  EXPECT_EQ(capture.PixelAt(5, 5).r, 0.0f);
}

// A frame drawn the same as the last one is kept as it is; one thing changed draws it all.
TEST_F(SoftwarePainterTest, AStillFrameIsKeptAndAChangedOneDrawn) {
  const engine::Sprite* circle = atlas.GetSprite("circle");
  // Everything but the first circle's place and tint is the same in each call, so two calls with
  // equal arguments ask for the same frame.
  auto frame = [&](float x, Color tint) {
    engine::Painter& p = Begin();
    Vec2 c[4];
    Square({x, 60}, 15, 0.0f, c);
    p.DrawQuad(circle, c, tint);
    // A sprite made for the one call, as a nine-slice's cells are: gone before the frame ends.
    {
      // This copy is destroyed before End runs. A painter that kept only its address to draw or
      // compare later would read a dead object, so whatever it needs must be taken during
      // DrawQuad.
      engine::Sprite cell = *circle;
      Square({150, 60}, 10, 0.0f, c);
      p.DrawQuad(&cell, c, Color::White());
    }
    p.DrawText("77", {0, 0, 60, 40}, 20.0f, Color::White(), engine::TextAlign::Left,
               engine::TextVAlign::Top, true);
    End();
  };
  frame(50, Color::Hex(0xff0000));
  // Taken after the first frame, so the test depends on the increase alone and not on how that
  // frame was counted.
  const long long kept = capture.FramesKept();
  frame(50, Color::Hex(0xff0000));
  EXPECT_EQ(capture.FramesKept(), kept + 1);
  // A kept frame must still show its picture, so the pixels are checked as well as the counter.
  EXPECT_GT(capture.PixelAt(50, 60).r, 0.9f);
  EXPECT_GT(capture.PixelAt(150, 60).g, 0.9f) << "the passing sprite was drawn as it was";

  frame(100, Color::Hex(0x00ff00));
  EXPECT_EQ(capture.FramesKept(), kept + 1);
  EXPECT_LT(capture.PixelAt(50, 60).r, 0.1f) << "the old place is cleared";
  EXPECT_GT(capture.PixelAt(100, 60).g, 0.9f);
  EXPECT_GT(capture.PixelAt(150, 60).g, 0.9f);
}

TEST_F(SoftwarePainterTest, ARoundSpriteLooksTheSameTurned) {
  for (const char* name : {"circle", "ring", "glow"}) {
    SCOPED_TRACE(name);
    const engine::Sprite* s = atlas.GetSprite(name);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->round);
    Vec2 c[4];
    Square({100, 60}, 20, 0.0f, c);
    Begin().DrawQuad(s, c, Color::White());
    End();
    std::vector<Color> upright = Pixels();
    // 37 degrees is no multiple of 90, so a sprite with corners would look different here.
    Square({100, 60}, 20, 37.0f, c);
    Begin().DrawQuad(s, c, Color::White());
    End();
    // The frame has 24000 pixels, so a mean of 0.001 leaves room for a total difference of about
    // 24 fully changed pixels.
    EXPECT_LT(MeanDifference(upright, Pixels()), 1e-3);
  }
}

TEST_F(SoftwarePainterTest, ATurnedSquareSpriteIsDrawnTurned) {
  const engine::Sprite* s = atlas.GetSprite("brick");
  ASSERT_NE(s, nullptr);
  EXPECT_FALSE(s->round);
  Vec2 c[4];
  Square({100, 60}, 30, 45.0f, c);
  Begin().DrawQuad(s, c, Color::White());
  End();
  // Turned by 45 degrees, the square reaches 30 x 1.414, about 42 pixels, along each axis. The
  // point 33 above the centre is inside the diamond but outside the upright square; the point 27
  // left and 27 up is the reverse, as 27 + 27 = 54 is more than 42. Together they tell a turned
  // sprite from an unturned one.
  EXPECT_GT(capture.PixelAt(100, 60).r, 0.5f);
  EXPECT_GT(capture.PixelAt(100, 60 - 33).r, 0.5f) << "towards the top corner of the diamond";
  EXPECT_LT(capture.PixelAt(100 - 27, 60 - 27).r, 0.1f) << "outside the diamond";
}

TEST_F(SoftwarePainterTest, ANineSliceComposedOnceLooksAsItsNinePieces) {
  const engine::Sprite* panel = atlas.GetSprite("panel");
  ASSERT_NE(panel, nullptr);
  for (float scale : {0.5f, 1.0f}) {
    SCOPED_TRACE(scale);
    const Rect r{20, 10, 150, 90};
    Begin().DrawSlicedScaled(*panel, r, Color::Hex(0xe0a040), scale);
    End();
    std::vector<Color> composed = Pixels();
    engine::Painter& p = Begin();
    // Naming the base class bypasses the override, so the general nine-piece drawing runs on the
    // same painter and gives the picture to compare with.
    p.engine::Painter::DrawSlicedScaled(*panel, r, Color::Hex(0xe0a040), scale);
    End();
    EXPECT_LT(MeanDifference(composed, Pixels()), 0.01);
    // Index 55 * kW + 95 is the pixel (95, 55), the middle of the rectangle: 20 + 75 and 10 + 45.
    // The tint's red is 0xe0 / 255, about 0.88, so 0.8 leaves a little room.
    EXPECT_GT(composed[static_cast<size_t>(55 * kW + 95)].r, 0.8f) << "the middle is filled";
  }
}

TEST_F(SoftwarePainterTest, NumbersAreAsWideAsTheyMeasureAndCostNothingOnceWarm) {
  // Measures the drawn text as the span from the first to the last column with a bright pixel. If
  // nothing was drawn the result is -1 - 200 + 1 = -200, which the check for a missing font
  // catches.
  auto widthOf = [&](const std::string& text) {
    Begin().DrawText(text, {0, 0, static_cast<float>(kW), static_cast<float>(kH)}, 40.0f,
                     Color::White(), engine::TextAlign::Left, engine::TextVAlign::Middle, true);
    End();
    int left = kW, right = -1;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (capture.PixelAt(x, y).r > 0.5f) {
          left = std::min(left, x);
          right = std::max(right, x);
        }
    return right - left + 1;
  };
  engine::Painter& p = Begin();
  const float measured = p.MeasureText("8888", 40.0f, true).x;
  End();
  int drawn = widthOf("8888");
  ASSERT_GT(drawn, 0) << "no font";
  // The measured width can include blank space beside the outer digits, which lights no pixel,
  // hence the tolerance of 15 percent.
  EXPECT_NEAR(static_cast<float>(drawn), measured, measured * 0.15f);
  EXPECT_GT(widthOf("88888"), drawn) << "one digit more";

  // Every digit seen once: a number counting down then draws with no allocation.
  for (int n = 0; n <= 9; ++n)
    widthOf(std::to_string(n * 11));
  std::string number;
  // The buffer is reserved before counting starts, so building the five-digit numbers adds no
  // allocation of its own.
  number.reserve(16);
  salvo::testing::AllocationCounter::Start();
  // Makes 110 frames, each with a different number. The font size is the 40 used for warming up;
  // digits prepared at another size would not help here.
  for (int n = 98765; n > 98000; n -= 7) {
    number.clear();
    // Digits come out lowest first, 5 then 6 for 98765, so each one is put in front of those
    // before it.
    for (int v = n; v > 0; v /= 10)
      number.insert(number.begin(), static_cast<char>('0' + v % 10));
    engine::Painter& q = Begin();
    q.DrawText(number, {0, 0, 100, 50}, 40.0f, Color::White(), engine::TextAlign::Center,
               engine::TextVAlign::Middle, true);
    End();
  }
  // The counter covers the whole loop, including beginning and ending frames, so a single
  // allocation in any of them fails the test.
  EXPECT_EQ(salvo::testing::AllocationCounter::Stop(), 0);
}

}  // namespace
