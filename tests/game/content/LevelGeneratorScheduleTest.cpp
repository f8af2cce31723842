// The difficulty schedule of the generated levels: its file, the load it asks of each level and
// how it scales a level's numbers to meet it.
#include "content/LevelGeneratorSchedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/FieldGeometry.h"
#include "support/TempFolder.h"

namespace salvo {
namespace {

// Builds small levels in memory and holds a schedule to exact numbers: the target for a level, the
// load its bricks carry, the toughness left after scaling, and the parsing of the JSON file. The
// target is the ramp's value times the tooth's entry times a factor set for that one level; Apply
// then multiplies the numbers by target over load. Rows are read back from brick positions, so the
// helper and the calls into the schedule must share CELL. The last part feeds bad files through
// one parameterised test and expects an error that names the place.
constexpr float CELL = 0.432f;

// Each pair is a row and a number, and the bricks keep the order of the pairs, so a test can read
// results back by index. Columns advance by two and wrap (0, 2, 4, 6), which puts bricks of one
// row in separate cells; the column plays no part in the expected loads.
LevelBricksInStorage LevelOf(int id, const std::vector<std::pair<int, int>>& rowsAndNumbers) {
  const FieldGeometry grid(CELL);
  std::vector<BrickInStorage> bricks;
  int column = 0;
  for (const auto& [row, number] : rowsAndNumbers) {
    const engine::Vec2 at = grid.CellCentre(static_cast<float>(column), static_cast<float>(row));
    bricks.push_back(BrickInStorage(EBrickType::DEFAULT, Vec3::FromXY(at), {}, number));
    column = (column + 2) % FieldGeometry::COLUMNS;
  }
  return LevelBricksInStorage(id, std::move(bricks));
}

// The first argument of TargetLoad places the level on the ramp, the second picks the tooth's
// entry and wraps at its length. While the tooth and the levels are empty both count as a factor
// of 1, so the first group shows the bare ramp.
TEST(LevelGeneratorSchedule, TheRampRunsBetweenItsPointsAndTheToothRepeats) {
  LevelGeneratorSchedule schedule;
  schedule.ramp = {{50, 1000.0}, {150, 3000.0}, {250, 2000.0}};
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(10, 0), 1000.0) << "held before the first point";
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(50, 0), 1000.0);
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(100, 0), 2000.0);
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(150, 0), 3000.0);
  // The ramp may fall as well as rise: 3000 - 1000 * 50 / 100 = 2500.
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(200, 0), 2500.0);
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(900, 0), 2000.0) << "held after the last point";

  schedule.tooth = {0.5, 1.0, 2.0};
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(100, 0), 1000.0);
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(100, 1), 2000.0);
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(100, 2), 4000.0);
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(100, 3), 1000.0) << "the tooth starts again";

  // A level of its own factor, on top of ramp and tooth; its neighbours keep theirs.
  schedule.levels = {{101, 0.5}, {103, 1.5}};
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(100, 0), 1000.0);
  // The ramp gives 1000 + 2000 * 51 / 100 = 2020, tooth entry 1 is 1.0, and the level's own factor
  // halves the result to 1010.
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(101, 1), 0.5 * 2020.0);
  EXPECT_DOUBLE_EQ(schedule.TargetLoad(103, 0), 1.5 * 0.5 * 2060.0);

  EXPECT_DOUBLE_EQ(LevelGeneratorSchedule{}.TargetLoad(100, 0), 0.0) << "no ramp, no target";
}

// A ramp of one point holds for later levels too, so level 60 is asked for a load of 300. One
// factor, 300 / 10 = 30, serves the whole level, which keeps the numbers in proportion.
TEST(LevelGeneratorSchedule, ScalesANumbersToTheTargetLoadKeepingTheirOrder) {
  LevelGeneratorSchedule schedule;
  schedule.ramp = {{1, 300.0}};
  LevelBricksInStorage level = LevelOf(60, {{0, 1}, {0, 2}, {1, 3}, {2, 4}});  // load 10
  schedule.Apply(level, 0, CELL);
  std::vector<int> numbers;
  for (const BrickInStorage& brick : level.bricks)
    numbers.push_back(brick.toughness);
  EXPECT_EQ(numbers, (std::vector<int>{30, 60, 90, 120}));

  // Each number rounds to a whole one and never falls below 1 or above 9999.
  schedule.ramp = {{1, 10.0}};
  // The load is 401 against a target of 10: 1 shrinks to about 0.02 and is lifted to 1, and 300 /
  // 40.1 = 7.48 rounds to 7.
  LevelBricksInStorage soft = LevelOf(60, {{0, 1}, {0, 100}, {0, 300}});
  schedule.Apply(soft, 0, CELL);
  EXPECT_EQ(soft.bricks[0].toughness, 1);
  EXPECT_EQ(soft.bricks[1].toughness, 2);  // 100 / 40.1 = 2.49
  EXPECT_EQ(soft.bricks[2].toughness, 7);
  schedule.ramp = {{1, 1000000.0}};
  // A load of 51 gives a factor near 19608, so 50 would come to about 980000 and is cut to the
  // upper limit.
  LevelBricksInStorage hard = LevelOf(60, {{0, 1}, {0, 50}});
  schedule.Apply(hard, 0, CELL);
  EXPECT_EQ(hard.bricks[1].toughness, 9999);

  // Without a ramp the numbers stay as they are.
  LevelBricksInStorage kept = LevelOf(60, {{0, 4}, {3, 5}});
  // The target of 0 that an empty ramp yields means "leave the level alone", not "scale it to
  // nothing".
  LevelGeneratorSchedule{}.Apply(kept, 0, CELL);
  EXPECT_EQ(kept.bricks[0].toughness, 4);
  EXPECT_EQ(kept.bricks[1].toughness, 5);
}

TEST(LevelGeneratorSchedule, ANumberInALowRowWeighsItsRowsWeight) {
  LevelGeneratorSchedule schedule;
  schedule.rowWeights = {1.0, 1.0, 3.0};  // row 2 and every row below it weigh 3
  EXPECT_DOUBLE_EQ(schedule.Load(LevelOf(1, {{0, 10}, {1, 10}}), CELL), 20.0);
  // Row 12 has no entry of its own and takes the last one: 10 * 3 + 10 * 3 = 60.
  EXPECT_DOUBLE_EQ(schedule.Load(LevelOf(1, {{2, 10}, {12, 10}}), CELL), 60.0);

  // The same target asks less of a level whose numbers sit low: its numbers come out smaller.
  schedule.ramp = {{1, 600.0}};
  // Same numbers, different rows: the high level's load of 20 is scaled by 600 / 20 = 30, the low
  // level's load of 60 only by 600 / 60 = 10.
  LevelBricksInStorage high = LevelOf(60, {{0, 10}, {1, 10}});
  LevelBricksInStorage low = LevelOf(60, {{5, 10}, {6, 10}});
  schedule.Apply(high, 0, CELL);
  schedule.Apply(low, 0, CELL);
  EXPECT_EQ(high.bricks[0].toughness, 300);
  EXPECT_EQ(low.bricks[0].toughness, 100);
}

TEST(LevelGeneratorSchedule, ReadsItsFile) {
  testing::TempFolder folder("salvo-schedule");
  // The "note" member has to pass, although an unknown member such as "tooht" is refused among the
  // bad files below.
  const auto file = folder.Write("difficulty.json", R"({
    "note": "a curve",
    "ramp": [{"level": 46, "load": 5000}, {"level": 380, "load": 6000.5}],
    "tooth": [0.8, 1.2],
    "rowWeights": [1, 1, 2],
    "levels": [{"level": 77, "factor": 0.9}]
  })");
  LevelGeneratorSchedule schedule;
  auto read = LevelGeneratorSchedule::Load(file, schedule);
  ASSERT_TRUE(read.Ok()) << read.Error().ToString();
  // The sizes are asserted, not just expected, because the indexing that follows would run past
  // the end of a shorter vector.
  ASSERT_EQ(schedule.ramp.size(), 2u);
  EXPECT_EQ(schedule.ramp[1].level, 380);
  EXPECT_DOUBLE_EQ(schedule.ramp[1].load, 6000.5);
  EXPECT_EQ(schedule.tooth, (std::vector<double>{0.8, 1.2}));
  EXPECT_EQ(schedule.rowWeights, (std::vector<double>{1, 1, 2}));
  ASSERT_EQ(schedule.levels.size(), 1u);
  EXPECT_EQ(schedule.levels[0].level, 77);
  EXPECT_DOUBLE_EQ(schedule.levels[0].factor, 0.9);
}

// The name becomes the suffix of the test's name, so it must be unique and free of spaces or
// punctuation. The place is a fragment the error message has to contain: a path into the JSON, or
// a few words where no path applies.
struct BadSchedule {
  const char* name;
  const char* text;
  const char* place;
};

class LevelGeneratorScheduleBadFile : public ::testing::TestWithParam<BadSchedule> {};

// A schedule no curve can come from stops the build with the file and the place, never the
// value written, and leaves the schedule given in as it was.
TEST_P(LevelGeneratorScheduleBadFile, IsRefusedWithTheFileAndThePlace) {
  testing::TempFolder folder("salvo-schedule");
  const auto file = folder.Write("difficulty.json", GetParam().text);
  LevelGeneratorSchedule schedule;
  // No bad file holds this value, so a read that fills the schedule before it has checked
  // everything shows up in the last expectation.
  schedule.tooth = {0.5};
  auto read = LevelGeneratorSchedule::Load(file, schedule);
  ASSERT_FALSE(read.Ok());
  const std::string message = read.Error().ToString();
  EXPECT_NE(message.find("difficulty.json"), std::string::npos) << message;
  EXPECT_NE(message.find(GetParam().place), std::string::npos) << message;
  // Many of the files carry 777 as content, so finding it here would mean the message quotes what
  // was written.
  EXPECT_EQ(message.find("777"), std::string::npos) << message;
  EXPECT_EQ(schedule.tooth, (std::vector<double>{0.5}));
}

// Paths count entries from 0. Equal levels are refused at the second entry, so the ramp has to
// rise strictly and a level may have one factor only. Cases about other members include a valid
// ramp; without it the missing ramp could be reported in place of the error under test.
INSTANTIATE_TEST_SUITE_P(
    Files, LevelGeneratorScheduleBadFile,
    ::testing::Values(
        BadSchedule{"NotJson", "{\"ramp\": [", "line 1"},
        BadSchedule{"NotAnObject", "[777]", "expected an object"},
        BadSchedule{"NoRamp", R"({"tooth": [1]})", "missing \"ramp\""},
        BadSchedule{"EmptyRamp", R"({"ramp": []})", "/ramp"},
        BadSchedule{"UnknownMember", R"({"ramp": [{"level": 1, "load": 5}], "tooht": [1]})",
                    "/tooht"},
        BadSchedule{"RampFalls",
                    R"({"ramp": [{"level": 777, "load": 5}, {"level": 777, "load": 6}]})",
                    "/ramp/1/level"},
        BadSchedule{"LoadZero", R"({"ramp": [{"level": 1, "load": 0}]})", "/ramp/0/load"},
        BadSchedule{"LoadHuge", R"({"ramp": [{"level": 1, "load": 1e300}]})", "/ramp/0/load"},
        BadSchedule{"LevelOutOfRange", R"({"ramp": [{"level": 77777, "load": 5}]})",
                    "/ramp/0/level"},
        BadSchedule{"ToothZero", R"({"ramp": [{"level": 1, "load": 5}], "tooth": [1, 0]})",
                    "/tooth/1"},
        BadSchedule{"ToothText", R"({"ramp": [{"level": 1, "load": 5}], "tooth": ["777"]})",
                    "/tooth/0"},
        BadSchedule{"LevelTwice",
                    R"({"ramp": [{"level": 1, "load": 5}],
                        "levels": [{"level": 777, "factor": 1}, {"level": 777, "factor": 2}]})",
                    "/levels/1/level"},
        BadSchedule{"LevelUnknownMember",
                    R"({"ramp": [{"level": 1, "load": 5}],
                        "levels": [{"level": 7, "factr": 777}]})",
                    "/levels/0/factr"},
        BadSchedule{
            "LevelFactorHuge",
            R"({"ramp": [{"level": 1, "load": 5}], "levels": [{"level": 7, "factor": 777}]})",
            "/levels/0/factor"},
        BadSchedule{"TooManyRows",
                    R"({"ramp": [{"level": 1, "load": 5}],
                        "rowWeights": [1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1]})",
                    "/rowWeights"}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace salvo
