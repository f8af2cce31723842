/*
 * Draws sprites, plain quads, triangles and text through an SDL_Renderer that it borrows. A frame
 * runs from Begin, which builds the atlas and uploads pages not yet on the renderer, through the
 * draw calls to End, which drops cached texts that went unused. Quads pick a mip level of their
 * sprite's page; text goes through a font cache and then a texture cache. While the top of the
 * clip stack is empty, these draw calls return at once. A page or font that cannot be had leads to
 * plain fills or boxes instead of stopping the frame.
 */
#include "engine/render/SdlPainter.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Diagnostics.h"
#include "engine/render/SpriteAtlas.h"

namespace engine {

namespace {

Uint8 ToByte(float v) {
  return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f);
}
SDL_Color ToSdl(Color c) {
  return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

void Tint(SDL_Texture* texture, Color c) {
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
          // On a side one texel long both samples fall on that texel; the odd last row or column
          // of a longer side is dropped.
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
      // Two opaque white texels beside two clear black ones give colour 255 and alpha 510 / 4,
      // rounded to 128; a plain average would turn the colour grey. Four clear texels become
      // transparent white, like the atlas background.
      for (int k = 0; k < 3; ++k)
        d[k] = sum[3] > 0.0f ? static_cast<Uint8>(sum[k] / sum[3] + 0.5f) : 255;
      d[3] = static_cast<Uint8>(sum[3] / 4.0f + 0.5f);
    }
  }
  return dst;
}

SDL_Texture* MakeTexture(SDL_Renderer* r, const Uint8* rgba, int w, int h) {
  SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!t) return nullptr;
  SDL_UpdateTexture(t, nullptr, rgba, w * 4);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
  return t;
}

// The corners run around the quad. Opposite sides must match, so that c[1] + e2 lands on c[2], and
// adjacent ones must be perpendicular. The tolerances grow with the squared side lengths, and the
// added 1 keeps them above zero for tiny quads.
bool IsRectangle(const Vec2 c[4]) {
  Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
  Vec2 far = c[1] + e2 - c[2];
  float scale = e1.SqrLength() + e2.SqrLength() + 1.0f;
  return std::fabs(Vec2::Dot(e1, e2)) <= 1e-3f * scale && far.SqrLength() <= 1e-4f * scale;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, FontSettings fonts)
    : renderer_(renderer), fontSettings_(std::move(fonts)) {
  ttfReady_ = TTF_Init() == 0;
  if (!ttfReady_)
    Diagnostics::Warn(std::string("render: SDL_ttf failed to start: ") + TTF_GetError());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Textures are destroyed here, so the renderer must still exist; fonts are closed before TTF_Quit
// shuts their library down.
SdlPainter::~SdlPainter() {
  ReleasePages();
  for (auto& [key, entry] : textCache_)
    SDL_DestroyTexture(entry.texture);
  for (auto& [key, font] : fonts_)
    TTF_CloseFont(font);
  if (ttfReady_) TTF_Quit();
}

void SdlPainter::ReleasePages() {
  for (Page& p : pages_)
    for (int i = 0; i < p.levels; ++i)
      SDL_DestroyTexture(p.mips[i]);
  pages_.clear();
  uploadedFrom_ = nullptr;
}

void SdlPainter::UploadPages(const SpriteAtlas& atlas) {
  // Pictures added to the atlas after it was built come as pages at its end: only those are
  // uploaded (a list of level pictures grows by one page a tile).
  if (uploadedFrom_ != &atlas || pages_.size() > atlas.Pages().size()) ReleasePages();
  uploadedFrom_ = &atlas;
  // Pages are matched by position only: an atlas may append pages, but changed pixels in a page
  // already uploaded are not picked up.
  for (size_t next = pages_.size(); next < atlas.Pages().size(); ++next) {
    const AtlasPage& src = atlas.Pages()[next];
    Page page;
    std::vector<Uint8> level = src.rgba;
    int w = src.width, h = src.height;
    for (int i = 0; i < kMipLevels && w > 0 && h > 0; ++i) {
      // Level 0 is the page itself and each later one halves the level before: 1024 x 512 goes
      // down to 128 x 64 at level 3. Half needs the old size, so w and h change after it.
      if (i > 0) {
        if (w < 2 || h < 2) break;
        level = Half(level, w, h);
        w /= 2;
        h /= 2;
      }
      SDL_Texture* t = MakeTexture(renderer_, level.data(), w, h);
      if (!t) break;
      page.mips[page.levels++] = t;
    }
    // Pushed even with no levels, so that indices keep matching Sprite::page; DrawQuad then fills
    // such quads plainly.
    pages_.push_back(page);
  }
}

void SdlPainter::Begin(SpriteAtlas& atlas) {
  atlas.Build();
  if (uploadedFrom_ != &atlas || pages_.size() != atlas.Pages().size()) UploadPages(atlas);
  ++frame_;
  // Starts each frame unclipped, even if the pushes and pops of the last one did not balance.
  clips_.clear();
  clippedOut_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::End() {
  // Texts not drawn for a while (changing numbers, closed screens) give their textures back.
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    // A text last drawn in frame 10 goes at the End of frame 101. Above 2048 entries, texts go in
    // map order, even ones drawn this frame, until 2048 are left.
    if (frame_ - it->second.lastUsed > 90 || textCache_.size() > 2048) {
      SDL_DestroyTexture(it->second.texture);
      it = textCache_.erase(it);
    } else {
      ++it;
    }
  }
  clips_.clear();
  clippedOut_ = false;
  SDL_RenderSetClipRect(renderer_, nullptr);
}

Vec2 SdlPainter::TargetSize() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Corners follow the picture from its top left: c[1] is the top right, c[2] the bottom right, c[3]
// the bottom left. Textured rectangles, turned or not, use SDL's copy calls; other textured shapes
// become two triangles.
void SdlPainter::DrawQuad(const Sprite* sprite, const Vec2 c[4], Color color) {
  if (clippedOut_ || color.a <= 0.0f) return;
  bool rectangle = IsRectangle(c);
  // An index outside the uploaded pages, such as -1 or a page added since Begin, gives a plain
  // fill.
  const Page* page = sprite && sprite->page >= 0 && sprite->page < static_cast<int>(pages_.size())
                         ? &pages_[static_cast<size_t>(sprite->page)]
                         : nullptr;
  if (page && page->levels == 0) page = nullptr;

  if (!page) {
    SDL_Color s = ToSdl(color);
    if (rectangle && std::fabs(c[1].y - c[0].y) < 1e-3f && std::fabs(c[3].x - c[0].x) < 1e-3f) {
      SDL_FRect r{std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::fabs(c[2].x - c[0].x),
                  std::fabs(c[2].y - c[0].y)};
      SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
      SDL_RenderFillRectF(renderer_, &r);
      return;
    }
    SDL_Vertex v[4];
    for (int i = 0; i < 4; ++i)
      v[i] = {{c[i].x, c[i].y}, s, {0, 0}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, nullptr, v, 4, indices, 6);
    return;
  }

  float w = Vec2::Distance(c[0], c[1]), h = Vec2::Distance(c[0], c[3]);
  if (w < 1e-3f || h < 1e-3f) return;
  // Mip level: each halving while more than two texels would fall on one pixel.
  float minification = std::max(sprite->pixelSize.x / w, sprite->pixelSize.y / h);
  // The more squeezed axis decides. A 128-texel sprite drawn 24 pixels wide starts at 5.33, then
  // 2.67, then 1.33, so level 2 is used.
  int level = 0;
  while (level + 1 < page->levels && minification >= 2.0f) {
    minification *= 0.5f;
    ++level;
  }
  SDL_Texture* tex = page->mips[level];
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);

  if (rectangle) {
    // RenderCopyEx filters on every renderer (the software one samples geometry unfiltered).
    SDL_Rect src{static_cast<int>(std::lround(sprite->uv.x * tw)),
                 static_cast<int>(std::lround(sprite->uv.y * th)), 0, 0};
    src.w = std::max(1, static_cast<int>(std::lround(sprite->uv.XMax() * tw)) - src.x);
    src.h = std::max(1, static_cast<int>(std::lround(sprite->uv.YMax() * th)) - src.y);
    Vec2 centre = (c[0] + c[2]) * 0.5f;
    Vec2 e1 = c[1] - c[0], e2 = c[3] - c[0];
    double angle = std::atan2(e1.y, e1.x) * kRad2Deg;
    // A negative cross product means the corners run the other way round. A quad flipped left to
    // right has its top edge at 180 degrees; turning by 180 and flipping vertically gives that
    // mirror image.
    bool mirrored = Vec2::Cross(e1, e2) < 0.0f;
    SDL_FRect dst{centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    Tint(tex, color);
    if (!mirrored && std::fabs(angle) < 1e-3) {
      // Whole-pixel edges: neighbouring quads (nine-slice cells) then meet exactly.
      SDL_Rect snapped{static_cast<int>(std::lround(dst.x)), static_cast<int>(std::lround(dst.y)),
                       0, 0};
      // The edges are rounded, not the size: a quad from 10.4 to 20.8 covers 10 to 21, and a
      // neighbour that begins at 20.8 begins at 21 too.
      snapped.w = static_cast<int>(std::lround(dst.x + dst.w)) - snapped.x;
      snapped.h = static_cast<int>(std::lround(dst.y + dst.h)) - snapped.y;
      if (snapped.w > 0 && snapped.h > 0) SDL_RenderCopy(renderer_, tex, &src, &snapped);
    } else {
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
  // The vertices carry the colour here, so the tint an earlier copy left on this shared page goes
  // back to neutral.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
}

void SdlPainter::DrawSliced(const Sprite& sprite, Rect pixelRect, Color color) {
  DrawSlicedScaled(sprite, pixelRect, color, 1.0f);
}

void SdlPainter::DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount) {
  if (clippedOut_ || vertexCount < 3) return;
  vertices_.resize(static_cast<size_t>(vertexCount));  // grows to the largest trail, then stays
  for (int i = 0; i < vertexCount; ++i)
    vertices_[static_cast<size_t>(i)] = {
        {positions[i].x, positions[i].y}, ToSdl(colors[i]), {0, 0}};
  // Without an index list every three vertices make a triangle; leftover ones are cut, so 8 draw
  // as 6.
  SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), vertexCount - vertexCount % 3, nullptr,
                     0);
}

// Fonts open at whole sizes from 4 to 160, and callers scale by sizePx over the result: 17.4 uses
// a 17-pixel font times about 1.024, 200 uses 160 times 1.25.
int SdlPainter::FontPixels(float sizePx) {
  return static_cast<int>(std::lround(Clamp(sizePx, 4.0f, 160.0f)));
}

TTF_Font* SdlPainter::Font(int px, bool bold) {
  if (!ttfReady_) return nullptr;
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
    // A weight that failed is not tried again at other sizes, so it warns once.
    fontFailed_[weight] = true;
    Diagnostics::Warn("render: cannot open font " + *paths[weight] + ": " + TTF_GetError());
  }
  // The other weight, when used instead, is stored under the wanted key, so later calls find it at
  // once.
  if (font) fonts_[key] = font;
  return font;
}

// Looks the text up under a key such as "24bScore" and renders it on a miss. The pointer stays
// valid while other texts are added, but not past End, which may erase the entry. Null means no
// font or a failed render; that is not remembered, so the next call tries again.
const SdlPainter::TextEntry* SdlPainter::Text(std::string_view text, float sizePx, bool bold) {
  int px = FontPixels(sizePx);
  key_.clear();
  key_ += std::to_string(px);
  key_ += bold ? 'b' : 'r';
  key_.append(text.data(), text.size());
  if (auto it = textCache_.find(key_); it != textCache_.end()) {
    it->second.lastUsed = frame_;
    return &it->second;
  }
  TTF_Font* font = Font(px, bold);
  if (!font) return nullptr;
  // SDL_ttf needs a terminating zero, which a string_view does not promise.
  std::string zero(text);
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, zero.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
  TextEntry entry{tex, surface->w, surface->h, frame_};
  SDL_FreeSurface(surface);
  if (!tex) return nullptr;
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  return &textCache_.emplace(key_, entry).first->second;
}

Vec2 SdlPainter::MeasureText(std::string_view text, float sizePx, bool bold) {
  int px = FontPixels(sizePx);
  float k = sizePx / static_cast<float>(px);
  TTF_Font* font = text.empty() ? nullptr : Font(px, bold);
  if (!font) {
    // Empty text also comes here and measures no width but a line's height. Bytes of the form
    // 10xxxxxx continue a UTF-8 character, so the others are counted: five characters at 20 pixels
    // measure 62 x 23.4.
    int glyphs = 0;
    for (unsigned char ch : text)
      if ((ch & 0xC0) != 0x80) ++glyphs;
    return {static_cast<float>(glyphs) * sizePx * 0.62f, sizePx * 1.17f};
  }
  std::string zero(text);
  int w = 0, h = 0;
  TTF_SizeUTF8(font, zero.c_str(), &w, &h);
  return {static_cast<float>(w) * k, static_cast<float>(TTF_FontHeight(font)) * k};
}

void SdlPainter::DrawMissingText(Rect box, Color color) {
  const Vec2 c[4] = {
      {box.x, box.y}, {box.XMax(), box.y}, {box.XMax(), box.YMax()}, {box.x, box.YMax()}};
  DrawQuad(nullptr, c, color.WithAlpha(color.a * 0.25f));
}

void SdlPainter::DrawText(std::string_view text, Rect box, float sizePx, Color color,
                          TextAlign align, TextVAlign valign, bool bold) {
  if (clippedOut_ || text.empty() || color.a <= 0.0f || sizePx < 1.0f) return;
  const TextEntry* e = Text(text, sizePx, bold);
  float k = sizePx / static_cast<float>(FontPixels(sizePx));
  Vec2 size = e ? Vec2{e->width * k, e->height * k} : MeasureText(text, sizePx, bold);
  float x = box.x, y = box.y;
  // Text wider than the box gets a negative offset here and sticks out equally on both sides.
  if (align == TextAlign::Center) x += (box.width - size.x) * 0.5f;
  if (align == TextAlign::Right) x += box.width - size.x;
  if (valign == TextVAlign::Middle) y += (box.height - size.y) * 0.5f;
  if (valign == TextVAlign::Bottom) y += box.height - size.y;
  if (!e) {
    DrawMissingText({x, y + size.y * 0.2f, size.x, size.y * 0.6f}, color);
    return;
  }
  SDL_FRect dst{x, y, size.x, size.y};
  Tint(e->texture, color);
  SDL_RenderCopyF(renderer_, e->texture, nullptr, &dst);
}

void SdlPainter::DrawTextRotated(std::string_view text, Vec2 anchor, float sizePx, Color color,
                                 TextAlign align, float degrees, bool bold) {
  if (clippedOut_ || text.empty() || color.a <= 0.0f || sizePx < 1.0f) return;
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
  // The point of the text that sits on the anchor and stays there while the text turns: its left
  // end, middle or right end, at half height.
  SDL_FPoint pivot{align == TextAlign::Left     ? 0.0f
                   : align == TextAlign::Center ? w * 0.5f
                                                : w,
                   h * 0.5f};
  SDL_FRect dst{anchor.x - pivot.x, anchor.y - pivot.y, w, h};
  Tint(e->texture, color);
  // World angles turn counter-clockwise; SDL turns clockwise on a y-down target.
  SDL_RenderCopyExF(renderer_, e->texture, nullptr, &dst, -degrees, &pivot, SDL_FLIP_NONE);
}

void SdlPainter::ApplyClip() {
  if (clips_.empty()) {
    clippedOut_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipRect& c = clips_.back();
  clippedOut_ = c.w <= 0 || c.h <= 0;
  // The renderer keeps its previous clip here; the flag alone stops the drawing.
  if (clippedOut_) return;
  SDL_Rect r{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::PushClip(Rect r) {
  // Rounds outwards so that partly covered pixels stay visible: 10.4 to 20.2 becomes 10 to 21. The
  // result is then cut to the enclosing clip, so a nested clip can only shrink it.
  int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
  int x1 = static_cast<int>(std::ceil(r.XMax())), y1 = static_cast<int>(std::ceil(r.YMax()));
  if (!clips_.empty()) {
    const ClipRect& p = clips_.back();
    x0 = std::max(x0, p.x);
    y0 = std::max(y0, p.y);
    x1 = std::min(x1, p.x + p.w);
    y1 = std::min(y1, p.y + p.h);
  }
  // An empty clip is pushed too, so that its PopClip removes this entry and not the enclosing one.
  clips_.push_back({x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
  ApplyClip();
}

void SdlPainter::PopClip() {
  if (!clips_.empty()) clips_.pop_back();
  ApplyClip();
}

}  // namespace engine
