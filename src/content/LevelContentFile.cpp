/*
 * Reads and writes the main and random lists of pictures and videos as JSON. Loading runs in a
 * callback given to JsonReader::Load, and the lists reach the database only after the whole
 * document has been accepted. Both lists share one entry format, so ReadList and ListJson must
 * keep naming the same members; otherwise a saved file would be refused or lose data when read
 * back.
 */
#include "content/LevelContentFile.h"

#include <string>
#include <vector>

#include "content/JsonReader.h"

namespace salvo {

namespace {

using Json = JsonReader::Json;
using R = JsonReader;

// 0 is an entry not numbered yet; the catalogue loader wants 1, 2, ... in order.
constexpr LevelRange CONTENT_ID{0, LevelRanges::LEVEL_ID.max};

// A sprite or clip name; empty means none.
std::string OptionalName(const Json& j, const char* key, const std::string& place) {
  // A missing member and an empty string give the same result, so a caller cannot tell them apart.
  const Json* value = R::Optional(j, key);
  if (!value) return std::string();
  const std::string at = R::Child(place, key);
  std::string name = R::String(*value, at);
  if (!LevelRanges::IsName(name))
    R::Fail(at, "a name has at most " + std::to_string(LevelRanges::MAX_NAME) +
                    " letters, digits, '_' or '-'");
  return name;
}

std::vector<LevelConst> ReadList(const Json& root, const char* key) {
  std::vector<LevelConst> entries;
  const Json* list = R::Optional(root, key);
  if (!list) return entries;
  const std::string at = R::Child("", key);
  // The list may hold as many entries as the highest level id, and this is checked before an entry
  // is read.
  R::ArrayOf(*list, at, static_cast<size_t>(LevelRanges::LEVEL_ID.max));
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string place = R::Child(at, i);
    const Json& j = R::Object((*list)[i], place);
    R::OnlyKnown(j, {"id", "image", "backgroundImage", "levelVideoClip", "winVideoClip"}, place);
    LevelConst entry;
    // Without an id the entry keeps 0, which CONTENT_ID also allows when written out. Order and
    // duplicates are not checked here.
    if (const Json* id = R::Optional(j, "id"))
      entry.Id = R::IntIn(*id, R::Child(place, "id"), CONTENT_ID);
    entry.Image = OptionalName(j, "image", place);
    entry.BackgroundImage = OptionalName(j, "backgroundImage", place);
    entry.LevelVideoClip = OptionalName(j, "levelVideoClip", place);
    entry.WinVideoClip = OptionalName(j, "winVideoClip", place);
    entries.push_back(std::move(entry));
  }
  return entries;
}

Json ListJson(const std::vector<LevelConst>& entries) {
  Json list = Json::array();
  for (const LevelConst& e : entries) {
    Json j = Json::object();
    // Empty names are written too, so entries have the same five members whatever they hold.
    j["id"] = e.Id;
    j["image"] = e.Image;
    j["backgroundImage"] = e.BackgroundImage;
    j["levelVideoClip"] = e.LevelVideoClip;
    j["winVideoClip"] = e.WinVideoClip;
    list.push_back(std::move(j));
  }
  return list;
}

}  // namespace

engine::Result<void> LevelContentFile::Load(const std::filesystem::path& file,
                                            LevelsContentDatabase& database) {
  std::vector<LevelConst> levels, randomLevels;
  engine::Result<void> loaded = JsonReader::Load(file, [&](const Json& root) {
    R::Object(root, "");
    R::OnlyKnown(root, {"levels", "randomLevels"}, "");
    // ReadList takes a missing list for an empty one, so this call is what makes "levels" required
    // while "randomLevels" stays optional.
    R::Member(root, "levels", "");
    levels = ReadList(root, "levels");
    randomLevels = ReadList(root, "randomLevels");
  });
  if (!loaded.Ok()) return loaded;
  database.LevelsConst() = std::move(levels);
  database.RandomLevels() = std::move(randomLevels);
  return {};
}

engine::Result<void> LevelContentFile::Save(const std::filesystem::path& file,
                                            const LevelsContentDatabase& database,
                                            AtomicFile::FailAt failAt) {
  Json root = Json::object();
  // Both lists are written even when empty. Load insists on "levels", so leaving it out would make
  // the file of an empty database unreadable.
  root["levels"] = ListJson(database.LevelsConst());
  root["randomLevels"] = ListJson(database.RandomLevels());
  return AtomicFile::Write(file, root.dump(2) + "\n", failAt);
}

}  // namespace salvo
