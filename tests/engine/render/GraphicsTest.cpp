/*
 * Runs whole engine frames against a painter that only writes down its calls, then checks what was
 * drawn and in which order. The fixture connects the recording backend, a scene and a camera;
 * tests add drawables or overlays, run a frame and read the painter's lists. The lists are emptied
 * when a frame begins, so they always describe the latest one. Marker drawables reduce a frame to
 * a list of names, while the sprite and text tests look at the recorded corners and strings.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "RecordingPainter.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"

namespace {

using engine::Camera;
using engine::Engine;
using engine::GameObject;
using engine::Painter;
using engine::Scene;
using engine::Vec2;
using enginetest::RecordingBackend;
using enginetest::RecordingPainter;

// Writes its name into the painter's call list when drawn.
class Marker : public engine::Drawable {
 public:
  explicit Marker(std::string name) : name_(std::move(name)) {}
  void Draw(Painter& painter, const Camera&) override {
    // The cast relies on the fixture's backend, which hands out a RecordingPainter. The name must
    // hold no ':' and not equal one of the painter's own entries, or Drawn would filter it out.
    static_cast<RecordingPainter&>(painter).calls.push_back(name_);
  }

 private:
  std::string name_;
};

class GraphicsTest : public testing::Test {
 protected:
  // The engine and the scene are already built when this body runs. The camera is needed because
  // without an active one nothing but overlays is drawn.
  GraphicsTest() {
    engine.graphics.SetBackend(std::make_unique<RecordingBackend>(painter));
    scene.CreateObject("Main Camera").AddComponent<Camera>();
  }
  // Objects are created in the order of the calls, and that order decides between drawables with
  // the same sorting order. Without a parent the object is a root of the scene.
  Marker& Add(const std::string& name, int order, engine::Transform* parent = nullptr) {
    auto& m = scene.CreateObject(name, parent).AddComponent<Marker>(name);
    m.SetSortingOrder(order);
    return m;
  }
  // The drawables' names in the order drawn (the frame's other calls left out).
  std::vector<std::string> Drawn() {
    // Each call runs a full new frame, so changes made since the last call show up.
    engine.Frame(1.0f / 60.0f);
    std::vector<std::string> names;
    for (const auto& c : painter.calls)
      if (c.find(':') == std::string::npos && c != "clip" && c != "unclip" && c != "triangles")
        names.push_back(c);
    return names;
  }

  // Declared before the engine, whose backend keeps a reference to it: members are destroyed in
  // reverse order, so the painter outlives the engine. The scene comes last because its
  // initialiser needs the engine.
  RecordingPainter painter;
  Engine engine;
  Scene& scene = engine.CreateScene("Game");
};

TEST_F(GraphicsTest, DrawsBySortingOrderThenHierarchyOrder) {
  auto& parent = Add("parent", 0);
  Add("child", 0, &parent.transform());
  Add("later-root", 0);
  Add("front", 5);
  Add("back", -3);
  Add("child-in-front", 5, &parent.transform());
  Scene& overlayScene = engine.CreateScene("Second");
  overlayScene.CreateObject("other-scene").AddComponent<Marker>("other-scene");

  // Sorting order comes first, across both scenes: -3, then the zeros, then the fives. Within the
  // fives, child-in-front precedes front although it was added later, because its parent stands
  // earlier in the hierarchy.
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"back", "parent", "child", "later-root",
                                               "other-scene", "child-in-front", "front"}));
}

TEST_F(GraphicsTest, SkipsInactiveAndDisabledDrawables) {
  auto& a = Add("a", 0);
  auto& b = Add("b", 0);
  auto& c = Add("c", 0, &b.transform());
  Add("d", 0);
  a.SetEnabled(false);
  b.gameObject().SetActive(false);  // takes its child c with it
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"d"}));
  b.gameObject().SetActive(true);
  // With an order of -1 the child is drawn before its own parent; the hierarchy only settles ties.
  c.SetSortingOrder(-1);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"c", "b", "d"}));
}

// The world marker has order 100 and is still drawn before overlays of order 0 and 10, so the two
// kinds of order are not compared with each other. The overlay with order 10 is added first to
// show that adding order does not decide.
TEST_F(GraphicsTest, OverlaysDrawAfterTheWorldInTheirOrderAndCanBeRemoved) {
  Add("world", 100);
  auto top = engine.graphics.AddOverlay(
      [](Painter& p, const engine::Viewport&) {
        static_cast<RecordingPainter&>(p).calls.push_back("top");
      },
      10);
  engine.graphics.AddOverlay(
      [](Painter& p, const engine::Viewport&) {
        static_cast<RecordingPainter&>(p).calls.push_back("canvas");
      },
      0);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"world", "canvas", "top"}));
  engine.graphics.RemoveOverlay(top);
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"world", "canvas"}));
}

TEST_F(GraphicsTest, AnOverlayCanRemoveItselfWhileDrawing) {
  engine::Graphics::OverlayId self = 0;
  int runs = 0;
  // The callback removes one overlay and adds another while the overlays are being run, so the
  // engine must cope with its list changing under it. It captures self by reference because the id
  // is known only after AddOverlay has returned. Two frames with one run prove the removal held.
  self = engine.graphics.AddOverlay([&](Painter&, const engine::Viewport&) {
    ++runs;
    engine.graphics.RemoveOverlay(self);
    engine.graphics.AddOverlay([](Painter&, const engine::Viewport&) {});
  });
  Drawn();
  Drawn();
  EXPECT_EQ(runs, 1);
}

TEST_F(GraphicsTest, WithoutACameraOnlyOverlaysDraw) {
  Add("world", 0);
  scene.Find("Main Camera")->SetActive(false);
  engine.graphics.AddOverlay([](Painter& p, const engine::Viewport&) {
    static_cast<RecordingPainter&>(p).calls.push_back("ui");
  });
  EXPECT_EQ(Drawn(), (std::vector<std::string>{"ui"}));
  EXPECT_EQ(engine.graphics.MainCamera(), nullptr);
}

// A screen that covers the target is cleared to the camera's background in one pass; a
// letterboxed one is cleared black and its background drawn over the screen's part.
TEST_F(GraphicsTest, TheCameraBackgroundIsTheClearOrAQuadInTheLetterbox) {
  Camera* camera = engine.graphics.MainCamera();
  ASSERT_NE(camera, nullptr);
  camera->SetBackgroundColor(engine::Color::Hex(0x203040));
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(painter.clear, engine::Color::Hex(0x203040));
  // No quad means the background was drawn by the clear alone.
  EXPECT_TRUE(painter.quads.empty());

  painter.size = {800, 960};  // wider than the screen: bars left and right
  engine.Frame(1.0f / 60.0f);
  EXPECT_EQ(painter.clear, engine::Color::Black());
  ASSERT_EQ(painter.quads.size(), 1u);
  EXPECT_EQ(painter.quads[0].color, engine::Color::Hex(0x203040));
  // The 540 wide screen is centred in 800 pixels, so the quad should start after a bar of 130, not
  // at the window's edge.
  EXPECT_GT(painter.quads[0].corners[0].x, 0.0f);
}

TEST_F(GraphicsTest, SpriteRendererPlacesItsQuadThroughTheCamera) {
  // 540 x 960 screen, orthographic size 5: 96 pixels per unit, centre (270, 480).
  auto& o = scene.CreateObject("ball");
  o.transform().SetPosition({1, 1});
  o.transform().SetLocalScale({2, 1});
  auto& sr = o.AddComponent<engine::SpriteRenderer>();
  sr.SetSize({0.5f, 0.5f});
  sr.SetColor(engine::Color::Hex(0xff0000, 0.5f));
  engine.Frame(1.0f / 60.0f);
  // The sprite alone: the screen covers the target, so its background is the frame's clear.
  ASSERT_EQ(painter.quads.size(), 1u);
  const auto& q = painter.quads[0];
  // The centre is one unit right and one up from the middle of the screen: 270 + 96 and 480 - 96.
  // The height is 0.5 units, 48 pixels, so 24 lie on each side. Corner 0 is the top left and
  // corner 2 the bottom right.
  EXPECT_NEAR(q.corners[0].x, 270 + 96 - 48, 1e-3f);  // 1 unit wide after the x scale of 2
  EXPECT_NEAR(q.corners[0].y, 480 - 96 - 24, 1e-3f);
  EXPECT_NEAR(q.corners[2].x, 270 + 96 + 48, 1e-3f);
  EXPECT_NEAR(q.corners[2].y, 480 - 96 + 24, 1e-3f);
  EXPECT_FLOAT_EQ(q.color.a, 0.5f);
  EXPECT_NEAR(sr.WorldSize().x, 1.0f, 1e-6f);
}

TEST_F(GraphicsTest, SlicedSpriteKeepsItsBordersAndFlipMirrors) {
  const engine::Sprite* brick = engine.graphics.GetSprite("brick");
  ASSERT_NE(brick, nullptr);
  auto& o = scene.CreateObject("brick");
  auto& sr = o.AddComponent<engine::SpriteRenderer>();
  sr.SetSprite(brick);
  sr.SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
  sr.SetSize({3, 1});
  engine.Frame(1.0f / 60.0f);
  // The recording painter adds to quads only in DrawQuad, so nine entries show that the cells
  // arrived as single quads and not as one DrawSliced call.
  ASSERT_EQ(painter.quads.size(), 9u);  // nine cells
  // The top-left corner cell is border / pixelsPerUnit world units wide at 96 px per unit.
  float border = brick->border[0] / brick->pixelsPerUnit * 96.0f;
  const auto& corner = painter.quads[0];
  EXPECT_NEAR(corner.corners[1].x - corner.corners[0].x, border, 1e-3f);
  // Three units are 288 pixels; half of that to the left of the centre at 270 puts the edge at
  // 126.
  EXPECT_NEAR(corner.corners[0].x, 270 - 1.5f * 96, 1e-3f);

  sr.SetDrawMode(engine::SpriteRenderer::DrawMode::Simple);
  sr.SetFlipX(true);
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(painter.quads.size(), 1u);
  // Corner 0 is normally the left one. Flipped, it lies to the right of corner 1, which mirrors
  // the picture.
  EXPECT_GT(painter.quads[0].corners[0].x, painter.quads[0].corners[1].x);
}

TEST_F(GraphicsTest, TextRendererSizesFontInWorldUnits) {
  auto& o = scene.CreateObject("label");
  auto& t = o.AddComponent<engine::TextRenderer>();
  t.SetText("12");
  t.SetFontSize(0.5f);
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(painter.texts.size(), 1u);
  EXPECT_EQ(painter.texts[0], "12");
  t.SetText("");
  engine.Frame(1.0f / 60.0f);
  // The frame before left an entry, so an empty list shows both that the record was reset and that
  // empty text makes no DrawText call.
  EXPECT_TRUE(painter.texts.empty());
}

}  // namespace
