/*
 * Plays each toast as one tween sequence: an entrance, a stay, a fade out, and a callback that
 * deactivates the container. The container's active flag doubles as the shown state, which decides
 * whether Show plays the entrance or just refreshes a toast already up. Setup must run while the
 * panel is at its resting place, since every later position is measured from there.
 */
#include "screens/ToastView.h"

#include "engine/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace salvo {

void ToastView::Setup(const Parts& parts) {
  _container = parts.container;
  _group = parts.group;
  _panel = parts.panel;
  _text = parts.text;
  if (_panel) _shownY = _panel->AnchoredPosition().y;
  if (_container) _container->SetActive(false);
}

void ToastView::Show(const std::string& text) {
  if (!_container || !_group || !_panel) return;
  if (_text) _text->SetText(text);
  // Read before the container is activated below, or the entrance would never play.
  const bool wasShown = IsShown();
  // The old clip ends by deactivating the container, which would cut the new text short.
  if (_clip) _clip.Kill();
  _container->SetActive(true);
  engine::Tweens& tweens = engine().tweens;
  engine::CanvasGroup* group = _group.Get();
  engine::RectTransform* panel = _panel.Get();
  auto alpha = [group] { return group->Alpha(); };
  auto setAlpha = [group](float a) { group->SetAlpha(a); };
  auto position = [panel] { return panel->AnchoredPosition(); };
  auto setPosition = [panel](engine::Vec2 p) { panel->SetAnchoredPosition(p); };
  // Height comes from the stored place, as the panel itself may be caught partway through a move.
  const engine::Vec2 shown{panel->AnchoredPosition().x, _shownY};
  _clip = tweens.Sequence();
  if (!wasShown) {
    // From a little below and smaller: it rises into place as it fades in.
    group->SetAlpha(0.0f);
    panel->SetAnchoredPosition({shown.x, _shownY - RISE});
    panel->transform().SetLocalScale({START_SCALE, START_SCALE});
    _clip.Append(tweens.To(position, setPosition, shown, IN_TIME).SetEase(engine::Ease::OutBack))
        .Join(tweens.Fade(*group, alpha, setAlpha, 1.0f, IN_TIME).SetEase(engine::Ease::OutQuad))
        .Join(tweens.Scale(panel->transform(), 1.0f, IN_TIME).SetEase(engine::Ease::OutBack));
  } else {
    // Already up: it stays where it is, whole, for the new text.
    group->SetAlpha(1.0f);
    panel->SetAnchoredPosition(shown);
    panel->transform().SetLocalScale({1.0f, 1.0f});
  }
  engine::GameObject* container = _container;
  // A fresh toast lasts 0.25 + 1.5 + 0.35 = 2.1 s, a refreshed one 1.85 s. It leaves upwards by
  // half of RISE, 18 units.
  _clip.AppendInterval(SHOWN_TIME)
      .Append(tweens.Fade(*group, alpha, setAlpha, 0.0f, OUT_TIME).SetEase(engine::Ease::InQuad))
      .Join(tweens.To(position, setPosition, {shown.x, _shownY + RISE * 0.5f}, OUT_TIME)
                .SetEase(engine::Ease::InQuad))
      .AppendCallback([container] { container->SetActive(false); });
  _clip.SetUnscaled().SetLink(*this);
}

void ToastView::Hide() {
  if (_clip) _clip.Kill();
  _clip = {};
  if (_container) _container->SetActive(false);
}

bool ToastView::IsShown() const {
  // Stays true during the fade out, so a Show at that point snaps the toast back to full.
  return _container && _container->ActiveSelf();
}

std::string ToastView::Text() const {
  return _text ? _text->Text() : std::string();
}

void ToastView::OnDisable() {
  if (_clip) _clip.Kill();
  _clip = {};
}

}  // namespace salvo
