/*
 * Software drawing into a caller's buffer of 0xAARRGGBB pixels with straight alpha. SetTarget
 * comes first, since it stores the buffer and resets the clip; each drawing method then cuts its
 * area to that clip, which is what keeps writes inside the buffer. Copies and quads fetch source
 * pixels and blend them through Put or PutRow, while Fill and Triangles blend with Over directly.
 * The SSE2 paths must give the same bits as the scalar ones, because one row can use both.
 * ResampleInto stands apart: it filters an RGBA picture into an ArgbImage and ignores target and
 * clip.
 */
#include "engine/render/SurfaceRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Straight-alpha "over": `rgb` (0x00RRGGBB) with `a` (0 to 256) onto `d`.
inline std::uint32_t Over(std::uint32_t d, std::uint32_t rgb, int a) {
  // The two weights add up to 256, so a channel's sum is at most 255 * 256 = 65280 and stays
  // within 16 bits. That is why red and blue can share one word without carrying into each other.
  const std::uint32_t ia = static_cast<std::uint32_t>(256 - a), ua = static_cast<std::uint32_t>(a);
  std::uint32_t rb = (((rgb & 0xFF00FFu) * ua + (d & 0xFF00FFu) * ia) >> 8) & 0xFF00FFu;
  std::uint32_t g = (((rgb & 0x00FF00u) * ua + (d & 0x00FF00u) * ia) >> 8) & 0x00FF00u;
  std::uint32_t da = d >> 24;
  // Alpha moves towards 255 by the share `ua` of what is left: 0 with ua = 128 becomes 127, and
  // any value with ua = 256 becomes 255.
  da += ((255u - da) * ua) >> 8;
  return (da << 24) | rb | g;
}

// 0 to 255 as 0 to 256, so that 255 is "all".
inline int Widen(std::uint32_t a) {
  // Adds 1 from 128 upwards: 127 stays 127, 128 becomes 129 and 255 becomes 256, so that a shift
  // by 8 can stand in for a division by 255.
  return static_cast<int>(a + (a >> 7));
}

// One source pixel tinted: its colour (0x00RRGGBB) and its alpha (0 to 256).
inline std::uint32_t Tinted(std::uint32_t s, const Tint& t, int& alpha) {
  // Both factors reach 256, so an opaque pixel under a full tint gives exactly 256, the value Put
  // tests for to skip blending.
  alpha = (Widen(s >> 24) * t.a) >> 8;
  if (t.White()) return s & 0xFFFFFFu;
  std::uint32_t r = (((s >> 16) & 0xFFu) * static_cast<std::uint32_t>(t.r)) >> 8;
  std::uint32_t g = (((s >> 8) & 0xFFu) * static_cast<std::uint32_t>(t.g)) >> 8;
  std::uint32_t b = ((s & 0xFFu) * static_cast<std::uint32_t>(t.b)) >> 8;
  return (r << 16) | (g << 8) | b;
}

inline void Put(std::uint32_t& d, std::uint32_t s, const Tint& t) {
  int a = 0;
  std::uint32_t rgb = Tinted(s, t, a);
  if (a >= 256)
    d = 0xFF000000u | rgb;
  else if (a > 0)
    d = Over(d, rgb, a);
}

#if defined(__SSE2__)
// Put for four pixels at once, in 16-bit lanes, to the bit what Put gives: Over is exact at
// alpha 0 (the pixel stays) and 256 (the colour replaces it), so no lane needs a branch.
inline __m128i PutLanes(__m128i d, __m128i s, __m128i tintRgb, __m128i tintA, bool white) {
  const __m128i zero = _mm_setzero_si128();
  // Unpacked pixels lie as blue, green, red, alpha from the lowest lane up, so this mask selects
  // lanes 3 and 7, the alpha of each of the two pixels.
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i c255 = _mm_set1_epi16(255), c256 = _mm_set1_epi16(256);
  auto half = [&](__m128i dh, __m128i sh) {
    // The source alpha of each pixel in all four of its lanes, widened to 0..256.
    __m128i sa = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
    // The same widening as Widen, done in each lane.
    sa = _mm_add_epi16(sa, _mm_srli_epi16(sa, 7));
    // a = sa * tint.a >> 8; the product reaches 65536, so both halves of it are kept.
    __m128i a = _mm_or_si128(_mm_slli_epi16(_mm_mulhi_epu16(sa, tintA), 8),
                             _mm_srli_epi16(_mm_mullo_epi16(sa, tintA), 8));
    // The largest product is 255 * 256 = 65280, which fits an unsigned lane, so the low half is
    // enough here. What comes out in the alpha lane is dropped by the mask at the end.
    __m128i c = white ? sh : _mm_srli_epi16(_mm_mullo_epi16(sh, tintRgb), 8);
    __m128i ia = _mm_sub_epi16(c256, a);
    __m128i rgb = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(c, a), _mm_mullo_epi16(dh, ia)), 8);
    // Worked out for all lanes, though only the alpha lanes are kept. It repeats the alpha step of
    // Over, so a change to one needs the same change in the other.
    __m128i da = _mm_add_epi16(dh, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, dh), a), 8));
    return _mm_or_si128(_mm_andnot_si128(alphaLane, rgb), _mm_and_si128(alphaLane, da));
  };
  __m128i lo = half(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
  __m128i hi = half(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
  // Each lane is at most 255 by now, so the saturating pack alters nothing.
  return _mm_packus_epi16(lo, hi);
}
#endif

// Put along a row of `w` pixels.
inline void PutRow(std::uint32_t* d, const std::uint32_t* s, int w, const Tint& t) {
  // Shared by both loops: the vector loop stops with fewer than four pixels left and the scalar
  // loop goes on from there. Without SSE2 the scalar loop does the whole row.
  int i = 0;
#if defined(__SSE2__)
  const bool white = t.White();
  const __m128i tintRgb =
      _mm_set_epi16(256, static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b),
                    256, static_cast<short>(t.r), static_cast<short>(t.g), static_cast<short>(t.b));
  const __m128i tintA = _mm_set1_epi16(static_cast<short>(t.a));
  // A plain copy is right only when the tint changes neither colour nor alpha, so both conditions
  // are needed.
  const bool plain = white && t.a >= 256;
  const __m128i ones = _mm_set1_epi8(-1);
  for (; i + 4 <= w; i += 4) {
    __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Nothing of four transparent pixels shows; four opaque ones untinted are a plain copy.
    const int clearBits = _mm_movemask_epi8(_mm_cmpeq_epi8(sv, _mm_setzero_si128())) & 0x8888;
    // The compare mask has one bit per byte, and 0x8888 keeps the bits of the four alpha bytes, so
    // the colour of a transparent pixel does not matter.
    if (clearBits == 0x8888) continue;
    __m128i* dp = reinterpret_cast<__m128i*>(d + i);
    if (plain && (_mm_movemask_epi8(_mm_cmpeq_epi8(sv, ones)) & 0x8888) == 0x8888) {
      _mm_storeu_si128(dp, sv);
      continue;
    }
    _mm_storeu_si128(dp, PutLanes(_mm_loadu_si128(dp), sv, tintRgb, tintA, white));
  }
#endif
  for (; i < w; ++i)
    Put(d[i], s[i], t);
}

// Reads bytes in the order red, green, blue, alpha and builds 0xAARRGGBB by shifts, so the result
// does not depend on the machine's byte order.
inline std::uint32_t FromRgba(const std::uint8_t* p) {
  return (static_cast<std::uint32_t>(p[3]) << 24) | (static_cast<std::uint32_t>(p[0]) << 16) |
         (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
}

inline std::uint8_t ToByte(float v) {
  // Clamping comes before rounding, so the largest value is 255.5, which truncates to 255 and
  // cannot wrap round to 0.
  return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// The taps of one output pixel along one axis: the texels it reads and their weights.
struct Taps {
  std::vector<int> first;  // per output pixel: index of its first tap in `texel`
  // At least 1 for each output pixel, as MakeTaps adds a fallback tap when no texel gets a weight.
  std::vector<int> count;
  std::vector<int> texel;
  // Parallel to `texel`; the weights of one output pixel add up to 1.
  std::vector<float> weight;
};

// Builds a tent filter over `span` texels from `start`. For start 0, span 4 and two outputs, step
// and radius are 2 and the first centre is 1: texels -1, 0, 1 and 2 weigh 0.25, 0.75, 0.75 and
// 0.25, which become 0.125, 0.375, 0.375 and 0.125 after division by their sum. `limit` is the
// texel count of the axis and must be at least 1.
Taps MakeTaps(float start, float span, int outCount, int limit) {
  Taps taps;
  taps.first.resize(static_cast<size_t>(outCount));
  taps.count.resize(static_cast<size_t>(outCount));
  const float step = span / static_cast<float>(outCount);
  // When enlarging, step is below 1 and the radius of 1 blends neighbouring texels; when
  // shrinking, the radius grows with step so that no source texel is skipped.
  const float radius = std::max(1.0f, step);
  // Texels of the part: sampling never reads outside it (a cell of a nine-slice, a sprite).
  const int lo = std::clamp(static_cast<int>(std::floor(start)), 0, limit - 1);
  // The end is exclusive, hence the -1: start 2 and span 3 give texels 2 to 4. The lower bound
  // `lo` keeps the range from being empty.
  const int hi = std::clamp(static_cast<int>(std::ceil(start + span)) - 1, lo, limit - 1);
  for (int i = 0; i < outCount; ++i) {
    float centre = start + (static_cast<float>(i) + 0.5f) * step;
    int k0 = static_cast<int>(std::floor(centre - radius - 0.5f));
    int k1 = static_cast<int>(std::ceil(centre + radius - 0.5f));
    taps.first[static_cast<size_t>(i)] = static_cast<int>(taps.texel.size());
    float sum = 0.0f;
    size_t begin = taps.texel.size();
    for (int k = k0; k <= k1; ++k) {
      float w = 1.0f - std::fabs(static_cast<float>(k) + 0.5f - centre) / radius;
      if (w <= 0.0f) continue;
      // A tap beyond the part is moved to its edge texel rather than dropped, so the edge texel
      // can be listed twice and the weight is kept.
      taps.texel.push_back(std::clamp(k, lo, hi));
      taps.weight.push_back(w);
      sum += w;
    }
    // Keeps the division below valid and the tap count above zero.
    if (sum <= 0.0f) {
      taps.texel.push_back(std::clamp(static_cast<int>(centre), lo, hi));
      taps.weight.push_back(1.0f);
      sum = 1.0f;
    }
    for (size_t k = begin; k < taps.weight.size(); ++k)
      taps.weight[k] /= sum;
    taps.count[static_cast<size_t>(i)] = static_cast<int>(taps.texel.size() - begin);
  }
  return taps;
}

}  // namespace

Tint Tint::Of(Color c) {
  // Rounds to 0 to 256, so 1.0 gives 256, which leaves a channel unchanged after the shift by 8,
  // and 0.5 gives 128.
  auto k = [](float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * 256.0f + 0.5f); };
  return {k(c.r), k(c.g), k(c.b), k(c.a)};
}

void RgbaToArgb(const std::uint8_t* rgba, int count, std::uint32_t* out) {
  for (int i = 0; i < count; ++i)
    out[i] = FromRgba(rgba + static_cast<size_t>(i) * 4);
}

// Stops at the first pixel that is not fully opaque; an image without pixels counts as opaque.
bool AllOpaque(const ArgbImage& image) {
  for (std::uint32_t p : image.pixels)
    if ((p >> 24) != 255u) return false;
  return true;
}

// Filters in two passes, across and then down, so the cost per pixel is the sum of the tap counts
// and not their product. It overwrites the w by h block at (ox, oy) without blending or clipping,
// so `out` must already be large enough to hold the block.
void ResampleInto(const RgbaSource& src, ArgbImage& out, int ox, int oy, int w, int h) {
  if (w <= 0 || h <= 0 || !src.rgba || src.width <= 0 || src.height <= 0) return;
  Taps tx = MakeTaps(src.x, std::max(src.w, 1e-3f), w, src.width);
  Taps ty = MakeTaps(src.y, std::max(src.h, 1e-3f), h, src.height);
  // Rows of the source the vertical taps read, filtered across first (premultiplied).
  int row0 = src.height, row1 = -1;
  // Finds the span of source rows in use, so that only those are filtered across and held in
  // memory.
  for (int t : ty.texel) {
    row0 = std::min(row0, t);
    row1 = std::max(row1, t);
  }
  const int rows = row1 - row0 + 1;
  std::vector<float> across(static_cast<size_t>(rows) * static_cast<size_t>(w) * 4);
  for (int r = 0; r < rows; ++r) {
    const std::uint8_t* line = src.rgba + static_cast<size_t>(row0 + r) * src.width * 4;
    float* o = &across[static_cast<size_t>(r) * w * 4];
    for (int i = 0; i < w; ++i) {
      float acc[4] = {0, 0, 0, 0};
      int f = tx.first[static_cast<size_t>(i)], n = tx.count[static_cast<size_t>(i)];
      for (int k = 0; k < n; ++k) {
        const std::uint8_t* p =
            line + static_cast<size_t>(tx.texel[static_cast<size_t>(f + k)]) * 4;
        // Colour is weighted by alpha, so transparent texels do not tint the edges of visible
        // ones.
        float wa = tx.weight[static_cast<size_t>(f + k)] * p[3];
        acc[0] += p[0] * wa;
        acc[1] += p[1] * wa;
        acc[2] += p[2] * wa;
        acc[3] += wa;
      }
      std::copy_n(acc, 4, o + static_cast<size_t>(i) * 4);
    }
  }
  for (int j = 0; j < h; ++j) {
    std::uint32_t* o = &out.pixels[static_cast<size_t>(oy + j) * out.width + ox];
    int f = ty.first[static_cast<size_t>(j)], n = ty.count[static_cast<size_t>(j)];
    for (int i = 0; i < w; ++i) {
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < n; ++k) {
        const float* p =
            &across[(static_cast<size_t>(ty.texel[static_cast<size_t>(f + k)] - row0) * w + i) * 4];
        float wk = ty.weight[static_cast<size_t>(f + k)];
        acc[0] += p[0] * wk;
        acc[1] += p[1] * wk;
        acc[2] += p[2] * wk;
        acc[3] += p[3] * wk;
      }
      std::uint32_t px = 0x00FFFFFFu;  // transparent white, as the atlas pads
      if (acc[3] > 1e-3f) {
        // acc[3] is the filtered alpha on the 0 to 255 scale; dividing by it turns the
        // premultiplied sums back into straight colour.
        float inv = 1.0f / acc[3];
        px = (static_cast<std::uint32_t>(ToByte(acc[3])) << 24) |
             (static_cast<std::uint32_t>(ToByte(acc[0] * inv)) << 16) |
             (static_cast<std::uint32_t>(ToByte(acc[1] * inv)) << 8) | ToByte(acc[2] * inv);
      }
      o[i] = px;
    }
  }
}

// Keeps the pointer without taking ownership, so the buffer must outlive the drawing. The pitch
// counts pixels, not bytes, and any earlier clip is lost.
void SurfaceRaster::SetTarget(std::uint32_t* pixels, int pitchPixels, int width, int height) {
  pixels_ = pixels;
  pitch_ = pitchPixels;
  width_ = width;
  height_ = height;
  ClearClip();
}

// Stores a half-open box cut to the target: x = -5 and w = 10 give columns 0 to 4. A negative size
// gives an empty box, because the end is clamped to no less than the start.
void SurfaceRaster::SetClip(int x, int y, int w, int h) {
  cx0_ = std::clamp(x, 0, width_);
  cy0_ = std::clamp(y, 0, height_);
  cx1_ = std::clamp(x + w, cx0_, width_);
  cy1_ = std::clamp(y + h, cy0_, height_);
}

void SurfaceRaster::ClearClip() {
  cx0_ = cy0_ = 0;
  cx1_ = width_;
  cy1_ = height_;
}

// x1 and y1 are exclusive. Alpha runs from 0 to 255 here, unlike the 0 to 256 of a Tint, and is
// widened before blending.
void SurfaceRaster::Fill(int x0, int y0, int x1, int y1, std::uint32_t rgb, int alpha) {
  x0 = std::max(x0, cx0_), y0 = std::max(y0, cy0_);
  x1 = std::min(x1, cx1_), y1 = std::min(y1, cy1_);
  if (x0 >= x1 || y0 >= y1 || alpha <= 0) return;
  rgb &= 0xFFFFFFu;
  if (alpha >= 255) {
    const std::uint32_t v = 0xFF000000u | rgb;
    for (int y = y0; y < y1; ++y)
      std::fill(Row(y) + x0, Row(y) + x1, v);
    return;
  }
  const int a = Widen(static_cast<std::uint32_t>(alpha));
#if defined(__SSE2__)
  // Over with one colour, four pixels at a time in 16-bit lanes (the same bits as Over).
  const __m128i zero = _mm_setzero_si128();
  const __m128i alphaLane = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
  const __m128i av = _mm_set1_epi16(static_cast<short>(a));
  const __m128i iav = _mm_set1_epi16(static_cast<short>(256 - a));
  // The colour is the same for the whole fill, so its product is taken once. Alpha 255 has already
  // returned, which leaves `a` between 1 and 255.
  const __m128i ca = _mm_mullo_epi16(_mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(rgb)), zero),
                                     av);  // colour x a
  const __m128i c255 = _mm_set1_epi16(255);
  auto half = [&](__m128i dh) {
    __m128i out = _mm_srli_epi16(_mm_add_epi16(ca, _mm_mullo_epi16(dh, iav)), 8);
    __m128i da = _mm_add_epi16(dh, _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(c255, dh), av), 8));
    return _mm_or_si128(_mm_andnot_si128(alphaLane, out), _mm_and_si128(alphaLane, da));
  };
#endif
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* d = Row(y);
    int x = x0;
#if defined(__SSE2__)
    for (; x + 4 <= x1; x += 4) {
      __m128i* dp = reinterpret_cast<__m128i*>(d + x);
      const __m128i dv = _mm_loadu_si128(dp);
      _mm_storeu_si128(dp, _mm_packus_epi16(half(_mm_unpacklo_epi8(dv, zero)),
                                            half(_mm_unpackhi_epi8(dv, zero))));
    }
#endif
    for (; x < x1; ++x)
      d[x] = Over(d[x], rgb, a);
  }
}

void SurfaceRaster::Copy(const ArgbImage& image, int sx, int sy, int w, int h, int dx, int dy,
                         Tint tint) {
  // Clip the destination, moving the source with it.
  if (dx < cx0_) {
    sx += cx0_ - dx;
    w -= cx0_ - dx;
    dx = cx0_;
  }
  if (dy < cy0_) {
    sy += cy0_ - dy;
    h -= cy0_ - dy;
    dy = cy0_;
  }
  // Cuts the size to the clip's far edge and to what the image holds past the source start. A
  // source start still negative after the clipping above draws nothing at all.
  w = std::min({w, cx1_ - dx, image.width - sx});
  h = std::min({h, cy1_ - dy, image.height - sy});
  if (w <= 0 || h <= 0 || sx < 0 || sy < 0 || tint.a <= 0) return;
  // A raw copy equals blending only if the source is fully opaque and the tint changes nothing.
  // The `opaque` flag must match the pixels, since memcpy carries their alpha byte over unchanged.
  const bool store = image.opaque && tint.a >= 256 && tint.White();
  for (int j = 0; j < h; ++j) {
    const std::uint32_t* s = &image.pixels[static_cast<size_t>(sy + j) * image.width + sx];
    std::uint32_t* d = Row(dy + j) + dx;
    if (store) {
      std::memcpy(d, s, static_cast<size_t>(w) * 4);
      continue;
    }
    PutRow(d, s, w, tint);
  }
}

// Takes the nearest source pixel for each target pixel. The scale comes from the unclipped box, so
// clipping hides pixels without shifting the picture.
void SurfaceRaster::CopyScaled(const ArgbImage& image, Rect part, int dx0, int dy0, int dx1,
                               int dy1, Tint tint) {
  if (dx1 <= dx0 || dy1 <= dy0 || image.Empty() || tint.a <= 0) return;
  const float kx = part.width / static_cast<float>(dx1 - dx0);
  const float ky = part.height / static_cast<float>(dy1 - dy0);
  int x0 = std::max(dx0, cx0_), y0 = std::max(dy0, cy0_);
  int x1 = std::min(dx1, cx1_), y1 = std::min(dy1, cy1_);
  if (x0 >= x1 || y0 >= y1) return;
  const bool store = image.opaque && tint.a >= 256 && tint.White();
  // Source columns in 16.16 fixed point.
  const std::int64_t stepX = static_cast<std::int64_t>(kx * 65536.0f);
  // Samples at pixel centres, starting from the first visible column: a part 4 wide from 0 drawn
  // onto 2 pixels has kx = 2 and reads columns 1 and 3.
  const std::int64_t startX =
      static_cast<std::int64_t>((part.x + (static_cast<float>(x0 - dx0) + 0.5f) * kx) * 65536.0f);
  const int maxX = image.width - 1, maxY = image.height - 1;
  for (int y = y0; y < y1; ++y) {
    int sy =
        std::clamp(static_cast<int>(part.y + (static_cast<float>(y - dy0) + 0.5f) * ky), 0, maxY);
    const std::uint32_t* s = &image.pixels[static_cast<size_t>(sy) * image.width];
    std::uint32_t* d = Row(y);
    std::int64_t u = startX;
    for (int x = x0; x < x1; ++x, u += stepX) {
      // The clamp is to the image, not to `part`; it catches rounding at the ends as well as a
      // part that reaches outside.
      std::uint32_t p = s[std::clamp(static_cast<int>(u >> 16), 0, maxX)];
      if (store)
        d[x] = p;
      else
        Put(d[x], p, tint);
    }
  }
}

void SurfaceRaster::CopyScaledRgba(const std::uint8_t* rgba, int width, int height, Rect part,
                                   int dx0, int dy0, int dx1, int dy1, Tint tint, bool opaque) {
  if (dx1 <= dx0 || dy1 <= dy0 || !rgba || width <= 0 || height <= 0 || tint.a <= 0) return;
  const float kx = part.width / static_cast<float>(dx1 - dx0);
  const float ky = part.height / static_cast<float>(dy1 - dy0);
  int x0 = std::max(dx0, cx0_), y0 = std::max(dy0, cy0_);
  int x1 = std::min(dx1, cx1_), y1 = std::min(dy1, cy1_);
  if (x0 >= x1 || y0 >= y1) return;
  const bool store = opaque && tint.a >= 256 && tint.White();
  // One alpha for the whole draw when the picture is opaque: a video frame over the camera.
  const bool flat = opaque && tint.White();
  // The gathered pixels get alpha 255 when `flat` is set, so the draw's transparency comes from
  // tint.a alone.
  const Tint rowTint = flat ? Tint{256, 256, 256, tint.a} : tint;
  const std::int64_t stepX = static_cast<std::int64_t>(kx * 65536.0f);
  const std::int64_t startX =
      static_cast<std::int64_t>((part.x + (static_cast<float>(x0 - dx0) + 0.5f) * kx) * 65536.0f);
  const int maxX = width - 1, maxY = height - 1;
  const int n = x1 - x0;
  // Every row reads the same columns; rows that read the same source row gather it once.
  columns_.resize(static_cast<size_t>(n));
  // Both buffers are members so that their storage is reused by later calls; two calls on one
  // object must therefore not overlap in time.
  gathered_.resize(static_cast<size_t>(n));
  std::int64_t u = startX;
  for (int i = 0; i < n; ++i, u += stepX)
    columns_[static_cast<size_t>(i)] = std::clamp(static_cast<int>(u >> 16), 0, maxX) * 4;
  // No clamped source row is -1, so the first row is sure to be gathered.
  int gatheredRow = -1;
  for (int y = y0; y < y1; ++y) {
    int sy =
        std::clamp(static_cast<int>(part.y + (static_cast<float>(y - dy0) + 0.5f) * ky), 0, maxY);
    if (sy != gatheredRow) {
      const std::uint8_t* s = rgba + static_cast<size_t>(sy) * width * 4;
      for (int i = 0; i < n; ++i) {
        const std::uint8_t* p = s + columns_[static_cast<size_t>(i)];
        // With `flat` the caller's `opaque` overrides the alpha bytes of the source. `store`
        // implies `flat`, so the memcpy below writes only opaque pixels.
        const std::uint32_t alpha = flat ? 0xFFu : p[3];
        gathered_[static_cast<size_t>(i)] = (alpha << 24) |
                                            (static_cast<std::uint32_t>(p[0]) << 16) |
                                            (static_cast<std::uint32_t>(p[1]) << 8) | p[2];
      }
      gatheredRow = sy;
    }
    std::uint32_t* d = Row(y) + x0;
    if (store)
      std::memcpy(d, gathered_.data(), static_cast<size_t>(n) * 4);
    else
      PutRow(d, gathered_.data(), n, rowTint);
  }
}

// Maps `part` onto the parallelogram spanned by c[0], c[1] and c[3], going back from each target
// pixel to the source. c[2] only widens the bounding box, so corners that do not form a
// parallelogram are not followed.
void SurfaceRaster::TexturedQuad(const ArgbImage& image, Rect part, const Vec2 c[4], Tint tint) {
  if (image.Empty() || tint.a <= 0) return;
  const Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
  const float det = e1.x * e2.y - e1.y * e2.x;
  // A quad collapsed to a line or a point has no inverse mapping and covers no area.
  if (std::fabs(det) < 1e-6f) return;
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, c[i].x), maxX = std::max(maxX, c[i].x);
    minY = std::min(minY, c[i].y), maxY = std::max(maxY, c[i].y);
  }
  int x0 = std::max(static_cast<int>(std::floor(minX)), cx0_);
  int y0 = std::max(static_cast<int>(std::floor(minY)), cy0_);
  int x1 = std::min(static_cast<int>(std::ceil(maxX)), cx1_);
  int y1 = std::min(static_cast<int>(std::ceil(maxY)), cy1_);
  if (x0 >= x1 || y0 >= y1) return;
  // Pixel centre p = c0 + s e1 + t e2, solved for (s, t) in [0, 1).
  const float is = 1.0f / det;
  // The inverse of the matrix with columns e1 and e2. With e1 = (10, 0) and e2 = (0, 5), det is
  // 50, sx is 0.1 and ty is 0.2, so an offset of (5, 2.5) gives s = t = 0.5.
  const float sx = e2.y * is, sy = -e2.x * is, tx = -e1.y * is, ty = e1.x * is;
  const float u0 = part.x, v0 = part.y;
  // The texel range of the part. Bilinear taps are clamped to it so that pixels next to the part
  // in the same image do not bleed in.
  const int lx = std::clamp(static_cast<int>(std::floor(part.x)), 0, image.width - 1);
  const int ly = std::clamp(static_cast<int>(std::floor(part.y)), 0, image.height - 1);
  const int hx = std::clamp(static_cast<int>(std::ceil(part.XMax())) - 1, lx, image.width - 1);
  const int hy = std::clamp(static_cast<int>(std::ceil(part.YMax())) - 1, ly, image.height - 1);
  auto texel = [&](int x, int y) {
    return image.pixels[static_cast<size_t>(std::clamp(y, ly, hy)) * image.width +
                        static_cast<size_t>(std::clamp(x, lx, hx))];
  };
  for (int y = y0; y < y1; ++y) {
    std::uint32_t* d = Row(y);
    for (int x = x0; x < x1; ++x) {
      float px = static_cast<float>(x) + 0.5f - c[0].x, py = static_cast<float>(y) + 0.5f - c[0].y;
      float s = px * sx + py * sy, t = px * tx + py * ty;
      // The far edges are excluded, so a pixel centre exactly on one is left to a quad that starts
      // there.
      if (s < 0.0f || s >= 1.0f || t < 0.0f || t >= 1.0f) continue;
      // Bilinear, colours weighted by alpha.
      float u = u0 + s * part.width - 0.5f, v = v0 + t * part.height - 0.5f;
      // floor and not a bare cast, as u can be negative at the near edge: -0.5 must give texel -1
      // with fraction 0.5, whereas a cast would give 0.
      int iu = static_cast<int>(std::floor(u)), iv = static_cast<int>(std::floor(v));
      float fu = u - static_cast<float>(iu), fv = v - static_cast<float>(iv);
      const std::uint32_t q[4] = {texel(iu, iv), texel(iu + 1, iv), texel(iu, iv + 1),
                                  texel(iu + 1, iv + 1)};
      const float w[4] = {(1 - fu) * (1 - fv), fu * (1 - fv), (1 - fu) * fv, fu * fv};
      float acc[4] = {0, 0, 0, 0};
      for (int k = 0; k < 4; ++k) {
        float wa = w[k] * static_cast<float>(q[k] >> 24);
        acc[0] += static_cast<float>((q[k] >> 16) & 0xFFu) * wa;
        acc[1] += static_cast<float>((q[k] >> 8) & 0xFFu) * wa;
        acc[2] += static_cast<float>(q[k] & 0xFFu) * wa;
        acc[3] += wa;
      }
      // Alpha under half a step would round to nothing, and leaving here also avoids a division by
      // zero.
      if (acc[3] < 0.5f) continue;
      float inv = 1.0f / acc[3];
      std::uint32_t p = (static_cast<std::uint32_t>(ToByte(acc[3])) << 24) |
                        (static_cast<std::uint32_t>(ToByte(acc[0] * inv)) << 16) |
                        (static_cast<std::uint32_t>(ToByte(acc[1] * inv)) << 8) |
                        ToByte(acc[2] * inv);
      Put(d[x], p, tint);
    }
  }
}

// Takes vertices in threes and ignores one or two left over. Colours are blended across each
// triangle by barycentric weights, with edges that are either in or out, not softened.
void SurfaceRaster::Triangles(const Vec2* p, const Color* col, int vertexCount) {
  for (int v = 0; v + 2 < vertexCount; v += 3) {
    Vec2 a = p[v], b = p[v + 1], c = p[v + 2];
    Color ca = col[v], cb = col[v + 1], cc = col[v + 2];
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    // `area` is twice the triangle's area and is a divisor below, so slivers close to zero are
    // dropped.
    if (std::fabs(area) < 1e-6f) continue;
    if (area < 0.0f) {  // one winding, so the edge tests below need one sign
      std::swap(b, c);
      std::swap(cb, cc);
      area = -area;
    }
    int x0 = std::max(static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))), cx0_);
    int y0 = std::max(static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))), cy0_);
    int x1 = std::min(static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))), cx1_);
    int y1 = std::min(static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))), cy1_);
    if (x0 >= x1 || y0 >= y1) continue;
    // Edge functions, positive inside; an edge exactly through a pixel centre owns it only
    // when it is a top or a left edge, so neighbours sharing it do not both draw it.
    struct Edge {
      float dx, dy, c;
      bool owns;
    };
    auto edge = [](Vec2 from, Vec2 to) {
      Edge e{-(to.y - from.y), to.x - from.x, 0.0f, false};
      // Chosen so that the function is zero along the edge and grows towards the third vertex,
      // where it equals `area`.
      e.c = -(e.dx * from.x + e.dy * from.y);
      // In y-down pixels with this winding: a top edge runs right, a left edge runs up.
      e.owns = (to.y == from.y && to.x > from.x) || (to.y < from.y);
      return e;
    };
    const Edge eb = edge(b, c), ec = edge(c, a), ea = edge(a, b);  // weights of a, b, c
    const float inv = 1.0f / area;
    for (int y = y0; y < y1; ++y) {
      std::uint32_t* d = Row(y);
      float py = static_cast<float>(y) + 0.5f;
      for (int x = x0; x < x1; ++x) {
        float px = static_cast<float>(x) + 0.5f;
        // The three values add up to `area`. For a = (0, 0), b = (4, 0), c = (0, 4) the area is
        // 16, and the centre (0.5, 0.5) gives 12, 2 and 2, so the weights are 0.75, 0.125 and
        // 0.125.
        float wa = eb.dx * px + eb.dy * py + eb.c;
        float wb = ec.dx * px + ec.dy * py + ec.c;
        float wc = ea.dx * px + ea.dy * py + ea.c;
        if (wa < 0.0f || wb < 0.0f || wc < 0.0f) continue;
        // Compares with exact zero before scaling, since only a centre lying right on an edge
        // needs the ownership rule.
        if ((wa == 0.0f && !eb.owns) || (wb == 0.0f && !ec.owns) || (wc == 0.0f && !ea.owns))
          continue;
        wa *= inv, wb *= inv, wc *= inv;
        float alpha = ca.a * wa + cb.a * wb + cc.a * wc;
        if (alpha <= 0.0f) continue;
        std::uint32_t rgb =
            (static_cast<std::uint32_t>(ToByte((ca.r * wa + cb.r * wb + cc.r * wc) * 255.0f))
             << 16) |
            (static_cast<std::uint32_t>(ToByte((ca.g * wa + cb.g * wb + cc.g * wc) * 255.0f))
             << 8) |
            ToByte((ca.b * wa + cb.b * wb + cc.b * wc) * 255.0f);
        // Goes straight to the 0 to 256 scale that Over expects, so Widen is not needed; the cap
        // at 1 keeps 256 - a from going negative.
        int a256 = static_cast<int>(std::min(alpha, 1.0f) * 256.0f + 0.5f);
        d[x] = a256 >= 256 ? (0xFF000000u | rgb) : Over(d[x], rgb, a256);
      }
    }
  }
}

}  // namespace engine
