/*
 * Assembles repeated screen pieces from UiKit widgets under an object the caller passes in. No
 * state is kept between calls: each piece adds its children and hands back just the part the
 * caller has to work with, such as a close button or a switch. A screen starts with its root, and
 * the other pieces then hang from that root or from a card inside it.
 */
#include "scenes/ScreenParts.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiKit.h"
#include "screens/ToggleView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

}  // namespace

GameObject& ScreenParts::Root(UiKit& kit, GameObject& safeArea, const char* name) {
  GameObject& root = kit.Stretched(safeArea, name);
  // Closed while still empty, so the caller fills a hidden screen and has to open it explicitly.
  root.SetActive(false);
  return root;
}

void ScreenParts::Decorate(UiKit& kit, GameObject& parent, unsigned seed) {
  const Color palette[] = {C::Coral, C::Amber, C::Green, C::Blue, C::Violet};
  struct Tile {
    Vec2 anchor;
    Vec2 pos;
    float size;
    float angle;
  };
  const Tile tiles[] = {
      {A::TopLeft, {70.0f, -120.0f}, 90.0f, 14.0f},
      {A::TopLeft, {150.0f, -300.0f}, 54.0f, -8.0f},
      {A::TopRight, {-90.0f, -190.0f}, 70.0f, 22.0f},
      {A::TopRight, {-40.0f, -400.0f}, 48.0f, -18.0f},
      {A::Left, {30.0f, -60.0f}, 64.0f, 30.0f},
      {A::Right, {-50.0f, 80.0f}, 80.0f, -12.0f},
      {{0.0f, 0.0f}, {90.0f, 130.0f}, 72.0f, -24.0f},
      {{1.0f, 0.0f}, {-120.0f, 90.0f}, 58.0f, 10.0f},
  };
  // The seed shifts where the colour cycle starts, so two screens can share the layout and still
  // differ. Seed 3 begins with blue, violet, coral; with eight tiles and five colours, the first
  // three colours come round again.
  unsigned i = seed;
  for (const Tile& t : tiles) {
    engine::Image& tile = kit.Rounded(parent, "Tile", t.anchor, t.pos, {t.size, t.size},
                                      palette[i++ % 5].WithAlpha(0.16f));
    tile.SetSprite(kit.graphics().GetSprite("brick"));
    tile.SetType(engine::Image::Type::Simple);  // square tiles need no slicing, and show no seam
    tile.SetRaycastTarget(false);
    tile.transform().SetLocalRotation(t.angle);
  }
}

// Only the button is returned; the title keeps the text given here.
engine::Button& ScreenParts::CardHeader(UiKit& kit, GameObject& card, const char* title) {
  kit.Text(card, "Title", title, F::Title, A::Top, {0.0f, -92.0f}, {440.0f, 80.0f});
  return kit.IconButton(card, "Close Button", "close", A::TopRight, {-62.0f, -62.0f}, 84.0f,
                        C::SurfaceRaised, C::TextSoft);
}

ToggleView& ScreenParts::SwitchRow(UiKit& kit, GameObject& card, const char* name, const char* icon,
                                   const char* caption, float y) {
  // `y` is measured from the card's top edge, so rows further down take more negative values.
  engine::Image& row = kit.Rounded(card, name, A::Top, {0.0f, y}, kRow, C::SurfaceRaised);
  row.SetRaycastTarget(false);
  GameObject& go = row.gameObject();
  kit.Icon(go, "Icon", icon, A::Left, {58.0f, 0.0f}, 50.0f, C::TextSoft);
  kit.Text(go, "Caption", caption, F::Body, A::Left, {204.0f, 0.0f}, {200.0f, 60.0f}, C::Text, true,
           engine::TextAlign::Left);
  return kit.Switch(go, "Switch", A::Right, {-113.0f, 0.0f});
}

}  // namespace salvo
