/*
 * Turns button presses on the settings screen into events and shows the switch states it is handed
 * back. A press does not move its own switch: it only raises an event, and the knob follows when
 * one of the toggle methods is called with the new state. Closing and counting taps on the version
 * line are handled here directly.
 */
#include "screens/SettingsView.h"

#include <utility>

#include "content/Configs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "screens/ToggleView.h"

namespace salvo {

void SettingsView::Setup(const Parts& parts) {
  _configs = parts.configs;
  _appVersion = parts.appVersion;
  _closeButton = parts.closeButton;
  _shareButton = parts.shareButton;
  _appVersionButton = parts.appVersionButton;
  _soundToggle = parts.soundToggle;
  _musicToggle = parts.musicToggle;
  _trackingToggle = parts.trackingToggle;
}

void SettingsView::AddListeners() {
  if (_soundToggle && _soundToggle->Button())
    Listen(*_soundToggle->Button(), [this] { OnSoundToggle.Invoke(); });
  if (_musicToggle && _musicToggle->Button())
    Listen(*_musicToggle->Button(), [this] { OnMusicToggle.Invoke(ESound::MAIN_BACKGROUND); });
  if (_trackingToggle && _trackingToggle->Button())
    Listen(*_trackingToggle->Button(), [this] { OnTrackingToggle.Invoke(); });
  if (_closeButton) Listen(*_closeButton, [this] { Close(); });
  if (_shareButton) Listen(*_shareButton, [this] { OnShare.Invoke(); });
  if (_appVersionButton) Listen(*_appVersionButton, [this] { OnAppVersionTap(); });
}

void SettingsView::OnAppVersionTap() {
  ++_counter;
  // One shared default set supplies the threshold when no configs were given.
  static const Configs defaults;
  int threshold = (_configs ? *_configs : defaults).TapToOpenDevelopment();
  // With a threshold of 5, taps one to four only count and the fifth raises the event. The
  // threshold must be at least 1, because the counter is already 1 at the first test. Listeners
  // still see the full count, as the reset comes after the event.
  if (_counter == threshold) {
    OnOpenDevelopment.Invoke();
    _counter = 0;
  }
}

void SettingsView::Setup(int soundState, int musicState) {
  // Only sound and music are set here, without a slide; the tracking switch gets its state through
  // TrackingToggles.
  for (auto [toggle, state] :
       {std::pair{_soundToggle.Get(), soundState}, std::pair{_musicToggle.Get(), musicState}}) {
    if (!toggle) continue;
    toggle->SetState(state);
    toggle->SetTogglePosition(state, false);
  }
}

void SettingsView::SoundToggles(int state) {
  if (!_soundToggle) return;
  // Both calls are needed: the first swaps the on and off labels, the second moves the knob and
  // colours the track.
  _soundToggle->SetState(state);
  _soundToggle->SetTogglePosition(state, true);
}

void SettingsView::MusicToggles(int state) {
  if (!_musicToggle) return;
  _musicToggle->SetState(state);
  _musicToggle->SetTogglePosition(state, true);
}

void SettingsView::TrackingToggles(int state, bool animate) {
  if (!_trackingToggle) return;
  _trackingToggle->SetState(state);
  _trackingToggle->SetTogglePosition(state, animate);
}

void SettingsView::SetAppVersion(const std::string& value, const std::string& userId) {
  // "_" joins the player's id to the version; before the backend has given one there is
  // nothing to join, and a trailing "_" would read as a typo.
  if (_appVersion)
    _appVersion->SetText("APP VERSION " + value + (userId.empty() ? "" : "_" + userId));
}

}  // namespace salvo
