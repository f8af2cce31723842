/*
 * Reports the size, density and safe area of the game's screen, taken from the desktop window or
 * from a device profile that stands in for it. Both UseProfile forms go through SetProfile, which
 * copies the profile and works out its safe area. While a profile is active the getters ignore the
 * desktop values, though SetDesktop keeps storing them for later. The revision counter rises when
 * the reported values may have changed.
 */
#include "engine/platform/Screen.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Diagnostics.h"

namespace engine {

const std::vector<DeviceProfile>& Screen::Profiles() {
  // Built once and never changed, so the pointers FindProfile returns stay valid.
  static const std::vector<DeviceProfile> profiles = {
      {"phone", "Generic phone 16:9", 1080, 1920, 420.0f, 0, 0, 0, 0},
      {"notch", "Generic phone with notch 19.5:9", 1080, 2340, 440.0f, 0, 132, 0, 63},
      {"tablet", "Generic tablet 4:3", 1536, 2048, 264.0f, 0, 0, 0, 0},
      {"desktop", "", 0, 0, 96.0f, 0, 0, 0, 0},
  };
  return profiles;
}

const DeviceProfile* Screen::FindProfile(std::string_view name) {
  for (const DeviceProfile& p : Profiles())
    if (p.name == name) return &p;
  return nullptr;
}

bool Screen::UseProfile(std::string_view name) {
  const DeviceProfile* p = FindProfile(name);
  if (!p) return false;
  // An entry without a size, such as "desktop", switches the profile off and still counts as
  // found.
  SetProfile(p->width > 0 && p->height > 0 ? p : nullptr);
  return true;
}

void Screen::UseProfile(const DeviceProfile& profile) {
  SetProfile(profile.width > 0 && profile.height > 0 ? &profile : nullptr);
}

bool Screen::SafeAreaFits(Rect r, float width, float height) {
  // A pixel of slack for platforms that report fractions.
  constexpr float kSlack = 0.5f;
  return std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
         std::isfinite(r.height) && r.width >= 1.0f && r.height >= 1.0f && r.x >= -kSlack &&
         r.y >= -kSlack && r.x + r.width <= width + kSlack && r.y + r.height <= height + kSlack;
}

void Screen::SetProfile(const DeviceProfile* p) {
  ++revision_;
  hasProfile_ = p != nullptr;
  profile_ = p ? *p : DeviceProfile{};
  if (!p) return;
  const float w = static_cast<float>(p->width);
  const float h = static_cast<float>(p->height);
  // The rectangle is measured from the bottom left: with a height of 2000, a top inset of 100 and
  // a bottom inset of 50, y is 50 and the height 1850.
  profileSafeArea_ = {static_cast<float>(p->insetLeft), static_cast<float>(p->insetBottom),
                      w - static_cast<float>(p->insetLeft + p->insetRight),
                      h - static_cast<float>(p->insetTop + p->insetBottom)};
  if (SafeAreaFits(profileSafeArea_, w, h)) return;
  profileSafeArea_ = {0.0f, 0.0f, w, h};
  Diagnostics::Warn("screen: the safe area of device \"" + p->name +
                    "\" is empty or larger than the screen; using the full screen");
}

void Screen::SetDesktop(int width, int height, float dpi) {
  int w = std::max(width, 1);
  int h = std::max(height, 1);
  float d = dpi > 0.0f ? dpi : 96.0f;
  // Compared after clamping, so repeated calls with a width of 0 all mean 1 and change nothing.
  if (w == desktopWidth_ && h == desktopHeight_ && d == desktopDpi_) return;
  desktopWidth_ = w;
  desktopHeight_ = h;
  desktopDpi_ = d;
  // An active profile hides the desktop values, so nothing visible has changed.
  if (!hasProfile_) ++revision_;
}

int Screen::Width() const {
  return hasProfile_ ? profile_.width : desktopWidth_;
}
int Screen::Height() const {
  return hasProfile_ ? profile_.height : desktopHeight_;
}
float Screen::Dpi() const {
  return hasProfile_ ? profile_.dpi : desktopDpi_;
}

Vec2 Screen::CurrentResolution() const {
  if (hasProfile_ || display_.width <= 0 || display_.height <= 0)
    return {static_cast<float>(Width()), static_cast<float>(Height())};
  return {static_cast<float>(display_.width), static_cast<float>(display_.height)};
}

Rect Screen::SafeArea() const {
  if (!hasProfile_)
    return {0, 0, static_cast<float>(desktopWidth_), static_cast<float>(desktopHeight_)};
  return profileSafeArea_;
}

}  // namespace engine
