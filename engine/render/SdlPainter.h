#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>

#include "engine/render/FontSettings.h"
#include "engine/render/Painter.h"

namespace engine {

class SpriteAtlas;

// Painter on an SDL_Renderer (window or software surface). Atlas pages are uploaded with a
// few mip levels made on the CPU, since SDL_Renderer has none and sprites are often drawn far
// below their texel size. Text is rendered with SDL_ttf into cached white textures tinted
// per draw.
class SdlPainter : public Painter {
 public:
  SdlPainter(SDL_Renderer* renderer, FontSettings fonts);
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  void Begin(SpriteAtlas& atlas);
  void End();

  void DrawQuad(const Sprite* sprite, const Vec2 corners[4], Color color) override;
  void DrawSliced(const Sprite& sprite, Rect pixelRect, Color color) override;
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

 private:
  static constexpr int kMipLevels = 4;
  struct Page {
    SDL_Texture* mips[kMipLevels] = {};
    int levels = 0;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    long long lastUsed = 0;
  };
  // The texture of one PixelImage, by its id, with the version it holds.
  struct ImageTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t version = 0;
    long long lastUsed = 0;
  };
  struct ClipRect {
    int x, y, w, h;
  };

  void ReleasePages();
  void UploadPages(const SpriteAtlas& atlas);
  TTF_Font* Font(int px, bool bold);
  // Pixel size the font is opened at for a requested size, and the factor to draw it with.
  static int FontPixels(float sizePx);
  const TextEntry* Text(std::string_view text, float sizePx, bool bold);
  void ApplyClip();
  void DrawMissingText(Rect box, Color color);

  SDL_Renderer* renderer_;
  FontSettings fontSettings_;
  bool ttfReady_ = false;
  std::vector<Page> pages_;
  const SpriteAtlas* uploadedFrom_ = nullptr;
  std::unordered_map<int, TTF_Font*> fonts_;
  bool fontFailed_[2] = {false, false};
  std::unordered_map<std::string, TextEntry> textCache_;
  std::unordered_map<std::uint64_t, ImageTexture> images_;
  std::string key_;
  std::vector<ClipRect> clips_;
  bool clippedOut_ = false;
  long long frame_ = 0;
  std::vector<SDL_Vertex> vertices_;  // scratch
};

}  // namespace engine
