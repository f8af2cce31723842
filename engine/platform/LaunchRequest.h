#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

// What the program was opened with, as a phone's launch intent carries it: an address (a link
// into the app) and named extras (such as a push message's token). All of it comes from
// outside the program and is only ever text: each value is held to kMaxValueBytes and made
// valid UTF-8 without control characters (Clean) before anything reads it.
struct LaunchRequest {
  static constexpr size_t kMaxValueBytes = 4096;
  static constexpr size_t kMaxExtras = 8;
  static constexpr size_t kMaxExtraNameBytes = 64;

  std::string url;  // empty: none
  std::vector<std::pair<std::string, std::string>> extras;

  bool Empty() const { return url.empty() && extras.empty(); }
  // The value of the extra `name`, or null.
  const std::string* Extra(std::string_view name) const;
  // Sets (or replaces) an extra.
  void SetExtra(std::string_view name, std::string value);

  // An extra's name: 1 to kMaxExtraNameBytes of a-z, 0-9 and '_'.
  static bool ValidExtraName(std::string_view name);
  // `text` with every byte that is not part of well-formed UTF-8, and every control
  // character, replaced by U+FFFD; never throws.
  static std::string Clean(std::string_view text);
};

}  // namespace engine
