/*
 * Maps a dependency check's outcome to a fixed name, with a fallback for numbers outside the enum.
 */
#pragma once

#include <string_view>

namespace salvo {

// Outcome of a service's dependency check; only AVAILABLE lets the service be used.
enum class EDependencyStatus : int {
  AVAILABLE = 0,
  UNAVAILABLE_DISABLED,
  UNAVAILABLE_INVALID,
  UNAVAILABLE_MISSING,
  UNAVAILABLE_PERMISSION,
  UNAVAILABLE_UPDATING,
  UNAVAILABLE_OTHER,
};

// Returns views of string literals, which stay valid for the whole program. The switch has no
// default, so compilers can warn when a new status lacks a case; a cast such as
// EDependencyStatus(9) ends at UNKNOWN.
constexpr std::string_view DependencyStatusName(EDependencyStatus status) {
  switch (status) {
    case EDependencyStatus::AVAILABLE:
      return "AVAILABLE";
    case EDependencyStatus::UNAVAILABLE_DISABLED:
      return "UNAVAILABLE_DISABLED";
    case EDependencyStatus::UNAVAILABLE_INVALID:
      return "UNAVAILABLE_INVALID";
    case EDependencyStatus::UNAVAILABLE_MISSING:
      return "UNAVAILABLE_MISSING";
    case EDependencyStatus::UNAVAILABLE_PERMISSION:
      return "UNAVAILABLE_PERMISSION";
    case EDependencyStatus::UNAVAILABLE_UPDATING:
      return "UNAVAILABLE_UPDATING";
    case EDependencyStatus::UNAVAILABLE_OTHER:
      return "UNAVAILABLE_OTHER";
  }
  return "UNKNOWN";
}

}  // namespace salvo
