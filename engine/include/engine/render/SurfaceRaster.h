#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A picture in the one pixel format the drawing path uses end to end: 32-bit words
// 0xAARRGGBB (SDL's ARGB8888), straight alpha, rows top to bottom.
struct ArgbImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  bool opaque = false;  // every alpha is 255

  bool Empty() const { return width <= 0 || height <= 0; }
  void Resize(int w, int h) {
    width = w;
    height = h;
    pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
  }
};

// A part of an RGBA byte picture (straight alpha, rows top to bottom) in texels.
struct RgbaSource {
  const std::uint8_t* rgba = nullptr;
  int width = 0;                                 // of the whole picture
  int height = 0;                                // of the whole picture
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;  // the part; sampling stays inside it
};

// Resamples `src` into `w` x `h` pixels of `out` at (ox, oy) (out must be large enough): a tent
// filter as wide as one output pixel in source texels (bilinear when enlarging, an even
// average when shrinking), colours weighted by alpha so transparent texels do not darken
// edges. Done once per size, so a draw can copy the result pixel for pixel.
void ResampleInto(const RgbaSource& src, ArgbImage& out, int ox, int oy, int w, int h);
// True when every alpha of the image is 255.
bool AllOpaque(const ArgbImage& image);
// RGBA bytes to ARGB words.
void RgbaToArgb(const std::uint8_t* rgba, int count, std::uint32_t* out);

// Colour multipliers of a draw, 0 to 256 (256 leaves a channel as it is).
struct Tint {
  int r = 256, g = 256, b = 256, a = 256;
  static Tint Of(Color c);
  bool White() const { return r == 256 && g == 256 && b == 256; }
};

// Draws straight into 32-bit ARGB pixels (a software render target) without a generic blit
// per piece: fills, one-to-one copies, nearest-sampled scaled copies, turned textured quads
// and triangles with a colour per vertex, each blended only when it is not opaque. Every
// operation stays inside the clip rectangle.
class SurfaceRaster {
 public:
  void SetTarget(std::uint32_t* pixels, int pitchPixels, int width, int height);
  bool HasTarget() const { return pixels_ != nullptr; }
  // Clip in whole pixels; ClearClip is the whole target.
  void SetClip(int x, int y, int w, int h);
  void ClearClip();

  // Pixels [x0, x1) x [y0, y1) in `color` (straight alpha; 255 stores without blending).
  void Fill(int x0, int y0, int x1, int y1, std::uint32_t rgb, int alpha);
  // The image's part (sx, sy, w, h) at (dx, dy), one pixel for one pixel, tinted.
  void Copy(const ArgbImage& image, int sx, int sy, int w, int h, int dx, int dy, Tint tint);
  // The image's part (in texels) over the pixel rectangle [dx0, dx1) x [dy0, dy1), nearest
  // sampled (video frames and pictures that change size every frame).
  void CopyScaled(const ArgbImage& image, Rect part, int dx0, int dy0, int dx1, int dy1, Tint tint);
  // As CopyScaled from RGBA bytes (a video frame as decoded), without a converted copy.
  void CopyScaledRgba(const std::uint8_t* rgba, int width, int height, Rect part, int dx0, int dy0,
                      int dx1, int dy1, Tint tint, bool opaque);
  // A parallelogram `corners` (top-left, top-right, bottom-right, bottom-left of the image's
  // part `part`, in target pixels), bilinear sampled inside the part.
  void TexturedQuad(const ArgbImage& image, Rect part, const Vec2 corners[4], Tint tint);
  // Triangles, three vertices each, colours interpolated across each; shared edges are
  // drawn once (top-left rule), so a strip of translucent triangles shows no seams.
  void Triangles(const Vec2* positions, const Color* colors, int vertexCount);

 private:
  std::uint32_t* Row(int y) const { return pixels_ + static_cast<size_t>(y) * pitch_; }

  std::uint32_t* pixels_ = nullptr;
  int pitch_ = 0;
  int width_ = 0;
  int height_ = 0;
  int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;  // clip, [cx0, cx1) x [cy0, cy1)
  // A scaled copy's source column of each target column, and one source row gathered: kept
  // from draw to draw, so drawing allocates nothing once they are large enough.
  std::vector<int> columns_;
  std::vector<std::uint32_t> gathered_;
};

}  // namespace engine
