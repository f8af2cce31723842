/*
 * Keeps a bounded on-screen log of text entries and adds the screen's measurements to it the first
 * time the view is shown. Entries live in one string, with their byte sizes queued beside it so
 * that the oldest can be cut off the front.
 */
#include "screens/DebugView.h"

#include <charconv>
#include <system_error>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

namespace salvo {

namespace {

// Floating point in its shortest form: 1080, 2214.5.
std::string Shortest(float value) {
  char text[32];
  auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::string("?");
}

}  // namespace

void DebugView::AddText(const std::string& newText) {
  std::string line = newText;
  if (line.size() > kMaxLineBytes) {
    size_t cut = kMaxLineBytes;
    // UTF-8 continuation bytes have the form 10xxxxxx; stepping back to a byte that isn't one
    // drops a split character whole.
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80)
      --cut;  // not inside a character
    line.resize(cut);
    line += "...";
  }
  // Must come before the size is recorded, since the size has to cover the blank line too.
  line += "\n\n";
  if (_lineSizes.size() >= kMaxLines) {
    _lines.erase(0, _lineSizes.front());
    _lineSizes.pop_front();
  }
  _lineSizes.push_back(line.size());
  _lines += line;
  // Wrapping applies only to the displayed copy; inserted breaks in `_lines` would upset the
  // recorded sizes.
  if (_text) _text->SetText(_wrap ? _wrap(_lines) : _lines);
}

void DebugView::AddTextToField(const std::string& newText) {
  if (_inputField) _inputField->SetText(_inputField->Text() + newText + "\n\n");
}

std::string DebugView::FieldText() const {
  return _inputField ? _inputField->Text() : std::string();
}

void DebugView::AddListeners() {
  if (_closeButton) Listen(*_closeButton, [this] { Close(); });
}

void DebugView::OnEnable() {
  BaseView::OnEnable();
  // Later activations add listeners again but not the measurements.
  if (_isAdded) return;
  const engine::Screen& screen = engine().screen;
  engine::Rect safe = screen.SafeArea();
  engine::Vec2 resolution = screen.CurrentResolution();
  AddText("width: " + std::to_string(screen.Width()) +
          ", height: " + std::to_string(screen.Height()));
  AddText("(SafeArea) width: " + Shortest(safe.width) + ", height: " + Shortest(safe.height));
  AddText("(Resolution) width: " + std::to_string(static_cast<int>(resolution.x)) +
          ", height: " + std::to_string(static_cast<int>(resolution.y)));
  _isAdded = true;
}

}  // namespace salvo
