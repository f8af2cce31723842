// The pause and settings cards.
#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreensBuilder.h"
#include "screens/PauseView.h"
#include "screens/SettingsView.h"
#include "screens/ToggleView.h"
#include "screens/ViewManager.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

// A step of 134 under rows 112 high leaves a gap of 22. The first two rows lie at -230 and -364
// from the card's top; a change to the step moves the music row and the share button together.
constexpr Vec2 kRow{520.0f, 112.0f};
constexpr float kFirstRowY = -230.0f;
constexpr float kRowStep = 134.0f;

}  // namespace

// The close button is returned for the caller to store in its view's parts; nothing is attached to
// it here.
engine::Button& ScreensBuilder::CardHeader(GameObject& card, const char* title) {
  kit_.Text(card, "Title", title, F::Title, A::Top, {0.0f, -92.0f}, {440.0f, 80.0f});
  return kit_.IconButton(card, "Close Button", "close", A::TopRight, {-62.0f, -62.0f}, 84.0f,
                         C::SurfaceRaised, C::TextSoft);
}

ToggleView& ScreensBuilder::SwitchRow(GameObject& card, const char* name, const char* icon,
                                      const char* caption, float y) {
  engine::Image& row = kit_.Rounded(card, name, A::Top, {0.0f, y}, kRow, C::SurfaceRaised);
  // The row's fill is decoration and must not catch taps meant for the switch on it.
  row.SetRaycastTarget(false);
  GameObject& go = row.gameObject();
  kit_.Icon(go, "Icon", icon, A::Left, {58.0f, 0.0f}, 50.0f, C::TextSoft);
  kit_.Text(go, "Caption", caption, F::Body, A::Left, {204.0f, 0.0f}, {200.0f, 60.0f}, C::Text,
            true, engine::TextAlign::Left);
  return kit_.Switch(go, "Switch", A::Right, {-113.0f, 0.0f});
}

// The parts struct is filled step by step and handed to the view in one go, so every button and
// toggle has to be made before Setup is called.
PauseView& ScreensBuilder::BuildPause() {
  GameObject& root = ScreenRoot("Pause View");
  kit_.Backdrop(root, "Dim", C::Dim);
  GameObject& card =
      kit_.Card(root, "Card", A::Center, {0.0f, 20.0f}, {600.0f, 760.0f}).gameObject();
  PauseView::Parts parts;
  parts.closeButton = &CardHeader(card, "PAUSED");
  parts.soundToggle = &SwitchRow(card, "Sound", "sound_on", "SOUND", kFirstRowY);
  parts.musicToggle = &SwitchRow(card, "Music", "music", "MUSIC", kFirstRowY - kRowStep);

  struct Action {
    const char* name;
    const char* icon;
    const char* caption;
    float x;
    float diameter;
    engine::Color color;
    // Points at the field of `parts` that receives the button, which lets one loop create all
    // three buttons and still store each in its own place.
    engine::Button** out;
  };
  // Resume is the main choice, so it is larger and in the middle. With diameters of 116 and 156 at
  // a spacing of 180, 44 units remain between neighbours; the captions, 170 wide, stay 10 apart.
  const Action actions[] = {
      {"Home Button", "home", "HOME", -180.0f, 116.0f, C::Coral, &parts.homeButton},
      {"Play Button", "play", "RESUME", 0.0f, 156.0f, C::Green, &parts.playButton},
      {"Restart Button", "restart", "RESTART", 180.0f, 116.0f, C::Blue, &parts.restartButton},
  };
  for (const Action& a : actions) {
    *a.out = &kit_.IconButton(card, a.name, a.icon, A::Bottom, {a.x, 180.0f}, a.diameter, a.color);
    kit_.Text(card, "Caption", a.caption, F::Caption, A::Bottom, {a.x, 66.0f}, {170.0f, 40.0f},
              C::TextSoft);
  }

  PauseView& view = root.AddComponent<PauseView>();
  view.SetView(EView::PAUSE);
  view.Setup(parts);
  viewManager_->AddView(view);
  return view;
}

SettingsView& ScreensBuilder::BuildSettings() {
  GameObject& root = ScreenRoot("Settings View");
  kit_.Backdrop(root, "Dim", C::Dim);
  GameObject& card =
      kit_.Card(root, "Card", A::Center, {0.0f, 20.0f}, {600.0f, 720.0f}).gameObject();
  SettingsView::Parts parts;
  // Passed on as the context holds it, which is null if the caller set none.
  parts.configs = context_.configs;
  parts.closeButton = &CardHeader(card, "SETTINGS");
  parts.soundToggle = &SwitchRow(card, "Sound", "sound_on", "SOUND", kFirstRowY);
  parts.musicToggle = &SwitchRow(card, "Music", "music", "MUSIC", kFirstRowY - kRowStep);
  // Takes the place of a third row and uses the same size, set 10 units lower to part it from the
  // switches: -230 - 268 - 10 = -508.
  parts.shareButton = &kit_.TextButton(card, "Share Button", "SHARE", "share", A::Top,
                                       {0.0f, kFirstRowY - 2.0f * kRowStep - 10.0f}, kRow, C::Blue);

  // The version line; its whole width takes the taps that open the developer screen.
  GameObject& version = kit_.Box(card, "App Version", A::Bottom, {0.0f, 62.0f}, {540.0f, 64.0f});
  // A fully transparent image draws nothing but still gives the button an area to be hit, so taps
  // beside the letters count as well.
  engine::Image& hit = version.AddComponent<engine::Image>();
  hit.SetColor(engine::Color::Clear());
  parts.appVersion = &kit_.Text(version, "Text", "APP VERSION", F::Caption, A::Center, {},
                                {540.0f, 64.0f}, C::TextMuted, false);
  engine::Button& versionButton = version.AddComponent<engine::Button>();
  // A scale of 1 switches off the shrinking on press, so the line does not show that it reacts to
  // taps.
  versionButton.SetPressedScale(1.0f);
  parts.appVersionButton = &versionButton;

  SettingsView& view = root.AddComponent<SettingsView>();
  view.SetView(EView::SETTINGS);
  view.Setup(parts);
  // Registered last, once the view knows its id and holds all its parts.
  viewManager_->AddView(view);
  return view;
}

}  // namespace salvo
