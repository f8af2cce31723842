#pragma once

namespace engine {
class GameObject;
}

namespace salvo {

class HouseAdOverlay;
class UiKit;

// Builds the house-ad network's overlay over every screen of the canvas: the full-screen
// interstitial and rewarded video (a backdrop that takes every press, the creative, the
// "Ad" badge, the countdown ring and the close button) and the banner strip. Call it after
// every screen, so it draws above them.
class AdOverlayBuilder {
 public:
  // Sizes in canvas units.
  static constexpr float HEADER_HEIGHT = 132.0f;
  static constexpr float CLOSE_DIAMETER = 84.0f;
  static constexpr float MARGIN = 28.0f;

  static HouseAdOverlay& Build(UiKit& kit, engine::GameObject& canvas);
};

}  // namespace salvo
