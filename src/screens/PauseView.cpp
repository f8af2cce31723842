/*
 * Raises events for the pause screen's buttons and shows the sound and music states it is given. A
 * click on a switch does not move it: the owner handles the event and answers with SoundToggles or
 * MusicToggles.
 */
#include "screens/PauseView.h"

#include "engine/ui/Button.h"
#include "screens/ToggleView.h"

namespace salvo {

void PauseView::Setup(const Parts& parts) {
  _soundToggle = parts.soundToggle;
  _musicToggle = parts.musicToggle;
  _closeButton = parts.closeButton;
  _playButton = parts.playButton;
  _homeButton = parts.homeButton;
  _restartButton = parts.restartButton;
}

void PauseView::AddListeners() {
  if (_soundToggle && _soundToggle->Button())
    Listen(*_soundToggle->Button(), [this] { OnSoundToggle.Invoke(); });
  // The event names the track that the switch is for, here the game background.
  if (_musicToggle && _musicToggle->Button())
    Listen(*_musicToggle->Button(), [this] { OnMusicToggle.Invoke(ESound::GAME_BACKGROUND_1); });
  if (_closeButton) Listen(*_closeButton, [this] { OnClose.Invoke(); });
  // The play button resumes by the same event as the close button.
  if (_playButton) Listen(*_playButton, [this] { OnClose.Invoke(); });
  if (_homeButton) Listen(*_homeButton, [this] { OnHome.Invoke(); });
  if (_restartButton) Listen(*_restartButton, [this] { OnRestart.Invoke(); });
}

// Both switches go straight to their place, as the false argument asks for no slide; a missing one
// does not stop the other.
void PauseView::Setup(int soundState, int musicState) {
  for (auto [toggle, state] :
       {std::pair{_soundToggle.Get(), soundState}, std::pair{_musicToggle.Get(), musicState}}) {
    if (!toggle) continue;
    toggle->SetState(state);
    toggle->SetTogglePosition(state, false);
  }
}

void PauseView::SoundToggles(int state) {
  if (!_soundToggle) return;
  _soundToggle->SetState(state);
  _soundToggle->SetTogglePosition(state, true);
}

void PauseView::MusicToggles(int state) {
  if (!_musicToggle) return;
  _musicToggle->SetState(state);
  _musicToggle->SetTogglePosition(state, true);
}

}  // namespace salvo
