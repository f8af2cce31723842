/*
 * Builds a dotted line and a hand inside one container and gives AimHintView the handles to show,
 * turn and move them. The container is inactive on return, while the object with the view stays
 * active.
 */
#include "scenes/AimHintBuilder.h"

#include <string>

#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiKit.h"
#include "screens/AimHintView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using Colors = UiKit::Colors;

constexpr int kDots = 9;
constexpr float kDotGap = 42.0f;
constexpr float kDotSize = 16.0f;
constexpr float kHandSize = 120.0f;
constexpr float kHandBelow = 150.0f;

}  // namespace

AimHintView& AimHintBuilder::Build(UiKit& kit, GameObject& parent, Vec2 anchor, Vec2 pos) {
  engine::Scene::ConstructionScope scope(kit.scene());
  GameObject& root = kit.Box(parent, "AimHint", anchor, pos, {0.0f, 0.0f});
  AimHintView& view = root.AddComponent<AimHintView>();
  GameObject& container = kit.Box(root, "Container", UiKit::Anchor::Center, {}, {0.0f, 0.0f});

  // The aim turns about its bottom end, where the cannon is.
  GameObject& aim =
      kit.Box(container, "Aim", UiKit::Anchor::Center, {}, {kDotSize, kDotGap * kDots});
  aim.GetComponent<engine::RectTransform>()->SetPivot({0.5f, 0.0f});
  for (int i = 0; i < kDots; ++i) {
    // Runs from 0 at the nearest dot to 1 at the farthest, shrinking the dots from 16 to 10.4
    // units and fading them from 0.9 to 0.3 alpha. It needs kDots of at least 2: a single dot
    // would give 0 / 0.
    float t = static_cast<float>(i) / static_cast<float>(kDots - 1);
    // Half a gap of offset puts the centres at 21, 63 and so on up to 357 within the 378-unit
    // line.
    kit.Icon(aim, "Dot " + std::to_string(i), "circle", UiKit::Anchor::Bottom,
             {0.0f, kDotGap * (static_cast<float>(i) + 0.5f)}, kDotSize * (1.0f - 0.35f * t),
             Colors::Text.WithAlpha(0.9f - 0.6f * t));
  }
  engine::Image& hand = kit.Icon(container, "Hand", "hand", UiKit::Anchor::Center,
                                 {20.0f, -kHandBelow}, kHandSize, Colors::Text);

  view.SetContainer(&container);
  view.SetAim(&aim.transform());
  view.SetHand(&hand.transform());
  container.SetActive(false);
  return view;
}

}  // namespace salvo
