/*
 * Builds the pause panel from the back forwards: a dimming layer over the root, then a card with
 * its header, two switch rows and three round buttons. Each control's pointer is stored in a
 * PauseView::Parts, which the view receives once the card is complete.
 */
#include "scenes/PauseViewBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/PauseView.h"
#include "screens/ToggleView.h"

namespace salvo {

namespace {

using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;
using P = ScreenParts;

}  // namespace

PauseView& PauseViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = P::Root(kit, safeArea, "Pause View");
  kit.Backdrop(root, "Dim", C::Dim);
  GameObject& card =
      kit.Card(root, "Card", A::Center, {0.0f, 20.0f}, {600.0f, 760.0f}).gameObject();
  PauseView::Parts parts;
  parts.closeButton = &P::CardHeader(kit, card, "PAUSED");
  parts.soundToggle = &P::SwitchRow(kit, card, "Sound", "sound_on", "SOUND", P::kFirstRowY);
  parts.musicToggle =
      &P::SwitchRow(kit, card, "Music", "music", "MUSIC", P::kFirstRowY - P::kRowStep);

  // One row per round button. `out` points at the field of `parts` that receives the created
  // button, so `parts` has to be declared before the table.
  struct Action {
    const char* name;
    const char* icon;
    const char* caption;
    float x;
    float diameter;
    engine::Color color;
    engine::Button** out;
  };
  const Action actions[] = {
      {"Home Button", "home", "HOME", -180.0f, 116.0f, C::Coral, &parts.homeButton},
      {"Play Button", "play", "RESUME", 0.0f, 156.0f, C::Green, &parts.playButton},
      {"Restart Button", "restart", "RESTART", 180.0f, 116.0f, C::Blue, &parts.restartButton},
  };
  // Button and caption share the row's x, which keeps each caption centred under its button
  // whatever the diameter.
  for (const Action& a : actions) {
    *a.out = &kit.IconButton(card, a.name, a.icon, A::Bottom, {a.x, 180.0f}, a.diameter, a.color);
    kit.Text(card, "Caption", a.caption, F::Caption, A::Bottom, {a.x, 66.0f}, {170.0f, 40.0f},
             C::TextSoft);
  }

  PauseView& view = root.AddComponent<PauseView>();
  view.SetView(EView::PAUSE);
  // The three action buttons are filled in by the loop, so this must come after it.
  view.Setup(parts);
  return view;
}

}  // namespace salvo
