/*
 * Puts the house ads on screen and times how long a full-screen one must stay. SetParts comes
 * first, since the show calls do nothing visible without the parts. A show call then sets _showing
 * and _left, Update counts _left down in real time, and at zero the close button replaces the
 * countdown; pressing it runs Close, which raises OnClosed. The banner keeps its own state, so it
 * can be shown or hidden while a full-screen ad runs, and Place lays out both.
 */
#include "services/HouseAdOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/video/VideoPlayer.h"
#include "services/AdPicture.h"

namespace salvo {

// Parts may be null, and each is tested where it is used. Call this once, because every call adds
// another listener to the close button.
void HouseAdOverlay::SetParts(const Parts& parts) {
  _parts = parts;
  if (_parts.fullScreen) _parts.fullScreen->SetActive(false);
  if (_parts.banner) _parts.banner->SetActive(false);
  if (_parts.closeButton)
    _parts.closeButton->onClick.AddListener(*this, [this] {
      if (_showing != Showing::NONE && _left <= 0.0f) Close();
    });
  if (_parts.player) {
    _parts.player->SetTargetCameraAlpha(0.0f);  // drawn in the overlay, not behind the field
    _parts.player->SetLooping(true);
  }
  // The clip gets the address of the player's picture once, so ShowRewarded only has to change
  // what the player plays.
  if (_parts.clip && _parts.player) _parts.clip->SetPicture(&_parts.player->Picture());
}

void HouseAdOverlay::ShowInterstitial(std::shared_ptr<const engine::PixelImage> picture,
                                      float seconds) {
  // Without the backdrop no ad starts: _showing keeps its value and this call leads to no
  // OnClosed.
  if (!_parts.fullScreen) return;
  _showing = Showing::INTERSTITIAL;
  _left = seconds;
  _rewardEarned = false;
  if (_parts.creative) _parts.creative->SetPicture(std::move(picture));
  if (_parts.interstitial) _parts.interstitial->SetActive(true);
  if (_parts.rewarded) _parts.rewarded->SetActive(false);
  _parts.fullScreen->SetActive(true);
  Place();
  ShowCountdown();
}

void HouseAdOverlay::ShowRewarded(const std::string& clipPath, float seconds) {
  if (!_parts.fullScreen) return;
  _showing = Showing::REWARDED;
  _left = seconds;
  _rewardEarned = false;
  if (_parts.interstitial) _parts.interstitial->SetActive(false);
  if (_parts.rewarded) _parts.rewarded->SetActive(true);
  _parts.fullScreen->SetActive(true);
  if (_parts.player) {
    _parts.player->SetClip(clipPath);
    // Rewinds, so a clip shown a second time starts from its beginning.
    _parts.player->SetFrame(0);
    _parts.player->Play();
  }
  Place();
  ShowCountdown();
}

engine::Button* HouseAdOverlay::CloseButton() const {
  if (_showing == Showing::NONE || _left > 0.0f || !_parts.closeButton) return nullptr;
  return _parts.closeButton->gameObject().ActiveInHierarchy() ? _parts.closeButton : nullptr;
}

void HouseAdOverlay::ShowCountdown() {
  const bool counting = _left > 0.0f;
  if (_parts.countdown) _parts.countdown->SetActive(counting);
  if (_parts.closeButton) _parts.closeButton->gameObject().SetActive(!counting);
  // Rounds up, so 4.2 seconds left reads 5 and 0 appears only when the time is out.
  const int seconds = static_cast<int>(std::ceil(std::max(_left, 0.0f)));
  if (_parts.countdownNumber) _parts.countdownNumber->SetText(std::to_string(seconds));
  if (_parts.rewardLine)
    _parts.rewardLine->SetText(counting ? "Reward in " + std::to_string(seconds) + " s"
                                        : "Reward earned");
}

void HouseAdOverlay::Close() {
  const Showing was = _showing;
  // Cleared before OnClosed is raised, so a listener already sees IsShowing() as false and can
  // start the next ad from its handler without this method undoing it.
  _showing = Showing::NONE;
  if (_parts.player && was == Showing::REWARDED) _parts.player->Pause();
  if (_parts.creative) _parts.creative->SetPicture(std::shared_ptr<const engine::PixelImage>());
  if (_parts.fullScreen) _parts.fullScreen->SetActive(false);
  OnClosed();
}

void HouseAdOverlay::ShowBanner(std::shared_ptr<const engine::PixelImage> picture, bool top,
                                float strip) {
  _bannerShown = true;
  _bannerTop = top;
  _bannerStrip = strip;
  if (_parts.bannerPicture) _parts.bannerPicture->SetPicture(std::move(picture));
  Place();
}

void HouseAdOverlay::HideBanner() {
  _bannerShown = false;
  Place();
}

void HouseAdOverlay::Place() {
  const engine::Screen& screen = engine().screen;
  // Noted before the size test, so a screen without a size is tried again at its next revision,
  // not on every frame.
  _placedRevision = screen.Revision();
  const float w = static_cast<float>(screen.Width());
  const float h = static_cast<float>(screen.Height());
  if (!(w > 0.0f) || !(h > 0.0f)) return;
  const engine::Rect safe = screen.SafeArea();
  if (_parts.safe) {
    // Anchors are fractions of the screen; with a zero size delta and position the rectangle fills
    // exactly the span between them.
    _parts.safe->SetAnchors({safe.x / w, safe.y / h},
                            {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
    _parts.safe->SetSizeDelta({});
    _parts.safe->SetAnchoredPosition({});
  }
  if (!_parts.banner) return;
  _parts.banner->SetActive(_bannerShown);
  if (!_bannerShown) return;
  engine::RectTransform& rect = engine::RectTransform::Of(*_parts.banner);
  const float strip = std::min(_bannerStrip, safe.height);
  // With y growing upwards, a safe area from 40 to 1240 and a strip of 88 give 1152 to 1240 at the
  // top, 40 to 128 at the bottom.
  const float bottom = _bannerTop ? safe.y + safe.height - strip : safe.y;
  rect.SetAnchors({safe.x / w, bottom / h}, {(safe.x + safe.width) / w, (bottom + strip) / h});
  rect.SetSizeDelta({});
  rect.SetAnchoredPosition({});
}

void HouseAdOverlay::Update() {
  if (engine().screen.Revision() != _placedRevision) Place();
  if (_showing == Showing::NONE || _left <= 0.0f) return;
  // Real seconds: a frozen game (the pause screen) does not hold the ad.
  _left -= engine().time.UnscaledDeltaTime();
  if (_left <= 0.0f) {
    _left = 0.0f;
    if (_showing == Showing::REWARDED && !_rewardEarned) {
      // Set before the event, so one showing cannot earn its reward twice.
      _rewardEarned = true;
      OnRewardEarned();
    }
  }
  ShowCountdown();
}

}  // namespace salvo
