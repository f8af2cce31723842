#pragma once

#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "model/ESound.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace salvo {

class Configs;
class ToggleView;

// The settings screen: sound, music and ad-tracking switches, share, and the version line,
// which opens the developer screen after enough taps. Its close button closes it directly.
class SettingsView : public BaseView {
 public:
  engine::Event<> OnShare;
  engine::Event<> OnOpenDevelopment;
  engine::Event<> OnSoundToggle;
  engine::Event<ESound> OnMusicToggle;
  engine::Event<> OnTrackingToggle;

  struct Parts {
    const Configs* configs = nullptr;
    engine::Label* appVersion = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* shareButton = nullptr;
    engine::Button* appVersionButton = nullptr;
    ToggleView* soundToggle = nullptr;
    ToggleView* musicToggle = nullptr;
    ToggleView* trackingToggle = nullptr;
  };
  // Scene set-up.
  void Setup(const Parts& parts);

  void Setup(int soundState, int musicState);
  void SoundToggles(int state);
  void MusicToggles(int state);
  // 1: ads may track the player; `animate` slides the knob.
  void TrackingToggles(int state, bool animate = true);
  // "APP VERSION " + value + "_" + userId.
  void SetAppVersion(const std::string& value, const std::string& userId);

  // Taps on the version line since the developer screen last opened.
  int Counter() const { return _counter; }

 protected:
  void AddListeners() override;

 private:
  void OnAppVersionTap();

  const Configs* _configs = nullptr;
  engine::Ref<engine::Label> _appVersion;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _shareButton;
  engine::Ref<engine::Button> _appVersionButton;
  engine::Ref<ToggleView> _soundToggle;
  engine::Ref<ToggleView> _musicToggle;
  engine::Ref<ToggleView> _trackingToggle;
  int _counter = 0;
};

}  // namespace salvo
