#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/platform/RunOptions.h"

namespace {

using engine::RunOptions;

std::optional<RunOptions> Parse(std::initializer_list<const char*> args, std::string& error) {
  std::vector<const char*> argv{"salvo"};
  argv.insert(argv.end(), args.begin(), args.end());
  return RunOptions::Parse(static_cast<int>(argv.size()), argv.data(), error);
}

TEST(RunOptions, ReadsTheRunnerFlagsAndLeavesTheRestInOrder) {
  std::string error;
  auto o = Parse({"--headless", "--autoplay", "3", "--screenshot", "shot.png", "--at=2.5",
                  "--device", "notch", "--frames", "100", "--fps", "30", "--url",
                  "salvo://open?campaignid=7", "--data-dir", "/tmp/x", "--size", "600x1000"},
                 error);
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->screenshotPath, "shot.png");
  EXPECT_DOUBLE_EQ(o->screenshotAt, 2.5);
  EXPECT_EQ(o->device, "notch");
  EXPECT_EQ(o->frames, 100);
  EXPECT_EQ(o->fps, 30);
  EXPECT_EQ(o->url, "salvo://open?campaignid=7");
  EXPECT_EQ(o->windowWidth, 600);
  EXPECT_EQ(o->windowHeight, 1000);
  EXPECT_EQ(o->rest, (std::vector<std::string>{"--autoplay", "3", "--data-dir", "/tmp/x"}));
}

TEST(RunOptions, Defaults) {
  std::string error;
  auto o = Parse({}, error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_TRUE(o->screenshotPath.empty());
  EXPECT_EQ(o->frames, -1);
  EXPECT_EQ(o->fps, 60);
  EXPECT_EQ(o->windowWidth, 540);
  EXPECT_EQ(o->windowHeight, 960);
}

struct BadCase {
  std::vector<const char*> args;
  const char* message;  // part of the error the user sees
};

class RunOptionsErrors : public testing::TestWithParam<BadCase> {};

TEST_P(RunOptionsErrors, AreReportedClearly) {
  const BadCase& c = GetParam();
  std::vector<const char*> argv{"salvo"};
  argv.insert(argv.end(), c.args.begin(), c.args.end());
  std::string error;
  auto o = RunOptions::Parse(static_cast<int>(argv.size()), argv.data(), error);
  EXPECT_FALSE(o);
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsErrors,
    testing::Values(BadCase{{"--screenshot"}, "--screenshot needs a file name"},
                    BadCase{{"--screenshot", "--headless"}, "--screenshot needs a file name"},
                    BadCase{{"--screenshot="}, "--screenshot needs a file name"},
                    BadCase{{"--screenshot", "a.png", "--at"}, "--at needs a time in seconds"},
                    BadCase{{"--screenshot", "a.png", "--at", "-1"}, "--at must not be negative"},
                    BadCase{{"--screenshot", "a.png", "--at=-0.5"}, "--at must not be negative"},
                    BadCase{{"--screenshot", "a.png", "--at", "soon"}, "not 'soon'"},
                    BadCase{{"--screenshot", "a.png", "--at", "nan"}, "not 'nan'"},
                    BadCase{{"--at", "2"}, "--at needs --screenshot FILE"},
                    BadCase{{"--device", "toaster"}, "unknown device 'toaster'; known: phone"},
                    BadCase{{"--frames", "-3"}, "--frames needs a whole number"},
                    BadCase{{"--frames", "1.5"}, "--frames needs a whole number"},
                    BadCase{{"--seconds", "-1"}, "--seconds needs a time"},
                    BadCase{{"--fps", "0"}, "--fps needs a frame rate from 1 to 1000"},
                    BadCase{{"--size", "540"}, "--size needs a size like 540x960"}));

}  // namespace
