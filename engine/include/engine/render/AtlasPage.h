#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// One texture page: RGBA bytes, straight alpha, rows top to bottom.
struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

}  // namespace engine
