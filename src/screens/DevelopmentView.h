#pragma once

#include "engine/core/Event.h"
#include "screens/BaseView.h"

namespace engine {
class Button;
class InputField;
class Toggle;
}  // namespace engine

namespace salvo {

// The hidden developer screen: jump to a level, clear the progress, switch ads off, banner
// tests, the debug screen and a test exception (which the engine catches and reports).
class DevelopmentView : public BaseView {
 public:
  engine::Event<int, bool> OnSubmitDevSettings;
  engine::Event<> OnOpenDebug;
  engine::Event<> OnDisableAds;
  engine::Event<> OnShowTopBanner;
  engine::Event<> OnShowBottomBanner;

  static constexpr const char* TEST_EXCEPTION_MESSAGE = "test exception please ignore";

  struct Parts {
    engine::InputField* currentLevel = nullptr;
    engine::Toggle* clearProgress = nullptr;
    engine::Button* testCrashButton = nullptr;
    engine::Button* closeButton = nullptr;
    engine::Button* confirmButton = nullptr;
    engine::Button* closeAdsButton = nullptr;
    engine::Button* openDebugButton = nullptr;
    engine::Button* showTopBannerButton = nullptr;
    engine::Button* showBottomBannerButton = nullptr;
  };
  void Setup(const Parts& parts) { _parts = parts; }

  // The confirm button: submits, then closes the screen (a typed level) or quits the game
  // (empty field).
  void SubmitDevSettings();
  // Throws on purpose: nothing in the game catches it, so it shows what the engine does with
  // an exception that escapes a button's listener.
  [[noreturn]] void ThrowTestException();

 protected:
  void AddListeners() override;

 private:
  Parts _parts;
};

}  // namespace salvo
