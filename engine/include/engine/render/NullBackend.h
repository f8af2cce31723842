#pragma once

#include <memory>

#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"

namespace engine {

// Headless: frames of a given size on which nothing is drawn. Text is measured with a rough
// fixed advance so that layouts still come out sensible.
class NullBackend : public RenderBackend {
 public:
  explicit NullBackend(Vec2 targetSize = {540, 960});
  ~NullBackend() override;

  Vec2 TargetSize() const override { return size_; }
  void SetTargetSize(Vec2 size) { size_ = size; }
  Painter* BeginFrame(Color clear, SpriteAtlas& atlas) override;
  void EndFrame() override {}
  bool KeepsPixels() const override { return false; }

 private:
  Vec2 size_;
  std::unique_ptr<Painter> painter_;
};

}  // namespace engine
