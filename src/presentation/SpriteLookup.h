#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Graphics.h"

namespace salvo {

// Content names pictures that the atlas may not have (their PNGs are optional): a quiet
// lookup, null for a name the atlas does not know.
class SpriteLookup {
 public:
  static const engine::Sprite* Find(engine::Graphics& graphics, std::string_view name) {
    if (name.empty()) return nullptr;
    for (const std::string& known : graphics.Atlas().Names())
      if (known == name) return graphics.GetSprite(name);
    return nullptr;
  }
};

}  // namespace salvo
