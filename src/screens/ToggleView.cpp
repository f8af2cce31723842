/*
 * Displays a two-state switch: labels for on and off, a sliding knob and a tinted track. State and
 * position are set separately, so callers pair SetState with SetTogglePosition, choosing there
 * whether to animate. Knob and track run on separate tweens of equal duration, and both are killed
 * before any new placement.
 */
#include "screens/ToggleView.h"

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

namespace salvo {

void ToggleView::Setup(engine::RectTransform* knob, engine::Button* button, engine::Label* on,
                       engine::Label* off) {
  _rectTransform = knob;
  _button = button;
  _on = on;
  _off = off;
}

void ToggleView::SetTrack(engine::GameObject& track, engine::Color onColor,
                          engine::Color offColor) {
  std::vector<engine::Image*> images;
  // Inactive children are collected too, so they have the right colour when shown.
  track.GetComponentsInChildren(images, true);
  _track.assign(images.begin(), images.end());
  _trackOn = onColor;
  _trackOff = offColor;
}

void ToggleView::SetState(int state) {
  // Any value other than 1 counts as off.
  if (state == 1)
    SetOn();
  else
    SetOff();
}

void ToggleView::SetOn() {
  _state = 1;
  if (_on) _on->gameObject().SetActive(true);
  if (_off) _off->gameObject().SetActive(false);
}

void ToggleView::SetOff() {
  _state = 0;
  if (_on) _on->gameObject().SetActive(false);
  if (_off) _off->gameObject().SetActive(true);
}

void ToggleView::SetTogglePosition(int state, bool isAnimation) {
  engine::Vec2 target = state == 1 ? ON_POSITION : OFF_POSITION;
  engine::Color color = state == 1 ? _trackOn : _trackOff;
  // Killed even for an instant placement, since a running tween would overwrite it on its next
  // step.
  _knobTween.Kill();
  _trackTween.Kill();
  engine::RectTransform* knob = _rectTransform.Get();
  // Without a knob the track is not recoloured either.
  if (!knob) return;
  if (!isAnimation) {
    knob->SetAnchoredPosition(target);
    for (const engine::Ref<engine::Image>& image : _track)
      if (image) image->SetColor(color);
    return;
  }
  engine::Ref<engine::RectTransform> ref = knob;
  _knobTween = engine()
                   .tweens
                   .To([ref] { return ref ? ref->AnchoredPosition() : engine::Vec2{}; },
                       [ref](engine::Vec2 p) {
                         if (ref) ref->SetAnchoredPosition(p);
                       },
                       target, DURATION)
                   .SetLink(*knob);
  if (!_track.empty() && _track.front()) {
    // The first image's current colour is the starting point for all of them, so an interrupted
    // change continues from the shade it had reached.
    engine::Color from = _track.front()->GetColor();
    // The tween keeps its own list, so a later SetTrack does not change what it is colouring.
    std::vector<engine::Ref<engine::Image>> track = _track;
    _trackTween = engine().tweens.Value(0.0f, 1.0f, DURATION, [track, from, color](float t) {
      for (const engine::Ref<engine::Image>& image : track)
        if (image) image->SetColor(engine::Color::Lerp(from, color, t));
    });
    _trackTween.SetLink(*this);
  }
}

}  // namespace salvo
