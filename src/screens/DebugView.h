#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>

#include "screens/BaseView.h"

namespace engine {
class Button;
class InputField;
class Label;
}  // namespace engine

namespace salvo {

// The hidden debug screen: the screen metrics (written once per scene, the first time it
// opens) and the lines the game adds (the advertising id, deep links), in the order they come;
// a second, selectable text area takes lines the developer wants to copy.
class DebugView : public BaseView {
 public:
  void Setup(engine::Label* text, engine::InputField* inputField, engine::Button* closeButton) {
    _text = text;
    _inputField = inputField;
    _closeButton = closeButton;
  }

  // How the lines are broken to fit the screen's width; the text kept (Text()) is unbroken.
  void SetWrap(std::function<std::string(const std::string&)> wrap) { _wrap = std::move(wrap); }

  // A line longer than this is cut (at a character's edge) and ends with "...".
  static constexpr size_t kMaxLineBytes = 240;
  // The screen keeps this many lines, the latest; an older one goes for each new one.
  static constexpr size_t kMaxLines = 48;

  // The text so far + newText + two line breaks (held to the limits above: lines come from
  // outside too, a link forwarded by another launch).
  void AddText(const std::string& newText);
  void AddTextToField(const std::string& newText);
  const std::string& Text() const { return _lines; }
  std::string FieldText() const;

 protected:
  void OnEnable() override;
  void AddListeners() override;

 private:
  engine::Label* _text = nullptr;
  engine::InputField* _inputField = nullptr;
  engine::Button* _closeButton = nullptr;
  std::string _lines;
  std::deque<size_t> _lineSizes;  // the bytes each line takes in _lines, its breaks included
  std::function<std::string(const std::string&)> _wrap;
  bool _isAdded = false;
};

}  // namespace salvo
