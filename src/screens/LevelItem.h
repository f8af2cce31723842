/*
 * Holds the parts of one level tile and hands them to the code that dresses it. Setup takes plain
 * pointers in a Parts and keeps each as an engine::Ref; the getters give plain pointers back. A
 * part left out of Parts comes back as null, so callers test each result before use. Setup has to
 * run before the getters are of use.
 */
#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace salvo {

// One tile of the levels list, as the tile template made it: the levels list sets its state
// (closed, current, passed) through these parts.
class LevelItem : public engine::Component {
 public:
  // The levels list shows the blur on a closed tile and hides it, with the lock, on a current or
  // passed one. The play button is shown on the current tile alone, while the tile button takes
  // taps on passed tiles too.
  struct Parts {
    engine::Button* levelItemButton = nullptr;
    engine::Label* levelNumber = nullptr;
    engine::Image* levelImage = nullptr;
    engine::Image* levelImageMask = nullptr;
    engine::Image* levelImageBlur = nullptr;
    engine::Image* backgroundImage = nullptr;
    engine::Image* lock = nullptr;
    engine::Button* playButton = nullptr;
    // The three star objects are alternatives, one for each result: two stars means twoStars alone
    // is active, not oneStar with another beside it.
    engine::GameObject* oneStar = nullptr;
    engine::GameObject* twoStars = nullptr;
    engine::GameObject* threeStars = nullptr;
  };
  void Setup(const Parts& parts) {
    _levelItemButton = parts.levelItemButton;
    _levelNumber = parts.levelNumber;
    _levelImage = parts.levelImage;
    _levelImageMask = parts.levelImageMask;
    _levelImageBlur = parts.levelImageBlur;
    _backgroundImage = parts.backgroundImage;
    _lock = parts.lock;
    _playButton = parts.playButton;
    _oneStar = parts.oneStar;
    _twoStars = parts.twoStars;
    _threeStars = parts.threeStars;
  }

  engine::Button* LevelItemButton() const { return _levelItemButton.Get(); }
  engine::Label* LevelNumber() const { return _levelNumber.Get(); }
  engine::Image* LevelImage() const { return _levelImage.Get(); }
  engine::Image* LevelImageMask() const { return _levelImageMask.Get(); }
  engine::Image* LevelImageBlur() const { return _levelImageBlur.Get(); }
  engine::Image* BackgroundImage() const { return _backgroundImage.Get(); }
  engine::Image* Lock() const { return _lock.Get(); }
  engine::Button* PlayButton() const { return _playButton.Get(); }
  engine::GameObject* OneStar() const { return _oneStar.Get(); }
  engine::GameObject* TwoStars() const { return _twoStars.Get(); }
  engine::GameObject* ThreeStars() const { return _threeStars.Get(); }

  // The picture's alpha; its colour stays.
  void SetLevelImageOpacity(float value) {
    // Only the alpha is replaced, so a tint set on the picture survives; a tile with no picture is
    // left as it is.
    if (engine::Image* image = _levelImage.Get())
      image->SetColor(image->GetColor().WithAlpha(value));
  }
  // Run this before showing a new result, because a better score switches to another object and
  // the old one would stay visible under it.
  void ResetAllStars() {
    for (engine::GameObject* star : {_oneStar.Get(), _twoStars.Get(), _threeStars.Get()})
      if (star) star->SetActive(false);
  }

 private:
  engine::Ref<engine::Button> _levelItemButton;
  engine::Ref<engine::Label> _levelNumber;
  engine::Ref<engine::Image> _levelImage;
  engine::Ref<engine::Image> _levelImageMask;
  engine::Ref<engine::Image> _levelImageBlur;
  engine::Ref<engine::Image> _backgroundImage;
  engine::Ref<engine::Image> _lock;
  engine::Ref<engine::Button> _playButton;
  engine::Ref<engine::GameObject> _oneStar;
  engine::Ref<engine::GameObject> _twoStars;
  engine::Ref<engine::GameObject> _threeStars;
};

}  // namespace salvo
