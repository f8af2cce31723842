#pragma once

#include <string>

namespace engine {

// Where the text backends find their fonts. A missing file is reported once and text is then
// drawn as faint boxes instead.
struct FontSettings {
  std::string regularPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  std::string boldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
};

}  // namespace engine
