#include "screens/MainView.h"

#include <string>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace salvo {

void MainView::Setup(const Parts& parts) {
  _defaultBackground = parts.defaultBackground;
  _levelNumber = parts.levelNumber;
  _levelImage = parts.levelImage;
  _levelImageButton = parts.levelImageButton;
  _playButton = parts.playButton;
  _settingsButton = parts.settingsButton;
  _levelsButton = parts.levelsButton;
  _quitButton = parts.quitButton;
}

void MainView::AddListeners() {
  if (_levelImageButton) Listen(*_levelImageButton, [this] { OnPlay.Invoke(); });
  if (_playButton) Listen(*_playButton, [this] { OnPlay.Invoke(); });
  if (_levelsButton) Listen(*_levelsButton, [this] { OnLevels.Invoke(); });
  if (_settingsButton) Listen(*_settingsButton, [this] { OnSettings.Invoke(); });
  // Progress is stored as it is made: nothing is left to save.
  if (_quitButton) Listen(*_quitButton, [this] { engine().Quit(); });
}

// A null sprite disables the image but the number is still set; a later call with a sprite enables
// it again.
void MainView::SetupLevel(const engine::Sprite* sprite, int value) {
  if (_levelNumber) _levelNumber->SetText("Level " + std::to_string(value));
  if (engine::Image* image = _levelImage.Get()) {
    image->SetSprite(sprite);
    // A solid square in place of a missing picture would look broken.
    image->SetEnabled(sprite != nullptr);
  }
}

void MainView::Open() {
  if (_defaultBackground) _defaultBackground->SetActive(true);
  // Only the desktop window offers it; a device profile plays a phone or a tablet.
  if (_quitButton) _quitButton->gameObject().SetActive(engine().screen.Profile() == nullptr);
  BaseView::Open();
}

void MainView::Close() {
  if (_defaultBackground) _defaultBackground->SetActive(false);
  BaseView::Close();
}

}  // namespace salvo
