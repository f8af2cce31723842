/*
 * Converts the Game and LevelsList records to compact JSON text and back. The writers fill an
 * ordered_json, which keeps insertion order, so the order of the assignments is the order in the
 * stored text. The readers parse without exceptions, start from a default record and overwrite
 * only the members present, giving nullopt at the first wrong type. StorageController answers
 * nullopt by moving the stored text aside and starting from defaults.
 */
#include "progress/ProgressJson.h"

#include <climits>
#include <nlohmann/json.hpp>

namespace salvo {

namespace {

using Json = nlohmann::ordered_json;

// How the phone build's serialiser writes a reference to no object.
Json EmptyReference() {
  Json ref = Json::object();
  ref["instanceID"] = 0;
  return ref;
}

// A member that must be a whole number in int range when present.
bool ReadInt(const Json& obj, const char* name, int& out) {
  auto it = obj.find(name);
  if (it == obj.end()) return true;
  // The parser stores non-negative numbers as unsigned, so they are compared before any signed
  // conversion: 18446744073709551615 read as int64_t would become -1 and pass the range test.
  if (it->is_number_unsigned()) {
    auto v = it->get<std::uint64_t>();
    if (v > static_cast<std::uint64_t>(INT_MAX)) return false;
    out = static_cast<int>(v);
    return true;
  }
  // From parsed text only negative whole numbers pass here; 3.0 is a floating-point number and is
  // refused.
  if (!it->is_number_integer()) return false;
  auto v = it->get<std::int64_t>();
  if (v < INT_MIN || v > INT_MAX) return false;
  out = static_cast<int>(v);
  return true;
}

bool ReadBool(const Json& obj, const char* name, bool& out) {
  auto it = obj.find(name);
  if (it == obj.end()) return true;
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

std::optional<Json> ParseObject(std::string_view text) {
  Json doc = Json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!doc.is_object()) return std::nullopt;  // a parse error is "discarded", not an object
  return doc;
}

}  // namespace

std::string ProgressJson::Write(const Game& game) {
  Json doc = Json::object();
  doc["CurrentLevel"] = game.CurrentLevel;
  doc["IsFirstEntrance"] = game.IsFirstEntrance;
  return doc.dump();
}

std::string ProgressJson::Write(const LevelsList& list) {
  Json levels = Json::array();
  for (const Level& level : list.Levels) {
    Json entry = Json::object();
    entry["Id"] = level.Id;
    entry["Stars"] = level.Stars;
    entry["BackgroundImage"] = EmptyReference();
    entry["LevelVideoClip"] = EmptyReference();
    entry["WinVideoClip"] = EmptyReference();
    levels.push_back(std::move(entry));
  }
  Json doc = Json::object();
  doc["Levels"] = std::move(levels);
  return doc.dump();
}

std::optional<Game> ProgressJson::ReadGame(std::string_view text) {
  std::optional<Json> doc = ParseObject(text);
  if (!doc) return std::nullopt;
  Game game;
  if (!ReadInt(*doc, "CurrentLevel", game.CurrentLevel) ||
      !ReadBool(*doc, "IsFirstEntrance", game.IsFirstEntrance))
    return std::nullopt;
  // No level comes before the first; a smaller number would point at no level at all.
  if (game.CurrentLevel < Game::START_LEVEL) game.CurrentLevel = Game::START_LEVEL;
  return game;
}

std::optional<LevelsList> ProgressJson::ReadLevelsList(std::string_view text) {
  std::optional<Json> doc = ParseObject(text);
  if (!doc) return std::nullopt;
  LevelsList list;
  auto levels = doc->find("Levels");
  // A missing "Levels" is a valid empty list, whereas one of another type rejects the text.
  if (levels == doc->end()) return list;
  if (!levels->is_array()) return std::nullopt;
  list.Levels.reserve(levels->size());
  for (const Json& entry : *levels) {
    // One bad entry rejects the whole list; a shortened list would pass for the full one, and the
    // next write would lose the dropped levels.
    if (!entry.is_object()) return std::nullopt;
    Level level;
    if (!ReadInt(entry, "Id", level.Id) || !ReadInt(entry, "Stars", level.Stars))
      return std::nullopt;
    list.Levels.push_back(level);
  }
  return list;
}

}  // namespace salvo
