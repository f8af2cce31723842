/*
 * Feeds presses, moves and releases into the event system and compares the order of the handler
 * calls with an expected list. Components such as Recorder, Clicky and Hover append "name:Event"
 * to one shared log, so a test sees both who was called and in which order. Tap and Drag bundle
 * whole gestures, while Down, Move and Up allow checks in between. Positions are screen pixels
 * with y down; At converts from canvas points with y up. Tests that run several gestures clear the
 * log between them where they need a fresh list.
 */
#include "engine/ui/EventSystem.h"

#include <cmath>
#include <limits>

#include "UiTestKit.h"
#include "engine/ui/CanvasGroup.h"

namespace uitest {
namespace {

using Strings = std::vector<std::string>;

// Takes presses and clicks but no drags (a button).
class Clicky : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
 public:
  // The log is borrowed from the fixture, and the handlers write through the pointer without a
  // check, so it must not be null.
  explicit Clicky(Strings* log) : log_(log) {}
  void OnPointerDown(PointerEventData&) override { log_->push_back(gameObject().Name() + ":Down"); }
  void OnPointerUp(PointerEventData&) override { log_->push_back(gameObject().Name() + ":Up"); }
  void OnPointerClick(PointerEventData&) override {
    log_->push_back(gameObject().Name() + ":Click");
  }

 private:
  Strings* log_;
};

// Has no press or drag handlers, so its log lines come from the pointer passing over it alone.
class Hover : public Component, public IPointerEnterHandler, public IPointerExitHandler {
 public:
  explicit Hover(Strings* log) : log_(log) {}
  void OnPointerEnter(PointerEventData&) override {
    log_->push_back(gameObject().Name() + ":Enter");
  }
  void OnPointerExit(PointerEventData&) override { log_->push_back(gameObject().Name() + ":Exit"); }

 private:
  Strings* log_;
};

class EventSystemTest : public UiTest {
 protected:
  // Screen pixels of a canvas point on the 720 x 1280 design screen.
  static Vec2 At(float x, float y) { return {x, 1280 - y}; }
  Strings log;
};

TEST_F(EventSystemTest, PressGoesToTheTopmostRaycastTarget) {
  Canvas& low = MakeCanvas("low", 0);
  // Created first but sorted above: sorting order beats creation order.
  Canvas& high = MakeCanvas("high", 5);
  // Offsets count from the canvas centre (360, 640): back covers x 160..560, front 360..560 and
  // over 180..240. The taps below are chosen from these ranges.
  GameObject& back = Box(low, "back", {0.5f, 0.5f}, {0, 0}, {400, 400});
  GameObject& front = Box(low, "front", {0.5f, 0.5f}, {100, 0}, {200, 200});
  GameObject& over = Box(high, "over", {0.5f, 0.5f}, {-150, 0}, {60, 60});
  GameObject& ghost = Box(low, "ghost", {0.5f, 0.5f}, {0, 100}, {400, 100});
  ghost.GetComponent<Image>()->SetRaycastTarget(false);
  for (GameObject* go : {&back, &front, &over, &ghost})
    go->AddComponent<Recorder>(&log);

  Tap(At(460, 640));  // front over back
  Tap(At(260, 640));  // only back
  Tap(At(210, 640));  // the high canvas' box over back
  // The ghost spans y 690..790 and is a later sibling than back, so it would win here if its
  // raycast flag were on.
  Tap(At(300, 740));  // the ghost does not take presses; back below it does
  EXPECT_EQ(log,
            (Strings{"front:Down", "front:Up", "front:Click", "back:Down", "back:Up", "back:Click",
                     "over:Down", "over:Up", "over:Click", "back:Down", "back:Up", "back:Click"}));

  log.clear();
  front.SetActive(false);
  Tap(At(460, 640));
  EXPECT_EQ(log, (Strings{"back:Down", "back:Up", "back:Click"}));
}

TEST_F(EventSystemTest, HandlersAreFoundOnTheNearestParentThatHasThem) {
  Canvas& canvas = MakeCanvas();
  GameObject& button = Box(canvas, "button", {0.5f, 0.5f}, {}, {300, 100});
  Box(button, "caption", {0.5f, 0.5f}, {}, {200, 50});  // an image with no handlers
  button.AddComponent<Recorder>(&log);
  Tap(At(360, 640));
  EXPECT_EQ(log, (Strings{"button:Down", "button:Up", "button:Click"}));
  // The pointer remembers the object that was hit, not the parent whose handlers were called.
  EXPECT_EQ(engine.input.Events().Pointer(0)->pointerEnter.Get()->Name(), "caption");
}

TEST_F(EventSystemTest, CanvasGroupThatDoesNotBlockRaycastsLetsPressesThrough) {
  Canvas& canvas = MakeCanvas();
  GameObject& below = Box(canvas, "below", {0.5f, 0.5f}, {}, {400, 400});
  GameObject& panel = Box(canvas, "panel", {0.5f, 0.5f}, {}, {400, 400}, false);
  GameObject& cover = Box(panel, "cover", {0.5f, 0.5f}, {}, {400, 400});
  below.AddComponent<Recorder>(&log);
  cover.AddComponent<Recorder>(&log);
  auto& group = panel.AddComponent<CanvasGroup>();

  Tap(At(360, 640));
  // The flag sits on the panel but counts for the cover inside it, so the same tap now falls
  // through to the sibling behind.
  group.SetBlocksRaycasts(false);
  Tap(At(360, 640));
  EXPECT_EQ(log, (Strings{"cover:Down", "cover:Up", "cover:Click", "below:Down", "below:Up",
                          "below:Click"}));
}

TEST_F(EventSystemTest, ShortMovesAreClicksAndLongOnesAreDrags) {
  struct Case {
    int threshold;
    float distance;
    bool drag;
  };
  // The limit itself counts as a drag: with threshold 10, a move of 9.5 is a click and one of
  // exactly 10 is not.
  const Case cases[] = {{10, 0, false}, {10, 6, false},  {10, 9.5f, false}, {10, 10, true},
                        {10, 80, true}, {30, 20, false}, {30, 31, true},    {0, 1, true}};
  Canvas& canvas = MakeCanvas();
  GameObject& zone = Box(canvas, "zone", {0.5f, 0.5f}, {}, {600, 600});
  zone.AddComponent<Recorder>(&log);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "threshold " << c.threshold << " distance " << c.distance);
    log.clear();
    engine.input.Events().SetPixelDragThreshold(c.threshold);
    // The direction (0.6, 0.8) has length 1, so the pointer travels exactly c.distance: 10 becomes
    // 6 across and 8 up or down. A single step keeps the expected list to one Drag.
    Drag(At(360, 640), At(360 + c.distance * 0.6f, 640 - c.distance * 0.8f), 1);
    if (c.drag)
      EXPECT_EQ(log,
                (Strings{"zone:Down", "zone:BeginDrag", "zone:Drag", "zone:Up", "zone:EndDrag"}));
    else
      EXPECT_EQ(log, (Strings{"zone:Down", "zone:Up", "zone:Click"}));
  }
}

TEST_F(EventSystemTest, DragEventsCarryPositionsDeltasAndThePressPosition) {
  Canvas& canvas = MakeCanvas();
  GameObject& zone = Box(canvas, "zone", {0.5f, 0.5f}, {}, {600, 600});
  auto& rec = zone.AddComponent<Recorder>(&log);
  Down({300, 600});
  Move({305, 600});  // under the threshold: nothing yet
  Move({330, 580});
  EXPECT_EQ(log.back(), "zone:Drag");
  EXPECT_EQ(rec.last.position, (Vec2{330, 580}));
  // Measured from the previous move at (305, 600), not from the press, even though that move sent
  // no event.
  EXPECT_EQ(rec.last.delta, (Vec2{25, -20}));
  EXPECT_EQ(rec.last.pressPosition, (Vec2{300, 600}));
  EXPECT_TRUE(rec.last.dragging);
  EXPECT_EQ(rec.last.pointerDrag.Get(), &zone);
  Up({340, 560});
  EXPECT_EQ(log.back(), "zone:EndDrag");
  // The release updates the position by itself; no move to (340, 560) came before it.
  EXPECT_EQ(rec.last.position, (Vec2{340, 560}));
}

TEST_F(EventSystemTest, ADragTakesThePressAwayFromAButtonInsideIt) {
  Canvas& canvas = MakeCanvas();
  GameObject& list = Box(canvas, "list", {0.5f, 0.5f}, {}, {600, 600});
  GameObject& item = Box(list, "item", {0.5f, 0.5f}, {}, {200, 100});
  list.AddComponent<Recorder>(&log);
  item.AddComponent<Clicky>(&log);
  // The item has no drag handlers, so the drag goes to its parent. Once the list has begun it, the
  // item gets its Up early, before the first Drag, and no Click; otherwise scrolling a list would
  // press its buttons.
  Drag(At(360, 640), At(360, 700), 2);
  EXPECT_EQ(log, (Strings{"item:Down", "list:BeginDrag", "item:Up", "list:Drag", "list:Drag",
                          "list:EndDrag"}));
  // The early release leaves nothing behind: a plain tap clicks the item again.
  log.clear();
  Tap(At(360, 640));
  EXPECT_EQ(log, (Strings{"item:Down", "item:Up", "item:Click"}));
}

TEST_F(EventSystemTest, ReleasingAwayFromThePressedObjectIsNoClick) {
  Canvas& canvas = MakeCanvas();
  GameObject& a = Box(canvas, "a", {0.5f, 0.5f}, {-200, 0}, {100, 100});
  Box(canvas, "b", {0.5f, 0.5f}, {200, 0}, {100, 100}).AddComponent<Clicky>(&log);
  a.AddComponent<Clicky>(&log);
  Down(At(160, 640));
  // Nothing here handles drags, so the long move starts none and the press stays with a until the
  // release. Since b never saw the press, it gets neither Up nor Click.
  Move(At(560, 640));
  Up(At(560, 640));
  EXPECT_EQ(log, (Strings{"a:Down", "a:Up"}));
}

TEST_F(EventSystemTest, WorldObjectsTakePressesThatNoUiElementTakes) {
  GameObject& field = scene.CreateObject("field");
  GameObject& zone = scene.CreateObject("touchZoneCollider", &field.transform());
  field.AddComponent<Recorder>(&log);  // the handler sits on the collider's parent
  std::vector<Vec2> asked;
  // Stands in for a scene lookup: the lower part of the screen, below pixel row 900, belongs to
  // the zone.
  engine.input.Events().SetWorldPicker([&](Vec2 screen) -> GameObject* {
    asked.push_back(screen);
    return screen.y > 900 ? &zone : nullptr;
  });
  Canvas& canvas = MakeCanvas();
  // Anchored to the bottom edge, it covers canvas y 0..100, which is screen y 1180..1280 and
  // overlaps the picker's area.
  Box(canvas, "hud", {0.5f, 0}, {0, 50}, {720, 100}).AddComponent<Clicky>(&log);

  Drag({360, 1000}, {300, 950}, 2);
  EXPECT_EQ(log, (Strings{"field:Down", "field:BeginDrag", "field:Drag", "field:Drag", "field:Up",
                          "field:EndDrag"}));
  // The picker is given the raw screen pixels, without a flip to canvas coordinates.
  EXPECT_EQ(asked.front(), (Vec2{360, 1000}));
  const PointerEventData* data = engine.input.Events().Pointer(0);
  // Pointer 0 keeps its data after the release, unlike the numbered fingers in
  // EachPointerIsTrackedOnItsOwn.
  ASSERT_NE(data, nullptr);

  log.clear();
  Tap({360, 1230});  // the HUD button covers the field there
  EXPECT_EQ(log, (Strings{"hud:Down", "hud:Up", "hud:Click"}));
  log.clear();
  Tap({360, 300});  // nothing at all
  EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, PointersOutsideTheScreenAreClampedOrIgnored) {
  viewport = {100, 0, 720, 1280};  // letterboxed: bars left of x 100 and right of x 820
  Canvas& canvas = MakeCanvas();
  GameObject& zone = Box(canvas, "zone", {}, {}, {}, true);
  // The zone fills the whole canvas, so a press inside the viewport cannot miss it and an empty
  // log means that the position was turned away.
  zone.GetComponent<RectTransform>()->Stretch();
  auto& rec = zone.AddComponent<Recorder>(&log);

  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  Tap({50, 600});     // in the bar
  Tap({-500, -500});  // off the window
  Tap({nan, 3});
  Tap({inf, 600});
  // No press was accepted, so this move and release belong to nothing and must not reach the zone.
  Move({900, 600});
  Up({900, 600});
  EXPECT_TRUE(log.empty());

  Down({400, 600});
  Move({5000, -300});  // dragged off the window: held at the edge
  // Right edge 100 + 720 = 820, top edge 0. Only a press has to start inside; a drag under way is
  // held to the viewport instead of being dropped.
  EXPECT_EQ(rec.last.position, (Vec2{820, 0}));
  Move({nan, nan});  // garbage keeps the last position
  EXPECT_EQ(rec.last.position, (Vec2{820, 0}));
  Up({-4000, 9000});
  // Two moves but one Drag: the one without usable numbers sends no event.
  EXPECT_EQ(log, (Strings{"zone:Down", "zone:BeginDrag", "zone:Drag", "zone:Up", "zone:EndDrag"}));
  EXPECT_EQ(rec.last.position, (Vec2{100, 1280}));
}

TEST_F(EventSystemTest, EachPointerIsTrackedOnItsOwn) {
  Canvas& canvas = MakeCanvas();
  Box(canvas, "left", {0.5f, 0.5f}, {-200, 0}, {200, 200}).AddComponent<Recorder>(&log);
  Box(canvas, "right", {0.5f, 0.5f}, {200, 0}, {200, 200}).AddComponent<Recorder>(&log);
  // Two fingers are down at once, each with its own press target and drag state.
  Down(At(160, 640), 1);
  Down(At(560, 640), 2);
  Move(At(160, 700), 1);
  // The second finger has not moved, so it still clicks while the first is in the middle of a
  // drag.
  Up(At(560, 640), 2);
  Up(At(160, 700), 1);
  EXPECT_EQ(log, (Strings{"left:Down", "right:Down", "left:BeginDrag", "left:Drag", "right:Up",
                          "right:Click", "left:Up", "left:EndDrag"}));
  // Lifted fingers are forgotten; a stray up is ignored.
  EXPECT_EQ(engine.input.Events().Pointer(1), nullptr);
  Up(At(160, 640), 7);
}

TEST_F(EventSystemTest, PressedObjectThatGoesAwayGetsNothingMore) {
  Canvas& canvas = MakeCanvas();
  GameObject& zone = Box(canvas, "zone", {0.5f, 0.5f}, {}, {400, 400});
  zone.AddComponent<Recorder>(&log);
  Down(At(360, 640));
  // Switched off between press and move: the pointer still holds the press, yet no drag, Up or
  // EndDrag may be delivered.
  zone.SetActive(false);
  Move(At(360, 700));
  Up(At(360, 700));
  EXPECT_EQ(log, (Strings{"zone:Down"}));

  zone.SetActive(true);
  log.clear();
  Down(At(360, 640));
  Move(At(360, 700));
  scene.Destroy(&zone);
  // Destruction takes effect at the end of a frame, so this one makes the object really go while
  // the pointer is still dragging it.
  engine.Frame(1.0f / 60.0f);
  Move(At(360, 720));
  Up(At(360, 720));
  EXPECT_EQ(log, (Strings{"zone:Down", "zone:BeginDrag", "zone:Drag"}));
}

TEST_F(EventSystemTest, TheMouseEntersAndLeavesWhatItHovers) {
  Canvas& canvas = MakeCanvas();
  GameObject& panel = Box(canvas, "panel", {0.5f, 0.5f}, {}, {600, 600});
  GameObject& a = Box(panel, "a", {0.5f, 0.5f}, {-150, 0}, {100, 100});
  GameObject& b = Box(panel, "b", {0.5f, 0.5f}, {150, 0}, {100, 100});
  for (GameObject* go : {&panel, &a, &b})
    go->AddComponent<Hover>(&log);
  Move(At(210, 640));
  // The panel lies under both boxes, so going from a to b neither leaves nor enters it again.
  Move(At(510, 640));
  Move(At(10, 10));
  // Both ways the innermost object is told first, then its parent.
  EXPECT_EQ(log, (Strings{"a:Enter", "panel:Enter", "a:Exit", "b:Enter", "b:Exit", "panel:Exit"}));
}

TEST_F(EventSystemTest, CancelAllEndsDragsWithoutClicks) {
  Canvas& canvas = MakeCanvas();
  Box(canvas, "zone", {0.5f, 0.5f}, {}, {400, 400}).AddComponent<Recorder>(&log);
  Down(At(360, 640));
  Move(At(360, 700));
  // Sends Up and EndDrag straight away, so a handler that began a drag can finish it. The real
  // release that follows finds nothing pressed and adds nothing.
  engine.input.Events().CancelAll();
  Up(At(360, 700));
  EXPECT_EQ(log, (Strings{"zone:Down", "zone:BeginDrag", "zone:Drag", "zone:Up", "zone:EndDrag"}));
}

}  // namespace
}  // namespace uitest
