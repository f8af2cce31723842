#pragma once

#include <string>

namespace salvo {

// Why a content file could not be read or written: the file, the place in it (a JSON pointer
// such as "/levels/3/bricks/0/toughness", or "line 4, column 7" for text that is not JSON) and
// what is wrong. The game prints ToString() and exits with a failure.
struct ContentError {
  std::string file;
  std::string place;
  std::string message;

  std::string ToString() const {
    std::string text = file;
    if (!place.empty()) text += ": " + place;
    return text + ": " + message;
  }
};

}  // namespace salvo
