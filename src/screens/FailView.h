#pragma once

#include <functional>

#include <string_view>

#include "engine/core/Event.h"
#include "engine/scene/Template.h"
#include "model/ELostVariant.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Label;
class RectTransform;
}  // namespace engine

namespace salvo {

// The level-lost screen: why the level was lost, and an offer to continue or to start over.
class FailView : public BaseView {
 public:
  static constexpr std::string_view CONTINUE_QUESTION = "Do you want to continue?";

  engine::Event<> OnRestart;
  engine::Event<> OnFreeContinue;

  // Shows or hides the restart button; the continue button stays.
  void CanRestart(bool state);
  void SetLevelNumber(int value);
  // The title, the question, and the continue caption with its icons, for the reason of the
  // loss.
  void SetFailVariant(ELostVariant lostVariant);
  // A two-line caption puts each icon beside its own line, this far from the middle.
  static constexpr float ICON_LINE_OFFSET = 24.0f;

  static std::string_view FailTitle(ELostVariant lostVariant);
  static std::string_view FailButtonText(ELostVariant lostVariant);

  // Template set-up.
  void SetFailTitle(engine::Label* label) { _failTitle = label; }
  void SetContinueText(engine::Label* label) { _continueText = label; }
  void SetFailButtonText(engine::Label* label) { _failButtonText = label; }
  // The continue button's icons: the platform going down and the extra steps.
  void SetFailButtonIcons(engine::RectTransform* platform, engine::RectTransform* steps) {
    _platformIcon = platform;
    _stepsIcon = steps;
  }
  // How wide a line of the continue caption is drawn (canvas units): the caption and its icons
  // are centred together on the button. Without it they keep their places.
  void SetCaptionWidth(std::function<float(std::string_view line)> width) {
    _captionWidth = std::move(width);
  }
  static constexpr float CAPTION_GAP = 22.0f;
  engine::RectTransform* PlatformIcon() const { return _platformIcon; }
  engine::RectTransform* StepsIcon() const { return _stepsIcon; }
  void SetLevelNumberLabel(engine::Label* label) { _levelNumber = label; }
  void SetButtons(engine::Button* restart, engine::Button* freeContinue) {
    _restartButton = restart;
    _freeContinueButton = freeContinue;
  }

  engine::Label* FailTitleLabel() const { return _failTitle; }
  engine::Label* ContinueTextLabel() const { return _continueText; }
  engine::Label* FailButtonTextLabel() const { return _failButtonText; }
  engine::Label* LevelNumber() const { return _levelNumber; }
  engine::Button* RestartButton() const { return _restartButton; }
  engine::Button* FreeContinueButton() const { return _freeContinueButton; }

 protected:
  void AddListeners() override;

 private:
  void CentreCaption(std::string_view caption);

  engine::Label* _failTitle = nullptr;
  engine::Label* _continueText = nullptr;
  engine::Label* _failButtonText = nullptr;
  engine::Label* _levelNumber = nullptr;
  engine::Button* _restartButton = nullptr;
  engine::Button* _freeContinueButton = nullptr;
  engine::RectTransform* _platformIcon = nullptr;
  engine::RectTransform* _stepsIcon = nullptr;
  std::function<float(std::string_view)> _captionWidth;
};

}  // namespace salvo
