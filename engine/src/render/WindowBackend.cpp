#include "engine/render/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "engine/render/SdlPainter.h"

namespace engine {

WindowBackend::WindowBackend(const std::string& title, int width, int height, FontSettings fonts) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  initedVideo_ = true;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(width, 1), std::max(height, 1),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot make a renderer: ") + SDL_GetError();
    return;
  }
  painter_ = std::make_unique<SdlPainter>(renderer_, std::move(fonts));
}

WindowBackend::~WindowBackend() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (window_) SDL_DestroyWindow(window_);
  if (initedVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Vec2 WindowBackend::WindowSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GetWindowSize(window_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Vec2 WindowBackend::TargetSize() const {
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

Painter* WindowBackend::BeginFrame(Color clear, SpriteAtlas& atlas) {
  if (!renderer_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return nullptr;
  Vec2 size = TargetSize();
  if (size.x < 1.0f || size.y < 1.0f) return nullptr;
  auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(renderer_, b(clear.r), b(clear.g), b(clear.b), 255);
  SDL_RenderClear(renderer_);
  painter_->Begin(atlas);
  return painter_.get();
}

void WindowBackend::EndFrame() {
  if (!renderer_) return;
  painter_->End();
  SDL_RenderPresent(renderer_);
}

Result<void> WindowBackend::SaveFrame(const std::string& path) {
  Vec2 size = TargetSize();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (!renderer_ || w < 1 || h < 1) return engine::Error{path, "", "no frame to save"};
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return engine::Error{path, "", SDL_GetError()};
  Result<void> saved;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
    saved = engine::Error{path, "", SDL_GetError()};
  else if (IMG_SavePNG(s, path.c_str()) != 0)
    saved = engine::Error{path, "", IMG_GetError()};
  SDL_FreeSurface(s);
  return saved;
}

}  // namespace engine
