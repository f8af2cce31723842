#pragma once

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Label;
struct Sprite;
}  // namespace engine

namespace salvo {

// The main screen: the next level's picture and number, play, the levels list and settings,
// and on the desktop a way to quit (a phone's app has none: the system ends it). Its backdrop is
// shown only while it is open.
class MainView : public BaseView {
 public:
  engine::Event<> OnPlay;
  engine::Event<> OnSettings;
  engine::Event<> OnLevels;

  struct Parts {
    engine::GameObject* defaultBackground = nullptr;
    engine::Label* levelNumber = nullptr;
    engine::Image* levelImage = nullptr;
    engine::Button* levelImageButton = nullptr;
    engine::Button* playButton = nullptr;
    engine::Button* settingsButton = nullptr;
    engine::Button* levelsButton = nullptr;
    engine::Button* quitButton = nullptr;
  };
  // Scene set-up.
  void Setup(const Parts& parts);

  // "Level {0}" and the level's picture; a level without a picture keeps the placeholder art.
  void SetupLevel(const engine::Sprite* sprite, int value);

  void Close() override;
  void Open() override;

 protected:
  void AddListeners() override;

 private:
  engine::Ref<engine::GameObject> _defaultBackground;
  engine::Ref<engine::Label> _levelNumber;
  engine::Ref<engine::Image> _levelImage;
  engine::Ref<engine::Button> _levelImageButton;
  engine::Ref<engine::Button> _playButton;
  engine::Ref<engine::Button> _settingsButton;
  engine::Ref<engine::Button> _levelsButton;
  engine::Ref<engine::Button> _quitButton;
};

}  // namespace salvo
