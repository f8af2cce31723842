#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "progress/Game.h"
#include "progress/LevelsList.h"

namespace salvo {

// The stored texts of the progress records, as the phone build writes them: compact JSON
// objects with the members in field order, so files move between the builds unchanged.
// A level's picture and clips are written as empty object references ({"instanceID":0}) and
// ignored when read.
//
// Reading is lenient where the phone build's reader is (missing members keep the fresh
// record's values, unknown members are ignored) and strict about types: a text that is not
// JSON, or has a member of the wrong type, reads as nothing.
class ProgressJson {
 public:
  static std::string Write(const Game& game);
  static std::string Write(const LevelsList& list);
  static std::optional<Game> ReadGame(std::string_view text);
  static std::optional<LevelsList> ReadLevelsList(std::string_view text);
};

}  // namespace salvo
