#pragma once

#include <string_view>

#include "engine/core/Math.h"

namespace salvo {

// Deep backdrop tones for level backgrounds that have no picture of their own, by the names
// the content list gives them. They stay dark and cool so bricks and balls read clearly.
struct BackdropPalette {
  struct Entry {
    std::string_view name;
    engine::Color colour;
  };
  static constexpr Entry kEntries[] = {
      {"bg_aurora", engine::Color::Hex(0x0f2a36)},  // deep teal
      {"bg_dusk", engine::Color::Hex(0x261a38)},    // plum
      {"bg_lagoon", engine::Color::Hex(0x10223f)},  // midnight blue
      {"bg_ember", engine::Color::Hex(0x2e1a2a)},   // dark wine
      {"bg_meadow", engine::Color::Hex(0x132c33)},  // slate teal
      {"bg_nebula", engine::Color::Hex(0x1c1a42)},  // indigo
  };
  // The fallback for any other name: the navy of the screens.
  static constexpr engine::Color kDefault = engine::Color::Hex(0x141a33);

  static constexpr engine::Color Find(std::string_view name) {
    for (const Entry& e : kEntries)
      if (e.name == name) return e.colour;
    return kDefault;
  }
};

}  // namespace salvo
