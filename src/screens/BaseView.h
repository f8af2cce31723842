#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "model/EView.h"
#include "screens/IBaseView.h"

namespace engine {
class Button;
}

namespace salvo {

// A screen: a UI panel under the main canvas, shown by activating its object. While shown it
// listens to its own controls (AddListeners runs on every activation); when hidden it removes
// every listener from those controls, so a hidden screen reacts to nothing and re-opening never
// doubles a listener. A screen whose Close animates marks itself closing first: its controls
// ignore taps from then until it is opened again.
class BaseView : public engine::Component, public IBaseView {
 public:
  EView View() const { return _view; }
  void SetView(EView view) { _view = view; }

  void Close() override;
  void Open() override;

  bool IsClosing() const { return _isClosing; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // Called on every activation: add one listener per control with Listen.
  virtual void AddListeners() {}
  // One listener on `button` for as long as the screen is shown; skipped while closing.
  void Listen(engine::Button& button, std::function<void()> action);
  // A closing animation has begun (or, with false, was cut short by an Open).
  void SetClosing(bool closing) { _isClosing = closing; }

 private:
  void SetActive(bool state);
  void RemoveListeners();

  EView _view = EView::MAIN;
  bool _isClosing = false;
  std::vector<engine::Ref<engine::Button>> _listened;
};

}  // namespace salvo
