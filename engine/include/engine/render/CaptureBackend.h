#pragma once

#include <memory>
#include <string>

#include "engine/render/FontSettings.h"
#include "engine/render/RenderBackend.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class SdlPainter;

// Draws offscreen into a surface with SDL's software renderer: no window and no video
// subsystem needed. Frames can be saved as PNG.
class CaptureBackend : public RenderBackend {
 public:
  CaptureBackend(int width, int height, FontSettings fonts = {});
  ~CaptureBackend() override;

  // False when the surface or renderer could not be made (then every frame is skipped).
  bool Ok() const { return renderer_ != nullptr; }
  Vec2 TargetSize() const override;
  Painter* BeginFrame(Color clear, SpriteAtlas& atlas) override;
  void EndFrame() override;
  Result<void> SaveFrame(const std::string& path) override;
  bool CanSaveFrames() const override { return Ok(); }

  // RGBA of one pixel of the last frame (tests).
  Color PixelAt(int x, int y) const;
  // Frames that were the same as the one before, so not drawn again.
  long long FramesKept() const;

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<SdlPainter> painter_;
};

}  // namespace engine
