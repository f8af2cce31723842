#pragma once

#include <string_view>

#include "engine/core/Event.h"
#include "model/ELostVariant.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class Label;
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
  // The title, the question and the continue caption for the reason of the loss.
  void SetFailVariant(ELostVariant lostVariant);

  static std::string_view FailTitle(ELostVariant lostVariant);
  static std::string_view FailButtonText(ELostVariant lostVariant);

  // Template set-up.
  void SetFailTitle(engine::Label* label) { _failTitle = label; }
  void SetContinueText(engine::Label* label) { _continueText = label; }
  void SetFailButtonText(engine::Label* label) { _failButtonText = label; }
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
  engine::Label* _failTitle = nullptr;
  engine::Label* _continueText = nullptr;
  engine::Label* _failButtonText = nullptr;
  engine::Label* _levelNumber = nullptr;
  engine::Button* _restartButton = nullptr;
  engine::Button* _freeContinueButton = nullptr;
};

}  // namespace salvo
