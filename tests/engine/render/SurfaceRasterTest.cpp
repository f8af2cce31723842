/*
 * Checks the software rasteriser pixel by pixel: fills, copies, scaled copies, triangles,
 * resampling and textured quads. A Target owns the pixel buffer that its raster draws into, so a
 * test draws and then reads the result with At. Translucent copies and fills are compared exactly
 * with Over, a plain one-pixel version of the blending arithmetic, while the byte and word forms
 * of scaled copying are compared with each other. Pseudo-random input comes from fixed seeds, so a
 * failure repeats with the same pixels.
 */
#include "engine/render/SurfaceRaster.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using engine::ArgbImage;
using engine::Color;
using engine::Rect;
using engine::SurfaceRaster;
using engine::Tint;
using engine::Vec2;

constexpr std::uint32_t kBlack = 0xFF000000u;

// A target of w x h pixels, opaque black, with the raster drawing into it.
struct Target {
  // The raster draws through the pointer passed here, so pixels must not be reallocated while the
  // target is in use.
  Target(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, kBlack) {
    raster.SetTarget(pixels.data(), w, w, h);
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  int width, height;
  std::vector<std::uint32_t> pixels;
  SurfaceRaster raster;
};

int Red(std::uint32_t p) {
  return static_cast<int>((p >> 16) & 0xFF);
}
int Green(std::uint32_t p) {
  return static_cast<int>((p >> 8) & 0xFF);
}
int Blue(std::uint32_t p) {
  return static_cast<int>(p & 0xFF);
}

ArgbImage Uniform(int w, int h, std::uint32_t argb) {
  ArgbImage image;
  image.Resize(w, h);
  std::fill(image.pixels.begin(), image.pixels.end(), argb);
  image.opaque = (argb >> 24) == 0xFF;
  return image;
}

TEST(SurfaceRasterTest, FillsStoreOpaqueColoursAndBlendTranslucentOnesInsideTheClip) {
  Target t(8, 8);
  // Position and size: columns and rows 2 to 5 are inside, which is why (5, 5) is painted and (6,
  // 6) is not.
  t.raster.SetClip(2, 2, 4, 4);
  // The top byte of the colour is 0 here and does not act as alpha; the last argument does, and
  // the stored pixel gets 0xFF.
  t.raster.Fill(0, 0, 8, 8, 0x00FF8040u, 255);
  EXPECT_EQ(t.At(2, 2), 0xFFFF8040u);
  EXPECT_EQ(t.At(5, 5), 0xFFFF8040u);
  EXPECT_EQ(t.At(1, 1), kBlack) << "outside the clip";
  EXPECT_EQ(t.At(6, 6), kBlack) << "outside the clip";
  t.raster.ClearClip();
  // By the rule in Over, 128 widens to 129 and 255 * 129 >> 8 gives 128. The clip had to go first
  // because (0, 0) lies outside it.
  t.raster.Fill(0, 0, 1, 1, 0x00FFFFFFu, 128);
  EXPECT_NEAR(Red(t.At(0, 0)), 128, 2) << "half white over black";
  EXPECT_EQ(t.At(0, 0) >> 24, 0xFFu) << "the target stays opaque";
}

TEST(SurfaceRasterTest, CopiesAreClippedAtEveryEdgeAndTintedAndBlended) {
  struct Case {
    const char* name;
    int dx, dy;
  };
  // Each edge case hangs two pixels over one side; at dx -2 just columns 0 and 1 of the target are
  // painted.
  const Case cases[] = {
      {"left", -2, 1}, {"top", 1, -2}, {"right", 6, 1}, {"bottom", 1, 6}, {"inside", 2, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Target t(8, 8);
    ArgbImage image = Uniform(4, 4, 0xFF00FF00u);
    t.raster.Copy(image, 0, 0, 4, 4, c.dx, c.dy, Tint{});
    int drawn = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        bool inside = x >= c.dx && x < c.dx + 4 && y >= c.dy && y < c.dy + 4;
        EXPECT_EQ(t.At(x, y), inside ? 0xFF00FF00u : kBlack) << x << "," << y;
        drawn += inside;
      }
    EXPECT_GT(drawn, 0);
  }
  Target t(4, 4);
  ArgbImage white = Uniform(2, 2, 0xFFFFFFFFu);
  t.raster.Copy(white, 0, 0, 2, 2, 0, 0, Tint::Of(Color{1.0f, 0.0f, 0.0f, 0.5f}));
  EXPECT_NEAR(Red(t.At(0, 0)), 128, 2) << "red at half over black";
  EXPECT_EQ(Green(t.At(0, 0)), 0);
  ArgbImage clear = Uniform(2, 2, 0x00FFFFFFu);
  t.raster.Copy(clear, 0, 0, 2, 2, 2, 2, Tint{});
  EXPECT_EQ(t.At(3, 3), kBlack) << "a transparent picture leaves the target";
}

// The blending rule, pixel by pixel: straight alpha "over" with 0..255 widened to 0..256.
std::uint32_t Over(std::uint32_t d, std::uint32_t s, const Tint& t) {
  const int sa = static_cast<int>(s >> 24);
  // Widening adds the top bit: 255 becomes 256, 128 becomes 129, 127 and 0 stay. A full alpha then
  // gives a weight of 256, so the shift by 8 returns the source exactly; 128 with t.a at 128 gives
  // 129 * 128 >> 8 = 64.
  const int a = ((sa + (sa >> 7)) * t.a) >> 8;
  // Ordered by byte position, as k = 0 is the lowest byte, blue.
  const int tints[3] = {t.b, t.g, t.r};
  std::uint32_t out = 0;
  for (int k = 0; k < 3; ++k) {
    int c = static_cast<int>((s >> (8 * k)) & 0xFF);
    if (!t.White()) c = (c * tints[k]) >> 8;
    const int dc = static_cast<int>((d >> (8 * k)) & 0xFF);
    out |= static_cast<std::uint32_t>((c * a + dc * (256 - a)) >> 8) << (8 * k);
  }
  // Alpha moves towards 255 by the same weight: an opaque target stays 255, and 0 at weight 128
  // becomes 127.
  const int da = static_cast<int>(d >> 24);
  return out | static_cast<std::uint32_t>(da + (((255 - da) * a) >> 8)) << 24;
}

// Every width (runs of four pixels and the rest), alphas from none through partial to full,
// white and coloured tints, whole and partial: each pixel follows the one rule exactly.
TEST(SurfaceRasterTest, TranslucentCopiesBlendEveryPixelByTheSameRule) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  auto pixel = [&next] {
    std::uint32_t p = next();
    switch (next() % 4) {
      case 0:
        return p & 0x00FFFFFFu;  // transparent
      case 1:
        return p | 0xFF000000u;  // opaque
      default:
        return p;
    }
  };
  // Tint channels run from 0 to 256, with 256 meaning unchanged. At tint alpha 1 an opaque pixel
  // gets weight 1, while one with alpha 254 gets 255 >> 8 = 0 and leaves the target as it was.
  const Tint tints[] = {Tint{}, Tint{256, 256, 256, 128}, Tint{256, 0, 128, 256},
                        Tint{200, 100, 50, 77}, Tint{0, 0, 0, 1}};
  for (const Tint& tint : tints) {
    for (int w = 1; w <= 13; ++w) {
      SCOPED_TRACE("tint " + std::to_string(tint.r) + "," + std::to_string(tint.g) + "," +
                   std::to_string(tint.b) + "," + std::to_string(tint.a) + " width " +
                   std::to_string(w));
      Target t(16, 3);
      for (std::uint32_t& p : t.pixels)
        p = pixel();
      const std::vector<std::uint32_t> before = t.pixels;
      ArgbImage image;
      image.Resize(w, 3);
      for (std::uint32_t& p : image.pixels)
        p = pixel();
      // A run of four transparent pixels, which the copy may skip as a whole.
      if (w >= 8)
        for (int i = 4; i < 8; ++i)
          image.pixels[static_cast<size_t>(i)] &= 0x00FFFFFFu;
      // Starting at column 2 leaves free columns on both sides, even at width 13 (columns 2 to
      // 14), so writes outside the run are noticed.
      t.raster.Copy(image, 0, 0, w, 3, 2, 0, tint);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 16; ++x) {
          const std::uint32_t d = before[static_cast<size_t>(y) * 16 + x];
          const std::uint32_t want =
              x >= 2 && x < 2 + w
                  ? Over(d, image.pixels[static_cast<size_t>(y) * w + (x - 2)], tint)
                  : d;
          ASSERT_EQ(t.At(x, y), want) << x << "," << y;
        }
    }
  }
}

// Translucent fills of every width follow the same rule, as one opaque colour under a tint.
TEST(SurfaceRasterTest, TranslucentFillsBlendEveryPixelByTheSameRule) {
  std::uint32_t seed = 777;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  for (int alpha : {1, 64, 128, 200, 254}) {
    for (int w = 1; w <= 13; ++w) {
      SCOPED_TRACE("alpha " + std::to_string(alpha) + " width " + std::to_string(w));
      Target t(16, 2);
      for (std::uint32_t& p : t.pixels)
        p = next();
      const std::vector<std::uint32_t> before = t.pixels;
      const std::uint32_t rgb = next() & 0x00FFFFFFu;
      // The third and fourth arguments are the far corner, not a size: columns 1 to w are painted.
      t.raster.Fill(1, 0, 1 + w, 2, rgb, alpha);
      // Fill takes alpha as 0 to 255 while a tint holds 0 to 256, so it is widened as in Over: 200
      // becomes 201, 64 stays 64.
      const Tint as{256, 256, 256, alpha + (alpha >> 7)};
      for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x) {
          const std::uint32_t d = before[static_cast<size_t>(y) * 16 + x];
          ASSERT_EQ(t.At(x, y), x >= 1 && x < 1 + w ? Over(d, 0xFF000000u | rgb, as) : d)
              << x << "," << y;
        }
    }
  }
}

// A picture in RGBA bytes (a video frame) scaled onto the target samples and blends as the same
// picture in ARGB words does: up and down, clipped, opaque or not, tinted or not.
TEST(SurfaceRasterTest, ScaledByteCopiesDrawWhatTheWordCopiesDraw) {
  std::uint32_t seed = 99;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  struct Case {
    const char* name;
    int w, h;            // the picture
    int x0, y0, x1, y1;  // where it goes (the target is 24 x 20)
    bool opaque;
    Tint tint;
  };
  const Case cases[] = {
      {"up, opaque, plain", 7, 5, 1, 2, 22, 17, true, Tint{}},
      {"up, opaque, half", 7, 5, -3, 1, 19, 18, true, Tint{256, 256, 256, 120}},
      {"down, opaque, clipped", 40, 33, -5, -4, 30, 25, true, Tint{256, 256, 256, 200}},
      {"translucent, tinted", 9, 9, 2, 2, 20, 13, false, Tint{180, 256, 90, 230}},
      {"translucent, plain", 13, 6, 0, 0, 24, 20, false, Tint{}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(c.w) * c.h * 4);
    for (std::uint8_t& b : rgba)
      b = static_cast<std::uint8_t>(next() >> 24);
    if (c.opaque)
      for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    ArgbImage words;
    words.Resize(c.w, c.h);
    // The count is in pixels, although the buffer holds four bytes for each.
    engine::RgbaToArgb(rgba.data(), c.w * c.h, words.pixels.data());
    words.opaque = c.opaque;
    Target bytesTarget(24, 20), wordsTarget(24, 20);
    // Both targets start from the same noise, so a difference in the results cannot come from the
    // background.
    for (size_t i = 0; i < bytesTarget.pixels.size(); ++i)
      bytesTarget.pixels[i] = wordsTarget.pixels[i] = next();
    const Rect part{0.0f, 0.0f, static_cast<float>(c.w), static_cast<float>(c.h)};
    for (Target* t : {&bytesTarget, &wordsTarget})
      t->raster.SetClip(1, 1, 22, 18);
    bytesTarget.raster.CopyScaledRgba(rgba.data(), c.w, c.h, part, c.x0, c.y0, c.x1, c.y1, c.tint,
                                      c.opaque);
    wordsTarget.raster.CopyScaled(words, part, c.x0, c.y0, c.x1, c.y1, c.tint);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 24; ++x)
        ASSERT_EQ(bytesTarget.At(x, y), wordsTarget.At(x, y)) << x << "," << y;
  }
}

// Two translucent triangles that make a square: each pixel is covered exactly once, so the
// square is one even colour with no seam along the shared diagonal.
TEST(SurfaceRasterTest, TrianglesSharingAnEdgeDrawItOnce) {
  // The skew moves corner d, slanting the outer left edge while the shared diagonal from a to c
  // stays put.
  for (float skew : {0.0f, 0.37f, 3.0f}) {
    SCOPED_TRACE(skew);
    Target t(16, 16);
    const Vec2 a{2, 2}, b{14, 2}, c{14, 14}, d{2 + skew, 14};
    const Vec2 p[6] = {a, b, c, a, c, d};
    const Color grey = Color{1, 1, 1, 0.5f};
    const Color k[6] = {grey, grey, grey, grey, grey, grey};
    t.raster.Triangles(p, k, 6);
    // The window holds part of the diagonal and stays clear of the slanted edge. A pixel drawn
    // twice would come out near 191 and a missed one 0, both far from 128.
    for (int y = 3; y < 13; ++y)
      for (int x = 6; x < 13; ++x)
        EXPECT_NEAR(Red(t.At(x, y)), 128, 2) << x << "," << y;
  }
}

TEST(SurfaceRasterTest, TriangleColoursFollowTheirVertices) {
  Target t(32, 4);
  const Vec2 p[6] = {{0, 0}, {32, 0}, {32, 4}, {0, 0}, {32, 4}, {0, 4}};
  const Color k[6] = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{0, 0, 1, 1},
                      Color{1, 0, 0, 1}, Color{0, 0, 1, 1}, Color{1, 0, 0, 1}};
  t.raster.Triangles(p, k, 6);
  EXPECT_GT(Red(t.At(1, 2)), 230);
  EXPECT_GT(Blue(t.At(30, 2)), 230);
  // The centre of pixel 16 is at 16.5 of 32, so blue is about 131 and red about 124, well within
  // 20.
  EXPECT_NEAR(Red(t.At(16, 2)), Blue(t.At(16, 2)), 20) << "halfway is half of each";
}

TEST(SurfaceRasterTest, ResamplingAveragesWithoutDarkeningAtTransparentTexels) {
  // 4 x 4: opaque red in the left half, transparent black in the right half.
  std::vector<std::uint8_t> rgba(4 * 4 * 4, 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) {
      std::uint8_t* q = &rgba[(static_cast<size_t>(y) * 4 + x) * 4];
      q[0] = 255;
      q[3] = 255;
    }
  ArgbImage out;
  out.Resize(1, 1);
  engine::ResampleInto({rgba.data(), 4, 4, 0, 0, 4, 4}, out, 0, 0, 1, 1);
  std::uint32_t px = out.pixels[0];
  // 8 of 16 texels are opaque: 8 * 255 / 16 = 127.5.
  EXPECT_NEAR(static_cast<int>(px >> 24), 128, 3) << "half covered";
  // Colour has to be weighted by alpha; a plain average over all texels would give red 127 as
  // well.
  EXPECT_EQ(Red(px), 255) << "the colour is red, not darkened by the black texels";
  // A part of the picture reads only inside the part.
  engine::ResampleInto({rgba.data(), 4, 4, 0, 0, 2, 4}, out, 0, 0, 1, 1);
  // The left two texels of each row are opaque, so reading any from the right half would lower
  // this.
  EXPECT_EQ(out.pixels[0] >> 24, 255u);
}

TEST(SurfaceRasterTest, ATurnedQuadCoversItsParallelogramOnly) {
  Target t(20, 20);
  ArgbImage image = Uniform(4, 4, 0xFFFFFFFFu);
  // A diamond around (10, 10).
  const Vec2 c[4] = {{10, 2}, {18, 10}, {10, 18}, {2, 10}};
  t.raster.TexturedQuad(image, Rect{0, 0, 4, 4}, c, Tint{});
  EXPECT_EQ(t.At(10, 10), 0xFFFFFFFFu);
  // The diamond holds points with |x - 10| + |y - 10| up to 8; the centre of (2, 2) gives 15,
  // though it is inside the bounding box.
  EXPECT_EQ(t.At(2, 2), kBlack) << "a corner of the box around it";
  EXPECT_EQ(t.At(17, 17), kBlack);
}

}  // namespace
