/*
 * Gives the UI tests an engine to run, short ways to build and press elements, and recorders for
 * what comes out. UiTest owns the engine and one scene. Its press helpers all end in Send, which
 * queues one pointer event and runs a frame, so a test can check the result as soon as the helper
 * returns. Recorder logs its object's pointer events into a list the test owns, and
 * RecordingPainter keeps draw calls in the order they were made.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Painter.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"

namespace uitest {

using namespace engine;

// A scene with a screen area the test controls, and short ways to build UI and to press.
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    // The lambda reads the member when it is called, so a test may assign a new `viewport` at any
    // point and the next call sees it.
    engine.input.Events().SetViewportSource([this] { return viewport; });
  }

  Canvas& MakeCanvas(const char* name = "canvas", int order = 0) {
    GameObject& go = scene.CreateObject(name);
    go.AddComponent<RectTransform>();
    Canvas& c = go.AddComponent<Canvas>();
    c.SetSortingOrder(order);
    return c;
  }

  // A fixed-size element centred on `anchor` of its parent, with an image unless told not to.
  GameObject& Box(GameObject& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                  bool image = true) {
    GameObject& go = scene.CreateObject(name, &parent.transform());
    RectTransform& rt = go.AddComponent<RectTransform>();
    // Equal anchors leave no span to stretch over, so sizeDelta is the element's full size.
    rt.SetAnchors(anchor, anchor);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    if (image) go.AddComponent<Image>();
    return go;
  }
  GameObject& Box(Canvas& parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size,
                  bool image = true) {
    return Box(parent.gameObject(), name, anchor, pos, size, image);
  }

  void Send(PointerEvent::Type type, Vec2 screen, int id = 0) {
    engine.input.Push(PointerEvent{type, id, screen});
    // One frame per event puts a press and its release in different frames; a Drag of 4 steps
    // takes 6.
    engine.Frame(1.0f / 60.0f);
  }
  void Down(Vec2 p, int id = 0) { Send(PointerEvent::Type::Down, p, id); }
  void Move(Vec2 p, int id = 0) { Send(PointerEvent::Type::Move, p, id); }
  void Up(Vec2 p, int id = 0) { Send(PointerEvent::Type::Up, p, id); }
  void Tap(Vec2 p, int id = 0) {
    Down(p, id);
    Up(p, id);
  }
  // Presses at `from`, moves in `steps` even steps to `to`, releases there.
  void Drag(Vec2 from, Vec2 to, int steps = 4, int id = 0) {
    Down(from, id);
    // Counting from 1 avoids a move on the press point, and the last step lands on `to`. From 500
    // to 800 in 4 steps gives 575, 650, 725 and 800. With 0 steps there is no move and no
    // division.
    for (int i = 1; i <= steps; ++i)
      Move(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)), id);
    Up(to, id);
  }

  // Declared before the engine so that it outlives it, as the engine is given a callback that
  // reads this member. `scene` in turn has to follow `engine`, which creates it: members are built
  // in the order they are declared.
  Rect viewport{0, 0, 720, 1280};
  Engine engine;
  Scene& scene = engine.CreateScene("ui");
};

// Writes down every pointer event its object receives, as "name:Event".
class Recorder : public Component,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
 public:
  // The log is not owned and must outlive the last event. Null will do only if no event arrives,
  // since Note writes through the pointer unchecked.
  explicit Recorder(std::vector<std::string>* log) : log_(log) {}
  void OnPointerDown(PointerEventData& d) override { Note("Down", d); }
  void OnPointerUp(PointerEventData& d) override { Note("Up", d); }
  void OnPointerClick(PointerEventData& d) override { Note("Click", d); }
  void OnBeginDrag(PointerEventData& d) override { Note("BeginDrag", d); }
  void OnDrag(PointerEventData& d) override { Note("Drag", d); }
  void OnEndDrag(PointerEventData& d) override { Note("EndDrag", d); }
  // A copy of the newest event, so a test can look at it after the handler has returned.
  PointerEventData last;

 private:
  void Note(const char* what, const PointerEventData& d) {
    log_->push_back(gameObject().Name() + ":" + what);
    last = d;
  }
  std::vector<std::string>* log_;
};

// A painter that keeps what it was asked to draw.
class RecordingPainter : public Painter {
 public:
  struct Call {
    std::string kind;  // Quad, Sliced, Triangles, Text, PushClip, PopClip
    std::string text;
    Rect rect{};
    Vec2 corners[4];
    Color color;
    // The text size for Text; for Triangles it carries the count instead.
    float sizePx = 0;
    const Sprite* sprite = nullptr;  // only valid during the call
    Rect uv{};                       // the sprite's region as drawn
  };

  void DrawQuad(const Sprite* sprite, const Vec2 corners[4], Color color) override {
    // Filled in by position, so the order here must match the fields of Call. The shape is kept in
    // `corners`, and `rect` stays zero.
    Call c{"Quad", "", {}, {corners[0], corners[1], corners[2], corners[3]}, color, 0, sprite, {}};
    // Copied now, because the sprite pointer must not be followed once the call is over.
    if (sprite) c.uv = sprite->uv;
    calls.push_back(c);
  }
  void DrawSliced(const Sprite& sprite, Rect pixelRect, Color color) override {
    Call c;
    c.kind = "Sliced";
    c.rect = pixelRect;
    c.color = color;
    c.sprite = &sprite;
    calls.push_back(c);
  }
  void DrawTriangles(const Vec2*, const Color* colors, int count) override {
    Call c;
    c.kind = "Triangles";
    c.sizePx = static_cast<float>(count);
    // Only the first colour is kept, and with a count of 0 there is none to read.
    if (count > 0) c.color = colors[0];
    calls.push_back(c);
  }
  void DrawText(std::string_view text, Rect box, float sizePx, Color color, TextAlign, TextVAlign,
                bool) override {
    Call c;
    c.kind = "Text";
    // The view does not own its characters, so the record takes a copy.
    c.text = std::string(text);
    c.rect = box;
    c.sizePx = sizePx;
    c.color = color;
    calls.push_back(c);
  }
  // A simple measure that needs no font: half of sizePx for each byte, so "abcd" at 20 is 40 x 20.
  // A letter of two UTF-8 bytes counts twice.
  Vec2 MeasureText(std::string_view text, float sizePx, bool) override {
    return {static_cast<float>(text.size()) * sizePx * 0.5f, sizePx};
  }
  void PushClip(Rect r) override {
    Call c;
    c.kind = "PushClip";
    c.rect = r;
    calls.push_back(c);
  }
  void PopClip() override {
    Call c;
    c.kind = "PopClip";
    calls.push_back(c);
  }
  Vec2 TargetSize() const override { return size; }

  // Reduces the calls to their order, so a test can compare a whole drawing, clips included, with
  // one list.
  std::vector<std::string> Kinds() const {
    std::vector<std::string> k;
    for (const auto& c : calls)
      k.push_back(c.kind);
    return k;
  }

  Vec2 size{720, 1280};
  std::vector<Call> calls;
};

// Inline because several test files include this header. EXPECT lets the other fields be checked
// after one fails.
inline void ExpectRectNear(Rect a, Rect b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.width, b.width, eps);
  EXPECT_NEAR(a.height, b.height, eps);
}

}  // namespace uitest
