/*
 * Translates brick and obstacle kinds to their content-file names and back by searching one table
 * per enum, so both directions stay in step. A kind without an entry is written as "unknown",
 * which is in neither table and so does not parse back; a name without an entry gives nullopt.
 * Matching is exact, including case.
 */
#include "content/LevelKindNames.h"

#include <array>
#include <utility>

namespace salvo {

namespace {

// The size must equal the number of entries: a larger one would add pairs with an empty name, and
// ParseBrickType would then accept empty text as a kind.
constexpr std::array<std::pair<EBrickType, std::string_view>, 8> BRICK_NAMES{{
    {EBrickType::DEFAULT, "default"},
    {EBrickType::MOVING, "moving"},
    {EBrickType::MILL, "mill"},
    {EBrickType::SPINNER, "spinner"},
    {EBrickType::EXPLOSION_HORIZONTAL, "explosion_horizontal"},
    {EBrickType::EXPLOSION_VERTICAL, "explosion_vertical"},
    {EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL, "explosion_horizontal_and_vertical"},
    {EBrickType::EXPLOSION_CIRCLE_R1, "explosion_circle_r1"},
}};

constexpr std::array<std::pair<EDynamicType, std::string_view>, 5> DYNAMIC_NAMES{{
    {EDynamicType::MILL, "mill"},
    {EDynamicType::SPINNER, "spinner"},
    {EDynamicType::SMALL_MILL, "small_mill"},
    {EDynamicType::PHYSIC_SPINNER, "physic_spinner"},
    {EDynamicType::SMALL_PHYSIC_SPINNER, "small_physic_spinner"},
}};

}  // namespace

std::string_view LevelKindNames::BrickTypeName(EBrickType type) {
  for (const auto& [kind, name] : BRICK_NAMES)
    if (kind == type) return name;
  return "unknown";
}

std::optional<EBrickType> LevelKindNames::ParseBrickType(std::string_view name) {
  for (const auto& [kind, known] : BRICK_NAMES)
    if (known == name) return kind;
  return std::nullopt;
}

std::string_view LevelKindNames::DynamicTypeName(EDynamicType type) {
  for (const auto& [kind, name] : DYNAMIC_NAMES)
    if (kind == type) return name;
  return "unknown";
}

std::optional<EDynamicType> LevelKindNames::ParseDynamicType(std::string_view name) {
  for (const auto& [kind, known] : DYNAMIC_NAMES)
    if (known == name) return kind;
  return std::nullopt;
}

}  // namespace salvo
