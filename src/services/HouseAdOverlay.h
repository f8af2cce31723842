#pragma once

#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/Component.h"

namespace engine {
class Button;
class GameObject;
class Label;
class RectTransform;
class VideoPlayer;
}  // namespace engine

namespace salvo {

class AdPicture;

// What the house-ad network draws over every screen: the full-screen interstitial and
// rewarded video, and the banner strip. A full-screen ad takes every press (a raycast-target
// backdrop over the whole canvas); its close button comes after a countdown. The banner lies
// at the top or the bottom of the screen's safe area and takes the presses on it. Everything
// is placed from the screen's safe area again whenever the screen changes.
class HouseAdOverlay : public engine::Component {
 public:
  // The pieces the scene builder made.
  struct Parts {
    engine::GameObject* fullScreen = nullptr;  // backdrop over the whole canvas
    engine::RectTransform* safe = nullptr;     // the safe area inside it
    engine::GameObject* interstitial = nullptr;
    AdPicture* creative = nullptr;
    engine::GameObject* rewarded = nullptr;
    AdPicture* clip = nullptr;
    engine::VideoPlayer* player = nullptr;
    engine::Label* rewardLine = nullptr;      // "Reward in 5 s", then "Reward earned"
    engine::GameObject* countdown = nullptr;  // the ring with the seconds left
    engine::Label* countdownNumber = nullptr;
    engine::Button* closeButton = nullptr;
    engine::GameObject* banner = nullptr;
    AdPicture* bannerPicture = nullptr;
  };
  void SetParts(const Parts& parts);

  // The close button was pressed (the countdown over).
  engine::Event<> OnClosed;
  // A rewarded video's countdown ran out.
  engine::Event<> OnRewardEarned;

  // Shows an interstitial's picture; its close button after `seconds`.
  void ShowInterstitial(std::shared_ptr<const engine::PixelImage> picture, float seconds);
  // Plays a rewarded clip (looping); the reward and the close button after `seconds`.
  void ShowRewarded(const std::string& clipPath, float seconds);
  bool IsShowing() const { return _showing != Showing::NONE; }
  bool IsShowingRewarded() const { return _showing == Showing::REWARDED; }
  // Seconds until the close button (0 once it shows).
  float SecondsLeft() const { return _left; }
  // The close button, when it is on screen.
  engine::Button* CloseButton() const;

  // The banner strip: `strip` screen pixels tall at the top (or bottom) of the safe area.
  void ShowBanner(std::shared_ptr<const engine::PixelImage> picture, bool top, float strip);
  void HideBanner();
  bool IsBannerShown() const { return _bannerShown; }

  // Puts everything where the screen's safe area has it now.
  void Place();

  void Update() override;

 private:
  enum class Showing { NONE, INTERSTITIAL, REWARDED };
  void Close();
  void ShowCountdown();

  Parts _parts;
  engine::Ref<engine::GameObject> _root;
  Showing _showing = Showing::NONE;
  float _left = 0.0f;
  bool _rewardEarned = false;
  bool _bannerShown = false;
  bool _bannerTop = true;
  float _bannerStrip = 0.0f;
  int _placedRevision = -1;
};

}  // namespace salvo
