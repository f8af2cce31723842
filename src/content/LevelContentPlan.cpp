/*
 * Reads the plan of backgrounds and videos, and answers from it what one level shows. Load fills a
 * local plan and replaces the caller's only after the whole file is accepted, so a failure leaves
 * the old plan intact. EntryFor builds on the rules Load enforces: at least one background, and no
 * two video rows for the same level.
 */
#include "content/LevelContentPlan.h"

#include <set>

#include "content/JsonReader.h"

namespace salvo {

namespace {

using Json = JsonReader::Json;
using R = JsonReader;

// The empty string is refused with its own message before the IsName check. A row that wants no
// clip has to leave the member out.
std::string Name(const Json& j, const std::string& place) {
  std::string name = R::String(j, place);
  if (name.empty()) R::Fail(place, "a name cannot be empty");
  if (!LevelRanges::IsName(name))
    R::Fail(place, "a name has at most " + std::to_string(LevelRanges::MAX_NAME) +
                       " letters, digits, '_' or '-'");
  return name;
}

}  // namespace

engine::Result<void> LevelContentPlan::Load(const std::filesystem::path& file,
                                            LevelContentPlan& plan) {
  LevelContentPlan read;
  engine::Result<void> loaded = JsonReader::Load(file, [&](const Json& root) {
    R::Object(root, "");
    // A "note" member is accepted, but its value is neither read nor checked.
    R::OnlyKnown(root, {"note", "backgrounds", "videos"}, "");
    const Json& backgroundList = R::ArrayOf(R::Member(root, "backgrounds", ""), "/backgrounds",
                                            static_cast<size_t>(LevelRanges::LEVEL_ID.max));
    if (backgroundList.empty()) R::Fail("/backgrounds", "name at least one background");
    for (size_t i = 0; i < backgroundList.size(); ++i)
      read.backgrounds.push_back(Name(backgroundList[i], R::Child("/backgrounds", i)));
    std::set<int> levels;
    if (const Json* videoList = R::Optional(root, "videos")) {
      R::ArrayOf(*videoList, "/videos", static_cast<size_t>(LevelRanges::LEVEL_ID.max));
      for (size_t i = 0; i < videoList->size(); ++i) {
        const std::string place = R::Child("/videos", i);
        const Json& j = R::Object((*videoList)[i], place);
        R::OnlyKnown(j, {"level", "levelVideoClip", "winVideoClip"}, place);
        Videos row;
        row.level =
            R::IntIn(R::Member(j, "level", place), R::Child(place, "level"), LevelRanges::LEVEL_ID);
        // insert reports false when the level is already in the set: with rows for levels 4, 7, 4
        // the third row fails, at /videos/2/level.
        if (!levels.insert(row.level).second)
          R::Fail(R::Child(place, "level"), "an earlier row gives this level its videos");
        // Either clip can be given without the other; one left out stays an empty name, which
        // means no video.
        if (const Json* clip = R::Optional(j, "levelVideoClip"))
          row.levelVideoClip = Name(*clip, R::Child(place, "levelVideoClip"));
        if (const Json* clip = R::Optional(j, "winVideoClip"))
          row.winVideoClip = Name(*clip, R::Child(place, "winVideoClip"));
        read.videos.push_back(std::move(row));
      }
    }
  });
  if (!loaded.Ok()) return loaded;
  plan = std::move(read);
  return {};
}

// Id stays 0, for the caller to number. index must not be negative, because the cast to size_t
// below would turn it into a huge value.
LevelConst LevelContentPlan::EntryFor(int index, std::string image) const {
  LevelConst entry;
  entry.Image = std::move(image);
  // The remainder wraps around the list: with 3 backgrounds, index 4 takes 4 % 3 = 1, the second
  // name. An empty list, possible in a plan that Load did not fill, leaves the background empty
  // and avoids a division by zero.
  if (!backgrounds.empty())
    entry.BackgroundImage = backgrounds[static_cast<size_t>(index) % backgrounds.size()];
  // Rows hold 1-based ids, hence index + 1. The loop runs on after a match, which changes nothing
  // while a level has one row at most.
  for (const Videos& row : videos)
    if (row.level == index + 1) {
      entry.LevelVideoClip = row.levelVideoClip;
      entry.WinVideoClip = row.winVideoClip;
    }
  return entry;
}

}  // namespace salvo
