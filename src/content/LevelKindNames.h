#pragma once

#include <optional>
#include <string_view>

#include "model/EBrickType.h"
#include "model/EDynamicType.h"

namespace salvo {

// The names of brick and obstacle kinds in content files: the kind's name in lower case
// ("explosion_vertical", "small_mill").
class LevelKindNames {
 public:
  static std::string_view BrickTypeName(EBrickType type);
  static std::optional<EBrickType> ParseBrickType(std::string_view name);
  static std::string_view DynamicTypeName(EDynamicType type);
  static std::optional<EDynamicType> ParseDynamicType(std::string_view name);
};

}  // namespace salvo
