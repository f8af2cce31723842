/*
 * Parses a level range such as 1-60 and gives one error message for every kind of bad input.
 */
#include "common/LevelRange.h"

#include <string>

#include "engine/platform/NumberText.h"

namespace salvo::tools {

engine::Result<LevelRange> LevelRange::Parse(std::string_view flag, std::string_view text) {
  LevelRange range;
  const size_t dash = text.find('-');
  // Splits at the first dash; 5-5 is a valid single level, while 60-1 fails the order test.
  if (dash == std::string_view::npos || !engine::ParseNumber(text.substr(0, dash), range.first) ||
      !engine::ParseNumber(text.substr(dash + 1), range.last) || range.first < 1 ||
      range.last < range.first)
    return engine::Error{"", "", std::string(flag) + " takes A-B with 1 <= A <= B, e.g. 1-60"};
  return range;
}

}  // namespace salvo::tools
