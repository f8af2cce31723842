#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/render/PixelImage.h"
#include "engine/scene/Component.h"
#include "services/AdInventory.h"
#include "services/AdPlacement.h"

namespace engine {
class Button;
}

namespace salvo {

class HouseAdOverlay;

// The game's own ad network, the SDK behind AdsManager: interstitials, rewarded videos and
// one banner, filled from the inventory (assets/ads/inventory.json) and drawn by its overlay
// over every screen. It behaves as a mediation SDK does: a load answers after the
// inventory's load time, on a later frame, filled or failed by the seeded draw; a rewarded
// video loads by itself after start and after each one shown; the callbacks come on the main
// thread, each on a frame after what caused it.
class HouseAdNetwork : public engine::Component {
 public:
  enum class AdUnit { REWARDED_VIDEO, INTERSTITIAL, BANNER };
  enum class BannerPosition { TOP, BOTTOM };
  // A banner's size; the adaptive one takes the screen's width and the network's height.
  struct BannerSize {
    int width = 0;
    int height = 0;
    bool adaptive = false;
    static BannerSize Smart() { return {0, 0, true}; }
  };
  struct AdError {
    int code = 0;
    std::string description;
  };
  static constexpr int ERROR_NOT_INITIALISED = 508;
  static constexpr int ERROR_NO_FILL = 509;
  static constexpr int ERROR_BROKEN_CREATIVE = 510;
  // A strip of 50 dp on a device; a desktop window stands for a phone of its shape, so its
  // banner takes the share of the screen a phone's does (88 units of the 720 x 1280 design).
  static constexpr float BANNER_HEIGHT_DP = 50.0f;
  static constexpr float BANNER_DESIGN_HEIGHT = 88.0f;
  static constexpr float DESIGN_WIDTH = 720.0f;
  static constexpr float DESIGN_HEIGHT = 1280.0f;
  // Rewarded videos that do not fill are asked again after this many load times.
  static constexpr float REWARDED_RETRY_LOADS = 2.0f;

  engine::Event<> OnInterstitialAdClosed;
  engine::Event<> OnInterstitialAdShowSucceeded;
  engine::Event<const AdError&> OnInterstitialAdLoadFailed;
  engine::Event<const AdPlacement&> OnRewardedVideoAdRewarded;
  engine::Event<> OnRewardedVideoAdClosed;
  engine::Event<> OnBannerAdLoaded;
  engine::Event<const AdError&> OnBannerAdLoadFailed;

  void SetInventory(AdInventory inventory);
  const AdInventory& Inventory() const { return _inventory; }
  void SetOverlay(HouseAdOverlay* overlay);

  // Starts the network with the app's key for the given units.
  void Init(const std::string& appKey, const std::vector<AdUnit>& units);
  bool IsInitialised() const { return _initialised; }
  // Logs what the integration has: whether the key is one a dashboard issues (8 hexadecimal
  // digits), the units and the inventory's kinds.
  void ValidateIntegration();

  void LoadInterstitial();
  bool IsInterstitialReady() const { return _interstitial == State::READY; }
  void ShowInterstitial(const std::string& placement);
  bool IsRewardedVideoAvailable() const { return _rewarded == State::READY; }
  void ShowRewardedVideo(const std::string& placement);

  void LoadBanner(BannerSize size, BannerPosition position);
  void DisplayBanner();
  void HideBanner();
  void DestroyBanner();
  // Screen pixels of the banner on screen at the top (bottom), 0 when none shows there.
  float TopBannerHeight() const;
  float BottomBannerHeight() const;
  float BannerHeight() const;
  // Puts the banner where the screen's safe area has it now.
  void PlaceBanner();

  // A full-screen ad is on screen; its close button once the countdown is over.
  bool IsShowing() const;
  engine::Button* CloseButton() const;
  // Loads asked for and how they ended (tests, logs).
  int InterstitialLoads() const { return _interstitialLoads; }

  void Update() override;
  void OnDestroy() override;

 private:
  enum class State { NONE, LOADING, READY };
  struct Answer {
    double due;
    long long frame;  // asked in this frame
    std::function<void()> run;
  };
  // Runs `run` `seconds` from now, and never in the frame that asked.
  void Later(float seconds, std::function<void()> run);
  bool Draw(float fill);
  // The next creative's picture, read once; a creative that cannot be read switches its kind
  // off with one warning.
  std::shared_ptr<const engine::PixelImage> Picture(AdInventory::Kind& kind, const char* what,
                                                    size_t& next);
  void LoadRewarded(float after);
  void OnOverlayClosed();
  void OnOverlayReward();

  AdInventory _inventory;
  HouseAdOverlay* _overlay = nullptr;
  engine::Ref<engine::Component> _overlayRef;
  bool _initialised = false;
  bool _keyValid = false;
  std::vector<AdUnit> _units;
  std::uint32_t _random = 1;
  double _clock = 0.0;
  int _screenRevision = -1;
  std::map<std::string, std::shared_ptr<const engine::PixelImage>> _pictures;  // read so far
  std::vector<Answer> _answers;
  int _generation = 0;  // a destroyed banner drops its load still on its way

  State _interstitial = State::NONE;
  std::shared_ptr<const engine::PixelImage> _interstitialPicture;
  size_t _nextInterstitial = 0;
  int _interstitialLoads = 0;

  State _rewarded = State::NONE;
  std::string _rewardedClip;
  size_t _nextRewarded = 0;
  std::string _rewardedPlacement;

  enum class Showing { NONE, INTERSTITIAL, REWARDED };
  Showing _showing = Showing::NONE;

  bool _bannerLoaded = false;
  bool _bannerDisplayed = false;
  bool _bannerTop = true;
  std::shared_ptr<const engine::PixelImage> _bannerPicture;
  size_t _nextBanner = 0;
};

}  // namespace salvo
