// What salvo-analytics makes of a data folder: counts by event name per sink over the rotated
// files and the current one, a line cut short by a kill skipped without a word, other bad
// lines skipped and named.
#include "analytics/AnalyticsSummary.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "services/AnalyticsSink.h"
#include "support/TempFolder.h"

namespace salvo::testing {
namespace {

std::string Event(const std::string& name) {
  return "{\"time\":\"2027-01-04T10:38:35.123Z\",\"event\":\"" + name + "\",\"value\":null}\n";
}

class AnalyticsSummaryTest : public ::testing::Test {
 protected:
  AnalyticsSummaryTest() { std::filesystem::create_directories(folder / "analytics"); }
  TempFolder folder{"salvo-analytics-summary"};
};

TEST_F(AnalyticsSummaryTest, CountsEachSinksEventsOverItsRotatedFilesAndSkipsATornLastLine) {
  folder.Write(std::string(AnalyticsSinks::AD_NETWORK_FILE) + ".2", Event("start_level"));
  folder.Write(std::string(AnalyticsSinks::AD_NETWORK_FILE) + ".1",
               Event("start_level") + Event("won_lvl_1"));
  // The run was killed in the middle of its last line.
  folder.Write(AnalyticsSinks::AD_NETWORK_FILE,
               Event("start_level") + "{\"time\":\"2027-01-04T10:38:3");
  folder.Write(AnalyticsSinks::SOCIAL_FILE, Event("fb_mobile_level_achieved"));
  engine::Result<analytics::Summary> summary = analytics::Summarise(folder.path());
  ASSERT_TRUE(summary.Ok()) << summary.Error().ToString();
  EXPECT_EQ(summary->counts.dump(),
            "{\"ad_network\":{\"start_level\":3,\"won_lvl_1\":1},\"analytics_service\":{},"
            "\"social\":{\"fb_mobile_level_achieved\":1}}");
  EXPECT_TRUE(summary->warnings.empty());
  EXPECT_EQ(summary->tornLines, 1);
}

TEST_F(AnalyticsSummaryTest, ALineThatIsNoEventIsSkippedAndNamed) {
  const std::filesystem::path file =
      folder.Write(AnalyticsSinks::ANALYTICS_SERVICE_FILE,
                   Event("a") + "garbage\n" + "{\"event\":7}\n" + Event("a") + "\n" + Event("b"));
  engine::Result<analytics::Summary> summary = analytics::Summarise(folder.path());
  ASSERT_TRUE(summary.Ok()) << summary.Error().ToString();
  EXPECT_EQ(summary->counts["analytics_service"].dump(), "{\"a\":2,\"b\":1}");
  ASSERT_EQ(summary->warnings.size(), 3u);
  EXPECT_EQ(summary->warnings[0], file.string() + ": line 2: not an event; skipped");
  EXPECT_EQ(summary->warnings[1], file.string() + ": line 3: not an event; skipped");
  EXPECT_EQ(summary->warnings[2], file.string() + ": line 5: not an event; skipped");
  EXPECT_EQ(summary->tornLines, 0);
}

TEST_F(AnalyticsSummaryTest, AFolderThatIsMissingOrUnreadableIsAnError) {
  engine::Result<analytics::Summary> missing = analytics::Summarise(folder / "nowhere");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().file, (folder / "nowhere").string());
  const std::filesystem::path file = folder.Write("plain", "");
  EXPECT_FALSE(analytics::Summarise(file).Ok());
  // A sink's file that is a folder cannot be read.
  std::filesystem::create_directories(folder / AnalyticsSinks::SOCIAL_FILE);
  engine::Result<analytics::Summary> unreadable = analytics::Summarise(folder.path());
  ASSERT_FALSE(unreadable.Ok());
  EXPECT_EQ(unreadable.Error().file, (folder / AnalyticsSinks::SOCIAL_FILE).string());
  // A fresh data folder, no analytics at all: every sink counts nothing.
  TempFolder fresh{"salvo-analytics-fresh"};
  engine::Result<analytics::Summary> empty = analytics::Summarise(fresh.path());
  ASSERT_TRUE(empty.Ok());
  EXPECT_EQ(empty->counts.dump(), "{\"ad_network\":{},\"analytics_service\":{},\"social\":{}}");
}

}  // namespace
}  // namespace salvo::testing
