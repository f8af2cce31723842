/*
 * Takes drawing calls and discards them, so that drawing code can run where nothing is shown; text
 * measuring and the target size still give usable answers.
 */
#include "engine/render/NullBackend.h"

namespace engine {

namespace {

class NullPainter : public Painter {
 public:
  explicit NullPainter(const NullBackend& backend) : backend_(backend) {}
  void DrawQuad(const Sprite*, const Vec2[4], Color) override {}
  void DrawSliced(const Sprite&, Rect, Color) override {}
  void DrawSlicedScaled(const Sprite&, Rect, Color, float) override {}
  void DrawTriangles(const Vec2*, const Color*, int) override {}
  void DrawText(std::string_view, Rect, float, Color, TextAlign, TextVAlign, bool) override {}
  void DrawTextRotated(std::string_view, Vec2, float, Color, TextAlign, float, bool) override {}
  Vec2 MeasureText(std::string_view text, float sizePx, bool bold) override {
    // Roughly DejaVu Sans: counts UTF-8 code points, not bytes.
    int glyphs = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte letter such
    // as é counts once.
    for (unsigned char c : text)
      if ((c & 0xC0) != 0x80) ++glyphs;
    return {static_cast<float>(glyphs) * sizePx * (bold ? 0.68f : 0.62f), sizePx * 1.17f};
  }
  void PushClip(Rect) override {}
  void PopClip() override {}
  Vec2 TargetSize() const override { return backend_.TargetSize(); }

 private:
  const NullBackend& backend_;
};

}  // namespace

// The painter is handed *this while the backend is still being built, so its constructor may store
// the reference but not call through it.
NullBackend::NullBackend(Vec2 targetSize)
    : size_(targetSize), painter_(std::make_unique<NullPainter>(*this)) {}

NullBackend::~NullBackend() = default;

Painter* NullBackend::BeginFrame(Color, SpriteAtlas&) {
  return painter_.get();
}

}  // namespace engine
