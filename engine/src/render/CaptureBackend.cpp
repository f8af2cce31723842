#include "engine/render/CaptureBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>

#include "engine/core/Diagnostics.h"
#include "engine/render/SdlPainter.h"

namespace engine {

CaptureBackend::CaptureBackend(int width, int height, FontSettings fonts) {
  // ARGB8888, the format of every picture the painter draws from: no conversion per pixel.
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    Diagnostics::Warn("render: cannot make an offscreen " + std::to_string(width) + "x" +
                      std::to_string(height) + " surface: " + SDL_GetError());
    return;
  }
  painter_ = std::make_unique<SdlPainter>(renderer_, std::move(fonts), surface_);
}

CaptureBackend::~CaptureBackend() {
  painter_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Vec2 CaptureBackend::TargetSize() const {
  return surface_ ? Vec2{static_cast<float>(surface_->w), static_cast<float>(surface_->h)} : Vec2{};
}

Painter* CaptureBackend::BeginFrame(Color clear, SpriteAtlas& atlas) {
  if (!renderer_) return nullptr;
  SDL_RenderFlush(renderer_);
  painter_->Begin(atlas);
  // Drawn with the frame: a frame the same as the last is not drawn again (SdlPainter::Flush).
  painter_->Clear(clear);
  return painter_.get();
}

void CaptureBackend::EndFrame() {
  if (!renderer_) return;
  painter_->End();
  SDL_RenderFlush(renderer_);  // draw calls are batched; the surface is complete only now
}

Result<void> CaptureBackend::SaveFrame(const std::string& path) {
  if (!renderer_) return engine::Error{path, "", "no offscreen surface"};
  painter_->Flush();  // the frame so far, into the pixels
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, path.c_str()) != 0) return engine::Error{path, "", IMG_GetError()};
  return {};
}

long long CaptureBackend::FramesKept() const {
  return painter_ ? painter_->FramesKept() : 0;
}

Color CaptureBackend::PixelAt(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return Color::Clear();
  Uint32 p = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface_->pixels) +
                                              y * surface_->pitch + x * 4);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(p, surface_->format, &r, &g, &b, &a);
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

}  // namespace engine
