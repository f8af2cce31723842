/*
 * Turns the developer screen's buttons into events for the game, except that closing, the test
 * exception and the confirm step are handled here. Confirm reads the level field and the clear
 * toggle, raises one event with both, and then closes the screen or quits.
 */
#include "screens/DevelopmentView.h"

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace salvo {

void DevelopmentView::AddListeners() {
  if (_parts.closeButton) Listen(*_parts.closeButton, [this] { Close(); });
  if (_parts.testCrashButton) Listen(*_parts.testCrashButton, [this] { ThrowTestException(); });
  if (_parts.confirmButton) Listen(*_parts.confirmButton, [this] { SubmitDevSettings(); });
  if (_parts.closeAdsButton) Listen(*_parts.closeAdsButton, [this] { OnDisableAds(); });
  if (_parts.openDebugButton) Listen(*_parts.openDebugButton, [this] { OnOpenDebug(); });
  if (_parts.showTopBannerButton)
    Listen(*_parts.showTopBannerButton, [this] { OnShowTopBanner(); });
  if (_parts.showBottomBannerButton)
    Listen(*_parts.showBottomBannerButton, [this] { OnShowBottomBanner(); });
}

void DevelopmentView::ThrowTestException() {
  throw std::runtime_error(TEST_EXCEPTION_MESSAGE);
}

void DevelopmentView::SubmitDevSettings() {
  bool clear = _parts.clearProgress && _parts.clearProgress->IsOn();
  std::string text = _parts.currentLevel ? _parts.currentLevel->Text() : std::string();
  if (clear || !text.empty()) {
    // Stays -1 when only the clear toggle is on, so listeners must take -1 as no level typed.
    int level = -1;
    if (!text.empty()) {
      // Parsing must use up the whole text: "12" gives 12, while "12a" stops at the "a" and
      // returns with the screen still open. A negative number such as "-5" passes.
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
      // Not a whole decimal number (a lone minus sign, too many digits): nothing happens.
      if (error != std::errc() || end != text.data() + text.size()) return;
    }
    OnSubmitDevSettings(level, clear);
  }
  // The field is read again after the event, so a listener that empties it makes the game quit
  // instead of closing the screen.
  if (_parts.currentLevel && !_parts.currentLevel->Text().empty())
    Close();
  else
    engine().Quit();
}

}  // namespace salvo
