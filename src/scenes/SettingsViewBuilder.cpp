/*
 * Assembles the settings screen from shared card pieces and UI kit widgets. Pointers to the
 * controls are gathered in one Parts value while the hierarchy is built, then handed to the
 * SettingsView on the root in a single Setup call. No press handlers are attached here.
 */
#include "scenes/SettingsViewBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/SettingsView.h"
#include "screens/ToggleView.h"

namespace salvo {

namespace {

using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;
using P = ScreenParts;

}  // namespace

SettingsView& SettingsViewBuilder::Build(UiKit& kit, GameObject& safeArea, const Configs* configs) {
  GameObject& root = P::Root(kit, safeArea, "Settings View");
  // Comes before the card, since what is built later covers what came before.
  kit.Backdrop(root, "Dim", C::Dim);
  // The added row step makes room for a third switch row: 720 + 134 = 854 high.
  GameObject& card =
      kit.Card(root, "Card", A::Center, {0.0f, 20.0f}, {600.0f, 720.0f + P::kRowStep}).gameObject();
  SettingsView::Parts parts;
  parts.configs = configs;
  parts.closeButton = &P::CardHeader(kit, card, "SETTINGS");
  parts.soundToggle = &P::SwitchRow(kit, card, "Sound", "sound_on", "SOUND", P::kFirstRowY);
  parts.musicToggle =
      &P::SwitchRow(kit, card, "Music", "music", "MUSIC", P::kFirstRowY - P::kRowStep);
  parts.trackingToggle =
      &P::SwitchRow(kit, card, "Tracking", "lock", "TRACKING", P::kFirstRowY - 2.0f * P::kRowStep);
  // Three steps below the first row plus a gap of 10: -230 - 402 - 10 = -642.
  parts.shareButton =
      &kit.TextButton(card, "Share Button", "SHARE", "share", A::Top,
                      {0.0f, P::kFirstRowY - 3.0f * P::kRowStep - 10.0f}, P::kRow, C::Blue);

  // The version line; its whole width takes the taps that open the developer screen.
  GameObject& version = kit.Box(card, "App Version", A::Bottom, {0.0f, 62.0f}, {540.0f, 64.0f});
  // Fully transparent, so the line gets a hit area without a visible plate.
  engine::Image& hit = version.AddComponent<engine::Image>();
  hit.SetColor(engine::Color::Clear());
  parts.appVersion = &kit.Text(version, "Text", "APP VERSION", F::Caption, A::Center, {},
                               {540.0f, 64.0f}, C::TextMuted, false);
  engine::Button& versionButton = version.AddComponent<engine::Button>();
  // A scale of 1 keeps the line from changing size when pressed.
  versionButton.SetPressedScale(1.0f);
  parts.appVersionButton = &versionButton;

  SettingsView& view = root.AddComponent<SettingsView>();
  view.SetView(EView::SETTINGS);
  view.Setup(parts);
  return view;
}

}  // namespace salvo
