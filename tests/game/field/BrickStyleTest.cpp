/*
 * Checks how a brick's number is turned into a look: which entry of the style table it picks, at
 * which lower number the body is next refreshed, and what happens when the table has an unusual
 * size. The index, threshold and table-size rules are static functions, called directly with
 * values at the edges of their ranges. Lookups through GetBrickStyle need a live BrickStyleView,
 * so those tests first build an engine, a scene and one object.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Engine.h"
#include "field/Brick.h"
#include "field/BrickStyleView.h"
#include "scenes/BrickTemplates.h"

namespace salvo {
namespace {

// Pairs an input number with its expected result. The threshold test reuses it with `index`
// holding a threshold instead of a table index.
struct Band {
  int number;
  int index;
};

TEST(BrickStyleViewTest, NumbersPickTheirBandsStyleAtEveryEdge) {
  const std::vector<Band> bands = {
      {-3, 11}, {0, 11},   {9, 11},   {10, 4},   {19, 4},   {20, 2},   {29, 2},   {30, 8},
      {39, 8},  {40, 6},   {49, 6},   {50, 12},  {59, 12},  {60, 0},   {69, 0},   {70, 1},
      {79, 1},  {80, 3},   {89, 3},   {90, 5},   {99, 5},   {100, 7},  {109, 7},  {110, 9},
      {119, 9}, {120, 10}, {129, 10}, {130, 13}, {139, 13}, {140, 14}, {141, 14}, {9999, 14}};
  for (const Band& band : bands)
    EXPECT_EQ(BrickStyleView::StyleIndex(band.number), band.index) << "number " << band.number;
}

// A threshold lies strictly below its number. StyleIndex already puts 20 in the 20..29 band, but
// the threshold of 20 is still 10, and 21 is the first number to get 20. There is an extra step at
// 5; from 5 down the answer is -1, and above 140 it stays 140.
TEST(BrickStyleViewTest, SpriteThresholdsAreOffsetByOneFromTheStyleBands) {
  const std::vector<Band> thresholds = {
      {-1, -1},   {0, -1},    {5, -1},    {6, 5},     {10, 5},    {11, 10},   {20, 10},
      {21, 20},   {30, 20},   {31, 30},   {40, 30},   {41, 40},   {50, 40},   {51, 50},
      {60, 50},   {61, 60},   {70, 60},   {71, 70},   {80, 70},   {81, 80},   {90, 80},
      {91, 90},   {100, 90},  {101, 100}, {110, 100}, {111, 110}, {120, 110}, {121, 120},
      {130, 120}, {131, 130}, {140, 130}, {141, 140}, {500, 140}};
  for (const Band& t : thresholds)
    EXPECT_EQ(Brick::SpriteChangeThresholdFor(t.number), t.index) << "number " << t.number;
}

TEST(BrickStyleViewTest, OneStyleServesEveryNumber) {
  engine::Engine engine;
  auto& view = engine.CreateScene("s").CreateObject("b").AddComponent<BrickStyleView>();
  BrickStyleData only;
  only.textColor = engine::Color::Hex(0x123456);
  view.SetBrickStyle({only});
  for (int number : {-5, 0, 9, 55, 140, 1000})
    EXPECT_EQ(view.GetBrickStyle(number), only);
}

TEST(BrickStyleViewTest, TablesOfOneOrAtLeastFifteenAreAcceptedOthersReported) {
  for (size_t count : {size_t{1}, size_t{15}, size_t{16}, size_t{30}})
    EXPECT_TRUE(BrickStyleView::CheckStyleCount(count).Ok()) << count;
  for (size_t count : {size_t{0}, size_t{2}, size_t{7}, size_t{14}}) {
    auto problem = BrickStyleView::CheckStyleCount(count);
    ASSERT_FALSE(problem.Ok()) << count;
    EXPECT_NE(problem.Error().message.find(std::to_string(count)), std::string::npos)
        << problem.Error().message;
  }
  auto error = BrickTemplates::CheckStyles(std::vector<BrickStyleData>(3));
  ASSERT_FALSE(error.Ok());
  EXPECT_NE(error.Error().ToString().find("styles"), std::string::npos);
}

TEST(BrickStyleViewTest, AShortTableNeverReadsPastItsEnd) {
  engine::Engine engine;
  auto& view = engine.CreateScene("s").CreateObject("b").AddComponent<BrickStyleView>();
  std::vector<BrickStyleData> three(3);
  three[2].textColor = engine::Color::Hex(0xabcdef);
  view.SetBrickStyle(three);
  // Number 145 asks for index 14, so a table of three answers with its last entry, index 2.
  EXPECT_EQ(view.GetBrickStyle(145), three[2]);  // index 14 does not exist
  // An empty table has no last entry to fall back on, so the lookup must give a default-built
  // style.
  view.SetBrickStyle({});
  EXPECT_EQ(view.GetBrickStyle(5), BrickStyleData{});
}

TEST(BrickStyleViewTest, BuiltInTableRunsFromCoolToHotAlongTheBands) {
  engine::Engine engine;
  BrickTemplates templates(engine.graphics, 0.432f);
  const auto& styles = templates.Styles();
  // Must stop the test on failure: StyleIndex can return 14, so `body` would index out of range in
  // a shorter table.
  ASSERT_EQ(styles.size(), 15u);
  EXPECT_TRUE(BrickTemplates::CheckStyles(styles).Ok());
  auto body = [&](int number) {
    return styles[static_cast<size_t>(BrickStyleView::StyleIndex(number))].defaultSprite.color;
  };
  // Low numbers are blue, high ones warm: red rises and blue falls across the bands.
  EXPECT_GT(body(0).b, body(0).r);
  // Only the two ends are compared: 0 uses entry 11 and 145 uses entry 14.
  EXPECT_GT(body(145).r, body(145).b);
  EXPECT_LT(body(0).r, body(145).r);
  for (const BrickStyleData& style : styles) {
    EXPECT_NE(style.defaultSprite.sprite, nullptr);
    // If the two colours were equal, the flash on a hit would not show as a change of colour.
    EXPECT_NE(style.defaultSprite.color, style.interactionSprite.color);
  }
}

}  // namespace
}  // namespace salvo
