/*
 * Reads and writes the level database as JSON, with the block size the levels were built for.
 * Loading goes top down: the header is checked first, then ReadLevel reads the levels and
 * variants, handing their pieces to ReadBrick and ReadDynamic along with a place string that grows
 * by one step at each depth, so an error can name the exact member. The results stay in local
 * lists until the whole file is accepted. Saving mirrors this with one JSON builder per piece and
 * hand-written text around them, so a member added on one side has to be added on the other.
 */
#include "content/LevelDatabaseFile.h"

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "content/JsonReader.h"
#include "content/LevelKindNames.h"

namespace salvo {

namespace {

using Json = JsonReader::Json;
using R = JsonReader;

namespace Ranges = LevelRanges;

// A world position on the field's brick area.
Vec3 ReadVec3(const Json& j, const std::string& place) {
  R::Array(j, place);
  if (j.size() != 3) R::Fail(place, "expected [x, y, z]");
  // Braces evaluate their parts from left to right, so x is checked before y and y before z, and
  // the first bad one is reported.
  return {R::FloatIn(j[0], R::Child(place, 0), Ranges::WORLD_X),
          R::FloatIn(j[1], R::Child(place, 1), Ranges::WORLD_Y),
          R::FloatIn(j[2], R::Child(place, 2), Ranges::WORLD_Z)};
}

// Two checks are needed, because parts within -1 to 1 do not make a rotation by themselves: [0, 0,
// 1, 1] passes the first but has length 1.414, while [0, 0, 0.6, 0.8] has length 1.
Quat ReadQuat(const Json& j, const std::string& place) {
  R::Array(j, place);
  if (j.size() != 4) R::Fail(place, "expected [x, y, z, w]");
  constexpr LevelRange PART{-1, 1};
  Quat q{R::FloatIn(j[0], R::Child(place, 0), PART), R::FloatIn(j[1], R::Child(place, 1), PART),
         R::FloatIn(j[2], R::Child(place, 2), PART), R::FloatIn(j[3], R::Child(place, 3), PART)};
  // The squares are summed in double so that float rounding does not eat into the slack, which is
  // there because the stored parts are themselves rounded.
  const double length = std::sqrt(static_cast<double>(q.x) * q.x + static_cast<double>(q.y) * q.y +
                                  static_cast<double>(q.z) * q.z + static_cast<double>(q.w) * q.w);
  if (std::fabs(length - 1.0) > Ranges::QUAT_LENGTH_SLACK)
    R::Fail(place, "a rotation is a unit quaternion (length 1)");
  return q;
}

BrickInStorage ReadBrick(const Json& j, const std::string& place) {
  R::Object(j, place);
  // The motion members are accepted for every kind but read only for MOVING. A "moveSpeed" on
  // another kind is no error; its value is dropped without being checked.
  R::OnlyKnown(j,
               {"brickType", "position", "rotation", "toughness", "waypoints", "moveSpeed",
                "freezeX", "freezeY", "freezeZ"},
               place);
  const std::string typePlace = R::Child(place, "brickType");
  const std::string typeName = R::String(R::Member(j, "brickType", place), typePlace);
  auto type = LevelKindNames::ParseBrickType(typeName);
  // Fail must not return, since type is dereferenced further down. The message leaves out the text
  // found, and the place tells where to look.
  if (!type) R::Fail(typePlace, "unknown brick kind");
  const int toughness =
      R::IntIn(R::Member(j, "toughness", place), R::Child(place, "toughness"), Ranges::NUMBER);

  // The order in which constructor arguments are evaluated is not fixed, so when both position and
  // rotation are bad, either may be the one reported. Toughness is read before them and is
  // reported first.
  BrickInStorage brick(
      *type, ReadVec3(R::Member(j, "position", place), R::Child(place, "position")),
      ReadQuat(R::Member(j, "rotation", place), R::Child(place, "rotation")), toughness);
  // Motion values belong to moving bricks only; anything else keeps the constructor values.
  if (brick.brickType != EBrickType::MOVING) return brick;
  // The motion members are optional one by one, and one left out keeps its constructor value. A
  // list that is present but empty sets waypoints to an empty path rather than leaving it as it
  // was.
  if (const Json* waypoints = R::Optional(j, "waypoints")) {
    const std::string at = R::Child(place, "waypoints");
    R::ArrayOf(*waypoints, at, Ranges::MAX_WAYPOINTS);
    std::vector<Vec3> path;
    for (size_t i = 0; i < waypoints->size(); ++i)
      path.push_back(ReadVec3((*waypoints)[i], R::Child(at, i)));
    brick.waypoints = std::move(path);
  }
  if (const Json* speed = R::Optional(j, "moveSpeed"))
    brick.moveSpeed = R::FloatIn(*speed, R::Child(place, "moveSpeed"), Ranges::MOVE_SPEED);
  if (const Json* f = R::Optional(j, "freezeX"))
    brick.freezeX = R::Bool(*f, R::Child(place, "freezeX"));
  if (const Json* f = R::Optional(j, "freezeY"))
    brick.freezeY = R::Bool(*f, R::Child(place, "freezeY"));
  if (const Json* f = R::Optional(j, "freezeZ"))
    brick.freezeZ = R::Bool(*f, R::Child(place, "freezeZ"));
  return brick;
}

// Unlike the motion members of a brick, all five members are required here, whatever the kind.
DynamicInStorage ReadDynamic(const Json& j, const std::string& place) {
  R::Object(j, place);
  R::OnlyKnown(j, {"dynamicType", "position", "rotation", "speed", "right"}, place);
  const std::string typePlace = R::Child(place, "dynamicType");
  const std::string typeName = R::String(R::Member(j, "dynamicType", place), typePlace);
  auto type = LevelKindNames::ParseDynamicType(typeName);
  if (!type) R::Fail(typePlace, "unknown obstacle kind");
  return DynamicInStorage(
      *type, R::FloatIn(R::Member(j, "speed", place), R::Child(place, "speed"), Ranges::TURN_SPEED),
      R::Bool(R::Member(j, "right", place), R::Child(place, "right")),
      ReadVec3(R::Member(j, "position", place), R::Child(place, "position")),
      ReadQuat(R::Member(j, "rotation", place), R::Child(place, "rotation")));
}

// Reads the members shared by levels and variants; `variant` is set for variant records.
template <class Record>
Record ReadLevel(const Json& j, const std::string& place, bool isVariant) {
  // Record decides what is built and isVariant which members are allowed, so the two must agree.
  // With a variant Record and isVariant false, the "variant" member would be refused as unknown,
  // yet demanded further down.
  R::Object(j, place);
  if (isVariant)
    R::OnlyKnown(j, {"levelId", "variant", "bricks", "dynamicObjects"}, place);
  else
    R::OnlyKnown(j, {"levelId", "bricks", "dynamicObjects"}, place);
  const std::string idPlace = R::Child(place, "levelId");
  const int levelId = R::IntIn(R::Member(j, "levelId", place), idPlace, Ranges::LEVEL_ID);

  const std::string bricksPlace = R::Child(place, "bricks");
  // ArrayOf applies the size limit before the reserve below, so an oversized list is refused
  // before memory is set aside for it.
  const Json& bricksJson =
      R::ArrayOf(R::Member(j, "bricks", place), bricksPlace, Ranges::MAX_BRICKS);
  std::vector<BrickInStorage> bricks;
  bricks.reserve(bricksJson.size());
  for (size_t i = 0; i < bricksJson.size(); ++i)
    bricks.push_back(ReadBrick(bricksJson[i], R::Child(bricksPlace, i)));

  // Keeps a missing list apart from an empty one: emplace makes the optional present even when the
  // loop adds nothing, and WriteLevel then writes the empty list back.
  std::optional<std::vector<DynamicInStorage>> obstacles;
  if (const Json* list = R::Optional(j, "dynamicObjects")) {
    const std::string at = R::Child(place, "dynamicObjects");
    R::ArrayOf(*list, at, Ranges::MAX_OBSTACLES);
    obstacles.emplace();
    for (size_t i = 0; i < list->size(); ++i)
      obstacles->push_back(ReadDynamic((*list)[i], R::Child(at, i)));
  }

  // The choice has to be made at compile time, because the two record types have different
  // constructors and the branch not taken would not compile for the other type.
  if constexpr (std::is_same_v<Record, LevelVariantBricksInStorage>) {
    const std::string variantPlace = R::Child(place, "variant");
    const int variant = R::IntIn(R::Member(j, "variant", place), variantPlace, Ranges::VARIANT);
    // Both arms move from bricks, but only the chosen arm runs, so the list is moved once.
    return obstacles ? Record(levelId, variant, std::move(bricks), std::move(*obstacles))
                     : Record(levelId, variant, std::move(bricks));
  } else {
    return obstacles ? Record(levelId, std::move(bricks), std::move(*obstacles))
                     : Record(levelId, std::move(bricks));
  }
}

Json Vec3Json(Vec3 v) {
  return Json::array({R::Clean(v.x), R::Clean(v.y), R::Clean(v.z)});
}
Json QuatJson(Quat q) {
  return Json::array({R::Clean(q.x), R::Clean(q.y), R::Clean(q.z), R::Clean(q.w)});
}

// The counterpart of ReadBrick. Motion values are written for MOVING bricks only, matching what is
// read back, so values set on another kind do not survive a save.
Json BrickJson(const BrickInStorage& brick) {
  Json j = Json::object();
  j["brickType"] = LevelKindNames::BrickTypeName(brick.brickType);
  j["position"] = Vec3Json(brick.position);
  j["rotation"] = QuatJson(brick.rotation);
  j["toughness"] = brick.toughness;
  if (brick.brickType == EBrickType::MOVING) {
    Json path = Json::array();
    // An absent path is written as an empty array, so after a save and a load such a brick has
    // waypoints present but empty.
    if (brick.waypoints)
      for (const Vec3& p : *brick.waypoints)
        path.push_back(Vec3Json(p));
    j["waypoints"] = std::move(path);
    j["moveSpeed"] = R::Clean(brick.moveSpeed);
    j["freezeX"] = brick.freezeX;
    j["freezeY"] = brick.freezeY;
    j["freezeZ"] = brick.freezeZ;
  }
  return j;
}

Json DynamicJson(const DynamicInStorage& obstacle) {
  Json j = Json::object();
  j["dynamicType"] = LevelKindNames::DynamicTypeName(obstacle.dynamicType);
  j["position"] = Vec3Json(obstacle.position);
  j["rotation"] = QuatJson(obstacle.rotation);
  j["speed"] = R::Clean(obstacle.speed);
  j["right"] = obstacle.right;
  return j;
}

// One brick or obstacle per line keeps the file readable and its diffs small.
void WriteLevel(std::string& out, const LevelBricksInStorage& level, const int* variant) {
  // A null variant means a plain level, and the "variant" member is then left out, as ReadLevel
  // refuses it there. The text is put together by hand because dump would either break up every
  // object or put the whole level on one line; only the single pieces go through dump.
  out += "    {\"levelId\": " + std::to_string(level.levelId);
  if (variant) out += ", \"variant\": " + std::to_string(*variant);
  out += ",\n     \"bricks\": [";
  for (size_t i = 0; i < level.bricks.size(); ++i)
    out += (i ? ",\n       " : "\n       ") + BrickJson(level.bricks[i]).dump();
  // An empty list closes on the same line as "[]"; otherwise the bracket gets a line of its own.
  out += level.bricks.empty() ? "]" : "\n     ]";
  // Tests presence, not size: an absent list writes no member, while an empty one writes
  // "dynamicObjects": [].
  if (level.dynamicObjects) {
    out += ",\n     \"dynamicObjects\": [";
    for (size_t i = 0; i < level.dynamicObjects->size(); ++i)
      out += (i ? ",\n       " : "\n       ") + DynamicJson((*level.dynamicObjects)[i]).dump();
    out += level.dynamicObjects->empty() ? "]" : "\n     ]";
  }
  out += "}";
}

}  // namespace

engine::Result<void> LevelDatabaseFile::Load(const std::filesystem::path& file, float blockSize,
                                             LevelsBricksDatabase& database) {
  std::vector<LevelBricksInStorage> levels;
  std::vector<LevelVariantBricksInStorage> variants;
  // The callback fills the lists outside it by reference. If it stops half way they may hold some
  // levels already, which does no harm, as they are dropped on the error return.
  engine::Result<void> loaded = JsonReader::Load(file, [&](const Json& root) {
    R::Object(root, "");
    R::OnlyKnown(root, {"format", "blockSize", "levels", "levelsVariants"}, "");
    // The format comes before everything else, so a file of another format gets this message
    // rather than a complaint about some member further down.
    if (R::Int(R::Member(root, "format", ""), "/format") != FORMAT)
      R::Fail("/format", "unsupported format (this build reads " + std::to_string(FORMAT) + ")");
    // Files from before the block size was recorded say nothing of how they were captured.
    const Json* built = R::Optional(root, "blockSize");
    if (!built)
      R::Fail("/blockSize",
              "missing: the block size the levels were built with is not recorded; "
              "run the catalogue build");
    // Both are the float of the same written decimal when they agree (Save writes the
    // shortest text that reads back as the float).
    if (R::Float(*built, "/blockSize") != blockSize)
      R::Fail("/blockSize",
              "built with another block size than the settings' _blockSize; run the catalogue "
              "build");
    // "levels" must be present but may be empty here; whether an empty list is acceptable is left
    // to the caller.
    const Json& list = R::ArrayOf(R::Member(root, "levels", ""), "/levels",
                                  static_cast<size_t>(Ranges::LEVEL_ID.max));
    for (size_t i = 0; i < list.size(); ++i)
      levels.push_back(ReadLevel<LevelBricksInStorage>(list[i], R::Child("/levels", i), false));
    if (const Json* variantList = R::Optional(root, "levelsVariants")) {
      R::ArrayOf(*variantList, "/levelsVariants", static_cast<size_t>(Ranges::LEVEL_ID.max));
      for (size_t i = 0; i < variantList->size(); ++i)
        variants.push_back(ReadLevel<LevelVariantBricksInStorage>(
            (*variantList)[i], R::Child("/levelsVariants", i), true));
    }
  });
  if (!loaded.Ok()) return loaded;
  // Replaces levels and variants together, so the two lists always come from the same file.
  database.SetLevels(std::move(levels), std::move(variants));
  return {};
}

engine::Result<void> LevelDatabaseFile::Save(const std::filesystem::path& file,
                                             const LevelsBricksDatabase& database, float blockSize,
                                             AtomicFile::FailAt failAt) {
  // The header members are the ones Load checks first. The block size goes through Json and dump
  // to get a number that reads back as the same float, which the exact comparison in Load depends
  // on; std::to_string would cut it to six decimals.
  std::string out = "{\n  \"format\": " + std::to_string(FORMAT) +
                    ",\n  \"blockSize\": " + Json(R::Clean(blockSize)).dump() +
                    ",\n  \"levels\": [";
  const auto& levels = database.Levels();
  for (size_t i = 0; i < levels.size(); ++i) {
    out += i ? ",\n" : "\n";
    WriteLevel(out, levels[i], nullptr);
  }
  out += levels.empty() ? "],\n" : "\n  ],\n";
  // Written even without variants, as an empty list, though Load would also accept a file that
  // lacks it.
  out += "  \"levelsVariants\": [";
  const auto& variants = database.LevelsVariants();
  for (size_t i = 0; i < variants.size(); ++i) {
    out += i ? ",\n" : "\n";
    // The variant number is passed by address because WriteLevel sees only the members that both
    // record types share.
    WriteLevel(out, variants[i], &variants[i].variant);
  }
  out += variants.empty() ? "]\n}\n" : "\n  ]\n}\n";
  // The whole text is complete in memory before the file is touched, and the result of the write
  // is handed straight to the caller.
  return AtomicFile::Write(file, out, failAt);
}

}  // namespace salvo
