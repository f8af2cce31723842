/*
 * Opens an SDL window and hands out a painter for every frame that can be drawn. With a GPU
 * renderer the painter draws straight to the window's renderer; with one that runs on the CPU it
 * draws into a surface in memory, which EndFrame copies to the window through a streaming texture.
 * A null painter from BeginFrame means that the frame is to be skipped, EndFrame included. The
 * constructor does not throw on an SDL failure: it leaves a message in error_ and returns with the
 * later members unset.
 */
#include "engine/render/WindowBackend.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <cstring>

#include "engine/render/SdlPainter.h"

namespace engine {

namespace {

// The renderer draws on the CPU: SDL's software renderer, or GL by Mesa's software drivers.
bool RendererOnCpu(SDL_Renderer* renderer) {
  // The values cpu and gpu settle the question outright; an unset, empty or different value falls
  // through to detection.
  if (const char* choice = std::getenv("SALVO_WINDOW_RASTER"); choice && *choice) {
    if (std::strcmp(choice, "cpu") == 0) return true;
    if (std::strcmp(choice, "gpu") == 0) return false;
  }
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return false;
  if (std::strcmp(info.name, "software") == 0) return true;
  if (std::strncmp(info.name, "opengl", 6) != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  // Looking the function up through SDL avoids linking to GL directly. The query needs a current
  // GL context, so this runs only after the renderer exists.
  auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (!getString) return false;
  constexpr unsigned int kGlRenderer = 0x1F01;
  const unsigned char* name = getString(kGlRenderer);
  if (!name) return false;
  const char* text = reinterpret_cast<const char*>(name);
  return std::strstr(text, "llvmpipe") || std::strstr(text, "softpipe") ||
         std::strstr(text, "Software Rasterizer");
}

}  // namespace

WindowBackend::WindowBackend(const std::string& title, int width, int height, FontSettings fonts) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    error_ = std::string("cannot start SDL video: ") + SDL_GetError();
    return;
  }
  // Set only after success, so the destructor does not quit a subsystem that was never started
  // here.
  initedVideo_ = true;
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             std::max(width, 1), std::max(height, 1),
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    error_ = std::string("cannot open a window: ") + SDL_GetError();
    return;
  }
  SDL_SetWindowMinimumSize(window_, 90, 160);
  // Drawn on the CPU, a frame is one texture copy for GL: Mesa's software GL then does better
  // on one thread of its own than on one per core that wait for each other (a set value stays).
  if (const char* choice = std::getenv("SALVO_WINDOW_RASTER");
      !choice || std::strcmp(choice, "gpu") != 0)
    ::setenv("LP_NUM_THREADS", "1", 0);
  // The environment variable above must be set before this call, so that a driver started by it
  // can see the value. Software rendering is the fallback when no accelerated renderer can be
  // made.
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    error_ = std::string("cannot make a renderer: ") + SDL_GetError();
    return;
  }
  fonts_ = std::move(fonts);
  cpu_ = RendererOnCpu(renderer_);
  // On the CPU path the painter depends on the frame's size, so FitCpuFrame makes it during
  // BeginFrame and painter_ stays null until then.
  if (!cpu_) painter_ = std::make_unique<SdlPainter>(renderer_, fonts_);
}

WindowBackend::~WindowBackend() {
  // Teardown runs against the order of creation: the painter uses a renderer, and the renderer
  // belongs to the window.
  painter_.reset();
  FreeCpuFrame();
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

void WindowBackend::FreeCpuFrame() {
  // On the GPU path the painter is bound to renderer_ and not to this frame, so it is left alone.
  if (cpu_) painter_.reset();
  if (texture_) SDL_DestroyTexture(texture_);
  // This renderer draws into frame_ and has to go before the surface is freed.
  if (frameRenderer_) SDL_DestroyRenderer(frameRenderer_);
  if (frame_) SDL_FreeSurface(frame_);
  texture_ = nullptr;
  frameRenderer_ = nullptr;
  frame_ = nullptr;
}

bool WindowBackend::FitCpuFrame(int width, int height) {
  if (frame_ && frame_->w == width && frame_->h == height && painter_) return true;
  // A new size starts over: the painter's pictures were made for the old one.
  FreeCpuFrame();
  frame_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (frame_) frameRenderer_ = SDL_CreateSoftwareRenderer(frame_);
  if (frameRenderer_)
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 width, height);
  // The texture is attempted only when the surface and its renderer exist, so this one test
  // catches a failure of any of the three. FreeCpuFrame skips null members and can clean up a
  // partial set.
  if (!texture_) {
    FreeCpuFrame();
    return false;
  }
  painter_ = std::make_unique<SdlPainter>(frameRenderer_, fonts_, frame_);
  keptBefore_ = 0;
  return true;
}

Painter* WindowBackend::BeginFrame(Color clear, SpriteAtlas& atlas) {
  if (!renderer_ || (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED)) return nullptr;
  Vec2 size = TargetSize();
  if (size.x < 1.0f || size.y < 1.0f) return nullptr;
  if (cpu_) {
    if (!FitCpuFrame(static_cast<int>(size.x), static_cast<int>(size.y))) return nullptr;
    SDL_RenderFlush(frameRenderer_);
    // EndFrame compares this count with the one after End: if it has not changed, the picture was
    // drawn anew and must be uploaded.
    keptBefore_ = painter_->FramesKept();
    painter_->Begin(atlas);
    painter_->Clear(clear);
    return painter_.get();
  }
  // Adding 0.5 rounds to the nearest byte instead of cutting off: 0.5 becomes 127.5, then 128.
  auto b = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
  SDL_SetRenderDrawColor(renderer_, b(clear.r), b(clear.g), b(clear.b), 255);
  SDL_RenderClear(renderer_);
  painter_->Begin(atlas);
  return painter_.get();
}

void WindowBackend::EndFrame() {
  if (!renderer_ || !painter_) return;
  painter_->End();
  if (cpu_ && texture_) {
    // SDL may queue drawing commands; the flush carries them out before the surface's pixels are
    // read.
    SDL_RenderFlush(frameRenderer_);
    // A frame kept as it was is already in the texture.
    if (painter_->FramesKept() == keptBefore_)
      SDL_UpdateTexture(texture_, nullptr, frame_->pixels, frame_->pitch);
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  }
  SDL_RenderPresent(renderer_);
}

Result<void> WindowBackend::SaveFrame(const std::string& path) {
  if (cpu_ && frame_ && painter_) {
    painter_->Flush();  // the frame so far, into the pixels
    SDL_RenderFlush(frameRenderer_);
    if (IMG_SavePNG(frame_, path.c_str()) != 0) return engine::Error{path, "", IMG_GetError()};
    return {};
  }
  Vec2 size = TargetSize();
  int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
  if (!renderer_ || w < 1 || h < 1) return engine::Error{path, "", "no frame to save"};
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return engine::Error{path, "", SDL_GetError()};
  // The result is kept in a variable so that success and failure both reach SDL_FreeSurface.
  Result<void> saved;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0)
    saved = engine::Error{path, "", SDL_GetError()};
  else if (IMG_SavePNG(s, path.c_str()) != 0)
    saved = engine::Error{path, "", IMG_GetError()};
  SDL_FreeSurface(s);
  return saved;
}

}  // namespace engine
