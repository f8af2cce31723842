/*
 * Checks the screen the engine reports to a game, either the desktop window or a named device
 * profile laid over it, and the facts AppInfo gives about build and machine. Each test makes its
 * own Screen, so no profile or size carries over.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/platform/AppInfo.h"
#include "engine/platform/Screen.h"

namespace {

using engine::Rect;
using engine::Screen;

struct ProfileCase {
  const char* name;
  int width, height;
  float dpi;
  Rect safeArea;  // y from the bottom
};

void PrintTo(const ProfileCase& c, std::ostream* os) {
  *os << c.name;
}

class DeviceProfiles : public testing::TestWithParam<ProfileCase> {};

TEST_P(DeviceProfiles, GiveSizeDensityAndSafeArea) {
  const ProfileCase& c = GetParam();
  Screen screen;
  ASSERT_TRUE(screen.UseProfile(c.name));
  EXPECT_EQ(screen.Width(), c.width);
  EXPECT_EQ(screen.Height(), c.height);
  EXPECT_FLOAT_EQ(screen.Dpi(), c.dpi);
  EXPECT_EQ(screen.SafeArea(), c.safeArea);
  EXPECT_EQ(screen.Orientation(), engine::ScreenOrientation::Portrait);
}

// The notch profile's bands add up to its height: 63 below, 2145 usable, 132 on top make 2340. Its
// safe area starts at y = 63 because y runs up.
INSTANTIATE_TEST_SUITE_P(Cases, DeviceProfiles,
                         testing::Values(ProfileCase{"phone", 1080, 1920, 420, {0, 0, 1080, 1920}},
                                         // Notch on top (132 px) and a home bar below (63 px).
                                         ProfileCase{"notch", 1080, 2340, 440, {0, 63, 1080, 2145}},
                                         ProfileCase{
                                             "tablet", 1536, 2048, 264, {0, 0, 1536, 2048}}));

TEST(Screen, DesktopFollowsTheWindowUntilAProfileIsChosen) {
  Screen screen;
  EXPECT_EQ(screen.Width(), 540);
  EXPECT_EQ(screen.Height(), 960);
  screen.SetDesktop(720, 1280, 110);
  EXPECT_EQ(screen.SafeArea(), (Rect{0, 0, 720, 1280}));
  EXPECT_FLOAT_EQ(screen.Dpi(), 110);
  ASSERT_TRUE(screen.UseProfile("notch"));
  screen.SetDesktop(300, 300, 96);  // a window resize does not change the pretend phone
  EXPECT_EQ(screen.Height(), 2340);
  // An unknown name is refused and leaves the chosen profile in place.
  EXPECT_FALSE(screen.UseProfile("toaster"));
  EXPECT_EQ(screen.Height(), 2340);
  ASSERT_TRUE(screen.UseProfile("desktop"));
  // The desktop is not a profile of its own, so Profile gives null. The width of 300 comes from
  // the SetDesktop call made while the notch profile was active: the window size is remembered
  // even when hidden.
  EXPECT_EQ(screen.Profile(), nullptr);
  EXPECT_EQ(screen.Width(), 300);
  screen.SetDesktop(0, -5, 0);  // a collapsed window keeps a usable 1 x 1 screen
  EXPECT_EQ(screen.Width(), 1);
  EXPECT_EQ(screen.Height(), 1);
  EXPECT_GT(screen.Dpi(), 0.0f);
}

TEST(Screen, SleepTimeout) {
  Screen screen;
  EXPECT_FALSE(screen.KeepAwake());
  screen.SetSleepTimeout(Screen::kNeverSleep);
  EXPECT_TRUE(screen.KeepAwake());
}

TEST(AppInfo, ReportsBuildAndMachine) {
  engine::AppInfo info;
  EXPECT_EQ(info.Version(), SALVO_VERSION);
  // This and the Linux check below tie the test to that platform.
  EXPECT_EQ(info.Platform(), "linux");
  EXPECT_FALSE(info.DeviceModel().empty());
  EXPECT_NE(info.OperatingSystem().find("Linux"), std::string::npos);
  EXPECT_TRUE(info.AbsoluteURL().empty());
}

}  // namespace
