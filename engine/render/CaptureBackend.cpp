/*
 * Gives CaptureBackend bodies that draw nothing: BeginFrame returns a null Painter, sizes and
 * colours are default values, and SaveFrame returns false with a message in `error`.
 */
#include "engine/render/CaptureBackend.h"

#include "engine/render/Painter.h"

namespace engine {

class SdlPainter {};

CaptureBackend::CaptureBackend(int, int, FontSettings) {}
CaptureBackend::~CaptureBackend() = default;
Vec2 CaptureBackend::TargetSize() const {
  return {};
}
Painter* CaptureBackend::BeginFrame(Color, SpriteAtlas&) {
  return nullptr;
}
void CaptureBackend::EndFrame() {}
bool CaptureBackend::SaveFrame(const std::string&, std::string& error) {
  error = "not yet";
  return false;
}
Color CaptureBackend::PixelAt(int, int) const {
  return {};
}

}  // namespace engine
