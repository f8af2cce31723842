#include "flow/BackKey.h"

#include <string_view>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "model/EView.h"
#include "screens/BaseView.h"
#include "screens/ViewManager.h"
#include "services/AdsManager.h"

namespace salvo {

namespace {

engine::GameObject* FindChild(engine::GameObject& root, std::string_view name) {
  if (root.Name() == name) return &root;
  for (const auto& child : root.Children())
    if (engine::GameObject* found = FindChild(*child, name)) return found;
  return nullptr;
}

}  // namespace

bool BackKey::IsOpen(EView view) const {
  auto* screen = _views ? _views->GetView<BaseView>(view) : nullptr;
  return screen && screen->gameObject().ActiveInHierarchy() && !screen->IsClosing();
}

engine::Button* BackKey::ButtonOn(EView view, const char* name) const {
  auto* screen = _views ? _views->GetView<BaseView>(view) : nullptr;
  if (!screen) return nullptr;
  engine::GameObject* object = FindChild(screen->gameObject(), name);
  if (!object || !object->ActiveInHierarchy()) return nullptr;
  engine::Button* button = object->GetComponent<engine::Button>();
  return button && button->IsInteractable() ? button : nullptr;
}

void BackKey::Update() {
  if (!engine().input.GetKeyDown(engine::Key::Escape) || !_views) return;
  // Topmost first: the overlays above every screen, then the screens over the level, then the
  // level and the main screen beneath them.
  if (AdsManager* ads = _ads.Get(); ads && ads->IsShowingAd()) {
    if (engine::Button* close = ads->AdCloseButton()) close->Press();
    return;
  }
  if (IsOpen(EView::LOADING) || IsOpen(EView::VIDEO)) return;
  struct Back {
    EView view;
    const char* button;
  };
  static constexpr Back kBacks[] = {
      {EView::RATE, "Later Button"},
      {EView::DEBUG, "Close Button"},
      {EView::DEVELOPMENT, "Close Button"},
      {EView::SETTINGS, "Close Button"},
      {EView::LEVELS, "Close Button"},
      {EView::PAUSE, "Close Button"},
      {EView::WIN, "Close Button"},
      {EView::WIN, "Home Button"},
      {EView::FAIL, nullptr},
      {EView::GAME, "Pause Button"},
  };
  for (const Back& back : kBacks) {
    if (!IsOpen(back.view)) continue;
    if (!back.button) return;
    if (engine::Button* button = ButtonOn(back.view, back.button)) {
      button->Press();
      return;
    }
    // The win screen shows one of its two ways home; a screen whose button is not clickable
    // yet (it is still coming in) waits for the next press.
    if (back.view != EView::WIN) return;
  }
  if (IsOpen(EView::WIN)) return;
  if (IsOpen(EView::MAIN)) engine().Quit();
}

}  // namespace salvo
