/*
 * Draws sprites, pictures, text and clips in one of two ways: through SDL's renderer as the calls
 * arrive, or by its own rasteriser into an ARGB surface. On a surface, calls between Begin and End
 * are first recorded as commands and hashed; Flush replays them through the same Draw methods, or
 * skips the work when the hash equals that of the last complete frame. Scaled sprites, text and
 * pictures are cached and stamped with frame_ when drawn, so that End can drop the stale ones.
 * Begin must come before the drawing calls of a frame, and End after them.
 */
#include "engine/render/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Diagnostics.h"
#include "engine/render/PixelImage.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

namespace {

// Pictures made per frame for drawing at one size, in pixels: past it a frame draws what is
// left scaled on the fly, so a burst of new sizes (a screen growing in) spreads over frames.
constexpr long long kMakeBudgetPerFrame = 160 * 1024;
// All such pictures together; the least recently drawn go first.
constexpr size_t kScaledPixelsMax = 6u * 1024u * 1024u;
// Draws of a picture at the same size and version before it is scaled once for good.
constexpr int kStillDrawsToKeep = 8;

Uint8 ToByte(float v) {
  // Adding 0.5 rounds to nearest instead of cutting off: 0.5 gives 128, and 1 gives 255.
  return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}
// Packs the colour as 0xRRGGBB and leaves alpha out, since raster_.Fill takes that as an argument
// of its own. (1, 0.5, 0) becomes 0xFF8000.
std::uint32_t Rgb(Color c) {
  return (static_cast<std::uint32_t>(ToByte(c.r)) << 16) |
         (static_cast<std::uint32_t>(ToByte(c.g)) << 8) | ToByte(c.b);
}

// The modulation stays on the texture until it is set again, and pages and cached text are shared
// between draws, so it has to be set before each copy.
void TintTexture(SDL_Texture* texture, Color c) {
  SDL_Color s = ToSdl(c);
  SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(texture, s.a);
}

// Halves an RGBA image with a 2 x 2 box filter, colours weighted by alpha so that transparent
// texels do not darken edges.
std::vector<Uint8> Half(const std::vector<Uint8>& src, int w, int h) {
  int hw = std::max(1, w / 2), hh = std::max(1, h / 2);
  std::vector<Uint8> dst(static_cast<size_t>(hw) * hh * 4);
  for (int y = 0; y < hh; ++y) {
    for (int x = 0; x < hw; ++x) {
      float sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < 2; ++dy) {
        for (int dx = 0; dx < 2; ++dx) {
          // The clamp repeats the last row or column when a side is a single texel.
          int sx = std::min(x * 2 + dx, w - 1), sy = std::min(y * 2 + dy, h - 1);
          const Uint8* p = &src[(static_cast<size_t>(sy) * w + sx) * 4];
          float a = p[3];
          sum[0] += p[0] * a;
          sum[1] += p[1] * a;
          sum[2] += p[2] * a;
          sum[3] += a;
        }
      }
      Uint8* d = &dst[(static_cast<size_t>(y) * hw + x) * 4];
      // One opaque white texel beside three clear ones gives white with alpha 64: the colour sum
      // is divided by the alpha sum, while alpha itself is averaged over four. A fully clear block
      // has no colour to weigh and gets 255.
      for (int k = 0; k < 3; ++k)
        d[k] = sum[3] > 0.0f ? static_cast<Uint8>(sum[k] / sum[3] + 0.5f) : 255;
      d[3] = static_cast<Uint8>(sum[3] / 4.0f + 0.5f);
    }
  }
  return dst;
}

ArgbImage ToArgb(const std::vector<Uint8>& rgba, int w, int h) {
  ArgbImage image;
  image.Resize(w, h);
  RgbaToArgb(rgba.data(), w * h, image.pixels.data());
  image.opaque = AllOpaque(image);
  return image;
}

SDL_Texture* MakeTexture(SDL_Renderer* r, const std::vector<Uint8>& rgba, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  std::vector<std::uint32_t> argb(static_cast<size_t>(w) * h);
  RgbaToArgb(rgba.data(), w * h, argb.data());
  SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// Tests that the sides at c[0] are perpendicular and that c[2] lies where they put the fourth
// corner. Tolerances grow with the quad: at 100 x 50 pixels scale is 12501, so c[2] may be off by
// about 1.1 pixels. The added 1 keeps the limits above zero for a quad without size.
bool IsRectangle(const Vec2 c[4]) {
  Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
  Vec2 far = c[1] + e2 - c[2];
  float scale = e1.SqrLength() + e2.SqrLength() + 1.0f;
  return std::fabs(Vec2::Dot(e1, e2)) <= 1e-3f * scale && far.SqrLength() <= 1e-4f * scale;
}

int Round(float v) {
  return static_cast<int>(std::lround(v));
}

// A surface's pixels as ARGB words (the surface is made ARGB8888).
ArgbImage FromSurface(SDL_Surface* surface) {
  ArgbImage image;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return image;
  image.Resize(argb->w, argb->h);
  for (int y = 0; y < argb->h; ++y)
    std::copy_n(reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(argb->pixels) +
                                                       static_cast<size_t>(y) * argb->pitch),
                argb->w, &image.pixels[static_cast<size_t>(y) * argb->w]);
  if (argb != surface) SDL_FreeSurface(argb);
  return image;
}

// FNV-1a over the bytes of a value.
template <class T>
void Mix(std::uint64_t& h, const T& value) {
  // Hashes the value's raw bytes, so T must have no padding, whose content could differ between
  // equal values.
  const auto* p = reinterpret_cast<const unsigned char*>(&value);
  for (size_t i = 0; i < sizeof(T); ++i)
    h = (h ^ p[i]) * 1099511628211ull;
}
void MixBytes(std::uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i)
    h = (h ^ p[i]) * 1099511628211ull;
}

}  // namespace

// Mixes in the same eight fields that ScaledFor fills. border can be -1, and the cast through
// unsigned gives it a defined value.
size_t SdlPainter::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = static_cast<size_t>(k.page);
  for (int v : {k.x, k.y, k.w, k.h, k.width, k.height, k.border})
    h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(v));
  return h;
}

SdlPainter::SdlPainter(SDL_Renderer* renderer, FontSettings fonts, SDL_Surface* target)
    : renderer_(renderer), target_(target), fontSettings_(std::move(fonts)) {
  // Without SDL_ttf the painter still works: Font returns null and text is shown as boxes.
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_)
    Diagnostics::Warn(std::string("render: SDL_ttf failed to start: ") + TTF_GetError());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // raster_ writes 32-bit ARGB words straight into the surface, so a surface in another format is
  // not used and drawing goes through the renderer instead.
  if (target_ && target_->format->format != SDL_PIXELFORMAT_ARGB8888) target_ = nullptr;
}

// Textures belong to the renderer, which is not owned here and must still exist at this point.
// Fonts are closed before TTF_Quit, as SDL_ttf requires.
SdlPainter::~SdlPainter() {
  ReleasePages();
  for (auto& [key, entry] : textCache_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [id, entry] : images_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [key, font] : fonts_)
    TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

// Scaled sprites are made from the pages and keyed by page number, so they have to go together
// with them. Clearing lastValid_ forces the next Flush to draw, because the same commands may now
// mean other pixels.
void SdlPainter::ReleasePages() {
  for (Page& p : pages_)
    for (SDL_Texture* t : p.mips)
      if (t) SDL_DestroyTexture(t);
  pages_.clear();
  scaled_.clear();
  scaledPixels_ = 0;
  uploadedFrom_ = nullptr;
  lastValid_ = false;
}

void SdlPainter::UploadPages(const SpriteAtlas& atlas) {
  // Pictures added to the atlas after it was built come as pages at its end: only those are
  // uploaded (a list of level pictures grows by one page a tile).
  if (uploadedFrom_ != &atlas || pages_.size() > atlas.Pages().size()) ReleasePages();
  uploadedFrom_ = &atlas;
  for (size_t next = pages_.size(); next < atlas.Pages().size(); ++next) {
    const AtlasPage& src = atlas.Pages()[next];
    Page page;
    page.width = src.width;
    page.height = src.height;
    std::vector<Uint8> level;
    int w = src.width, h = src.height;
    // Each level halves the one before until a side would fall below 1 or kMipLevels is reached: a
    // 64 x 16 page gives 32 x 8, 16 x 4, 8 x 2 and 4 x 1 at the most.
    for (int i = 0; i < kMipLevels && w > 0 && h > 0; ++i) {
      if (i > 0) {
        if (w < 2 || h < 2) break;
        level = Half(i == 1 ? src.rgba : level, w, h);
        w /= 2;
        h /= 2;
      }
      const std::vector<Uint8>& pixels = i == 0 ? src.rgba : level;
      if (OnSurface()) {
        page.cpu.push_back(ToArgb(pixels, w, h));
      } else {
        SDL_Texture* t = MakeTexture(renderer_, pixels, w, h);
        if (!t) break;
        page.mips[i] = t;
      }
      page.levels = i + 1;
    }
    // A page is added even when no level could be made, so that page numbers keep matching the
    // atlas; PageOf then reports it as missing.
    pages_.push_back(std::move(page));
  }
}

void SdlPainter::Begin(SpriteAtlas& atlas) {
  // Build comes first because the page count compared below may change with it.
  atlas.Build();
  if (target_) {
    // Whatever SDL still holds is drawn before the pixels are written here.
    SDL_RenderFlush(renderer_);
    // The raster takes its row length in pixels, while SDL's pitch is in bytes.
    raster_.SetTarget(static_cast<std::uint32_t*>(target_->pixels), target_->pitch / 4, target_->w,
                      target_->h);
  }
  if (uploadedFrom_ != &atlas || pages_.size() != atlas.Pages().size()) {
    UploadPages(atlas);
    lastValid_ = false;
  }
  // Command data, hash and the budget for scaled sprites start afresh, while the caches and
  // lastHash_ carry over from frame to frame.
  commands_.clear();
  commandText_.clear();
  commandPositions_.clear();
  commandColors_.clear();
  hash_ = 1469598103934665603ull;
  flushed_ = false;
  ++frame_;
  madeThisFrame_ = 0;
  clips_.clear();
  clippedOut_ = false;
  raster_.ClearClip();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::Clear(Color color) {
  Command c;
  c.kind = Command::Kind::CLEAR;
  c.color = color;
  if (Recording()) {
    Record(c);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), 255);
  SDL_RenderClear(renderer_);
}

// Appends the command and folds its fields into the frame's hash. A field that affects the picture
// must be mixed in here, or a change in it would be taken for a still screen. Text and vertices
// must already be in their buffers, since they are hashed through first and count.
void SdlPainter::Record(const Command& command) {
  commands_.push_back(command);
  const Command& c = commands_.back();
  Mix(hash_, c.kind);
  Mix(hash_, c.flag);
  Mix(hash_, c.align);
  Mix(hash_, c.valign);
  Mix(hash_, c.page);
  Mix(hash_, c.spriteUv);
  Mix(hash_, c.pixelSize);
  Mix(hash_, c.pixelsPerUnit);
  MixBytes(hash_, c.border, sizeof c.border);
  Mix(hash_, c.solid);
  Mix(hash_, c.round);
  Mix(hash_, c.imageId);
  Mix(hash_, c.imageVersion);
  MixBytes(hash_, c.corners, sizeof c.corners);
  Mix(hash_, c.rect);
  Mix(hash_, c.uv);
  Mix(hash_, c.color);
  Mix(hash_, c.number);
  Mix(hash_, c.degrees);
  if (c.kind == Command::Kind::TEXT || c.kind == Command::Kind::TEXT_TURNED) {
    MixBytes(hash_, commandText_.data() + c.first, c.count);
  } else if (c.kind == Command::Kind::TRIANGLES) {
    MixBytes(hash_, commandPositions_.data() + c.first, sizeof(Vec2) * c.count);
    MixBytes(hash_, commandColors_.data() + c.first, sizeof(Color) * c.count);
  }
}

// Copies the sprite's fields by value, so the caller's Sprite need not live until the replay. Kept
// is the inverse: a field added to one must be added to the other.
void SdlPainter::Keep(Command& c, const Sprite& sprite) {
  c.page = sprite.page;
  c.spriteUv = sprite.uv;
  c.pixelSize = sprite.pixelSize;
  c.pixelsPerUnit = sprite.pixelsPerUnit;
  std::copy_n(sprite.border, 4, c.border);
  c.solid = sprite.solid;
  c.round = sprite.round;
}

Sprite SdlPainter::Kept(const Command& c) {
  Sprite sprite;
  sprite.page = c.page;
  sprite.uv = c.spriteUv;
  sprite.pixelSize = c.pixelSize;
  sprite.pixelsPerUnit = c.pixelsPerUnit;
  std::copy_n(c.border, 4, sprite.border);
  sprite.solid = c.solid;
  sprite.round = c.round;
  return sprite;
}

// Apart from CLEAR, a command is replayed by calling the method that recorded it; executing_ is
// set meanwhile, so that call draws instead of recording. Pointers into the command buffers stay
// valid because the replay adds nothing to them.
void SdlPainter::Execute(const Command& c) {
  const std::string_view text(
      commandText_.data() + c.first,
      c.kind == Command::Kind::TEXT || c.kind == Command::Kind::TEXT_TURNED ? c.count : 0);
  switch (c.kind) {
    case Command::Kind::CLEAR:
      raster_.Fill(0, 0, target_->w, target_->h, Rgb(c.color), 255);
      break;
    case Command::Kind::QUAD: {
      const Sprite sprite = Kept(c);
      DrawQuad(c.flag ? nullptr : &sprite, c.corners, c.color);
      break;
    }
    case Command::Kind::SLICED: {
      const Sprite sprite = Kept(c);
      DrawSlicedScaled(sprite, c.rect, c.color, c.number);
      break;
    }
    case Command::Kind::TRIANGLES:
      DrawTriangles(commandPositions_.data() + c.first, commandColors_.data() + c.first,
                    static_cast<int>(c.count));
      break;
    case Command::Kind::TEXT:
      DrawText(text, c.rect, c.number, c.color, static_cast<TextAlign>(c.align),
               static_cast<TextVAlign>(c.valign), c.flag);
      break;
    case Command::Kind::TEXT_TURNED:
      DrawTextRotated(text, c.corners[0], c.number, c.color, static_cast<TextAlign>(c.align),
                      c.degrees, c.flag);
      break;
    case Command::Kind::IMAGE:
      DrawImage(*c.image, c.uv, c.rect, c.color);
      break;
    case Command::Kind::PUSH:
      PushClip(c.rect);
      break;
    case Command::Kind::POP:
      PopClip();
      break;
  }
}

void SdlPainter::Flush() {
  if (!OnSurface() || flushed_) return;
  flushed_ = true;
  // A still screen: the pixels already show this very frame.
  if (lastValid_ && hash_ == lastHash_) {
    ++framesKept_;
    return;
  }
  executing_ = true;
  degraded_ = false;
  // Recorded clips start from an empty stack, and are dropped afterwards so that an unmatched
  // PushClip does not reach into later drawing.
  clips_.clear();
  clippedOut_ = false;
  raster_.ClearClip();
  for (const Command& c : commands_)
    Execute(c);
  executing_ = false;
  clips_.clear();
  clippedOut_ = false;
  raster_.ClearClip();
  lastHash_ = hash_;
  // A degraded frame is not marked valid, so the same commands are drawn again next time and the
  // pictures still waiting can be made.
  lastValid_ = !degraded_;
}

void SdlPainter::End() {
  // The flush must precede the clean-up, because replaying uses the cache entries and stamps them
  // with the current frame.
  Flush();
  // Texts not drawn for a while (changing numbers, closed screens) give their textures back.
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    // Above 2048 entries, texts go in the map's order whatever their age until 2048 remain; one
    // drawn this frame is simply made again when needed.
    if (frame_ - it->second.lastUsed > 90 || textCache_.size() > 2048) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = textCache_.erase(it);
    } else {
      ++it;
    }
  }
  // Pictures not drawn for a while (a clip that was closed) give their textures back.
  for (auto it = images_.begin(); it != images_.end();) {
    if (frame_ - it->second.lastUsed > 120) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = images_.erase(it);
    } else {
      ++it;
    }
  }
  // Sizes not drawn for ten seconds (a closed screen), or the oldest when there are too many.
  if (frame_ % 30 == 0 || scaledPixels_ > kScaledPixelsMax) {
    for (auto it = scaled_.begin(); it != scaled_.end();) {
      // An entry drawn within the last two frames stays even over the limit, as it is probably
      // needed again at once, so the total can exceed kScaledPixelsMax for a while.
      if (frame_ - it->second.lastUsed > 600 ||
          (scaledPixels_ > kScaledPixelsMax && frame_ - it->second.lastUsed > 2)) {
        scaledPixels_ -= it->second.image.pixels.size();
        it = scaled_.erase(it);
      } else {
        ++it;
      }
    }
  }
  clips_.clear();
  clippedOut_ = false;
  raster_.ClearClip();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

// Null stands for no sprite, a page number out of range or a page without levels; DrawQuad then
// fills the quad with plain colour.
const SdlPainter::Page* SdlPainter::PageOf(const Sprite* sprite) const {
  if (!sprite || sprite->page < 0 || sprite->page >= static_cast<int>(pages_.size()))
    return nullptr;
  const Page* page = &pages_[static_cast<size_t>(sprite->page)];
  return page->levels > 0 ? page : nullptr;
}

// Returns the sprite resampled to w x h pixels from the cache, making it if the frame's budget
// allows. A negative borderScale asks for a plain stretch, zero or more for nine cells. On null
// the caller must draw some other way. The pointer is good until End or ReleasePages drops the
// entry.
const ArgbImage* SdlPainter::ScaledFor(const Sprite& sprite, int w, int h, float borderScale) {
  const Page* page = PageOf(&sprite);
  if (!page || w <= 0 || h <= 0) return nullptr;
  const float pw = static_cast<float>(page->width), ph = static_cast<float>(page->height);
  const float ux = sprite.uv.x * pw, uy = sprite.uv.y * ph;
  const float uw = sprite.uv.width * pw, uh = sprite.uv.height * ph;
  // Source positions are keyed in sixteenths of a texel and the border scale in 1/256 steps, so
  // float noise does not make a second entry: 32 and 32.01 both give 512. -1 keeps plain stretches
  // apart from sliced ones.
  ScaledKey key{sprite.page,
                Round(ux * 16.0f),
                Round(uy * 16.0f),
                Round(uw * 16.0f),
                Round(uh * 16.0f),
                w,
                h,
                borderScale >= 0.0f ? Round(borderScale * 256.0f) : -1};
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.lastUsed = frame_;
    return &it->second.image;
  }
  const long long pixels = static_cast<long long>(w) * h;
  // The first picture of a frame is made whatever its size, or one above the budget could never be
  // made: 512 x 400 is 204800 pixels against 163840. After it, others wait for a later frame.
  if (madeThisFrame_ + pixels > kMakeBudgetPerFrame && madeThisFrame_ > 0) {
    degraded_ = true;  // drawn scaled on the fly this frame: not a frame to keep
    return nullptr;
  }
  madeThisFrame_ += pixels;
  // Sampling reads the atlas's own level 0 pixels, so the atlas must outlive its use here.
  const AtlasPage& src = uploadedFrom_->Pages()[static_cast<size_t>(sprite.page)];
  Scaled made;
  made.image.Resize(w, h);
  made.lastUsed = frame_;
  RgbaSource part{src.rgba.data(), src.width, src.height, ux, uy, uw, uh};
  if (borderScale < 0.0f) {
    ResampleInto(part, made.image, 0, 0, w, h);
  } else {
    // Nine cells: the borders at `borderScale` pixels per texel (shrunk evenly when they do
    // not fit), the middle stretched; edges on whole pixels so that cells meet exactly.
    const float texel = uw / std::max(sprite.pixelSize.x, 1.0f);  // page texels per sprite texel
    const float texelY = uh / std::max(sprite.pixelSize.y, 1.0f);
    float l = sprite.border[0] * borderScale, b = sprite.border[1] * borderScale;
    float r = sprite.border[2] * borderScale, t = sprite.border[3] * borderScale;
    FitBorders(l, r, static_cast<float>(w));
    FitBorders(b, t, static_cast<float>(h));
    const int xs[4] = {0, Round(l), w - Round(r), w};
    const int ys[4] = {0, Round(t), h - Round(b), h};
    const float us[4] = {ux, ux + sprite.border[0] * texel, ux + uw - sprite.border[2] * texel,
                         ux + uw};
    const float vs[4] = {uy, uy + sprite.border[3] * texelY, uy + uh - sprite.border[1] * texelY,
                         uy + uh};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        int cw = xs[col + 1] - xs[col], ch = ys[row + 1] - ys[row];
        if (cw <= 0 || ch <= 0) continue;
        // The source extent is kept above zero for a sprite whose borders leave no middle.
        RgbaSource cell{src.rgba.data(),
                        src.width,
                        src.height,
                        us[col],
                        vs[row],
                        std::max(us[col + 1] - us[col], 1e-3f),
                        std::max(vs[row + 1] - vs[row], 1e-3f)};
        ResampleInto(cell, made.image, xs[col], ys[row], cw, ch);
      }
  }
  made.image.opaque = AllOpaque(made.image);
  scaledPixels_ += made.image.pixels.size();
  return &scaled_.emplace(key, std::move(made)).first->second.image;
}

void SdlPainter::FillRect(float x0, float y0, float x1, float y1, Color color) {
  if (OnSurface()) {
    // Edges are rounded one by one, not the size, so two fills sharing an edge at 10.4 both use 10
    // and leave neither gap nor overlap.
    raster_.Fill(Round(x0), Round(y0), Round(x1), Round(y1), Rgb(color), ToByte(color.a));
    return;
  }
  SDL_Color s = ToSdl(color);
  SDL_FRect r{x0, y0, x1 - x0, y1 - y0};
  // An opaque fill needs no blending.
  SDL_SetRenderDrawBlendMode(renderer_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlPainter::DrawImage(const PixelImage& image, Rect uv, Rect r, Color color) {
  if (Recording()) {
    Command c;
    c.kind = Command::Kind::IMAGE;
    // The picture is kept by pointer, not copied, so it must stay alive and unchanged until Flush;
    // id and version go into the hash in place of its pixels.
    c.image = &image;
    c.imageId = image.Id();
    c.imageVersion = image.Version();
    c.uv = uv;
    c.rect = r;
    c.color = color;
    Record(c);
    return;
  }
  if (clippedOut_ || color.a <= 0.0f || image.Empty() || r.width < 1e-3f || r.height < 1e-3f)
    return;
  ImageTexture& entry = images_[image.Id()];
  entry.lastUsed = frame_;
  if (OnSurface()) {
    SDL_Rect dst{Round(r.x), Round(r.y), 0, 0};
    dst.w = Round(r.XMax()) - dst.x;
    dst.h = Round(r.YMax()) - dst.y;
    if (dst.w <= 0 || dst.h <= 0) return;
    auto same = [](const SDL_Rect& a, const SDL_Rect& b) {
      return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
    };
    // A picture that holds still (a level's background) is scaled once and then copied; one
    // that changes every frame (a video, a picture growing in) is sampled as it is drawn.
    if (entry.seenVersion == image.Version() && same(entry.seenFor, dst) && entry.seenUv == uv) {
      ++entry.stillDraws;
    } else {
      entry.seenVersion = image.Version();
      entry.seenFor = dst;
      entry.seenUv = uv;
      entry.stillDraws = 0;
    }
    const Tint tint = Tint::Of(color);
    const bool kept = !entry.scaled.Empty() && entry.scaledVersion == image.Version() &&
                      same(entry.scaledFor, dst) && entry.scaledUv == uv;
    // The first draw at a new size sets stillDraws to 0, so the ninth in a row, with the count at
    // 8, makes the scaled copy. A new version, place, size or uv starts the count again.
    if (!kept && entry.stillDraws >= kStillDrawsToKeep) {
      RgbaSource part{image.rgba.data(),       image.width,         image.height,
                      uv.x * image.width,      uv.y * image.height, uv.width * image.width,
                      uv.height * image.height};
      entry.scaled.Resize(dst.w, dst.h);
      ResampleInto(part, entry.scaled, 0, 0, dst.w, dst.h);
      entry.scaled.opaque = image.opaque || AllOpaque(entry.scaled);
      entry.scaledVersion = image.Version();
      entry.scaledFor = dst;
      entry.scaledUv = uv;
    }
    if (!entry.scaled.Empty() && entry.scaledVersion == image.Version() &&
        same(entry.scaledFor, dst) && entry.scaledUv == uv) {
      raster_.Copy(entry.scaled, 0, 0, dst.w, dst.h, dst.x, dst.y, tint);
      return;
    }
    Rect part{uv.x * image.width, uv.y * image.height, uv.width * image.width,
              uv.height * image.height};
    // Marking the frame degraded also makes Flush draw a still screen again, which keeps
    // stillDraws counting up to the limit.
    degraded_ = true;  // until the picture is scaled once for good
    raster_.CopyScaledRgba(image.rgba.data(), image.width, image.height, part, dst.x, dst.y,
                           dst.x + dst.w, dst.y + dst.h, tint, image.opaque);
    return;
  }
  // A streaming texture cannot change size, so a new one is made; resetting the entry clears the
  // old version with it.
  if (entry.texture && (entry.width != image.width || entry.height != image.height)) {
    SDL_DestroyTexture(entry.texture);
    entry = {};
    entry.lastUsed = frame_;
  }
  if (!entry.texture) {
    entry.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                      SDL_TEXTUREACCESS_STREAMING, image.width, image.height);
    if (!entry.texture) {
      // The entry goes too, so that the next draw tries again; the reference is dead after this.
      images_.erase(image.Id());
      return;
    }
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.width = image.width;
    entry.height = image.height;
    entry.version = 0;
  }
  // The upload: only when the picture changed since it was last drawn (a new video frame).
  if (entry.version != image.Version()) {
    SDL_UpdateTexture(entry.texture, nullptr, image.rgba.data(), image.width * 4);
    entry.version = image.Version();
  }
  // An opaque draw needs no blending.
  SDL_SetTextureBlendMode(
      entry.texture, image.opaque && color.a >= 1.0f ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  TintTexture(entry.texture, color);
  SDL_Rect src{Round(uv.x * image.width), Round(uv.y * image.height), 0, 0};
  // A source narrower than one texel after rounding would draw nothing, so at least one is taken.
  src.w = std::max(1, Round(uv.XMax() * image.width) - src.x);
  src.h = std::max(1, Round(uv.YMax() * image.height) - src.y);
  SDL_FRect dst{r.x, r.y, r.width, r.height};
  SDL_RenderCopyF(renderer_, entry.texture, &src, &dst);
}

Vec2 SdlPainter::TargetSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Corners go c[0] to c[1] along the sprite's width and c[0] to c[3] along its height. The cheapest
// fitting way is chosen: a plain fill without a texture, a straight copy when the result is
// axis-aligned, and a turned copy or a free textured quad for the rest.
void SdlPainter::DrawQuad(const Sprite* sprite, const Vec2 c[4], Color color) {
  if (Recording()) {
    Command k;
    k.kind = Command::Kind::QUAD;
    k.flag = sprite == nullptr;
    if (sprite) Keep(k, *sprite);
    std::copy_n(c, 4, k.corners);
    k.color = color;
    Record(k);
    return;
  }
  if (clippedOut_ || color.a <= 0.0f) return;
  bool rectangle = IsRectangle(c);
  const Page* page = PageOf(sprite);
  // Upright also asks for unmirrored corners, since a plain copy cannot flip.
  const bool upright = rectangle && std::fabs(c[1].y - c[0].y) < 1e-3f &&
                       std::fabs(c[3].x - c[0].x) < 1e-3f && c[1].x >= c[0].x && c[3].y >= c[0].y;

  // Untextured, or a sprite that is one opaque white: a fill.
  if (!page || sprite->solid) {
    if (rectangle && std::fabs(c[1].y - c[0].y) < 1e-3f && std::fabs(c[3].x - c[0].x) < 1e-3f) {
      FillRect(std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
               std::max(c[0].y, c[2].y), color);
      return;
    }
    if (OnSurface()) {
      const Vec2 p[6] = {c[0], c[1], c[2], c[0], c[2], c[3]};
      const Color k[6] = {color, color, color, color, color, color};
      raster_.Triangles(p, k, 6);
      return;
    }
    SDL_Color s = ToSdl(color);
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = {{c[i].x, c[i].y}, s, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
    return;
  }

  float w = Vec2::Distance(c[0], c[1]), h = Vec2::Distance(c[0], c[3]);
  if (w < 1e-3f || h < 1e-3f) return;
  Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
  double angle = std::atan2(e1.y, e1.x) * kRad2Deg;
  // With y down, an unflipped quad with sides (10, 0) and (0, 5) has cross product 50; (10, 0) and
  // (0, -5) gives -50 and is mirrored.
  bool mirrored = Vec2::Cross(e1, e2) < 0.0f;
  // A round sprite looks the same turned: drawn upright, it is a plain copy.
  bool straight = upright || (rectangle && sprite->round && !mirrored && std::fabs(w - h) < 0.5f);
  if (straight && !upright) angle = 0.0;
  // Mip level: each halving while more than two texels would fall on one pixel.
  float minification = std::max(sprite->pixelSize.x / w, sprite->pixelSize.y / h);
  int level = 0;
  // A 256 texel sprite drawn 40 pixels wide starts at 6.4, then 3.2, then 1.6, and so uses level 2
  // if the page has it.
  while (level + 1 < page->levels && minification >= 2.0f) {
    minification *= 0.5f;
    ++level;
  }

  if (OnSurface()) {
    // uv values are fractions of the page, so they address any mip level once multiplied by its
    // size.
    const ArgbImage& mip = page->cpu[static_cast<size_t>(level)];
    const float lw = static_cast<float>(mip.width), lh = static_cast<float>(mip.height);
    const Rect part{sprite->uv.x * lw, sprite->uv.y * lh, sprite->uv.width * lw,
                    sprite->uv.height * lh};
    const Tint tint = Tint::Of(color);
    if (straight) {
      // The size is rounded on its own, not with the position: a sprite sliding by a
      // fraction of a pixel keeps its one pre-scaled picture.
      Vec2 centre = (c[0] + c[2]) * 0.5f;
      int dw = Round(w), dh = Round(h);
      if (dw <= 0 || dh <= 0) return;
      int x0 = Round(centre.x - static_cast<float>(dw) * 0.5f);
      int y0 = Round(centre.y - static_cast<float>(dh) * 0.5f);
      int x1 = x0 + dw, y1 = y0 + dh;
      const ArgbImage& full = page->cpu[0];
      int sx = Round(sprite->uv.x * static_cast<float>(full.width));
      int sy = Round(sprite->uv.y * static_cast<float>(full.height));
      int sw = Round(sprite->uv.XMax() * static_cast<float>(full.width)) - sx;
      int sh = Round(sprite->uv.YMax() * static_cast<float>(full.height)) - sy;
      // At its original size the sprite is copied from level 0 and needs neither a cache entry nor
      // part of the budget.
      if (sw == dw && sh == dh) {
        raster_.Copy(full, sx, sy, dw, dh, x0, y0, tint);
        return;
      }
      if (const ArgbImage* scaled = ScaledFor(*sprite, dw, dh, -1.0f)) {
        raster_.Copy(*scaled, 0, 0, dw, dh, x0, y0, tint);
        return;
      }
      // Reached when the budget is spent: the mip is scaled straight onto the target for this
      // frame.
      raster_.CopyScaled(mip, part, x0, y0, x1, y1, tint);
      return;
    }
    raster_.TexturedQuad(mip, part, c, tint);
    return;
  }

  SDL_Texture* tex = page->mips[level];
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  if (rectangle) {
    // RenderCopyEx filters on every renderer (geometry may be sampled unfiltered).
    SDL_Rect src{Round(sprite->uv.x * tw), Round(sprite->uv.y * th), 0, 0};
    src.w = std::max(1, Round(sprite->uv.XMax() * tw) - src.x);
    src.h = std::max(1, Round(sprite->uv.YMax() * th) - src.y);
    Vec2 centre = (c[0] + c[2]) * 0.5f;
    // With no pivot given SDL turns about the centre of dst, so dst is the unturned box round the
    // quad's centre.
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    TintTexture(tex, color);
    if (straight) {
      // Whole-pixel edges: neighbouring quads (nine-slice cells) then meet exactly.
      SDL_Rect snapped{Round(dst.x), Round(dst.y), 0, 0};
      snapped.w = Round(dst.x + dst.w) - snapped.x;
      snapped.h = Round(dst.y + dst.h) - snapped.y;
      if (snapped.w > 0 && snapped.h > 0) SDL_RenderCopy(renderer_, tex, &src, &snapped);
    } else {
      // angle follows the c[0] to c[1] side, so a mirrored quad differs only across it, which a
      // vertical flip provides.
      SDL_RenderCopyExF(renderer_, tex, &src, &dst, angle, nullptr,
                        mirrored ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE);
    }
    return;
  }
  SDL_Color s = ToSdl(color);
  const Rect& uv = sprite->uv;
  const SDL_FPoint tc[4] = {
      {uv.x, uv.y}, {uv.XMax(), uv.y}, {uv.XMax(), uv.YMax()}, {uv.x, uv.YMax()}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i)
    v[i] = {{c[i].x, c[i].y}, s, tc[i]};
  const int indices[6] = {0, 1, 2, 0, 2, 3};
  // The tint is in the vertices here, so the texture's own modulation is set back to neutral.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
}

void SdlPainter::DrawSliced(const Sprite& sprite, Rect pixelRect, Color color) {
  DrawSlicedScaled(sprite, pixelRect, color, 1.0f);
}

void SdlPainter::DrawSlicedScaled(const Sprite& sprite, Rect r, Color color, float borderScale) {
  if (Recording()) {
    Command k;
    k.kind = Command::Kind::SLICED;
    Keep(k, sprite);
    k.rect = r;
    k.color = color;
    k.number = borderScale;
    Record(k);
    return;
  }
  if (clippedOut_ || color.a <= 0.0f) return;
  // When these conditions fail, or ScaledFor has no budget left, the call falls through to the
  // nine-quad version in Painter, whose cells come back through DrawQuad.
  if (OnSurface() && PageOf(&sprite) && !sprite.solid && borderScale >= 0.0f) {
    // Composed once at this size and copied: one piece instead of nine scaled ones.
    int x0 = Round(r.x), y0 = Round(r.y), x1 = Round(r.XMax()), y1 = Round(r.YMax());
    if (x1 <= x0 || y1 <= y0) return;
    if (const ArgbImage* made = ScaledFor(sprite, x1 - x0, y1 - y0, borderScale)) {
      raster_.Copy(*made, 0, 0, x1 - x0, y1 - y0, x0, y0, Tint::Of(color));
      return;
    }
  }
  Painter::DrawSlicedScaled(sprite, r, color, borderScale);
}

// Draws separate triangles of three vertices; leftover ones are dropped, so 8 vertices draw two
// triangles. Recording copies both arrays, and the caller may reuse them at once.
void SdlPainter::DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount) {
  if (Recording()) {
    if (vertexCount < 3) return;
    Command k;
    k.kind = Command::Kind::TRIANGLES;
    k.first = static_cast<std::uint32_t>(commandPositions_.size());
    k.count = static_cast<std::uint32_t>(vertexCount);
    commandPositions_.insert(commandPositions_.end(), positions, positions + vertexCount);
    commandColors_.insert(commandColors_.end(), colors, colors + vertexCount);
    Record(k);
    return;
  }
  if (clippedOut_ || vertexCount < 3) return;
  if (OnSurface()) {
    raster_.Triangles(positions, colors, vertexCount - vertexCount % 3);
    return;
  }
  vertices_.resize(static_cast<size_t>(vertexCount));  // grows to the largest trail, then stays
  for (int i = 0; i < vertexCount; ++i)
    vertices_[static_cast<size_t>(i)] = {
        {positions[i].x, positions[i].y}, ToSdl(colors[i]), {0, 0}};
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), vertexCount - vertexCount % 3, nullptr,
                     0);
}

// Fonts are opened at whole sizes from 4 to 160. Callers make up the difference with k = sizePx /
// px: 200 is made at 160 and k is 1.25.
int SdlPainter::FontPixels(float sizePx) {
  return static_cast<int>(std::lround(Clamp(sizePx, 4.0f, 160.0f)));
}

TTF_Font* SdlPainter::Font(int px, bool bold) {
  if (!ttfReady_) return nullptr;
  // Size and weight share one number: 18 regular is 36 and 18 bold is 37. A substitute weight is
  // stored under the weight asked for.
  int key = px * 2 + (bold ? 1 : 0);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  // The wanted weight, else the other one, else nothing (text then shows as boxes).
  const std::string* paths[2] = {&fontSettings_.regularPath, &fontSettings_.boldPath};
  const int order[2] = {bold ? 1 : 0, bold ? 0 : 1};
  TTF_Font* font = nullptr;
  for (int weight : order) {
    if (fontFailed_[weight] || paths[weight]->empty()) continue;
    font = TTF_OpenFont(paths[weight]->c_str(), px);
    if (font) break;
    // One failure rules the file out at every size, so the warning is given once and not at each
    // draw.
    fontFailed_[weight] = true;
    Diagnostics::Warn("render: cannot open font " + *paths[weight] + ": " + TTF_GetError());
  }
  if (font) fonts_[key] = font;
  return font;
}

// Finds or makes the picture of a text in white, which draws then tint, so one entry serves any
// colour. Failure returns null and is not cached. DrawDigits holds several returned entries while
// asking for more, so textCache_ must keep its elements in place as it grows.
const SdlPainter::TextEntry* SdlPainter::Text(std::string_view text, float sizePx, bool bold) {
  int px = FontPixels(sizePx);
  key_.clear();
  char size[16];
  int n = std::snprintf(size, sizeof size, "%d", px);
  key_.append(size, static_cast<size_t>(std::max(n, 0)));
  // The letter also parts the size from the text: 12 and "34" give 12r34, while 123 and "4" give
  // 123r4.
  key_ += bold ? 'b' : 'r';
  key_.append(text.data(), text.size());
  if (auto it = textCache_.find(key_); it != textCache_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(px, bold);
  if (!font) return nullptr;
  // SDL_ttf wants a terminated string, which a string_view does not promise.
  zero_.assign(text.data(), text.size());
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, zero_.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  TextEntry entry;
  entry.width = surface->w;
  entry.height = surface->h;
  entry.lastUsed = frame_;
  if (OnSurface()) {
    entry.image = FromSurface(surface);
    SDL_FreeSurface(surface);
    if (entry.image.Empty()) return nullptr;
  } else {
    entry.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
  }
  return &textCache_.emplace(key_, std::move(entry)).first->second;
}

// Numbers are drawn from single-digit entries, so a running counter needs ten small pictures and
// not a new one for each value. A single digit is such an entry already and takes the ordinary
// way, hence the minimum of two.
bool SdlPainter::IsDigits(std::string_view text) {
  if (text.size() < 2) return false;
  for (char ch : text)
    if (ch < '0' || ch > '9') return false;
  return true;
}

bool SdlPainter::DrawDigits(std::string_view text, float x, float y, float sizePx, Color color,
                            bool bold) {
  float k = sizePx / static_cast<float>(FontPixels(sizePx));
  const TextEntry* glyphs[24] = {};
  if (text.size() > std::size(glyphs)) return false;
  float width = 0.0f;
  // All glyphs are fetched before the first is drawn, so returning false leaves nothing on the
  // target and DrawText can draw the whole string instead.
  for (size_t i = 0; i < text.size(); ++i) {
    glyphs[i] = Text(text.substr(i, 1), sizePx, bold);
    if (!glyphs[i]) return false;
    width += static_cast<float>(glyphs[i]->width);
  }
  if (OnSurface()) {
    // At the font's own size, centred where the scaled line would be.
    int at = Round(x + (width * k - width) * 0.5f);
    int top = Round(y + (static_cast<float>(glyphs[0]->height) * (k - 1.0f)) * 0.5f);
    for (size_t i = 0; i < text.size(); ++i) {
      const TextEntry& e = *glyphs[i];
      raster_.Copy(e.image, 0, 0, e.width, e.height, at, top, Tint::Of(color));
      at += e.width;
    }
    return true;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const TextEntry& e = *glyphs[i];
    SDL_FRect dst{x, y, e.width * k, e.height * k};
    TintTexture(e.texture, color);
    SDL_RenderCopyF(renderer_, e.texture, nullptr, &dst);
    x += e.width * k;
  }
  return true;
}

Vec2 SdlPainter::MeasureText(std::string_view text, float sizePx, bool bold) {
  int px = FontPixels(sizePx);
  float k = sizePx / static_cast<float>(px);
  TTF_Font* font = text.empty() ? nullptr : Font(px, bold);
  // The estimate for a missing font also answers for empty text: width 0 and one line's height.
  if (!font) {
    int glyphs = 0;
    for (unsigned char ch : text)
      if ((ch & 0xC0) != 0x80) ++glyphs;
    return {static_cast<float>(glyphs) * sizePx * 0.62f, sizePx * 1.17f};
  }
  if (IsDigits(text)) {
    // As the digits are drawn: side by side.
    float w = 0.0f;
    bool all = true;
    for (size_t i = 0; i < text.size() && all; ++i) {
      const TextEntry* e = Text(text.substr(i, 1), sizePx, bold);
      if (e)
        w += static_cast<float>(e->width);
      else
        all = false;
    }
    if (all) return {w * k, static_cast<float>(TTF_FontHeight(font)) * k};
  }
  zero_.assign(text.data(), text.size());
  int w = 0, h = 0;
  TTF_SizeUTF8(font, zero_.c_str(), &w, &h);
  return {static_cast<float>(w) * k, static_cast<float>(TTF_FontHeight(font)) * k};
}

void SdlPainter::DrawMissingText(Rect box, Color color) {
  const Vec2 c[4] = {
      {box.x, box.y}, {box.XMax(), box.y}, {box.XMax(), box.YMax()}, {box.x, box.YMax()}};
  DrawQuad(nullptr, c, color.WithAlpha(color.a * 0.25f));
}

void SdlPainter::DrawText(std::string_view text, Rect box, float sizePx, Color color,
                          TextAlign align, TextVAlign valign, bool bold) {
  if (Recording()) {
    Command k;
    k.kind = Command::Kind::TEXT;
    k.first = static_cast<std::uint32_t>(commandText_.size());
    k.count = static_cast<std::uint32_t>(text.size());
    commandText_.append(text.data(), text.size());
    k.rect = box;
    k.number = sizePx;
    k.color = color;
    k.align = static_cast<std::uint8_t>(align);
    k.valign = static_cast<std::uint8_t>(valign);
    k.flag = bold;
    Record(k);
    return;
  }
  if (clippedOut_ || text.empty() || color.a <= 0.0f || sizePx < 1.0f) return;
  const bool digits = IsDigits(text);
  // Number strings skip Text at first, which would cache the whole value; their size then comes
  // from MeasureText, which adds up the digits in the way DrawDigits places them.
  const TextEntry* e = digits ? nullptr : Text(text, sizePx, bold);
  float k = sizePx / static_cast<float>(FontPixels(sizePx));
  Vec2 size = e ? Vec2{e->width * k, e->height * k} : MeasureText(text, sizePx, bold);
  float x = box.x, y = box.y;
  if (align == TextAlign::Center) x += (box.width - size.x) * 0.5f;
  if (align == TextAlign::Right) x += box.width - size.x;
  if (valign == TextVAlign::Middle) y += (box.height - size.y) * 0.5f;
  if (valign == TextVAlign::Bottom) y += box.height - size.y;
  if (digits) {
    if (DrawDigits(text, x, y, sizePx, color, bold)) return;
    e = Text(text, sizePx, bold);
  }
  if (!e) {
    DrawMissingText({x, y + size.y * 0.2f, size.x, size.y * 0.6f}, color);
    return;
  }
  if (OnSurface()) {
    // Drawn at its own size: text is made at the nearest whole pixel size.
    raster_.Copy(e->image, 0, 0, e->width, e->height, Round(x + (size.x - e->width) * 0.5f),
                 Round(y + (size.y - e->height) * 0.5f), Tint::Of(color));
    return;
  }
  SDL_FRect dst{x, y, size.x, size.y};
  TintTexture(e->texture, color);
  SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void SdlPainter::DrawTextRotated(std::string_view text, Vec2 anchor, float sizePx, Color color,
                                 TextAlign align, float degrees, bool bold) {
  if (Recording()) {
    Command k;
    k.kind = Command::Kind::TEXT_TURNED;
    k.first = static_cast<std::uint32_t>(commandText_.size());
    k.count = static_cast<std::uint32_t>(text.size());
    commandText_.append(text.data(), text.size());
    k.corners[0] = anchor;
    k.number = sizePx;
    k.color = color;
    k.align = static_cast<std::uint8_t>(align);
    k.degrees = degrees;
    k.flag = bold;
    Record(k);
    return;
  }
  if (clippedOut_ || text.empty() || color.a <= 0.0f || sizePx < 1.0f) return;
  // Nearly level text takes the upright way through DrawText, and so also gains its handling of
  // digits.
  if (std::fabs(degrees) < 0.01f) {
    Painter::DrawTextRotated(text, anchor, sizePx, color, align, 0.0f, bold);
    return;
  }
  const TextEntry* e = Text(text, sizePx, bold);
  if (!e) {
    Painter::DrawTextRotated(text, anchor, sizePx, color, align, 0.0f, bold);
    return;
  }
  float k = sizePx / static_cast<float>(FontPixels(sizePx));
  float w = e->width * k, h = e->height * k;
  // The pivot is the point of the text that lands on anchor: its left end, centre or right end by
  // align, at half height.
  SDL_FPoint pivot{align == TextAlign::Left     ? 0.0f
                   : align == TextAlign::Center ? w * 0.5f
                                                : w,
                   h * 0.5f};
  if (OnSurface()) {
    // World angles turn counter-clockwise: on a y-down target that is a negative turn.
    float a = -degrees * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
    auto at = [&](float x, float y) {
      float dx = x - pivot.x, dy = y - pivot.y;
      return Vec2{anchor.x + dx * cs - dy * sn, anchor.y + dx * sn + dy * cs};
    };
    // At 90 degrees with left alignment cs is 0 and sn is -1, so the right end at (w, h / 2) lands
    // w pixels above anchor: the text runs upwards.
    const Vec2 corners[4] = {at(0, 0), at(w, 0), at(w, h), at(0, h)};
    raster_.TexturedQuad(e->image,
                         {0.0f, 0.0f, static_cast<float>(e->width), static_cast<float>(e->height)},
                         corners, Tint::Of(color));
    return;
  }
  SDL_FRect dst{anchor.x - pivot.x, anchor.y - pivot.y, w, h};
  TintTexture(e->texture, color);
  // World angles turn counter-clockwise; SDL turns clockwise on a y-down target.
  SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, -degrees, &pivot, SDL_FLIP_NONE);
}

// Puts the top of the clip stack into effect on both the raster and the renderer. For an empty
// area they keep their old clip, and drawing is stopped by clippedOut_, which the draw methods
// test.
void SdlPainter::ApplyClip() {
  if (clips_.empty()) {
    clippedOut_ = false;
    raster_.ClearClip();
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipRect& c = clips_.back();
  clippedOut_ = c.w <= 0 || c.h <= 0;
  if (clippedOut_) return;
  raster_.SetClip(c.x, c.y, c.w, c.h);
  SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

// Each stored clip is already cut to the one below it, so the top alone decides. Edges are widened
// to whole pixels: 10.3 to 20.2 becomes 10 to 21. A clip without area is still pushed, with size
// 0, so that its PopClip matches.
void SdlPainter::PushClip(Rect r) {
  if (Recording()) {
    Command k;
    k.kind = Command::Kind::PUSH;
    k.rect = r;
    Record(k);
    return;
  }
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
  if (!clips_.empty()) {
    const ClipRect& p = clips_.back();
    x0 = std::max(x0, p.x);
    y0 = std::max(y0, p.y);
    x1 = std::min(x1, p.x + p.w);
    y1 = std::min(y1, p.y + p.h);
  }
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void SdlPainter::PopClip() {
  if (Recording()) {
    Command k;
    k.kind = Command::Kind::POP;
    Record(k);
    return;
  }
  // A pop on an empty stack is ignored.
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

}  // namespace engine
