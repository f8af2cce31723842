#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Label;
class RectTransform;
}  // namespace engine

namespace salvo {

// A short note over every screen ("Link copied"): it rises and fades in near the bottom of the
// safe area, stays a moment and fades out, on real time (it goes on while the game is frozen).
// It takes no taps: what is under it still gets them.
class ToastView : public engine::Component {
 public:
  static constexpr const char* LINK_COPIED = "Link copied";
  static constexpr float IN_TIME = 0.25f;
  static constexpr float SHOWN_TIME = 1.5f;
  static constexpr float OUT_TIME = 0.35f;
  // How far below its place it starts, and how much smaller.
  static constexpr float RISE = 36.0f;
  static constexpr float START_SCALE = 0.92f;

  struct Parts {
    engine::GameObject* container = nullptr;  // shown while the toast is
    engine::CanvasGroup* group = nullptr;
    engine::RectTransform* panel = nullptr;
    engine::Label* text = nullptr;
  };
  // Template set-up.
  void Setup(const Parts& parts);

  // Shows `text`. Shown again before it has gone: the new text, and the stay starts over.
  void Show(const std::string& text);
  // Gone at once (its clip ended).
  void Hide();
  bool IsShown() const;
  std::string Text() const;
  engine::GameObject* Container() const { return _container; }

 protected:
  void OnDisable() override;

 private:
  engine::GameObject* _container = nullptr;
  engine::Ref<engine::CanvasGroup> _group;
  engine::Ref<engine::RectTransform> _panel;
  engine::Ref<engine::Label> _text;
  float _shownY = 0.0f;
  engine::TweenSequence _clip;
};

}  // namespace salvo
