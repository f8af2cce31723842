#pragma once

#include <string>

namespace salvo {

// One row of the variant table file: which layout file is variant `variant` of layout id
// `level`. `layout` is relative to the level folder and lies inside layouts/.
struct LevelVariantRow {
  int level = 0;
  int variant = 0;
  std::string layout;
};

}  // namespace salvo
