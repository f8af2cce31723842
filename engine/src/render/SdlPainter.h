#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/FontSettings.h"
#include "engine/render/Painter.h"
#include "engine/render/SurfaceRaster.h"

namespace engine {

class SpriteAtlas;

// Painter on an SDL_Renderer: a window's (textures on the GPU) or, given the software
// renderer's surface, a capture's. On a surface it draws every piece itself into the ARGB8888
// pixels (SurfaceRaster): solid things as fills, opaque things without blending, sprites and
// nine-slices scaled once per size and then copied pixel for pixel, trails and particles
// written directly. On a window, atlas pages go up with a few mip levels made on the CPU,
// since SDL_Renderer has none and sprites are often drawn far below their texel size. Text is
// rendered with SDL_ttf into cached white pictures tinted per draw; numbers are put together
// from cached digits, so a changing number costs no new picture.
class SdlPainter : public Painter {
 public:
  // `target`: the surface of a software renderer (ARGB8888), drawn into directly; null for a
  // window.
  SdlPainter(SDL_Renderer* renderer, FontSettings fonts, SDL_Surface* target = nullptr);
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Begin(SpriteAtlas& atlas);
  // On a surface: the frame starts cleared to `color` (drawn with the frame, see Flush).
  void Clear(Color color);
  // On a surface the frame's drawing is recorded and put into the pixels here (End calls it):
  // when it is the same as the last frame's, the pixels already show it and nothing is drawn.
  void Flush();
  void End();

  void DrawQuad(const Sprite* sprite, const Vec2 corners[4], Color color) override;
  void DrawSliced(const Sprite& sprite, Rect pixelRect, Color color) override;
  void DrawSlicedScaled(const Sprite& sprite, Rect pixelRect, Color color,
                        float borderScale) override;
  void DrawTriangles(const Vec2* positions, const Color* colors, int vertexCount) override;
  void DrawText(std::string_view text, Rect box, float sizePx, Color color, TextAlign align,
                TextVAlign valign, bool bold) override;
  void DrawTextRotated(std::string_view text, Vec2 anchor, float sizePx, Color color,
                       TextAlign align, float degrees, bool bold) override;
  Vec2 MeasureText(std::string_view text, float sizePx, bool bold) override;
  void DrawImage(const PixelImage& image, Rect uv, Rect pixelRect, Color color) override;
  void PushClip(Rect pixelRect) override;
  void PopClip() override;
  Vec2 TargetSize() const override;

  // Pictures kept for drawing at one size (tests and benchmarks).
  size_t ScaledCount() const { return scaled_.size(); }
  // Frames on a surface that were the same as the one before and so not drawn again.
  long long FramesKept() const { return framesKept_; }

 private:
  static constexpr int kMipLevels = 4;
  struct Page {
    SDL_Texture* mips[kMipLevels] = {};  // window
    std::vector<ArgbImage> cpu;          // surface: the mip levels
    int levels = 0;
    int width = 0;  // of level 0
    int height = 0;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;  // window
    ArgbImage image;                 // surface
    int width = 0;
    int height = 0;
    long long lastUsed = 0;
  };
  // The texture of one PixelImage, by its id, with the version it holds; on a surface, the
  // picture scaled to the size it is drawn at, once it has held still for a few frames.
  struct ImageTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t version = 0;
    long long lastUsed = 0;
    ArgbImage scaled;
    std::uint64_t scaledVersion = 0;
    SDL_Rect scaledFor{0, 0, 0, 0};
    Rect scaledUv;
    std::uint64_t seenVersion = 0;
    SDL_Rect seenFor{0, 0, 0, 0};
    Rect seenUv;
    int stillDraws = 0;
  };
  // A sprite's part at one pixel size; with a border scale (>= 0), a nine-slice composed at it.
  struct ScaledKey {
    int page, x, y, w, h;  // the part, in sixteenths of a texel
    int width, height;     // pixels
    int border;            // the border scale in 1/256, -1 for none
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    ArgbImage image;
    long long lastUsed = 0;
  };
  struct ClipRect {
    int x, y, w, h;
  };

  bool OnSurface() const { return raster_.HasTarget(); }
  // A draw call kept for Flush.
  struct Command {
    enum class Kind : std::uint8_t {
      CLEAR,
      QUAD,
      SLICED,
      TRIANGLES,
      TEXT,
      TEXT_TURNED,
      IMAGE,
      PUSH,
      POP
    };
    Kind kind = Kind::CLEAR;
    bool flag = false;  // solid quad (no sprite) / bold
    std::uint8_t align = 0, valign = 0;
    // The sprite as it was passed: callers may hand a sprite made for the one call (a cell of
    // a nine-slice), so its fields are kept, not its address.
    int page = -1;
    Rect spriteUv;
    Vec2 pixelSize;
    float pixelsPerUnit = 0.0f;
    float border[4] = {0, 0, 0, 0};
    bool solid = false, round = false;
    const PixelImage* image = nullptr;
    std::uint64_t imageId = 0, imageVersion = 0;
    Vec2 corners[4];
    Rect rect, uv;
    Color color;
    float number = 0.0f;  // border scale / text size
    float degrees = 0.0f;
    std::uint32_t first = 0, count = 0;  // text bytes or vertices
  };
  bool Recording() const { return OnSurface() && !executing_; }
  void Record(const Command& command);
  static void Keep(Command& command, const Sprite& sprite);
  static Sprite Kept(const Command& command);
  void Execute(const Command& command);
  void ReleasePages();
  void UploadPages(const SpriteAtlas& atlas);
  const Page* PageOf(const Sprite* sprite) const;
  // The sprite's part (or nine-slice) made at `w` x `h`; null when this frame's budget for
  // making such pictures is spent.
  const ArgbImage* ScaledFor(const Sprite& sprite, int w, int h, float borderScale);
  void FillRect(float x0, float y0, float x1, float y1, Color color);
  TTF_Font* Font(int px, bool bold);
  // Pixel size the font is opened at for a requested size, and the factor to draw it with.
  static int FontPixels(float sizePx);
  const TextEntry* Text(std::string_view text, float sizePx, bool bold);
  // A string of digits is drawn from the cached digits; false when it is not one.
  bool DrawDigits(std::string_view text, float x, float y, float sizePx, Color color, bool bold);
  static bool IsDigits(std::string_view text);
  void ApplyClip();
  void DrawMissingText(Rect box, Color color);

  SDL_Renderer* renderer_;
  SDL_Surface* target_;
  SurfaceRaster raster_;
  FontSettings fontSettings_;
  bool ttfReady_ = false;
  std::vector<Page> pages_;
  const SpriteAtlas* uploadedFrom_ = nullptr;
  std::unordered_map<int, TTF_Font*> fonts_;
  bool fontFailed_[2] = {false, false};
  std::unordered_map<std::string, TextEntry> textCache_;
  std::unordered_map<std::uint64_t, ImageTexture> images_;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  size_t scaledPixels_ = 0;
  long long madeThisFrame_ = 0;  // pixels of scaled pictures made this frame
  std::string key_;
  std::string zero_;  // a NUL-terminated copy of a text for SDL_ttf, reused
  std::vector<ClipRect> clips_;
  bool clippedOut_ = false;
  long long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;  // scratch
  // The frame's commands and what they point into, reused frame after frame.
  std::vector<Command> commands_;
  std::string commandText_;
  std::vector<Vec2> commandPositions_;
  std::vector<Color> commandColors_;
  std::uint64_t hash_ = 0;
  std::uint64_t lastHash_ = 0;
  bool lastValid_ = false;  // the pixels show the last frame's commands in full quality
  bool degraded_ = false;   // this frame drew something in a stand-in way (see ScaledFor)
  bool executing_ = false;
  bool flushed_ = false;
  long long framesKept_ = 0;
};

}  // namespace engine
