#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace salvo {

// One tile of the levels list: number, state colour, stars.
class LevelItem : public engine::Component {
 public:
  void Setup(engine::Button* button, engine::Image* background, engine::Label* number,
             engine::Label* stars) {
    _levelItemButton = button;
    _backgroundImage = background;
    _levelNumber = number;
    _stars = stars;
  }
  engine::Button* LevelItemButton() const { return _levelItemButton.Get(); }
  engine::Image* BackgroundImage() const { return _backgroundImage.Get(); }
  engine::Label* LevelNumber() const { return _levelNumber.Get(); }
  engine::Label* Stars() const { return _stars.Get(); }

 private:
  engine::Ref<engine::Button> _levelItemButton;
  engine::Ref<engine::Image> _backgroundImage;
  engine::Ref<engine::Label> _levelNumber;
  engine::Ref<engine::Label> _stars;
};

}  // namespace salvo
