/*
 * Answers size, dpi and safe-area questions for either a named device profile or the desktop
 * window. UseProfile looks the name up in a fixed table and sets hasProfile_; while that is set
 * the profile's numbers win, otherwise those last given to SetDesktop do.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

namespace engine {

const std::vector<DeviceProfile>& Screen::Profiles() {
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
  // A profile without a size, such as "desktop", switches back to the window's own figures and
  // still counts as found.
  hasProfile_ = p->width > 0 && p->height > 0;
  profile_ = hasProfile_ ? *p : DeviceProfile{};
  return true;
}

void Screen::SetDesktop(int width, int height, float dpi) {
  // Clamped to at least 1, so the desktop size cannot reach callers as zero or negative.
  desktopWidth_ = std::max(width, 1);
  desktopHeight_ = std::max(height, 1);
  desktopDpi_ = dpi > 0.0f ? dpi : 96.0f;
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
  const DeviceProfile& p = profile_;
  // y starts at the bottom inset, so this rectangle is measured from the bottom edge up.
  return {static_cast<float>(p.insetLeft), static_cast<float>(p.insetBottom),
          static_cast<float>(p.width - p.insetLeft - p.insetRight),
          static_cast<float>(p.height - p.insetTop - p.insetBottom)};
}

}  // namespace engine
