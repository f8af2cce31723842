/*
 * Stands in for real drawing in tests: the painter stores each call as a short string, with
 * further details for quads and texts, and the backend hands that same painter to the engine every
 * frame. A test owns the painter, runs a frame and reads its public fields afterwards.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/render/Painter.h"
#include "engine/render/RenderBackend.h"

namespace enginetest {

// Keeps a line per call so tests can check what was drawn and in which order.
class RecordingPainter : public engine::Painter {
 public:
  struct Quad {
    // Only the pointer is kept, so it may be followed only while the sprite still exists; the
    // corners and colour are copies.
    const engine::Sprite* sprite;
    engine::Vec2 corners[4];
    engine::Color color;
  };
  std::vector<std::string> calls;
  std::vector<Quad> quads;
  std::vector<std::string> texts;
  int triangles = 0;
  engine::Vec2 size{540, 960};

  void DrawQuad(const engine::Sprite* sprite, const engine::Vec2 corners[4],
                engine::Color color) override {
    Quad q{sprite, {corners[0], corners[1], corners[2], corners[3]}, color};
    quads.push_back(q);
    // Entries with a name use a ':' so that tests can tell them from plain words. A null sprite is
    // a legal input and is recorded as solid.
    calls.push_back("quad:" + (sprite ? sprite->name : std::string("solid")));
  }
  void DrawSliced(const engine::Sprite& sprite, engine::Rect, engine::Color) override {
    calls.push_back("sliced:" + sprite.name);
  }
  void DrawTriangles(const engine::Vec2*, const engine::Color*, int count) override {
    // The count is in points, three to a triangle.
    triangles += count / 3;
    calls.push_back("triangles");
  }
  void DrawText(std::string_view text, engine::Rect, float, engine::Color, engine::TextAlign,
                engine::TextVAlign, bool) override {
    texts.emplace_back(text);
    calls.push_back("text:" + std::string(text));
  }
  engine::Vec2 MeasureText(std::string_view text, float sizePx, bool) override {
    // A fixed rule replaces a font: each byte is half the size wide, so "12" at 48 pixels measures
    // 48 by 48.
    return {static_cast<float>(text.size()) * sizePx * 0.5f, sizePx};
  }
  void PushClip(engine::Rect) override { calls.push_back("clip"); }
  void PopClip() override { calls.push_back("unclip"); }
  engine::Vec2 TargetSize() const override { return size; }

  engine::Color clear;  // the colour the last frame began with
};

class RecordingBackend : public engine::RenderBackend {
 public:
  explicit RecordingBackend(RecordingPainter& painter) : painter_(painter) {}
  engine::Vec2 TargetSize() const override { return painter_.size; }
  engine::Painter* BeginFrame(engine::Color clear, engine::SpriteAtlas&) override {
    // The record is emptied here and not in EndFrame, so it is still there to read once the frame
    // is over.
    painter_.clear = clear;
    painter_.calls.clear();
    painter_.quads.clear();
    painter_.texts.clear();
    painter_.triangles = 0;
    return &painter_;
  }
  void EndFrame() override {}

 private:
  // Not owned: the painter has to outlive the engine that holds this backend.
  RecordingPainter& painter_;
};

}  // namespace enginetest
