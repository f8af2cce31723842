/*
 * Reads a difficulty schedule from JSON and scales the numbers of a generated level towards the
 * load the schedule asks for. Load with a file fills a schedule and checks its bounds and order,
 * which the later arithmetic relies on. Apply then takes the wanted load from TargetLoad, measures
 * the present one with the other Load, and multiplies the bricks' numbers by the ratio of the two.
 * The schedule itself is only read at that stage, so levels can be handled in any order as long as
 * each comes with its own generated index.
 */
#include "content/LevelGeneratorSchedule.h"

#include <algorithm>
#include <cmath>

#include "content/JsonReader.h"
#include "model/FieldGeometry.h"

namespace salvo {

namespace {

using Json = JsonReader::Json;
using R = JsonReader;

double NumberIn(const Json& j, const std::string& place, const LevelRange& range) {
  if (!j.is_number()) R::Fail(place, "expected a number, found " + R::TypeOf(j));
  const double v = j.get<double>();
  if (!range.Holds(v)) R::Fail(place, LevelRanges::Text(range));
  return v;
}

// Both lower bounds are above 0, so a target worked out from a loaded ramp stays positive, and 0
// is left to mean "no ramp".
constexpr LevelRange FACTOR{LevelGeneratorSchedule::MIN_FACTOR, LevelGeneratorSchedule::MAX_FACTOR};
constexpr LevelRange LOAD{1, LevelGeneratorSchedule::MAX_LOAD};

}  // namespace

engine::Result<void> LevelGeneratorSchedule::Load(const std::filesystem::path& file,
                                                  LevelGeneratorSchedule& schedule) {
  // Filled apart from the caller's schedule, which is replaced only once the whole file has been
  // accepted.
  LevelGeneratorSchedule read;
  engine::Result<void> loaded = JsonReader::Load(file, [&](const Json& root) {
    R::Object(root, "");
    R::OnlyKnown(root, {"note", "ramp", "tooth", "rowWeights", "levels"}, "");
    const Json& points = R::ArrayOf(R::Member(root, "ramp", ""), "/ramp", MAX_ENTRIES);
    if (points.empty()) R::Fail("/ramp", "give at least one point");
    for (size_t i = 0; i < points.size(); ++i) {
      const std::string place = R::Child("/ramp", i);
      const Json& j = R::Object(points[i], place);
      R::OnlyKnown(j, {"level", "load"}, place);
      Point point;
      point.level =
          R::IntIn(R::Member(j, "level", place), R::Child(place, "level"), LevelRanges::LEVEL_ID);
      // Strictly rising levels keep the divisor in TargetLoad's interpolation from being 0.
      if (!read.ramp.empty() && point.level <= read.ramp.back().level)
        R::Fail(R::Child(place, "level"), "the ramp's levels must rise from point to point");
      point.load = NumberIn(R::Member(j, "load", place), R::Child(place, "load"), LOAD);
      read.ramp.push_back(point);
    }
    if (const Json* teeth = R::Optional(root, "tooth")) {
      R::ArrayOf(*teeth, "/tooth", MAX_ENTRIES);
      for (size_t i = 0; i < teeth->size(); ++i)
        read.tooth.push_back(NumberIn((*teeth)[i], R::Child("/tooth", i), FACTOR));
    }
    if (const Json* weights = R::Optional(root, "rowWeights")) {
      R::ArrayOf(*weights, "/rowWeights", FieldGeometry::MAX_ROWS);
      for (size_t i = 0; i < weights->size(); ++i)
        read.rowWeights.push_back(NumberIn((*weights)[i], R::Child("/rowWeights", i), FACTOR));
    }
    if (const Json* adjusts = R::Optional(root, "levels")) {
      R::ArrayOf(*adjusts, "/levels", MAX_ENTRIES);
      for (size_t i = 0; i < adjusts->size(); ++i) {
        const std::string place = R::Child("/levels", i);
        const Json& j = R::Object((*adjusts)[i], place);
        R::OnlyKnown(j, {"level", "factor"}, place);
        Adjust adjust;
        adjust.level =
            R::IntIn(R::Member(j, "level", place), R::Child(place, "level"), LevelRanges::LEVEL_ID);
        // TargetLoad multiplies by every matching entry, so a repeated level would have its
        // factors compounded.
        for (const Adjust& earlier : read.levels)
          if (earlier.level == adjust.level)
            R::Fail(R::Child(place, "level"), "an earlier entry gives this level its factor");
        adjust.factor = NumberIn(R::Member(j, "factor", place), R::Child(place, "factor"), FACTOR);
        read.levels.push_back(adjust);
      }
    }
  });
  if (!loaded.Ok()) return loaded;
  schedule = std::move(read);
  return {};
}

double LevelGeneratorSchedule::TargetLoad(int levelId, int generated) const {
  if (ramp.empty()) return 0.0;
  // Starts from the last point's load, which stands when the loop finds no point at or past
  // levelId.
  double load = ramp.back().load;
  if (levelId <= ramp.front().level) {
    load = ramp.front().load;
  } else {
    for (size_t i = 1; i < ramp.size(); ++i) {
      if (levelId > ramp[i].level) continue;
      const Point& a = ramp[i - 1];
      const Point& b = ramp[i];
      // With points (1, 100) and (11, 200), level 6 gets 100 + 100 * 5 / 10 = 150.
      load = a.load + (b.load - a.load) * (levelId - a.level) / (b.level - a.level);
      break;
    }
  }
  // The tooth repeats: with 3 entries, generated level 4 takes entry 1. A negative index skips it.
  if (!tooth.empty() && generated >= 0)
    load *= tooth[static_cast<size_t>(generated) % tooth.size()];
  for (const Adjust& adjust : levels)
    if (adjust.level == levelId) load *= adjust.factor;
  return load;
}

double LevelGeneratorSchedule::Load(const LevelBricksInStorage& level, float blockSize) const {
  const FieldGeometry grid(blockSize);
  double load = 0.0;
  for (const BrickInStorage& brick : level.bricks) {
    double weight = 1.0;
    if (!rowWeights.empty()) {
      // Rounded because a position divided by the block size may land slightly off a whole row.
      const float row = std::round(grid.RowOf(brick.position.y));
      // Rows above the top count as row 0, tested before the cast since a negative float has no
      // valid size_t value.
      const size_t index =
          row <= 0.0f ? 0 : std::min(static_cast<size_t>(row), rowWeights.size() - 1);
      weight = rowWeights[index];
    }
    load += brick.toughness * weight;
  }
  return load;
}

void LevelGeneratorSchedule::Apply(LevelBricksInStorage& level, int generated,
                                   float blockSize) const {
  const double target = TargetLoad(level.levelId, generated);
  const double load = Load(level, blockSize);
  // Without a ramp, or with nothing to scale, the numbers stay as they are; this also keeps the
  // division below from meeting 0.
  if (target <= 0.0 || load <= 0.0) return;
  const double scale = target / load;
  // Target 120 over load 80 gives 1.5, so a 5 becomes 7.5 and rounds to 8. The clamp keeps a small
  // number from rounding down to 0.
  for (BrickInStorage& brick : level.bricks)
    brick.toughness = static_cast<int>(std::clamp(
        std::round(brick.toughness * scale), LevelRanges::NUMBER.min, LevelRanges::NUMBER.max));
}

}  // namespace salvo
