/*
 * Builds the ability row, the stop-balls button and its hint from sprites, texts and circle
 * colliders, and wires them into one AbilitiesButtonsView. MakeButton assembles a single round
 * button; Build calls it for the four entries of kLooks and once more for the stop button, then
 * hands the results to the view. The buttons and the hint's picture are inactive when Build
 * returns, so showing them is left to later code.
 */
#include "scenes/AbilitiesButtonsBuilder.h"

#include <string>

#include "content/PhysicsLayers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/Scene.h"
#include "field/AbilitiesButtonsView.h"
#include "field/SpriteButton.h"
#include "field/StopBallsHintView.h"
#include "scenes/UiKit.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Colors = UiKit::Colors;

// World units: the row sits under the bottom panel's start line, centred on the field.
constexpr float kRowY = -4.38f;
constexpr float kSpacing = 1.18f;
constexpr float kDiameter = 0.78f;
constexpr float kIconSize = 0.42f;
constexpr int kSortingOrder = 40;
// At the row's height and 0.18 to the right of the fourth ability, whose centre is (3 - 1.5) *
// 1.18 = 1.77, so the two would overlap if both were active.
constexpr Vec2 kStopPosition{1.95f, kRowY};

struct AbilityLook {
  const char* name;
  const char* icon;  // empty: a caption instead
  const char* caption;
  Color color;
};
// The index is the link to the view: Build passes entries 0 to 3 to SetButtons in this order, so
// swapping two rows here gives two buttons each other's look.
constexpr AbilityLook kLooks[] = {
    {"Bomb", "bomb", "", Colors::Coral},
    {"Line Down", "arrow_down", "", Colors::Blue},
    {"Devide Numbers", "divide", "", Colors::Violet},
    {"Increase Balls", "", "+50", Colors::Amber},
};

// The returned SpriteButton, the face and the collider share one object, with the rim and the mark
// as its children, so hiding or scaling that object takes the whole button along. `icon` must not
// be null: its first character is read to choose between sprite and caption.
SpriteButton& MakeButton(engine::Scene& scene, engine::Graphics& graphics, GameObject& parent,
                         const std::string& name, Vec2 position, Color color, const char* icon,
                         const char* caption) {
  GameObject& go = scene.CreateObject(name, &parent.transform());
  go.transform().SetLocalPosition(position);
  go.transform().SetLocalScale(
      {AbilitiesButtonsView::SHOWN_SCALE, AbilitiesButtonsView::SHOWN_SCALE});
  // A darker rim under the face gives the flat button a little depth.
  GameObject& rim = scene.CreateObject("Rim", &go.transform());
  // Lowered by 0.045 so that a thin crescent of the rim shows below a face of the same size.
  rim.transform().SetLocalPosition({0.0f, -0.045f});
  auto& rimSprite = rim.AddComponent<engine::SpriteRenderer>();
  rimSprite.SetSprite(graphics.GetSprite("circle"));
  rimSprite.SetSize({kDiameter, kDiameter});
  rimSprite.SetColor(Color::Lerp(color, Colors::BackgroundDeep, 0.55f));
  rimSprite.SetSortingOrder(kSortingOrder);
  auto& face = go.AddComponent<engine::SpriteRenderer>();
  face.SetSprite(graphics.GetSprite("circle"));
  face.SetSize({kDiameter, kDiameter});
  face.SetColor(color);
  face.SetSortingOrder(kSortingOrder + 1);
  GameObject& mark = scene.CreateObject("Icon", &go.transform());
  if (icon[0] != '\0') {
    auto& sprite = mark.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(graphics.GetSprite(icon));
    sprite.SetSize({kIconSize, kIconSize});
    sprite.SetColor(Colors::Text);
    sprite.SetSortingOrder(kSortingOrder + 2);
  } else {
    auto& text = mark.AddComponent<engine::TextRenderer>();
    text.SetText(caption);
    text.SetFontSize(0.3f);
    text.SetBold(true);
    text.SetColor(Colors::Text);
    text.SetSortingOrder(kSortingOrder + 2);
  }
  // The field's pointer picker takes presses only on the UI layer.
  go.SetLayer(PhysicsLayers::UI);
  // 0.78 * 0.5 = 0.39, the radius of the face; the sliver of rim below it lies outside the press
  // area.
  go.AddComponent<engine::CircleCollider2D>().SetRadius(kDiameter * 0.5f);
  return go.AddComponent<SpriteButton>();
}

}  // namespace

AbilitiesButtonsView& AbilitiesButtonsBuilder::Build(engine::Scene& scene,
                                                     engine::Graphics& graphics,
                                                     GameObject* parent) {
  engine::Scene::ConstructionScope scope(scene);
  GameObject& root =
      scene.CreateObject("AbilitiesButtons", parent ? &parent->transform() : nullptr);
  AbilitiesButtonsView& view = root.AddComponent<AbilitiesButtonsView>();

  SpriteButton* abilities[4] = {};
  for (int i = 0; i < 4; ++i) {
    const AbilityLook& look = kLooks[i];
    // Centres fall at -1.77, -0.59, 0.59 and 1.77; subtracting 1.5, half the last index, keeps the
    // row symmetric about x = 0.
    Vec2 at{(static_cast<float>(i) - 1.5f) * kSpacing, kRowY};
    abilities[i] =
        &MakeButton(scene, graphics, root, look.name, at, look.color, look.icon, look.caption);
    abilities[i]->gameObject().SetActive(false);
  }
  view.SetButtons(abilities[0], abilities[1], abilities[2], abilities[3]);

  SpriteButton& stop = MakeButton(scene, graphics, root, "Stop Balls", kStopPosition,
                                  Colors::SurfaceRaised, "recall", "");
  view.SetStopBalls(&stop);

  // The hint: a hand at the stop button's lower right, its finger on the button.
  GameObject& hintRoot = scene.CreateObject("StopBallsHint", &root.transform());
  StopBallsHintView& hint = hintRoot.AddComponent<StopBallsHintView>();
  GameObject& container = scene.CreateObject("Container", &hintRoot.transform());
  container.transform().SetLocalPosition(kStopPosition + Vec2{0.2f, 0.02f});
  GameObject& hand = scene.CreateObject("Hand", &container.transform());
  // The offset is asked from the hint, so the built pose has the same source as the view's own.
  hand.transform().SetLocalPosition(hint.HandLocalPosition());
  auto& handSprite = hand.AddComponent<engine::SpriteRenderer>();
  handSprite.SetSprite(graphics.GetSprite("hand"));
  handSprite.SetSize({0.55f, 0.55f});
  handSprite.SetSortingOrder(kSortingOrder + 5);
  hint.SetContainer(&container);
  hint.SetHand(&hand.transform());
  hint.SetButton(&stop.transform());
  view.SetStopBallsHintView(&hint);
  // Switches off the container and not hintRoot, so the object that carries StopBallsHintView
  // stays active while its picture is hidden.
  container.SetActive(false);
  stop.gameObject().SetActive(false);
  return view;
}

}  // namespace salvo
