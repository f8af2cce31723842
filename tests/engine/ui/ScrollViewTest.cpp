/*
 * Tests scrolling together with the grid and column layouts that give content its size. Build
 * makes a list whose content hangs from the top edge and grows downwards, so the content's
 * anchored y is 0 at the top and rises by as much as has been scrolled, up to the hidden length.
 * The tests set positions, drag, fling, turn the wheel and tap, then read back that y, the tiles'
 * rects or the clicks. A canvas unit is one pixel with the default viewport, and the drag
 * distances rely on that.
 */
#include "engine/ui/ScrollView.h"

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace uitest {
namespace {

class ScrollViewTest : public UiTest {
 protected:
  // Turns a canvas point (y up) into the screen point (y down) that the press helpers take. It
  // holds only for the 720 x 1280 viewport, where the scale is 1 and there is no offset.
  static Vec2 At(float x, float y) { return {x, 1280 - y}; }

  // A 600 x 800 list (canvas x 60..660, y 240..1040) of `count` tiles in a three-column grid.
  void Build(int count) {
    Canvas& canvas = MakeCanvas();
    GameObject& list = Box(canvas, "list", {0.5f, 0.5f}, {}, {600, 800});
    GameObject& holder = Box(list, "content", {}, {}, {}, false);
    RectTransform& crt = *holder.GetComponent<RectTransform>();
    // Anchored along the top edge with the pivot on it, the content keeps its top in place when
    // the grid changes its height. A centred pivot would let it grow both ways and spoil the
    // starting position.
    crt.SetAnchors({0, 1}, {1, 1});
    crt.SetPivot({0.5f, 1});
    crt.SetSizeDelta({0, 0});
    crt.SetAnchoredPosition({0, 0});
    grid = &holder.AddComponent<GridLayoutGroup>();
    // Three cells and two gaps take 3 x 180 + 2 x 30 = 600, exactly the width of the list.
    grid->SetCellSize({180, 180});
    grid->SetSpacing({30, 30});
    grid->SetConstraint(GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(3);
    grid->SetPadding({0, 0, 15, 15});
    grid->SetFitContent(true);
    for (int i = 0; i < count; ++i) {
      // The size given here does not last: the grid lays the tiles out as 180 x 180 cells.
      GameObject& tile = Box(holder, "tile", {0.5f, 0.5f}, {}, {10, 10});
      tiles.push_back(tile.GetComponent<RectTransform>());
    }
    view = &list.AddComponent<ScrollView>();
    view->SetContent(&crt);
    content = &crt;
  }

  ScrollView* view = nullptr;
  GridLayoutGroup* grid = nullptr;
  RectTransform* content = nullptr;
  std::vector<RectTransform*> tiles;
};

TEST_F(ScrollViewTest, GridPlacesCellsRowByRowAndFitsTheContent) {
  Build(20);
  LayoutGroup::ApplyTree(content->gameObject());
  // Seven rows: 15 + 7 x 180 + 6 x 30 + 15.
  EXPECT_NEAR(content->Size().y, 1470, 1e-3f);
  struct Case {
    int index;
    Rect rect;
  };
  // Index 19 is row 6, column 1, counted from 0: x is 60 + 210 = 270, and its top is 1040 - 15 - 6
  // x 210 = -235, so its bottom is -415. Cells far below the list still get their true place.
  const Case cases[] = {{0, {60, 845, 180, 180}},
                        {2, {480, 845, 180, 180}},
                        {4, {270, 635, 180, 180}},
                        {19, {270, -415, 180, 180}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    ExpectRectNear(tiles[static_cast<size_t>(c.index)]->CanvasRect(), c.rect);
  }
  // Centred, with as many columns as fit: two of 180 + 30 in 480 units.
  grid->SetConstraint(GridLayoutGroup::Constraint::Flexible);
  grid->SetPadding({60, 60, 0, 0});
  grid->SetChildAlignment(LayoutGroup::Alignment::UpperCenter);
  grid->Apply();
  // 600 - 60 - 60 = 480 holds 2 x 180 + 30 = 390, while a third column would need 600. The
  // alignment splits the 90 left over, 45 on each side.
  EXPECT_EQ(grid->Columns(), 2);
  ExpectRectNear(tiles[1]->CanvasRect(), {60 + 60 + 45 + 210, 860, 180, 180});
  // Hidden tiles leave no hole.
  tiles[0]->gameObject().SetActive(false);
  grid->Apply();
  ExpectRectNear(tiles[1]->CanvasRect(), {60 + 60 + 45, 860, 180, 180});
}

TEST_F(ScrollViewTest, VerticalLayoutStacksActiveChildrenAtTheirHeights) {
  Canvas& canvas = MakeCanvas();
  GameObject& column = Box(canvas, "column", {0.5f, 1}, {0, -100}, {400, 10}, false);
  column.GetComponent<RectTransform>()->SetPivot({0.5f, 1});
  auto& layout = column.AddComponent<VerticalLayoutGroup>();
  layout.SetPadding({10, 10, 10, 10});
  layout.SetSpacing(5);
  layout.SetFitContent(true);
  RectTransform* a = Box(column, "a", {}, {}, {50, 50}).GetComponent<RectTransform>();
  RectTransform* b = Box(column, "b", {}, {}, {50, 100}).GetComponent<RectTransform>();
  Box(column, "hidden", {}, {}, {50, 500}).SetActive(false);
  RectTransform* c = Box(column, "c", {}, {}, {50, 30}).GetComponent<RectTransform>();
  // The hidden child counts for neither height nor gap: 10 + 50 + 5 + 100 + 5 + 30 + 10 = 210. The
  // others are widened from 50 to 400 - 20 = 380.
  layout.Apply();
  // The column's top edge is at 1180 on the canvas.
  ExpectRectNear(a->CanvasRect(), {170, 1120, 380, 50});
  ExpectRectNear(b->CanvasRect(), {170, 1015, 380, 100});
  ExpectRectNear(c->CanvasRect(), {170, 980, 380, 30});
  EXPECT_NEAR(column.GetComponent<RectTransform>()->Size().y, 210, 1e-3f);
}

TEST_F(ScrollViewTest, NormalisedPositionRunsFromTheBottomEndToTheTopEnd) {
  Build(20);  // 670 units of content hidden below the viewport
  EXPECT_NEAR(view->VerticalNormalizedPosition(), 1.0f, 1e-4f);
  view->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->AnchoredPosition().y, 670, 1e-3f);
  EXPECT_NEAR(view->VerticalNormalizedPosition(), 0.0f, 1e-4f);
  view->SetVerticalNormalizedPosition(0.25f);
  // 1 is the top and 0 the bottom, so 0.25 leaves 0.75 x 670 = 502.5 scrolled.
  EXPECT_NEAR(content->AnchoredPosition().y, 502.5f, 1e-3f);
  view->SetNormalizedPosition({0, 1});
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
  // Out-of-range values are held to the ends.
  view->SetVerticalNormalizedPosition(-3);
  EXPECT_NEAR(content->AnchoredPosition().y, 670, 1e-3f);
}

TEST_F(ScrollViewTest, ShortContentHasNothingToScroll) {
  Build(3);  // one row: shorter than the viewport
  // The content is 15 + 180 + 15 = 210 high against 800. The hidden length must count as zero, not
  // as 210 - 800 = -590.
  view->SetNormalizedPosition({0, 0});
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
  Drag(At(360, 900), At(360, 300));
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollViewTest, DraggingScrollsWithinTheEnds) {
  Build(20);
  // With inertia the content could coast on after the release and miss the exact distances below.
  view->SetInertia(false);
  // Four moves of 75; the drag starts at the first one, past the threshold.
  Drag(At(360, 500), At(360, 800), 4);
  EXPECT_NEAR(content->AnchoredPosition().y, 225, 1e-3f);
  // Moves of 175, of which three count: 225 + 525 = 750, held at 670.
  Drag(At(360, 300), At(360, 1000), 4);  // far past the end
  EXPECT_NEAR(content->AnchoredPosition().y, 670, 1e-3f);
  // Moves of 225: the three that count pull back 675, just enough for the 670.
  Drag(At(360, 1000), At(360, 100), 4);
  EXPECT_NEAR(content->AnchoredPosition().y, 0, 1e-3f);
}

TEST_F(ScrollViewTest, AFlungListCoastsSlowsDownAndStopsAtTheEnd) {
  Build(20);
  Drag(At(360, 300), At(360, 540), 4);
  float released = content->AnchoredPosition().y;
  EXPECT_GT(view->Velocity().y, 0.0f);
  float last = released;
  // Four seconds of frames. The list must not turn back or pass the end, and its velocity must
  // finish at exactly zero instead of fading for ever.
  for (int i = 0; i < 240; ++i) {
    engine.Frame(1.0f / 60.0f);
    float now = content->AnchoredPosition().y;
    EXPECT_GE(now, last - 1e-3f);
    EXPECT_LE(now, 670 + 1e-3f);
    last = now;
  }
  EXPECT_GT(last, released);
  EXPECT_EQ(view->Velocity(), (Vec2{}));
  // Coasting runs on real time: a frozen game still scrolls its lists.
  engine.time.SetTimeScale(0);
  // Back to the top first, since at the end there would be no room left to coast.
  view->SetVerticalNormalizedPosition(1);
  view->SetVelocity({0, 2000});
  engine.Frame(1.0f / 60.0f);
  EXPECT_GT(content->AnchoredPosition().y, 0.0f);
}

TEST_F(ScrollViewTest, WheelScrollsAndTilesStillTakeTaps) {
  Build(20);
  Button& button = tiles[0]->gameObject().AddComponent<Button>();
  int clicks = 0;
  button.onClick.AddListener([&] { ++clicks; });
  engine.input.PushScroll(At(360, 640), {0, -2});
  engine.Frame(1.0f / 60.0f);
  // A wheel step of -2 moves the content by 80, so one step is worth 40 units.
  EXPECT_NEAR(content->AnchoredPosition().y, 80, 1e-3f);
  view->SetNormalizedPosition({0, 1});
  // With the list back at the top, the first tile spans x 60..240 and y 845..1025, and this is its
  // centre.
  Tap(At(150, 935));
  EXPECT_EQ(clicks, 1);
  // The same press turned into a drag belongs to the list, so the button under it must not click.
  Drag(At(150, 935), At(150, 700));
  EXPECT_EQ(clicks, 1);
  // A tile scrolled out of the viewport is clipped: no press reaches it there.
  view->SetNormalizedPosition({0, 0});
  Tap(At(150, 1100));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace uitest
