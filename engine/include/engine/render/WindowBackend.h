#pragma once

#include <memory>
#include <string>

#include "engine/render/FontSettings.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;

namespace engine {

class SdlPainter;

// A resizable SDL window drawn with an accelerated SDL_Renderer (software when none). Where the
// renderer is itself drawn on the CPU (Mesa's llvmpipe and softpipe, SDL's software renderer),
// the frame is drawn by the engine's own raster into ARGB8888 pixels, as the capture backend
// draws it, and goes up as one texture: one copy of the window a frame instead of hundreds of
// blended draws in a software GL (which then gets one thread, LP_NUM_THREADS, unless told
// otherwise). SALVO_WINDOW_RASTER=cpu or =gpu chooses either way.
class WindowBackend : public RenderBackend {
 public:
  WindowBackend(const std::string& title, int width, int height, FontSettings fonts = {});
  ~WindowBackend() override;

  // False (with `Error()`) when the window could not be opened.
  bool Ok() const { return renderer_ != nullptr; }
  const std::string& Error() const { return error_; }
  SDL_Window* Window() const { return window_; }
  // Window size in window coordinates (pointer events), which may differ from the drawable
  // size in pixels on high-density displays.
  Vec2 WindowSize() const;

  Vec2 TargetSize() const override;
  Painter* BeginFrame(Color clear, SpriteAtlas& atlas) override;
  void EndFrame() override;
  Result<void> SaveFrame(const std::string& path) override;
  bool CanSaveFrames() const override { return Ok(); }
  // The frame is drawn on the CPU and uploaded (see above).
  bool DrawsOnCpu() const { return cpu_; }

 private:
  // The CPU frame at the window's drawable size; false when it cannot be made.
  bool FitCpuFrame(int width, int height);
  void FreeCpuFrame();

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
  FontSettings fonts_;
  bool cpu_ = false;
  SDL_Surface* frame_ = nullptr;           // CPU: the pixels drawn
  SDL_Renderer* frameRenderer_ = nullptr;  // CPU: the software renderer of those pixels
  SDL_Texture* texture_ = nullptr;         // CPU: the window's copy of them
  long long keptBefore_ = 0;               // CPU: frames kept as they were, before this one
  std::string error_;
  bool initedVideo_ = false;
};

}  // namespace engine
