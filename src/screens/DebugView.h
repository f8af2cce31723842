#pragma once

#include <string>

#include "screens/BaseView.h"

namespace engine {
class Button;
class Label;
}  // namespace engine

namespace salvo {

// The hidden debug screen: the screen metrics (once) and the lines the game adds.
class DebugView : public BaseView {
 public:
  void Setup(engine::Label* text, engine::Button* closeButton) {
    _text = text;
    _closeButton = closeButton;
  }

  void AddText(const std::string& newText);
  const std::string& Text() const { return _lines; }

 protected:
  void OnEnable() override;
  void AddListeners() override;

 private:
  engine::Label* _text = nullptr;
  engine::Button* _closeButton = nullptr;
  std::string _lines;
  bool _isAdded = false;
};

}  // namespace salvo
