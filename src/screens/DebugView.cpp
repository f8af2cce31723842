#include "screens/DebugView.h"

#include <sstream>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace salvo {

void DebugView::AddText(const std::string& newText) {
  _lines += newText + "\n\n";
  if (_text) _text->SetText(_lines);
}

void DebugView::AddListeners() {
  if (_closeButton) Listen(*_closeButton, [this] { Close(); });
}

void DebugView::OnEnable() {
  BaseView::OnEnable();
  if (_isAdded) return;
  const engine::Screen& screen = engine().screen;
  engine::Rect safe = screen.SafeArea();
  std::ostringstream a, b, c;
  a << "width: " << screen.Width() << ", height: " << screen.Height();
  b << "(SafeArea) width: " << safe.width << ", height: " << safe.height;
  c << "(Resolution) width: " << screen.Width() << ", height: " << screen.Height();
  AddText(a.str());
  AddText(b.str());
  AddText(c.str());
  _isAdded = true;
}

}  // namespace salvo
