#pragma once

#include <functional>
#include <string>

namespace engine {

// The system clipboard, for text the player pastes elsewhere (a link to share). A fresh engine
// has none, as a headless run has none; the window's App puts SDL's in (UseSdl), and a test
// may put its own.
class Clipboard {
 public:
  // Puts `text` on the clipboard; false with why when it could not.
  using Backend = std::function<bool(const std::string& text, std::string& error)>;

  // SDL's clipboard: needs SDL's video to be up while it is used.
  void UseSdl();
  void SetBackend(Backend backend) { backend_ = std::move(backend); }
  bool Available() const { return static_cast<bool>(backend_); }

  // False with why when there is no clipboard or it refused the text.
  bool SetText(const std::string& text, std::string& error);

 private:
  Backend backend_;
};

}  // namespace engine
