/*
 * Checks how anchors, pivot, size and offset become a rectangle on a canvas, and how that canvas
 * maps to pixels. The tests build a canvas, set `viewport` where the screen shape matters, and
 * compare rects in canvas units, where y grows upwards and the design is 720 x 1280. Several
 * change the viewport or the parent midway and read the same element again. No input is sent and
 * no frame is run, so each answer must be right as soon as it is asked for.
 */
#include "engine/ui/RectTransform.h"

#include "UiTestKit.h"
#include "engine/ui/SafeAreaContainer.h"

namespace uitest {
namespace {

using RectTransformTest = UiTest;

TEST_F(RectTransformTest, CanvasFitsTheWholeDesignOnEveryScreenShape) {
  struct Case {
    Rect screen;
    float scale;
    Vec2 size;
  };
  // The expected scale is the smaller of width / 720 and height / 1280, so the design fits both
  // ways and the spare length goes to the other axis. For 1080 x 2340 that is min(1.5, 1.83) =
  // 1.5, and the canvas becomes 1080 / 1.5 = 720 by 2340 / 1.5 = 1560.
  const Case cases[] = {
      {{0, 0, 720, 1280}, 1.0f, {720, 1280}},    // the design itself
      {{0, 0, 1080, 2340}, 1.5f, {720, 1560}},   // a tall phone: width matches
      {{0, 0, 1280, 1280}, 1.0f, {1280, 1280}},  // a square window: height matches
      {{0, 0, 540, 960}, 0.75f, {720, 1280}},    // the default desktop window
      {{100, 0, 360, 1280}, 0.5f, {720, 2560}},  // letterboxed narrow area
  };
  Canvas& canvas = MakeCanvas();
  for (const Case& c : cases) {
    // The same canvas serves all cases, so its scale and size must not be kept from the viewport
    // before.
    viewport = c.screen;
    EXPECT_FLOAT_EQ(canvas.ScaleFactor(), c.scale);
    EXPECT_NEAR(canvas.Size().x, c.size.x, 1e-3f);
    EXPECT_NEAR(canvas.Size().y, c.size.y, 1e-3f);
    ExpectRectNear(canvas.rectTransform().CanvasRect(), {0, 0, c.size.x, c.size.y});
  }
}

TEST_F(RectTransformTest, ScreenPointsMapToCanvasUnitsWithYUp) {
  viewport = {100, 50, 1080, 2340};  // offset like a letterbox
  Canvas& canvas = MakeCanvas();
  Vec2 topLeft = canvas.ScreenToCanvas({100, 50});
  EXPECT_NEAR(topLeft.x, 0, 1e-3f);
  EXPECT_NEAR(topLeft.y, 1560, 1e-3f);
  // The offset comes off first, then the scale of 1.5: 540 / 1.5 = 360 across. 2340 pixels down is
  // the bottom edge, which is y 0 on the canvas.
  Vec2 p = canvas.ScreenToCanvas({100 + 540, 50 + 2340});
  EXPECT_NEAR(p.x, 360, 1e-3f);
  EXPECT_NEAR(p.y, 0, 1e-3f);
  Vec2 back = canvas.CanvasToScreen({123, 456});
  Vec2 again = canvas.ScreenToCanvas(back);
  EXPECT_NEAR(again.x, 123, 1e-3f);
  EXPECT_NEAR(again.y, 456, 1e-3f);
}

// The rect remembers its parent and whether it is a canvas between frames: moving an element to
// another parent, or giving its object a canvas, must still show at once.
TEST_F(RectTransformTest, AnElementMovedToAnotherParentOrMadeACanvasIsPlacedAnew) {
  viewport = {0, 0, 720, 1280};
  Canvas& canvas = MakeCanvas();
  GameObject& left = Box(canvas, "left", {0.0f, 0.0f}, {100, 100}, {200, 200});
  GameObject& right = Box(canvas, "right", {1.0f, 1.0f}, {-100, -100}, {200, 200});
  GameObject& child = Box(left, "child", {0.5f, 0.5f}, {0, 0}, {20, 20});
  RectTransform& rt = *child.GetComponent<RectTransform>();
  // `left` spans 0..200 both ways, so the centred child starts at 100 - 10 = 90. Reading the rect
  // before the move matters: it gives the element a first parent to remember.
  ExpectRectNear(rt.CanvasRect(), {90, 90, 20, 20});
  child.transform().SetParent(&right.transform(), false);
  EXPECT_EQ(rt.ParentRect(), right.GetComponent<RectTransform>());
  // `right` is centred on (720 - 100, 1280 - 100) = (620, 1180), and the child's zero offset now
  // counts from there.
  ExpectRectNear(rt.CanvasRect(), {610, 1170, 20, 20});
  EXPECT_FALSE(rt.IsCanvasRoot());
  child.AddComponent<Canvas>();
  EXPECT_TRUE(rt.IsCanvasRoot());
  EXPECT_EQ(rt.ParentRect(), nullptr);
}

TEST_F(RectTransformTest, RectFollowsAnchorsPivotAndSizeDeltaOnEachScreen) {
  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    Rect onDesign;  // 720 x 1280
    Rect onTall;    // canvas 720 x 1560
  };
  // A rect's size is the parent's span between the anchors plus sizeDelta, and the pivot decides
  // how it lies around its position. In the last case the anchors span 360..720 and the right edge
  // sits at 720 - 10 = 710, so x runs 350..710. With full stretch, a sizeDelta of -40 leaves 680
  // of 720.
  const Case cases[] = {
      {"centred box",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {260, 590, 200, 100},
       {260, 730, 200, 100}},
      {"top-left corner, pivot top-left",
       {0, 1},
       {0, 1},
       {0, 1},
       {20, -30},
       {100, 50},
       {20, 1200, 100, 50},
       {20, 1480, 100, 50}},
      {"full stretch with insets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-40, -100},
       {20, 50, 680, 1180},
       {20, 50, 680, 1460}},
      {"bottom bar stretched across",
       {0, 0},
       {1, 0},
       {0.5f, 0},
       {0, 10},
       {0, 120},
       {0, 10, 720, 120},
       {0, 10, 720, 120}},
      {"right half, pivot right",
       {0.5f, 0},
       {1, 1},
       {1, 0.5f},
       {-10, 0},
       {0, 0},
       {350, 0, 360, 1280},
       {350, 0, 360, 1560}},
  };
  Canvas& canvas = MakeCanvas();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GameObject& go = Box(canvas, c.what, {}, {}, {}, false);
    RectTransform& rt = *go.GetComponent<RectTransform>();
    // From the second case on, these setters run while the viewport is still the tall one left by
    // the case before. What they store must not depend on the screen they were called under.
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetSizeDelta(c.sizeDelta);
    rt.SetAnchoredPosition(c.pos);
    viewport = {0, 0, 720, 1280};
    ExpectRectNear(rt.CanvasRect(), c.onDesign);
    viewport = {0, 0, 1080, 2340};
    ExpectRectNear(rt.CanvasRect(), c.onTall);
    // The anchored position survives the change of screen.
    EXPECT_EQ(rt.AnchoredPosition(), c.pos);
  }
}

TEST_F(RectTransformTest, NestedRectsUseTheParentRectAndStretchHelperInsets) {
  Canvas& canvas = MakeCanvas();
  GameObject& panel = Box(canvas, "panel", {0.5f, 0.5f}, {0, 100}, {400, 600}, false);
  GameObject& child = Box(panel, "child", {}, {}, {}, false);
  RectTransform& rt = *child.GetComponent<RectTransform>();
  // The insets go left, bottom, right, top: the width is 400 - 10 - 30 = 360 and the height 600 -
  // 20 - 40 = 540.
  rt.Stretch(10, 20, 30, 40);
  // The panel spans x 160..560, y 440..1040.
  ExpectRectNear(rt.CanvasRect(), {170, 460, 360, 540});
  // The first argument acts as anchor and pivot alike: the box's top right corner sits 5 inside
  // the panel's corner (560, 1040), so x starts at 560 - 5 - 50 = 505. The stretch set above must
  // be gone.
  rt.Place({1, 1}, {-5, -5}, {50, 50});
  ExpectRectNear(rt.CanvasRect(), {505, 985, 50, 50});
}

TEST_F(RectTransformTest, TransformPositionAndAnchoredPositionMoveTogether) {
  Canvas& canvas = MakeCanvas();
  GameObject& screen = Box(canvas, "screen", {}, {}, {}, false);
  RectTransform& rt = *screen.GetComponent<RectTransform>();
  rt.Stretch();
  EXPECT_EQ(screen.transform().LocalPosition(), (Vec2{0, 0}));
  // A tween parks the screen one canvas height up, as sliding screens do.
  screen.transform().SetLocalPosition({0, 1280});
  EXPECT_EQ(rt.AnchoredPosition(), (Vec2{0, 1280}));
  ExpectRectNear(rt.CanvasRect(), {0, 1280, 720, 1280});
  rt.SetAnchoredPosition({50, 0});
  EXPECT_EQ(screen.transform().LocalPosition(), (Vec2{50, 0}));

  // A corner-anchored element: the Transform holds the offset from the parent's pivot.
  GameObject& badge = Box(canvas, "badge", {0, 1}, {10, -10}, {20, 20}, false);
  // The badge's centre is at (0 + 10, 1280 - 10) = (10, 1270) and the canvas pivot at (360, 640),
  // which leaves (-350, 630). On the tall canvas below, the pivot rises to 780 and the badge to
  // 1550, so only y changes, to 770.
  EXPECT_EQ(badge.transform().LocalPosition(), (Vec2{-350, 630}));
  viewport = {0, 0, 1080, 2340};
  RectTransform& brt = *badge.GetComponent<RectTransform>();
  ExpectRectNear(brt.CanvasRect(), {0, 1540, 20, 20});
  EXPECT_EQ(badge.transform().LocalPosition(), (Vec2{-350, 770}));
}

TEST_F(RectTransformTest, ScaleAndRotationTurnTheRectAboutItsPivot) {
  Canvas& canvas = MakeCanvas();
  GameObject& go = Box(canvas, "box", {0.5f, 0.5f}, {}, {100, 50}, false);
  RectTransform& rt = *go.GetComponent<RectTransform>();
  go.transform().SetLocalScale({2, 2});
  ExpectRectNear(rt.CanvasRect(), {260, 590, 200, 100});
  go.transform().SetLocalScale({1, 1});
  go.transform().SetLocalRotation(90);
  // A quarter turn swaps width and height about the same centre: 360 - 25 = 335 and 640 - 50 =
  // 590.
  ExpectRectNear(rt.CanvasRect(), {335, 590, 50, 100});
  // The quarter turn is still in force, so the point comes back only if one mapping undoes the
  // rotation of the other.
  Vec2 local = rt.CanvasToLocal(rt.LocalToCanvas({12, -7}));
  EXPECT_NEAR(local.x, 12, 1e-3f);
  EXPECT_NEAR(local.y, -7, 1e-3f);
}

TEST_F(RectTransformTest, SafeAreaBecomesAnchorsOfTheScreen) {
  viewport = {0, 0, 1080, 2340};
  Canvas& canvas = MakeCanvas();
  GameObject& safe = Box(canvas, "safe", {}, {}, {}, false);
  auto& container = safe.AddComponent<SafeAreaContainer>();
  // A notch of 132 px on top and a home bar of 102 px below (y measured from the bottom).
  container.SetSafeArea({0, 102, 1080, 2106}, {1080, 2340});
  RectTransform& rt = *safe.GetComponent<RectTransform>();
  // The area ends at 102 + 2106 = 2208 from the bottom. Both edges are kept as fractions of the
  // screen height, so they need no knowledge of the canvas scale.
  EXPECT_NEAR(rt.AnchorMin().y, 102.0f / 2340.0f, 1e-6f);
  EXPECT_NEAR(rt.AnchorMax().y, 2208.0f / 2340.0f, 1e-6f);
  // The scale is 1.5 here: 102 / 1.5 = 68 and 2106 / 1.5 = 1404.
  ExpectRectNear(rt.CanvasRect(), {0, 68, 720, 1404});
  // A rect measured from the top is turned into one from the bottom: 2340 - 132 - 2106 = 102.
  Rect fromTop = SafeAreaContainer::FromTopLeft({0, 132, 1080, 2106}, {1080, 2340});
  ExpectRectNear(fromTop, {0, 102, 1080, 2106});
  // A zero screen (minimised window) changes nothing.
  container.SetSafeArea({0, 0, 10, 10}, {0, 0});
  // Dividing by a zero screen height gives no usable fraction, so the earlier anchors have to
  // stay.
  EXPECT_NEAR(rt.AnchorMax().y, 2208.0f / 2340.0f, 1e-6f);
}

}  // namespace
}  // namespace uitest
