#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/core/Result.h"

namespace engine {

class Painter;
class SpriteAtlas;

// What Graphics draws a frame through: an SDL window, an offscreen capture surface, or
// nothing at all (headless).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;

  virtual Vec2 TargetSize() const = 0;
  // Starts a frame cleared to `clear`; null when nothing can be drawn (e.g. a zero-size window).
  // Backends that draw sprites build the atlas (it is lazy) and upload its pages.
  virtual Painter* BeginFrame(Color clear, SpriteAtlas& atlas) = 0;
  virtual void EndFrame() = 0;
  // Saves the frame drawn so far (called before EndFrame) as a PNG, or says why it cannot (the
  // error's message is the reason alone, its file the path).
  virtual Result<void> SaveFrame(const std::string& path) {
    return engine::Error{path, "", "this backend keeps no pixels"};
  }
  virtual bool CanSaveFrames() const { return false; }
  // False for a backend that shows nothing and keeps nothing (headless): the engine then draws
  // a frame only when a screenshot is due.
  virtual bool KeepsPixels() const { return true; }
};

}  // namespace engine
