#pragma once

#include <memory>
#include <string>

#include "engine/render/FontSettings.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

class SdlPainter;

// A resizable SDL window drawn with an accelerated SDL_Renderer (software when none).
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

 private:
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
  std::string error_;
  bool initedVideo_ = false;
};

}  // namespace engine
