/*
 * Draws canvases into a RecordingPainter and checks the recorded calls: their kind, order, colour
 * and pixel geometry. Each test builds a small tree with MakeCanvas and Box, calls DrawCanvases
 * for a target size or rectangle, and reads painter.calls. Canvas coordinates have y up on a 720 x
 * 1280 design and the target has y down, so expected positions are flipped and then scaled. Calls
 * pile up in the painter, so a second draw in the same test needs them cleared first.
 */
#include "engine/ui/CanvasRenderer.h"

#include "UiTestKit.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"

namespace uitest {
namespace {

using CanvasRendererTest = UiTest;
using Strings = std::vector<std::string>;

void ExpectNear(Vec2 a, Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(CanvasRendererTest, CanvasUnitsBecomeTargetPixelsWithYDown) {
  Canvas& canvas = MakeCanvas();
  Box(canvas, "box", {0.5f, 0.5f}, {}, {200, 100});  // canvas x 260..460, y 590..690
  RecordingPainter painter;

  DrawCanvases(engine, painter, Vec2{540, 960});  // a target at three quarters of the design
  ASSERT_EQ(painter.Kinds(), (Strings{"Quad"}));
  const auto& q = painter.calls[0];
  // The scale is 540 / 720 = 0.75. The left edge is 260 * 0.75 = 195, and the top edge at canvas y
  // 690 becomes (1280 - 690) * 0.75 = 442.5. Corners run clockwise on screen from the top left.
  ExpectNear(q.corners[0], {195, 442.5f});
  ExpectNear(q.corners[1], {345, 442.5f});
  ExpectNear(q.corners[2], {345, 517.5f});
  ExpectNear(q.corners[3], {195, 517.5f});

  painter.calls.clear();
  DrawCanvases(engine, painter, Rect{90, 20, 540, 960});  // letterboxed on a wider target
  // Same scale, shifted by the rectangle's origin: 195 + 90 and 442.5 + 20.
  ExpectNear(painter.calls[0].corners[0], {285, 462.5f});
}

TEST_F(CanvasRendererTest, CanvasesAndSiblingsDrawInOrderAndHiddenOnesNot) {
  // Made first but with the higher order, so it has to be drawn last, over the base canvas.
  Canvas& top = MakeCanvas("top", 10);
  Canvas& base = MakeCanvas("base", 0);
  const Color red = Color::Hex(0xff0000), green = Color::Hex(0x00ff00), blue = Color::Hex(0x0000ff),
              white = Color::White();
  Box(top, "t", {0.5f, 0.5f}, {}, {10, 10}).GetComponent<Image>()->SetColor(white);
  Box(base, "a", {0.5f, 0.5f}, {}, {10, 10}).GetComponent<Image>()->SetColor(red);
  GameObject& hidden = Box(base, "b", {0.5f, 0.5f}, {}, {10, 10});
  hidden.GetComponent<Image>()->SetColor(green);
  hidden.SetActive(false);
  GameObject& off = Box(base, "off", {0.5f, 0.5f}, {}, {10, 10});
  off.GetComponent<Image>()->SetEnabled(false);
  Box(base, "c", {0.5f, 0.5f}, {}, {10, 10}).GetComponent<Image>()->SetColor(blue);
  RecordingPainter painter;
  DrawCanvases(engine, painter, Vec2{720, 1280});
  // An inactive object and a disabled image leave no call behind, which leaves red and blue in
  // sibling order, then white from the top canvas.
  ASSERT_EQ(painter.calls.size(), 3u);
  EXPECT_EQ(painter.calls[0].color, red);
  EXPECT_EQ(painter.calls[1].color, blue);
  EXPECT_EQ(painter.calls[2].color, white);
}

TEST_F(CanvasRendererTest, CanvasGroupAlphasMultiplyIntoTheColour) {
  Canvas& canvas = MakeCanvas();
  GameObject& outer = Box(canvas, "outer", {0.5f, 0.5f}, {}, {300, 300}, false);
  GameObject& inner = Box(outer, "inner", {0.5f, 0.5f}, {}, {200, 200}, false);
  Image& image = *Box(inner, "image", {0.5f, 0.5f}, {}, {100, 100}).GetComponent<Image>();
  image.SetColor({1, 1, 1, 0.8f});
  outer.AddComponent<CanvasGroup>().SetAlpha(0.5f);
  auto& innerGroup = inner.AddComponent<CanvasGroup>();
  innerGroup.SetAlpha(0.5f);
  RecordingPainter painter;
  DrawCanvases(engine, painter, Vec2{720, 1280});
  ASSERT_EQ(painter.calls.size(), 1u);
  // 0.8 of the image times 0.5 for each of the two nested groups.
  EXPECT_NEAR(painter.calls[0].color.a, 0.2f, 1e-6f);
  innerGroup.SetAlpha(0);  // faded out: nothing is drawn
  painter.calls.clear();
  DrawCanvases(engine, painter, Vec2{720, 1280});
  EXPECT_TRUE(painter.calls.empty());
}

TEST_F(CanvasRendererTest, LabelsDrawTheirTextAtTheScaledFontSize) {
  Canvas& canvas = MakeCanvas();
  GameObject& go = Box(canvas, "title", {0.5f, 0.5f}, {}, {400, 100}, false);
  Label& label = go.AddComponent<Label>();
  label.SetText("Level 12");
  label.SetFontSize(40);
  RecordingPainter painter;
  DrawCanvases(engine, painter, Vec2{540, 960});
  ASSERT_EQ(painter.Kinds(), (Strings{"Text"}));
  EXPECT_EQ(painter.calls[0].text, "Level 12");
  // 40 * 0.75 = 30; the box shrinks by the same factor, from 400 x 100 to 300 x 75.
  EXPECT_FLOAT_EQ(painter.calls[0].sizePx, 30);
  ExpectRectNear(painter.calls[0].rect, {120, 442.5f, 300, 75});

  label.SetText("one\ntwo");
  painter.calls.clear();
  DrawCanvases(engine, painter, Vec2{540, 960});
  ASSERT_EQ(painter.Kinds(), (Strings{"Text", "Text"}));
  EXPECT_EQ(painter.calls[1].text, "two");
  // Lines are 1.2 font sizes apart: 30 * 1.2 = 36. The newline splits the text into one call per
  // line.
  EXPECT_NEAR(painter.calls[1].rect.y - painter.calls[0].rect.y, 36, 1e-3f);
}

TEST_F(CanvasRendererTest, ScrollViewsClipTheirContent) {
  Canvas& canvas = MakeCanvas();
  GameObject& list = Box(canvas, "list", {0.5f, 0.5f}, {}, {600, 800});
  GameObject& content = Box(list, "content", {0.5f, 0.5f}, {}, {600, 2000}, false);
  Box(content, "tile", {0.5f, 0.5f}, {}, {100, 100});
  list.AddComponent<ScrollView>().SetContent(content.GetComponent<RectTransform>());
  Box(canvas, "after", {0.5f, 0.5f}, {}, {10, 10});
  RecordingPainter painter;
  DrawCanvases(engine, painter, Vec2{720, 1280});
  // The list's own image comes before the clip, so the clip holds its children only. The content
  // has no image and adds no call, and the clip is popped before the next sibling draws.
  EXPECT_EQ(painter.Kinds(), (Strings{"Quad", "PushClip", "Quad", "PopClip", "Quad"}));
  // The target has the design size, so nothing is scaled: the 600 x 800 list centred on 360, 640
  // starts at 60, 240.
  ExpectRectNear(painter.calls[1].rect, {60, 240, 600, 800});
}

TEST_F(CanvasRendererTest, SlicedAndFilledImagesUseTheirSprites) {
  Canvas& canvas = MakeCanvas();
  // The images are given the address of this local, so it has to live until the draw is done.
  Sprite panel;
  panel.name = "panel";
  panel.page = 0;
  panel.uv = {0, 0, 0.5f, 0.5f};
  panel.pixelSize = {64, 64};
  panel.border[0] = panel.border[1] = panel.border[2] = panel.border[3] = 16;
  Image& sliced = *Box(canvas, "sliced", {0.5f, 0.5f}, {}, {200, 100}).GetComponent<Image>();
  sliced.SetSprite(&panel);
  sliced.SetType(Image::Type::Sliced);
  Image& bar = *Box(canvas, "bar", {0.5f, 0.5f}, {}, {200, 100}).GetComponent<Image>();
  bar.SetSprite(&panel);
  bar.SetType(Image::Type::Filled);
  bar.SetFillAmount(0.25f);
  Image& timer = *Box(canvas, "timer", {0.5f, 0.5f}, {}, {100, 100}).GetComponent<Image>();
  // This one has no sprite; a radial fill still has to be drawn, as triangles instead of a quad.
  timer.SetType(Image::Type::Filled);
  timer.SetFillMethod(Image::FillMethod::Radial360);
  timer.SetFillAmount(0.5f);

  RecordingPainter painter;
  DrawCanvases(engine, painter, Vec2{720, 1280});
  ASSERT_EQ(painter.Kinds(), (Strings{"Sliced", "Quad", "Triangles"}));
  ExpectRectNear(painter.calls[0].rect, {260, 590, 200, 100});
  // The bar starts at x 260 and is 200 wide, so a fill of 0.25 ends at 260 + 50. The uv width is
  // cut by the same share, 0.5 * 0.25 = 0.125, so the picture is cropped and not squeezed.
  ExpectNear(painter.calls[1].corners[1], {310, 590});        // a quarter of the width
  ExpectRectNear(painter.calls[1].uv, {0, 0, 0.125f, 0.5f});  // and of the picture
  EXPECT_GT(painter.calls[2].sizePx, 0);
}

}  // namespace
}  // namespace uitest
