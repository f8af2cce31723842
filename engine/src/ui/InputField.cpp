/*
 * Edits UTF-8 text at its end while the field has focus. Typed text and keys are filtered and
 * passed to Change, which applies the character limit, refreshes the label and reports only real
 * changes. Focus follows the event system's selection: being selected sets it, and ending the edit
 * gives up both.
 */
#include "engine/ui/InputField.h"

#include <cmath>
#include <utility>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

namespace {
// In UTF-8, the bytes after a character's first have the top bits 10: 0xA9 & 0xC0 is 0x80.
bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
}  // namespace

std::string InputField::Limited(std::string text) const {
  if (characterLimit_ <= 0) return text;
  int count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (IsContinuation(text[i])) continue;
    // Reached only at the first byte of a character, so the cut never splits one: with limit 2,
    // "aéb" is cut at byte 3, before the b.
    if (count == characterLimit_) {
      text.resize(i);
      break;
    }
    ++count;
  }
  return text;
}

void InputField::Change(std::string text) {
  text = Limited(std::move(text));
  if (text == text_) return;
  text_ = std::move(text);
  RefreshText();
  if (IsActiveAndEnabled()) onValueChanged.Invoke(text_);
}

void InputField::SetText(std::string text) {
  Change(std::move(text));
}

void InputField::SetTextWithoutNotify(std::string text) {
  text_ = Limited(std::move(text));
  RefreshText();
}

void InputField::ActivateInputField() {
  if (!IsInteractable()) return;
  // Set here as well as in OnSelect, which is not called when this object is already selected.
  focused_ = true;
  engine().input.Events().SetSelectedGameObject(&gameObject());
  RefreshText();
}

void InputField::DeactivateInputField() {
  EndEdit();
}

void InputField::EndEdit() {
  if (!focused_) return;
  // Cleared first, because deselecting below calls OnDeselect and so this method again; that
  // second call must return at once or onEndEdit would fire twice.
  focused_ = false;
  EventSystem& events = engine().input.Events();
  if (events.CurrentSelectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
  RefreshText();
  if (IsActiveAndEnabled()) onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
  if (!focused_) ActivateInputField();
}

void InputField::OnSelect() {
  if (!IsInteractable()) return;
  focused_ = true;
  RefreshText();
}

void InputField::OnDeselect() {
  EndEdit();
}

bool InputField::WantsText() const {
  return focused_ && !readOnly_;
}

void InputField::OnTextInput(std::string_view utf8) {
  if (!focused_ || readOnly_) return;
  std::string add;
  add.reserve(utf8.size());
  for (char c : utf8) {
    if (contentType_ == ContentType::IntegerNumber) {
      // Typed text only: text set by code is the caller's to check.
      bool first = text_.empty() && add.empty();
      if ((c >= '0' && c <= '9') || (c == '-' && first)) add.push_back(c);
    } else if (multiLine_ || (c != '\n' && c != '\r')) {
      add.push_back(c);
    }
  }
  if (add.empty()) return;
  Change(text_ + add);
}

void InputField::OnKey(Key key) {
  if (!focused_) return;
  switch (key) {
    case Key::Backspace: {
      if (readOnly_ || text_.empty()) return;
      std::string t = text_;
      size_t end = t.size();
      // Steps back to the character's first byte: for a lone two-byte "é", end goes from 2 to 1
      // and the resize leaves 0 bytes.
      while (end > 0 && IsContinuation(t[end - 1]))
        --end;
      t.resize(end > 0 ? end - 1 : 0);
      Change(std::move(t));
      return;
    }
    case Key::Enter:
      if (multiLine_ && !readOnly_)
        Change(text_ + "\n");
      else
        EndEdit();
      return;
    case Key::Escape:
      EndEdit();
      return;
  }
}

void InputField::OnDisable() {
  Selectable::OnDisable();
  // A hidden field stops editing quietly; its screen is not listening any more.
  focused_ = false;
  EventSystem& events = engine().input.Events();
  if (events.CurrentSelectedGameObject() == &gameObject()) events.SetSelectedGameObject(nullptr);
}

void InputField::LateUpdate() {
  Selectable::LateUpdate();
  // Repeated each frame so that the caret can blink without any input.
  RefreshText();
}

void InputField::RefreshText() {
  if (Label* label = textComponent_.Get()) {
    // The caret blinks on real time so that it keeps blinking on a frozen pause screen.
    bool caret = focused_ && !readOnly_ && std::fmod(engine().time.UnscaledTime(), 1.0) < 0.5;
    label->SetText(caret ? text_ + "|" : text_);
  }
  if (Graphic* placeholder = placeholder_.Get())
    placeholder->SetEnabled(text_.empty() && !focused_);
}

}  // namespace engine
