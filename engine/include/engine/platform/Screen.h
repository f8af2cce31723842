#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A phone to pretend to be: its screen in pixels, density and the insets of notches and
// rounded corners, so that safe-area code can be seen and tested on the desktop.
struct DeviceProfile {
  std::string name;
  std::string model;
  int width = 0;
  int height = 0;
  float dpi = 96.0f;
  int insetLeft = 0;
  int insetTop = 0;
  int insetRight = 0;
  int insetBottom = 0;
};

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

// The screen the game runs on. Without a device profile it is the window's area, letterboxed
// past a 9:19.5 or 3:4 shape (540 x 960 headless), with no insets. Sizes are in Screen pixels, the
// space of pointer events and Camera screen points.
class Screen {
 public:
  // Sleep time-out values as on phones: never dim, or follow the system setting.
  static constexpr int kNeverSleep = -1;
  static constexpr int kSystemSetting = -2;

  // "phone", "notch", "tablet" and "desktop" (the window itself).
  static const std::vector<DeviceProfile>& Profiles();
  static const DeviceProfile* FindProfile(std::string_view name);

  // False (and nothing changes) for an unknown name; "desktop" drops any profile.
  bool UseProfile(std::string_view name);
  // A device of the caller's own (a test's, or a platform's report). A safe area of zero
  // width or height, or reaching outside the screen, counts as the full screen, with one
  // warning.
  void UseProfile(const DeviceProfile& profile);
  const DeviceProfile* Profile() const { return hasProfile_ ? &profile_ : nullptr; }
  // The desktop window's area and density; ignored for the size while a profile is in use.
  void SetDesktop(int width, int height, float dpi);

  int Width() const;
  int Height() const;
  float Dpi() const;
  // In pixels with the origin at the bottom-left corner of the screen (y up), as the UI's
  // anchors expect: x, y are the left and bottom insets.
  Rect SafeArea() const;
  ScreenOrientation Orientation() const { return ScreenOrientation::Portrait; }
  // Counts the changes of size, density or safe area, so that fitted layouts can tell when to
  // fit again.
  int Revision() const { return revision_; }

  // `safeArea` when it lies inside a screen of `width` x `height` with some area; else the
  // full screen.
  static bool SafeAreaFits(Rect safeArea, float width, float height);

  // The display's own mode (what the monitor shows, not the game's window): a profile's
  // screen, else what the window's display reports (the screen itself until one is known).
  Vec2 CurrentResolution() const;
  void SetDisplayResolution(int width, int height) { display_ = {width, height}; }

  int SleepTimeout() const { return sleepTimeout_; }
  void SetSleepTimeout(int timeout) { sleepTimeout_ = timeout; }
  bool KeepAwake() const { return sleepTimeout_ == kNeverSleep; }

 private:
  void SetProfile(const DeviceProfile* profile);

  DeviceProfile profile_;
  Rect profileSafeArea_;
  bool hasProfile_ = false;
  int revision_ = 0;
  int desktopWidth_ = 540;
  int desktopHeight_ = 960;
  float desktopDpi_ = 96.0f;
  int sleepTimeout_ = kSystemSetting;
  struct {
    int width = 0;
    int height = 0;
  } display_;
};

}  // namespace engine
