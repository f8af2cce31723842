/*
 * Plays the part of an ad network using local creatives. Loads and most events go through Later
 * into the _answers queue, which Update runs on a later frame, so callers are not called back from
 * inside their own request. Interstitials and rewarded videos move from NONE through LOADING to
 * READY and return to NONE when shown, while _showing allows one full-screen ad at a time. The
 * overlay does the drawing and reports rewards and closing. The inventory should be set before
 * Init, since Init starts the rewarded loads from it.
 */
#include "services/HouseAdNetwork.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/render/PictureFile.h"
#include "services/HouseAdOverlay.h"
#include "util/Logger.h"

namespace salvo {

namespace {

// Eight hexadecimal digits in either case. The result is only reported and does not hold back a
// load.
bool IsAppKey(const std::string& key) {
  if (key.size() != 8) return false;
  return std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
  });
}

void Log(const std::string& line) {
  Logger::Log(Logger::Level::Info, [&] { return "Ads network: " + line; });
}

}  // namespace

void HouseAdNetwork::SetInventory(AdInventory inventory) {
  _inventory = std::move(inventory);
  // A xorshift state of 0 would stay 0, and every draw would then give the same value, so a zero
  // seed is swapped for a fixed nonzero one.
  _random = _inventory.seed == 0 ? 0x9e3779b9u : _inventory.seed;
}

void HouseAdNetwork::SetOverlay(HouseAdOverlay* overlay) {
  _overlay = overlay;
  // _overlayRef is tested before each use of the raw _overlay pointer.
  _overlayRef = overlay;
  if (!overlay) return;
  overlay->OnClosed.Add(this, &HouseAdNetwork::OnOverlayClosed);
  overlay->OnRewardEarned.Add(this, &HouseAdNetwork::OnOverlayReward);
}

void HouseAdNetwork::OnDestroy() {
  // The overlay's events hold handlers bound to this object, so they are taken off while the
  // overlay still exists.
  if (HouseAdOverlay* overlay = _overlayRef ? _overlay : nullptr) {
    overlay->OnClosed.Remove(this, &HouseAdNetwork::OnOverlayClosed);
    overlay->OnRewardEarned.Remove(this, &HouseAdNetwork::OnOverlayReward);
  }
}

void HouseAdNetwork::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
  // The house network serves any key; ValidateIntegration says when it is not one a
  // dashboard would have issued.
  _keyValid = IsAppKey(appKey);
  _initialised = true;
  _units = units;
  // Rewarded videos load on their own from here on; interstitials and banners wait for a Load
  // call.
  if (std::find(units.begin(), units.end(), AdUnit::REWARDED_VIDEO) != units.end())
    LoadRewarded(0.0f);
}

void HouseAdNetwork::ValidateIntegration() {
  auto kind = [](const AdInventory::Kind& k) {
    return k.enabled ? std::to_string(k.creatives.size()) + " creatives" : std::string("off");
  };
  Log(std::string("integration: app key ") + (_keyValid ? "valid" : "not valid") + ", " +
      std::to_string(_units.size()) + " units; interstitial " + kind(_inventory.interstitial) +
      ", rewarded " + kind(_inventory.rewarded) + ", banner " + kind(_inventory.banner));
}

void HouseAdNetwork::Later(float seconds, std::function<void()> run) {
  // Stores the frame of the request along with the due time, so even a zero delay waits for a
  // later frame. Negative delays count as zero.
  _answers.push_back(
      {_clock + std::max(seconds, 0.0f), engine().time.FrameCount(), std::move(run)});
}

bool HouseAdNetwork::Draw(float fill) {
  // xorshift32: the same fills on every machine for one seed.
  _random ^= _random << 13;
  _random ^= _random >> 17;
  _random ^= _random << 5;
  // The top 24 bits divided by 2^24 fit a float exactly and give a value from 0 to just below 1.
  // So a fill of 1 always passes and a fill of 0 never does.
  const float value = static_cast<float>(_random >> 8) / 16777216.0f;
  return value < fill;
}

// Hands out the creatives in turn: with three of them, `next` at 0, 1, 2, 3 picks 0, 1, 2, 0.
// Pictures are read once and then kept by name. One that cannot be read switches the whole kind
// off, so later loads fail without trying the file again.
std::shared_ptr<const engine::PixelImage> HouseAdNetwork::Picture(AdInventory::Kind& kind,
                                                                  const char* what, size_t& next) {
  if (kind.creatives.empty()) return nullptr;
  const size_t index = next++ % kind.creatives.size();
  const std::string& name = kind.creatives[index];
  if (auto it = _pictures.find(name); it != _pictures.end()) return it->second;
  engine::Result<engine::PixelImage> read =
      engine::LoadPicture(AdInventory::CreativePath(name, false).string());
  if (!read.Ok()) {
    engine::Diagnostics::Warn("ads: " + read.Error().ToString() + " (inventory.json: /" + what +
                              "/creatives/" + std::to_string(index) + "); no " + what + " ads");
    kind.enabled = false;
    return nullptr;
  }
  auto picture = std::make_shared<const engine::PixelImage>(std::move(read).Value());
  _pictures[name] = picture;
  return picture;
}

void HouseAdNetwork::LoadInterstitial() {
  if (_interstitial != State::NONE) return;  // one at a time, as the networks do
  _interstitial = State::LOADING;
  ++_interstitialLoads;
  AdInventory::Kind& kind = _inventory.interstitial;
  // Decided at the time of the request and captured. A load that is not ready still gets its
  // answer through the queue, as a failure.
  const bool ready = _initialised && kind.enabled;
  Later(ready ? kind.loadSeconds : 0.0f, [this, ready] {
    AdError error{ERROR_NOT_INITIALISED, "the network is not started or has no interstitials"};
    // Draw is reached only when ready, so a refused load does not use up a number of the seeded
    // sequence.
    if (ready && Draw(_inventory.interstitial.fill)) {
      _interstitialPicture = Picture(_inventory.interstitial, "interstitial", _nextInterstitial);
      if (_interstitialPicture) {
        _interstitial = State::READY;
        return;
      }
      error = {ERROR_BROKEN_CREATIVE, "the creative cannot be read"};
    } else if (ready) {
      error = {ERROR_NO_FILL, "no fill"};
    }
    // Back to NONE before the event, because a handler may call LoadInterstitial at once and would
    // otherwise be turned away.
    _interstitial = State::NONE;
    OnInterstitialAdLoadFailed(error);
  });
}

void HouseAdNetwork::ShowInterstitial(const std::string& placement) {
  if (_interstitial != State::READY || IsShowing() || !_overlayRef) {
    Log("interstitial for " + placement + " not shown: none is ready");
    return;
  }
  Log("showing an interstitial for " + placement);
  // Freed at the moment of showing, so the next interstitial can load while this one is on screen.
  _interstitial = State::NONE;
  _showing = Showing::INTERSTITIAL;
  _overlay->ShowInterstitial(std::move(_interstitialPicture), _inventory.interstitial.seconds);
  Later(0.0f, [this] { OnInterstitialAdShowSucceeded(); });
}

// Keeps one rewarded video in stock without being asked: it is called at Init, after a draw that
// does not fill and when a video closes. `after` is an extra wait on top of the load time.
void HouseAdNetwork::LoadRewarded(float after) {
  if (_rewarded != State::NONE) return;
  AdInventory::Kind& kind = _inventory.rewarded;
  if (!_initialised || !kind.enabled) return;
  _rewarded = State::LOADING;
  Later(after + kind.loadSeconds, [this] {
    AdInventory::Kind& k = _inventory.rewarded;
    // Cleared first, since the retry below calls LoadRewarded, which returns unless the state is
    // NONE.
    _rewarded = State::NONE;
    if (!k.enabled) return;
    if (!Draw(k.fill)) {
      // LoadRewarded adds one loadSeconds of its own, so the time from one draw to the next comes
      // to loadSeconds times REWARDED_RETRY_LOADS.
      LoadRewarded(k.loadSeconds * (REWARDED_RETRY_LOADS - 1.0f));
      return;
    }
    _rewardedClip =
        AdInventory::CreativePath(k.creatives[_nextRewarded++ % k.creatives.size()], true).string();
    _rewarded = State::READY;
  });
}

void HouseAdNetwork::ShowRewardedVideo(const std::string& placement) {
  if (_rewarded != State::READY || IsShowing() || !_overlayRef) {
    Log("rewarded video for " + placement + " not shown: none is available");
    return;
  }
  Log("showing a rewarded video for " + placement);
  _rewarded = State::NONE;
  _showing = Showing::REWARDED;
  _rewardedPlacement = placement;
  _overlay->ShowRewarded(_rewardedClip, _inventory.rewarded.seconds);
}

void HouseAdNetwork::OnOverlayReward() {
  if (_showing != Showing::REWARDED) return;
  // The placement is built now and copied into the answer, so a later show cannot change what this
  // reward reports.
  AdPlacement placement{_rewardedPlacement, _inventory.rewardName, _inventory.rewardAmount};
  Later(0.0f, [this, placement] { OnRewardedVideoAdRewarded(placement); });
}

void HouseAdNetwork::OnOverlayClosed() {
  // _showing is cleared here, but the closed event follows on a later frame; `was` keeps which
  // kind of ad it belongs to.
  const Showing was = _showing;
  _showing = Showing::NONE;
  if (was == Showing::INTERSTITIAL) Later(0.0f, [this] { OnInterstitialAdClosed(); });
  if (was == Showing::REWARDED) {
    Later(0.0f, [this] { OnRewardedVideoAdClosed(); });
    LoadRewarded(0.0f);
  }
}

bool HouseAdNetwork::IsShowing() const {
  return _showing != Showing::NONE;
}

engine::Button* HouseAdNetwork::CloseButton() const {
  return _overlayRef && IsShowing() ? _overlay->CloseButton() : nullptr;
}

void HouseAdNetwork::LoadBanner(BannerSize /*size*/, BannerPosition position) {
  // A new load replaces the banner held and any load on its way.
  const int generation = ++_generation;
  _bannerLoaded = false;
  _bannerDisplayed = false;
  // With _bannerDisplayed now false, this takes the old banner off the screen right away.
  PlaceBanner();
  AdInventory::Kind& kind = _inventory.banner;
  const bool ready = _initialised && kind.enabled;
  const bool top = position == BannerPosition::TOP;
  Later(ready ? kind.loadSeconds : 0.0f, [this, ready, top, generation] {
    // If two loads carry generations 1 and 2, the answer to the first finds 2 and ends without an
    // event; only the newest load reports back.
    if (generation != _generation) return;
    AdError error{ERROR_NOT_INITIALISED, "the network is not started or has no banners"};
    if (ready && Draw(_inventory.banner.fill)) {
      _bannerPicture = Picture(_inventory.banner, "banner", _nextBanner);
      if (_bannerPicture) {
        _bannerLoaded = true;
        // The position takes effect only when the load fills, together with the new picture.
        _bannerTop = top;
        OnBannerAdLoaded();
        return;
      }
      error = {ERROR_BROKEN_CREATIVE, "the creative cannot be read"};
    } else if (ready) {
      error = {ERROR_NO_FILL, "no fill"};
    }
    OnBannerAdLoadFailed(error);
  });
}

void HouseAdNetwork::DisplayBanner() {
  if (!_bannerLoaded) return;
  _bannerDisplayed = true;
  PlaceBanner();
}

// Keeps the picture and _bannerLoaded, so DisplayBanner can bring the banner back without a load.
void HouseAdNetwork::HideBanner() {
  _bannerDisplayed = false;
  PlaceBanner();
}

void HouseAdNetwork::DestroyBanner() {
  // Makes any load still on its way stale, so it cannot bring a banner back after this.
  ++_generation;
  _bannerLoaded = false;
  _bannerDisplayed = false;
  _bannerPicture.reset();
  PlaceBanner();
}

float HouseAdNetwork::BannerHeight() const {
  const engine::Screen& screen = engine().screen;
  // Density-independent units to pixels, with 160 dpi as one to one: at 320 dpi the height
  // doubles.
  if (screen.Profile()) return BANNER_HEIGHT_DP * screen.Dpi() / 160.0f;
  // Without a profile the design height is scaled by the tighter of the two screen ratios: a
  // screen at twice the design width but 1.5 times its height uses 1.5.
  const float scale = std::min(static_cast<float>(screen.Width()) / DESIGN_WIDTH,
                               static_cast<float>(screen.Height()) / DESIGN_HEIGHT);
  return BANNER_DESIGN_HEIGHT * scale;
}

float HouseAdNetwork::TopBannerHeight() const {
  return _bannerDisplayed && _bannerTop ? BannerHeight() : 0.0f;
}

float HouseAdNetwork::BottomBannerHeight() const {
  return _bannerDisplayed && !_bannerTop ? BannerHeight() : 0.0f;
}

void HouseAdNetwork::PlaceBanner() {
  if (!_overlayRef) return;
  if (_bannerDisplayed)
    _overlay->ShowBanner(_bannerPicture, _bannerTop, BannerHeight());
  else
    _overlay->HideBanner();
}

void HouseAdNetwork::Update() {
  _clock += engine().time.UnscaledDeltaTime();
  // A banner's strip is as tall as the screen makes it: placed again when the screen changes.
  if (const int revision = engine().screen.Revision(); revision != _screenRevision) {
    _screenRevision = revision;
    if (_bannerDisplayed) PlaceBanner();
  }
  const long long frame = engine().time.FrameCount();
  if (_answers.empty()) return;
  // Due answers asked before this frame, in the order they were asked; those they ask for
  // wait for a later frame.
  std::vector<Answer> due;
  for (auto it = _answers.begin(); it != _answers.end();) {
    // The small tolerance absorbs rounding in the summed frame times, so an answer due exactly now
    // does not slip a frame.
    if (it->frame < frame && it->due <= _clock + 1e-9) {
      due.push_back(std::move(*it));
      it = _answers.erase(it);
    } else {
      ++it;
    }
  }
  // Run only after the queue has been walked: an answer may call Later, and adding to _answers
  // during the loop above would invalidate its iterator.
  for (Answer& answer : due)
    answer.run();
}

}  // namespace salvo
