#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "model/ESound.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
}

namespace salvo {

class ToggleView;

// The pause screen: resume, home, restart, and the sound and music switches.
class PauseView : public BaseView {
 public:
  engine::Event<> OnClose;
  engine::Event<> OnHome;
  engine::Event<> OnRestart;
  engine::Event<> OnSoundToggle;
  engine::Event<ESound> OnMusicToggle;

  struct Parts {
    ToggleView* soundToggle = nullptr;
    ToggleView* musicToggle = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* homeButton = nullptr;
    engine::Button* restartButton = nullptr;
  };
  // Scene set-up.
  void Setup(const Parts& parts);

  // The stored switches, shown without animation.
  void Setup(int soundState, int musicState);
  // A switch was flipped and stored: show it and slide its knob.
  void SoundToggles(int state);
  void MusicToggles(int state);

 protected:
  void AddListeners() override;

 private:
  engine::Ref<ToggleView> _soundToggle;
  engine::Ref<ToggleView> _musicToggle;
  engine::Ref<engine::Button> _closeButton;
  engine::Ref<engine::Button> _playButton;
  engine::Ref<engine::Button> _homeButton;
  engine::Ref<engine::Button> _restartButton;
};

}  // namespace salvo
