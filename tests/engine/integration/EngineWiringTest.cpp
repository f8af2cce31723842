// The engine's default glue, seen from a bare Engine with no window: the canvases drawn over
// the world, pointer events routed over the screen to UI elements first and to colliders under
// the main camera otherwise.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/NullBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Physics2DRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiTestKit.h"
#include "support/TempFolder.h"

namespace {

using namespace engine;
using uitest::Recorder;
using Log = std::vector<std::string>;

// Frame length used wherever a test runs the engine. Pointer events are handled inside a frame, so
// each one sent costs one of these.
constexpr float kDt = 1.0f / 60.0f;

class EngineWiringTest : public ::testing::Test {
 protected:
  Canvas& MakeCanvas() {
    GameObject& go = scene.CreateObject("canvas");
    // Called for its effect: the object gets its RectTransform before the Canvas is added.
    RectTransform::Of(go);
    return go.AddComponent<Canvas>();
  }
  // A `size` box (canvas units) centred on the canvas, with an image.
  GameObject& Box(Canvas& canvas, const char* name, Vec2 size, Vec2 pos = {}) {
    // With the default position of zero the box sits in the middle of the canvas, where most tests
    // tap.
    GameObject& go = scene.CreateObject(name, &canvas.transform());
    RectTransform& rt = RectTransform::Of(go);
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(pos);
    go.AddComponent<Image>();
    return go;
  }
  Camera& MakeCamera(Vec2 at = {}) {
    GameObject& go = scene.CreateObject("camera");
    go.transform().SetPosition(at);
    auto& camera = go.AddComponent<Camera>();
    camera.SetOrthographicSize(4.8f);
    return camera;
  }
  GameObject& Collider(const char* name, Vec2 at, Vec2 size = {1, 1}, int layer = 0) {
    GameObject& go = scene.CreateObject(name);
    // Layer and position are set before the collider is added, so it starts out in its final
    // place.
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    go.AddComponent<BoxCollider2D>().SetSize(size);
    return go;
  }
  // Worked out on each call because a test may change the screen's profile or size.
  Vec2 ScreenCentre() const {
    return {engine.screen.Width() * 0.5f, engine.screen.Height() * 0.5f};
  }

  void Send(PointerEvent::Type type, Vec2 at, int id = 0) {
    // Push only queues the event; the frame that follows delivers it. Code after Send can
    // therefore check the result at once.
    engine.input.Push(PointerEvent{type, id, at});
    engine.Frame(kDt);
  }
  // Press and release fall in two separate frames, as with a real finger or mouse.
  void Tap(Vec2 at, int id = 0) {
    Send(PointerEvent::Type::Down, at, id);
    Send(PointerEvent::Type::Up, at, id);
  }

  Engine engine;
  Scene& scene = engine.CreateScene("wiring");
};

struct ScreenCase {
  const char* profile;  // "desktop": the 540 x 960 window
  Vec2 target;          // render target in pixels
};

// Found by the test framework through the type's namespace, so a failing case prints as "notch on
// 443x960" and not as raw bytes.
void PrintTo(const ScreenCase& c, std::ostream* os) {
  *os << c.profile << " on " << c.target.x << "x" << c.target.y;
}

class ButtonOnScreens : public EngineWiringTest,
                        public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ButtonOnScreens, ClickOnAButtonReachesItsListenerAndAMissDoesNot) {
  ASSERT_TRUE(engine.screen.UseProfile(GetParam().profile));
  // The render target may differ from the screen. Taps are given in screen pixels, so the same tap
  // must hit whatever the target's size.
  engine.graphics.SetBackend(std::make_unique<NullBackend>(GetParam().target));
  Canvas& canvas = MakeCanvas();
  Button& button = Box(canvas, "play", {200, 80}).AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });

  Tap(ScreenCentre());
  EXPECT_EQ(clicks, 1);
  // On the 540 x 960 screen this is 96 px from the centre, while the button reaches only 40 canvas
  // units, or 30 px at 0.75 px each.
  Tap({ScreenCentre().x, ScreenCentre().y + 0.1f * engine.screen.Height()});
  Tap({-5.0f, -5.0f});  // off the screen
  EXPECT_EQ(clicks, 1);
}

// The second case has a target 660 px wider than the desktop screen, so the picture does not fill
// it.
INSTANTIATE_TEST_SUITE_P(Screens, ButtonOnScreens,
                         ::testing::Values(ScreenCase{"desktop", {540, 960}},
                                           ScreenCase{"desktop", {1200, 960}},
                                           ScreenCase{"notch", {443, 960}},
                                           ScreenCase{"tablet", {720, 960}}));

TEST_F(EngineWiringTest, PressOnAColliderReachesItsHandlersThroughTheMainCamera) {
  // Placed off the origin so that a pick that ignored the camera's position would miss the brick.
  Camera& camera = MakeCamera({0.5f, -1.0f});
  Log log;
  GameObject& brick = Collider("brick", {1.5f, 2.0f});
  brick.AddComponent<Recorder>(&log);
  engine.Frame(kDt);

  // The brick covers x from 1 to 2 and y from 1.5 to 2.5, so (1.7, 2.2) is inside it but not at
  // its centre.
  Vec2 at = camera.WorldToScreenPoint({1.7f, 2.2f});
  Tap(at);
  EXPECT_EQ(log, (Log{"brick:Down", "brick:Up", "brick:Click"}));
  // Tells a handler that the event came from a collider and not from a UI element.
  EXPECT_TRUE(brick.GetComponent<Recorder>()->last.worldHit);

  log.clear();
  // At x = 0.5 this is half a unit left of the brick's edge.
  Tap(camera.WorldToScreenPoint({0.5f, 2.0f}));  // beside it
  EXPECT_TRUE(log.empty());
}

TEST_F(EngineWiringTest, UiInFrontTakesThePressAndTheWorldGetsTheRest) {
  Camera& camera = MakeCamera();
  Log log;
  Collider("brick", {0.0f, 0.0f}, {4, 4}).AddComponent<Recorder>(&log);
  Canvas& canvas = MakeCanvas();
  Box(canvas, "panel", {200, 200}).AddComponent<Recorder>(&log);
  engine.Frame(kDt);

  Tap(camera.WorldToScreenPoint({0.0f, 0.0f}));
  // The brick reaches 2 units from the origin each way, so (1.5, 1.5) is on it but clear of the
  // panel. The panel alone took the first tap, though the brick lies under it too.
  Tap(camera.WorldToScreenPoint({1.5f, 1.5f}));
  EXPECT_EQ(
      log, (Log{"panel:Down", "panel:Up", "panel:Click", "brick:Down", "brick:Up", "brick:Click"}));

  // Hidden UI no longer shields the world.
  log.clear();
  // Hiding the canvas object hides its panel as well, and the same point now reaches the brick.
  canvas.gameObject().SetActive(false);
  Tap(camera.WorldToScreenPoint({0.0f, 0.0f}));
  EXPECT_EQ(log, (Log{"brick:Down", "brick:Up", "brick:Click"}));
}

TEST_F(EngineWiringTest, WorldPressesNeedACameraAndFollowTheLayerMask) {
  Log log;
  Collider("wall", {0.0f, 0.0f}, {2, 2}, 10).AddComponent<Recorder>(&log);
  engine.Frame(kDt);
  Tap(ScreenCentre());  // no camera: the world cannot be pressed
  EXPECT_TRUE(log.empty());

  MakeCamera();
  // A mask with every bit set except bit 10, the wall's layer. A camera exists by now, so only the
  // mask can explain the miss.
  engine.input.Events().SetWorldPicker(Physics2DRaycaster(engine, ~(1u << 10)));
  Tap(ScreenCentre());
  EXPECT_TRUE(log.empty());
  // Without a mask argument layer 10 is included; without a camera argument the picker uses the
  // main camera.
  engine.input.Events().SetWorldPicker(Physics2DRaycaster(engine));
  Tap(ScreenCentre());
  EXPECT_EQ(log, (Log{"wall:Down", "wall:Up", "wall:Click"}));
}

// Overlapping colliders: the object drawn on top takes the press, whichever entered the world
// last; an object that draws nothing (a touch area) lies under every drawn one.
TEST_F(EngineWiringTest, WherePressableCollidersOverlapTheOneDrawnOnTopTakesThePress) {
  Camera& camera = MakeCamera();
  // This picker gets its camera directly and looks only at layer 5, where all the colliders of
  // this test are placed.
  engine.input.Events().SetWorldPicker(Physics2DRaycaster(engine, camera, 1u << 5));
  Log log;
  GameObject& low = Collider("low", {0.0f, 0.0f}, {1, 1}, 5);
  low.AddComponent<SpriteRenderer>().SetSortingOrder(10);
  low.AddComponent<Recorder>(&log);
  GameObject& high = Collider("high", {0.0f, 0.0f}, {1, 1}, 5);
  high.AddComponent<SpriteRenderer>().SetSortingOrder(40);
  high.AddComponent<Recorder>(&log);
  // Lets low and high enter the world before the area is created, so that the area is truly the
  // latest.
  engine.Frame(kDt);
  // A touch area over both, entering the world after them, as a touch zone shown again does.
  GameObject& area = Collider("area", {0.0f, 0.0f}, {6, 6}, 5);
  area.AddComponent<Recorder>(&log);
  engine.Frame(kDt);

  Vec2 centre = camera.WorldToScreenPoint({0.0f, 0.0f});
  Tap(centre);
  // Sorting order 40 beats 10. The area came last and covers both, but it draws nothing and so
  // loses to them.
  EXPECT_EQ(log, (Log{"high:Down", "high:Up", "high:Click"}));

  // Hidden, it no longer covers the one below; equal orders go to the later one.
  log.clear();
  high.SetActive(false);
  Tap(centre);
  EXPECT_EQ(log, (Log{"low:Down", "low:Up", "low:Click"}));
  log.clear();
  GameObject& twin = Collider("twin", {0.0f, 0.0f}, {1, 1}, 5);
  // The same order as low, so the tie is settled by which came later.
  twin.AddComponent<SpriteRenderer>().SetSortingOrder(10);
  twin.AddComponent<Recorder>(&log);
  engine.Frame(kDt);
  Tap(centre);
  EXPECT_EQ(log, (Log{"twin:Down", "twin:Up", "twin:Click"}));

  // Beside the drawn ones only the area is there; off the mask nothing is.
  log.clear();
  // The drawn boxes reach 0.5 from the origin and the area reaches 3, so (2, 2) is on the area
  // alone.
  Tap(camera.WorldToScreenPoint({2.0f, 2.0f}));
  EXPECT_EQ(log, (Log{"area:Down", "area:Up", "area:Click"}));
  log.clear();
  // Bit 6 is set and bit 5 is not, so no collider here can be picked.
  engine.input.Events().SetWorldPicker(Physics2DRaycaster(engine, camera, 1u << 6));
  Tap(centre);
  EXPECT_TRUE(log.empty());
}

struct DragCase {
  const char* name;
  bool world;
  float distance;  // pixels moved while pressed
  Log expected;    // with "x" for the target's name
};

void PrintTo(const DragCase& c, std::ostream* os) {
  *os << c.name;
}

class DragThroughTheFrameLoop : public EngineWiringTest,
                                public ::testing::WithParamInterface<DragCase> {};

TEST_P(DragThroughTheFrameLoop, ShortMovesClickAndLongOnesDrag) {
  const DragCase& c = GetParam();
  Log log;
  // Needed in the UI cases as well, since the starting point is computed through the camera.
  Camera& camera = MakeCamera();
  if (c.world) {
    Collider("x", {0.0f, 0.0f}, {3, 3}).AddComponent<Recorder>(&log);
  } else {
    Canvas& canvas = MakeCanvas();
    // 400 canvas units are 300 px at 0.75 px each, so even a 30 px drag from the centre ends
    // inside the box.
    Box(canvas, "x", {400, 400}).AddComponent<Recorder>(&log);
  }
  engine.Frame(kDt);

  Vec2 from = camera.WorldToScreenPoint({0.0f, 0.0f});
  Vec2 to = from + Vec2{c.distance, 0.0f};
  Send(PointerEvent::Type::Down, from);
  // Three equal steps: 9 px is passed as 3, 6 and 9, all under the threshold; 30 px as 10, 20 and
  // 30. The cast avoids integer division, which would give 0, 0 and 1.
  for (int i = 1; i <= 3; ++i)
    Send(PointerEvent::Type::Move, Vec2::Lerp(from, to, static_cast<float>(i) / 3.0f));
  Send(PointerEvent::Type::Up, to);
  EXPECT_EQ(log, c.expected);
}

// The three moves leave no entry here: a press that stays under the threshold still ends in a
// click. A drag, by contrast, ends with EndDrag and no click.
const Log kClick{"x:Down", "x:Up", "x:Click"};
// The threshold is 10 px: the first move of 10 of a 30 px drag begins it.
const Log kDrag{"x:Down", "x:BeginDrag", "x:Drag", "x:Drag", "x:Drag", "x:Up", "x:EndDrag"};

INSTANTIATE_TEST_SUITE_P(Moves, DragThroughTheFrameLoop,
                         ::testing::Values(DragCase{"UiStill", false, 0.0f, kClick},
                                           DragCase{"UiUnderThreshold", false, 9.0f, kClick},
                                           DragCase{"UiPastThreshold", false, 30.0f, kDrag},
                                           DragCase{"WorldUnderThreshold", true, 9.0f, kClick},
                                           DragCase{"WorldPastThreshold", true, 30.0f, kDrag}),
                         [](const ::testing::TestParamInfo<DragCase>& p) { return p.param.name; });

// A screen that listens to its button only while it is shown.
class Screen : public Component {
 public:
  // Both pointers are borrowed: the button and the counter must outlive the screen's last hook.
  Screen(Button* button, int* clicks) : button_(button), clicks_(clicks) {}
  void OnEnable() override {
    // The listener holds this, so it must be gone before the screen is.
    button_->onClick.AddListener([this] { ++*clicks_; });
  }
  // Clears every listener of the button, not just this screen's own, so the screen must be the
  // only one listening to it.
  void OnDisable() override { button_->onClick.RemoveAllListeners(); }

 private:
  Button* button_;
  int* clicks_;
};

TEST_F(EngineWiringTest, ScreenListenersGoWhenItIsHiddenAndComeBackOnce) {
  Canvas& canvas = MakeCanvas();
  GameObject& screenObject = Box(canvas, "screen", {720, 1280});
  Button& button = Box(canvas, "ok", {200, 80}).AddComponent<Button>();
  // Under the screen object the button is hidden and shown along with it.
  button.transform().SetParent(&screenObject.transform());
  int clicks = 0;
  // The object is active, so OnEnable runs within this call and the first listener is in place
  // before the first tap.
  screenObject.AddComponent<Screen>(&button, &clicks);

  Tap(ScreenCentre());
  EXPECT_EQ(clicks, 1);

  screenObject.SetActive(false);
  EXPECT_EQ(button.onClick.ListenerCount(), 0u);
  // The button is hidden with its parent and has no listener left, so the count stays at 1.
  Tap(ScreenCentre());
  EXPECT_EQ(clicks, 1);

  screenObject.SetActive(true);
  // One and not two: had OnDisable left the old listener in place, this would be 2 and the next
  // tap would count twice.
  EXPECT_EQ(button.onClick.ListenerCount(), 1u);
  Tap(ScreenCentre());
  EXPECT_EQ(clicks, 2);
}

// Reads back pixels of the frame the engine drew (the capture backend keeps them).
class OverlayPixels : public EngineWiringTest {
 protected:
  CaptureBackend& UseCapture(int w, int h) {
    auto owned = std::make_unique<CaptureBackend>(w, h);
    // The raw pointer is taken before ownership moves to the engine. The returned reference stays
    // good only until another backend is set.
    CaptureBackend* capture = owned.get();
    engine.graphics.SetBackend(std::move(owned));
    return *capture;
  }
  // A red sprite covering the camera's whole view.
  void RedWorld() {
    Camera& camera = MakeCamera();
    // A black background means that any red in the picture can come only from the sprite.
    camera.SetBackgroundColor(Color::Black());
    auto& sprite = scene.CreateObject("floor").AddComponent<SpriteRenderer>();
    sprite.SetSize({40, 40});
    sprite.SetColor(Color{1, 0, 0, 1});
  }
  // Allows 0.02 per channel, about 5 steps of 255, for rounding in an 8-bit picture. Alpha is not
  // compared.
  static void ExpectColour(Color got, Color want) {
    EXPECT_NEAR(got.r, want.r, 0.02f);
    EXPECT_NEAR(got.g, want.g, 0.02f);
    EXPECT_NEAR(got.b, want.b, 0.02f);
  }
};

TEST_F(OverlayPixels, CanvasesAreDrawnOverTheWorld) {
  CaptureBackend& capture = UseCapture(540, 960);
  // Stops the test here if the backend is not usable, since the pixel checks below would mean
  // nothing.
  ASSERT_TRUE(capture.Ok());
  RedWorld();
  Canvas& canvas = MakeCanvas();
  Box(canvas, "panel", {200, 200}).GetComponent<Image>()->SetColor(Color{0, 0, 1, 1});
  engine.Frame(kDt);

  ExpectColour(capture.PixelAt(270, 480), Color{0, 0, 1, 1});
  ExpectColour(capture.PixelAt(20, 20), Color{1, 0, 0, 1});
  // 200 canvas units at 0.75 px each: 150 px wide, centred.
  ExpectColour(capture.PixelAt(270 - 73, 480), Color{0, 0, 1, 1});
  // The panel's edge is 75 px from the centre: 73 px is still blue and 77 px already shows the
  // world. Staying 2 px off the edge keeps smoothing out of the result.
  ExpectColour(capture.PixelAt(270 - 77, 480), Color{1, 0, 0, 1});

  // Only the component is switched off; its object stays active, and the panel still disappears.
  canvas.SetEnabled(false);
  engine.Frame(kDt);
  ExpectColour(capture.PixelAt(270, 480), Color{1, 0, 0, 1});
}

TEST_F(OverlayPixels, CanvasesStayInsideTheLetterbox) {
  // A window wider than the screen: bars of 90 px on both sides.
  CaptureBackend& capture = UseCapture(720, 960);
  ASSERT_TRUE(capture.Ok());
  Canvas& canvas = MakeCanvas();
  GameObject& corner = Box(canvas, "corner", {100, 100});
  RectTransform& rt = *corner.GetComponent<RectTransform>();
  // Anchors and pivot at (0, 0) pin the box to the canvas's lower left corner. Picture rows count
  // downwards, so that corner is at pixel (90, 960).
  rt.SetAnchors({0, 0}, {0, 0});
  rt.SetPivot({0, 0});
  rt.SetAnchoredPosition({});
  corner.GetComponent<Image>()->SetColor(Color{0, 1, 0, 1});
  engine.Frame(kDt);

  ExpectColour(capture.PixelAt(92, 955), Color{0, 1, 0, 1});
  // 100 canvas units at 0.75 px are 75 px, so the box covers x from 90 to 165 and y from 885 to
  // 960. The point (163, 887) is just inside the opposite corner.
  ExpectColour(capture.PixelAt(90 + 73, 960 - 73), Color{0, 1, 0, 1});
  // 85 is in the left bar, where the canvas must not draw; 168 in the next check is just past the
  // box.
  ExpectColour(capture.PixelAt(85, 955), Color{0, 0, 0, 1});
  ExpectColour(capture.PixelAt(90 + 78, 955), Color{0, 0, 0, 1});
}

TEST_F(EngineWiringTest, OverlaysAboveTheCanvasOrderDrawOverTheUi) {
  // The recording painter stands in for a backend that shows what was asked of it.
  class Recording : public RenderBackend {
   public:
    Vec2 TargetSize() const override { return {540, 960}; }
    Painter* BeginFrame(Color, SpriteAtlas&) override {
      painter.calls.clear();
      return &painter;
    }
    void EndFrame() override {}
    uitest::RecordingPainter painter;
  };
  auto owned = std::make_unique<Recording>();
  Recording* backend = owned.get();
  engine.graphics.SetBackend(std::move(owned));
  Canvas& canvas = MakeCanvas();
  Box(canvas, "panel", {200, 200});
  engine.graphics.AddOverlay(
      [](Painter& p, const Viewport&) {
        p.DrawText("fade", {0, 0, 10, 10}, 10, Color::White(), TextAlign::Left, TextVAlign::Top,
                   false);
      },
      kCanvasOverlayOrder + 1);
  engine.Frame(kDt);

  std::vector<std::string> kinds = backend->painter.Kinds();
  // The panel, then the later overlay (the screen's background is the frame's clear).
  ASSERT_EQ(kinds, (std::vector<std::string>{"Quad", "Text"}));
  uitest::ExpectRectNear(
      Rect{backend->painter.calls[0].corners[0].x, backend->painter.calls[0].corners[0].y, 0, 0},
      Rect{270 - 75, 480 - 75, 0, 0});
}

// Whether a frame is drawn is the backend's own say (it keeps pixels or not), whatever its type:
// one that keeps none is drawn, UI and all, only for a screenshot.
TEST_F(EngineWiringTest, ABackendThatKeepsNoPixelsIsDrawnOnlyForAScreenshot) {
  class Counting : public RenderBackend {
   public:
    explicit Counting(bool keeps) : keeps_(keeps) {}
    Vec2 TargetSize() const override { return {540, 960}; }
    Painter* BeginFrame(Color, SpriteAtlas&) override {
      ++begun;
      return &painter;
    }
    void EndFrame() override {}
    bool KeepsPixels() const override { return keeps_; }
    int begun = 0;
    uitest::RecordingPainter painter;

   private:
    bool keeps_;
  };
  struct Case {
    bool keeps;
    int begunInThreeFrames;
  };
  for (Case c : {Case{true, 3}, Case{false, 0}}) {
    SCOPED_TRACE(c.keeps ? "keeps pixels" : "keeps none");
    auto owned = std::make_unique<Counting>(c.keeps);
    Counting* backend = owned.get();
    engine.graphics.SetBackend(std::move(owned));
    Canvas& canvas = MakeCanvas();
    Box(canvas, "panel", {200, 200});
    for (int i = 0; i < 3; ++i)
      engine.Frame(kDt);
    EXPECT_EQ(backend->begun, c.begunInThreeFrames);

    salvo::testing::TempFolder folder("salvo-wiring");
    bool saved = false;
    engine.graphics.RequestScreenshot((folder.path() / "frame.png").string(),
                                      [&saved](bool ok, const std::string&) { saved = ok; });
    backend->painter.calls.clear();
    engine.Frame(kDt);
    EXPECT_EQ(backend->begun, c.begunInThreeFrames + 1);
    EXPECT_EQ(backend->painter.Kinds(), std::vector<std::string>{"Quad"});  // the panel
    EXPECT_TRUE(saved);
    scene.DestroyImmediate(&canvas.gameObject());
  }
}

// Windows dragged down to nothing, and very thin ones, must neither crash nor divide by zero.
TEST_F(EngineWiringTest, TinyAndExtremeTargetsAreSafe) {
  Camera& camera = MakeCamera();
  Log log;
  Collider("brick", {}, {2, 2}).AddComponent<Recorder>(&log);
  Canvas& canvas = MakeCanvas();
  Box(canvas, "panel", {200, 80}).AddComponent<Button>();
  auto& sprite = scene.CreateObject("sprite").AddComponent<SpriteRenderer>();
  sprite.SetSize({1, 1});

  // Includes an empty target, single pixels, long thin strips and one with no width but full
  // height.
  const Vec2 targets[] = {{0, 0}, {1, 1}, {1, 2000}, {3000, 1}, {0, 960}, {2, 3}};
  const Vec2 screens[] = {{1, 1}, {540, 960}, {1, 2000}};
  for (Vec2 target : targets) {
    for (Vec2 s : screens) {
      // Names the pair of sizes in any failure inside the loops, which run 6 x 3 = 18 times.
      SCOPED_TRACE(testing::Message()
                   << target.x << "x" << target.y << " on " << s.x << "x" << s.y);
      engine.screen.SetDesktop(static_cast<int>(s.x), static_cast<int>(s.y), 96.0f);
      // Screen and target change under objects that already exist, as when a window is resized
      // during play.
      engine.graphics.SetBackend(std::make_unique<NullBackend>(target));
      Viewport v = engine.graphics.CurrentViewport();
      // Zero is allowed, since nothing can be shown on an empty target. The comparison also fails
      // for a NaN, which a division of zero by zero would give.
      EXPECT_GE(v.scale, 0.0f);
      // The picture must fit in the target, with half a pixel allowed for rounding.
      EXPECT_LE(v.rect.XMax(), target.x + 0.5f);
      EXPECT_LE(v.rect.YMax(), target.y + 0.5f);
      EXPECT_GE(canvas.ScaleFactor(), 0.0f);
      Tap(ScreenCentre());
      Tap({0.0f, 0.0f});
      // Converts a world point with these sizes and feeds the result back as a tap. No handler
      // result is checked: the taps and the last frame only have to complete.
      Tap(camera.WorldToScreenPoint({}));
      engine.Frame(kDt);
    }
  }
}

}  // namespace
