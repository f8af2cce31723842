#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSequence.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Image;
class Label;
}  // namespace engine

namespace salvo {

class AimHintView;
class GameProgressBar;

// The display over the play field: level number, steps left, the steps bar with its stars,
// the pause button and the blinking speed-boost hint. It only holds the aiming hints; the
// mediator drives them.
class GameView : public BaseView {
 public:
  engine::Event<> OnPause;

  struct Parts {
    engine::Label* levelNumber = nullptr;
    engine::Label* stepsNumber = nullptr;
    engine::Image* speedBoostPopupImage = nullptr;
    salvo::GameProgressBar* progressBar = nullptr;
    engine::GameObject* topPanel = nullptr;
    salvo::AimHintView* aimHintView = nullptr;
    salvo::AimHintView* aimHintView2 = nullptr;
    engine::Button* pauseButton = nullptr;
  };
  // Scene set-up.
  void Setup(const Parts& parts);

  // "Level {0}".
  void SetLevelNumber(int value);
  // The steps left.
  void SetStepsNumber(int value);
  void ResetProgressBar(int usedSteps, int totalSteps);
  // Shows the hint and blinks it without end (1 s to clear, 1 s back, 1 s to clear).
  void ShowBoostPopup();
  void HideBoostPopup();

  // What the steps counter shows.
  const engine::Label* StepsNumberLabel() const { return _stepsNumber.Get(); }
  engine::GameObject* TopPanel() const { return _topPanel.Get(); }
  salvo::GameProgressBar* GameProgressBar() const { return _progressBar.Get(); }
  salvo::AimHintView* AimHintView() const { return _aimHintView.Get(); }
  salvo::AimHintView* AimHintView2() const { return _aimHintView2.Get(); }
  // The running blink, or none.
  const engine::TweenSequence& BoostSequence() const { return _sequence; }

 protected:
  void AddListeners() override;

 private:
  void KillSequence();
  float PopupAlpha() const;
  void SetPopupAlpha(float alpha);

  engine::Ref<engine::Label> _levelNumber;
  engine::Ref<engine::Label> _stepsNumber;
  engine::Ref<engine::Image> _speedBoostPopupImage;
  engine::Ref<salvo::GameProgressBar> _progressBar;
  engine::Ref<engine::GameObject> _topPanel;
  engine::Ref<salvo::AimHintView> _aimHintView;
  engine::Ref<salvo::AimHintView> _aimHintView2;
  engine::Ref<engine::Button> _pauseButton;
  engine::TweenSequence _sequence;
  // The popup's caption and icons fade with it.
  std::vector<engine::Ref<engine::Graphic>> _popupContents;
};

}  // namespace salvo
