#include "screens/DevelopmentView.h"

#include <charconv>
#include <string>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Toggle.h"

namespace salvo {

void DevelopmentView::AddListeners() {
  if (_parts.closeButton) Listen(*_parts.closeButton, [this] { Close(); });
  if (_parts.confirmButton) Listen(*_parts.confirmButton, [this] { SubmitDevSettings(); });
  if (_parts.closeAdsButton) Listen(*_parts.closeAdsButton, [this] { OnDisableAds(); });
  if (_parts.openDebugButton) Listen(*_parts.openDebugButton, [this] { OnOpenDebug(); });
  if (_parts.showTopBannerButton)
    Listen(*_parts.showTopBannerButton, [this] { OnShowTopBanner(); });
  if (_parts.showBottomBannerButton)
    Listen(*_parts.showBottomBannerButton, [this] { OnShowBottomBanner(); });
}

void DevelopmentView::SubmitDevSettings() {
  bool clear = _parts.clearProgress && _parts.clearProgress->IsOn();
  std::string text = _parts.currentLevel ? _parts.currentLevel->Text() : std::string();
  if (clear || !text.empty()) {
    int level = -1;
    if (!text.empty()) {
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), level);
      if (error != std::errc() || end != text.data() + text.size()) return;  // not a number
    }
    OnSubmitDevSettings(level, clear);
  }
  if (_parts.currentLevel && !_parts.currentLevel->Text().empty())
    Close();
  else
    engine().Quit();
}

}  // namespace salvo
