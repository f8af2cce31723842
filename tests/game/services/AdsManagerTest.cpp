// AdsManager over the house-ad network: the banner's states (asked before it loads, hidden
// before it loads, a later request at another place, ads switched off), the placement of an
// interstitial reaching its show event, the failed loads that are retried a few times and
// no more, the network's seven callbacks subscribed and taken out again, and the inventory
// file's faults switching off only the kind they are in.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "scenes/AdOverlayBuilder.h"
#include "scenes/MainCanvasBuilder.h"
#include "scenes/UiKit.h"
#include "services/AdInventory.h"
#include "services/AdsManager.h"
#include "services/HouseAdNetwork.h"
#include "services/HouseAdOverlay.h"
#include "support/TempFolder.h"
#include "util/Logger.h"

namespace salvo::testing {
namespace {

constexpr float DT = 1.0f / 60.0f;

// Runs what it is given in its next Update, before the network's (it is made first): a
// request made inside a frame, as the game's handlers make them.
class Asker : public engine::Component {
 public:
  std::function<void()> next;
  // The function is moved out and `next` cleared before it runs. It therefore runs once, and it
  // may set `next` itself for the following frame without having that wiped afterwards.
  void Update() override {
    if (!next) return;
    std::function<void()> run = std::move(next);
    next = nullptr;
    run();
  }
};
constexpr float LOAD = 0.5f;  // seconds a load takes in these tests

// Holds an engine with one scene of an ads manager, its network and the overlay, plus counters fed
// by the manager's events. Each test calls Build itself, since some need their own inventory or
// have to open the log first.
class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() {
    engine::Result<Configs> loaded = Configs::Load(Configs::DefaultSettingsPath());
    // EXPECT and not ASSERT, because gtest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(loaded.Ok());
    if (loaded.Ok()) configs = *loaded;
    // A fixed window, so that banner heights do not depend on the machine's display.
    engine.screen.SetDesktop(540, 960, 96.0f);
  }
  // Closes the log even when a test stops early at a failed ASSERT, so that it does not stay open
  // for the next one.
  ~AdsManagerTest() override { Logger::Close(); }

  // The order matters. The asker is made first so that its Update comes before the network's, the
  // manager gets its network and the overlay before anything is asked for, and the counters are
  // attached before Init, which starts the first loads. When Build returns, one interstitial load
  // is under way and no answer has come.
  void Build(const AdInventory& inventory = AdInventory::Filling(LOAD)) {
    engine::Scene& scene = engine.CreateScene("Ads");
    engine::Scene::ConstructionScope scope(scene);
    asker = &scene.CreateObject("Asker").AddComponent<Asker>();
    managers = &scene.CreateObject("Managers");
    ads = &managers->AddComponent<AdsManager>();
    network = &managers->AddComponent<HouseAdNetwork>();
    network->SetInventory(inventory);
    ads->Setup(&configs, network);
    UiKit kit(scene, engine.graphics);
    MainCanvas canvas = MainCanvasBuilder::Build(kit);
    network->SetOverlay(&AdOverlayBuilder::Build(kit, *canvas.canvas));
    // The numbers 1 to 4 give the four handlers, which share one owner, ids of their own.
    ads->OnBannerShowed.Add(engine::HandlerId::Key(this, 1), [this] { ++showed; });
    ads->OnBannerHid.Add(engine::HandlerId::Key(this, 2), [this] { ++hid; });
    ads->OnInterstitialAdShowSucceededEvent.Add(
        engine::HandlerId::Key(this, 3),
        [this](const std::string& placement) { placements.push_back(placement); });
    ads->OnInterstitialAdLoadFailedEvent.Add(
        engine::HandlerId::Key(this, 4),
        [this](const HouseAdNetwork::AdError&) { ++loadFailures; });
    engine.Frame(DT);
    ads->Init();
  }
  void Run(float seconds) { engine.Advance(seconds, DT); }

  // Declared before the engine, so it is destroyed after it: the ads manager inside the engine was
  // given its address.
  Configs configs;
  engine::Engine engine;
  // The scene owns this and the three objects below. The pointers are null until Build has run.
  Asker* asker = nullptr;
  engine::GameObject* managers = nullptr;
  AdsManager* ads = nullptr;
  HouseAdNetwork* network = nullptr;
  int showed = 0;
  int hid = 0;
  int loadFailures = 0;
  std::vector<std::string> placements;
};

TEST_F(AdsManagerTest, ABannerAskedForBeforeItLoadsShowsOnceWhenItLoads) {
  Build();
  ads->ShowTopBanner(true);
  // The state tells what was asked for, not what is on the screen: it is already true while the
  // banner is still loading.
  EXPECT_TRUE(ads->BannerState());
  // A quarter of a second into a load of half a second. The next Run brings the total to 0.75
  // seconds, well past its end.
  Run(LOAD * 0.5f);
  EXPECT_EQ(showed, 0) << "shown before it loaded";
  EXPECT_FLOAT_EQ(ads->TopBannerHeight(), 0.0f);
  Run(LOAD);
  EXPECT_TRUE(ads->BannerLoaded());
  EXPECT_EQ(showed, 1);
  EXPECT_GT(ads->TopBannerHeight(), 0.0f);
  // The height is reported only for the edge the banner is at, so the screens make room on one
  // side.
  EXPECT_FLOAT_EQ(ads->BottomBannerHeight(), 0.0f);
  Run(1.0f);
  EXPECT_EQ(showed, 1) << "raised again without a request";
}

TEST_F(AdsManagerTest, ABannerHiddenBeforeItLoadsIsNotShownWhenItLoads) {
  Build();
  ads->ShowTopBanner(true);
  Run(LOAD * 0.5f);
  ads->HideBanner();
  // Hiding raises its event although no banner was on the screen yet. Listeners must cope with a
  // hide that had no show before it.
  EXPECT_EQ(hid, 1);
  EXPECT_FALSE(ads->BannerState());
  Run(LOAD * 2.0f);
  EXPECT_TRUE(ads->BannerLoaded()) << "the load itself goes on";
  // The end of the load looks at the current request, which was withdrawn at 0.25 seconds, and not
  // at the one that was there when the load began.
  EXPECT_EQ(showed, 0);
  EXPECT_FLOAT_EQ(ads->TopBannerHeight(), 0.0f);
}

TEST_F(AdsManagerTest, ALoadedBannerKeepsItsFirstPlace) {
  Build();
  ads->ShowTopBanner(true);
  Run(LOAD * 2.0f);
  ASSERT_EQ(showed, 1);
  ads->HideBanner();
  // The banner object was placed at the top when it was first loaded. This request shows that same
  // banner again and does not move it, so its height still counts for the top.
  ads->ShowBottomBanner(true);
  EXPECT_EQ(showed, 2) << "a loaded banner is shown again at once";
  EXPECT_GT(ads->TopBannerHeight(), 0.0f) << "the banner moved to the bottom";
  EXPECT_FLOAT_EQ(ads->BottomBannerHeight(), 0.0f);
  // Long enough for a second load to finish. Had one been started, its show would bring the count
  // to 3.
  Run(LOAD * 2.0f);
  EXPECT_EQ(showed, 2) << "a new load was made";
}

TEST_F(AdsManagerTest, AdsSwitchedOffShowNothingAndTheBannerOnScreenGoes) {
  Build();
  ads->ShowTopBanner(true);
  Run(LOAD * 2.0f);
  // These three checks make sure that there is something to switch off; otherwise the zeros and
  // falses below would prove nothing.
  ASSERT_GT(ads->TopBannerHeight(), 0.0f);
  ASSERT_TRUE(ads->IsInterstitialReady());
  ASSERT_TRUE(ads->IsRewardedVideoAvailable());
  ads->DisableAds();
  // The banner on screen goes, and the screens hear of it to take back its strip.
  EXPECT_FLOAT_EQ(ads->TopBannerHeight(), 0.0f);
  EXPECT_EQ(hid, 1);
  EXPECT_FALSE(ads->IsInterstitialReady());
  EXPECT_FALSE(ads->IsRewardedVideoAvailable());
  // With ads off the request is dropped, so the count of shows stays at the 1 from before.
  ads->ShowTopBanner(true);
  Run(LOAD * 2.0f);
  EXPECT_EQ(showed, 1) << "a banner was shown with ads off";
  EXPECT_FLOAT_EQ(ads->TopBannerHeight(), 0.0f);
  ads->HideBanner();
  // One from DisableAds and one from this call: hiding still raises its event with ads off.
  EXPECT_EQ(hid, 2);
}

TEST_F(AdsManagerTest, TheInterstitialsPlacementReachesItsShowEvent) {
  Build();
  Run(LOAD * 2.0f);
  ASSERT_TRUE(ads->IsInterstitialReady());
  // Asked from inside an Update that runs before the network's in the same frame, the hardest case
  // for the rule that the network answers only in a later frame. The first Frame below makes the
  // request and the second brings the show event.
  asker->next = [this] { ads->ShowInterstitial("levelFinish"); };
  engine.Frame(DT);
  EXPECT_TRUE(placements.empty()) << "the network answered in the frame that asked";
  engine.Frame(DT);
  EXPECT_EQ(placements, std::vector<std::string>{"levelFinish"});
  EXPECT_TRUE(ads->IsShowingAd());
  EXPECT_FALSE(ads->IsInterstitialReady()) << "the shown ad is gone, the next not yet loaded";
}

TEST_F(AdsManagerTest, FailedInterstitialLoadsAreRetriedOnLaterFramesAFewTimesOnly) {
  TempFolder logs("salvo-ads-log");
  // The log is opened before Build so that it covers the loads from the first one on.
  ASSERT_TRUE(Logger::Open((logs / "salvo.log").string()));
  AdInventory none = AdInventory::Filling(LOAD);
  // A fill of 0 means that no load finds an ad, so each interstitial load ends in a failure.
  none.interstitial.fill = 0.0f;
  Build(none);
  EXPECT_EQ(network->InterstitialLoads(), 1);
  EXPECT_EQ(loadFailures, 0) << "a load answered in the frame that asked";
  // One frame more than the load takes, so that rounding in the summed frame times cannot leave it
  // just short of its end.
  Run(LOAD + DT);
  EXPECT_EQ(loadFailures, 1);
  EXPECT_EQ(network->InterstitialLoads(), 2) << "a failure is retried";
  // Without a limit there would be time for about 40 loads of half a second each, so a count that
  // stops at the maximum shows that the limit holds.
  Run(20.0f);
  EXPECT_EQ(loadFailures, AdsManager::MAX_INTERSTITIAL_LOAD_FAILURES);
  // Loads and failures end up equal: the first load counts toward the limit, and the last failure
  // starts no other.
  EXPECT_EQ(network->InterstitialLoads(), AdsManager::MAX_INTERSTITIAL_LOAD_FAILURES);
  EXPECT_FALSE(ads->IsInterstitialReady());
  // Closed before it is read, so that all that was written is in the file.
  Logger::Close();
  std::ifstream in(logs / "salvo.log");
  int lines = 0;
  for (std::string line; std::getline(in, line);)
    lines += line.find("interstitial loads failed") != std::string::npos ? 1 : 0;
  // The manager writes its line when it gives up and not at each failure.
  EXPECT_EQ(lines, 1);
}

// The banner and the full-screen ad lie in the screen's safe area, and move with it when the
// screen changes (a window resized, a device with a notch).
TEST_F(AdsManagerTest, TheOverlaysFollowTheSafeAreaWhenTheScreenChanges) {
  Build();
  ads->ShowTopBanner(true);
  Run(LOAD * 2.0f);
  // By now a second has passed and the interstitial is loaded too, so banner and full-screen ad
  // are on the screen together while the profile changes.
  ads->ShowInterstitial("levelFinish");
  Run(0.1f);
  ASSERT_TRUE(ads->IsShowingAd());
  engine::Scene& scene = managers->scene();
  engine::GameObject* banner = scene.Find("Main Canvas/Ads/Banner");
  engine::GameObject* safe = scene.Find("Main Canvas/Ads/Full Screen Ad/Safe Area");
  engine::GameObject* canvas = scene.Find("Main Canvas");
  ASSERT_TRUE(banner && safe && canvas);
  for (const char* device : {"notch", "tablet", "phone"}) {
    SCOPED_TRACE(device);
    ASSERT_TRUE(engine.screen.UseProfile(device));
    // A few frames for the layout to take up the new screen before it is measured.
    Run(0.1f);
    const engine::Rect area = engine.screen.SafeArea();
    const float h = static_cast<float>(engine.screen.Height());
    // The safe area is in screen pixels and the rectangles are in canvas units, so each is divided
    // by its own height before they are compared. With a safe area that ends at 940 of 1000
    // pixels, a canvas 2000 units high must have its strip end at 1880.
    const float canvasHeight = engine::RectTransform::Of(*canvas).CanvasRect().height;
    // Fractions of the height, from the bottom.
    const float safeTop = (area.y + area.height) / h;
    const engine::Rect strip = engine::RectTransform::Of(*banner).CanvasRect();
    EXPECT_NEAR(strip.YMax() / canvasHeight, safeTop, 1e-3f) << "the banner left the top";
    // The height told to the game, in pixels, must be the strip's real height, or the screens
    // would keep the wrong amount of room free.
    EXPECT_NEAR(strip.height / canvasHeight, ads->TopBannerHeight() / h, 1e-3f);
    const engine::Rect inside = engine::RectTransform::Of(*safe).CanvasRect();
    EXPECT_NEAR(inside.YMax() / canvasHeight, safeTop, 1e-3f) << "the ad runs under the notch";
    EXPECT_NEAR(inside.y / canvasHeight, area.y / h, 1e-3f);
  }
}

TEST_F(AdsManagerTest, TheSevenNetworkCallbacksAreSubscribedAndTakenOut) {
  Build();
  // The events have different signatures, so each is wrapped in a function that reads its count
  // anew: once while subscribed and once after.
  const std::vector<std::pair<const char*, std::function<size_t()>>> events = {
      {"interstitial closed", [&] { return network->OnInterstitialAdClosed.Count(); }},
      {"interstitial shown", [&] { return network->OnInterstitialAdShowSucceeded.Count(); }},
      {"interstitial load failed", [&] { return network->OnInterstitialAdLoadFailed.Count(); }},
      {"rewarded", [&] { return network->OnRewardedVideoAdRewarded.Count(); }},
      {"rewarded closed", [&] { return network->OnRewardedVideoAdClosed.Count(); }},
      {"banner loaded", [&] { return network->OnBannerAdLoaded.Count(); }},
      {"banner load failed", [&] { return network->OnBannerAdLoadFailed.Count(); }},
  };
  for (const auto& [name, count] : events)
    EXPECT_EQ(count(), 1u) << name;
  // Deactivating the object is enough to take the handlers out; it need not be destroyed. The
  // network sits on the same object, but its events can still be read.
  managers->SetActive(false);
  for (const auto& [name, count] : events)
    EXPECT_EQ(count(), 0u) << name << " left subscribed";
}

// The inventory file: each fault names the file and the field and switches off its kind.
struct InventoryCase {
  // Becomes part of the test's name, so it may hold only letters and digits.
  const char* name;
  // Null means that no file is written at all, which differs from a file that cannot be parsed.
  const char* text;
  bool interstitial, rewarded, banner;
  // Null when the file is good and no warning may appear.
  const char* warning;  // in the one warning
};

class AdInventoryTest : public ::testing::TestWithParam<InventoryCase> {};

constexpr const char* kGood =
    R"({"seed": 3,
        "interstitial": {"loadSeconds": 1, "fill": 0.5, "seconds": 3,
                         "creatives": ["interstitial_orbit_garden"]},
        "rewarded": {"loadSeconds": 1, "fill": 0.5, "creatives": ["rewarded_orbit_garden"]},
        "banner": {"loadSeconds": 1, "fill": 0.5, "creatives": ["banner_orbit_garden"]}})";

TEST_P(AdInventoryTest, AFaultSwitchesOffItsKindWithOneWarning) {
  const InventoryCase& c = GetParam();
  TempFolder folder("salvo-ads-inventory");
  // The stream is a temporary, so the file is written out and closed at the end of this statement,
  // before Load reads it.
  if (c.text) std::ofstream(folder / "inventory.json") << c.text;
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  AdInventory inventory = AdInventory::Load(folder / "inventory.json");
  EXPECT_EQ(inventory.interstitial.enabled, c.interstitial);
  EXPECT_EQ(inventory.rewarded.enabled, c.rewarded);
  EXPECT_EQ(inventory.banner.enabled, c.banner);
  if (!c.warning) {
    EXPECT_TRUE(warnings.empty());
    return;
  }
  // One fault gives one warning, even where it switches off all three kinds.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("inventory.json"), std::string::npos) << warnings[0];
  // For a fault in a field this is its path in the JSON, with the index for a list:
  // "/banner/creatives/0" is the banner's first creative.
  EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
}

// A file that is missing or not JSON switches off all three kinds, a bad field only its own. A
// fill of 2 is refused and not cut down to 1. A creative must be a plain name, so one that climbs
// out of its folder is refused. The cases that leave out the interstitial's "seconds" get no
// warning for it, so that field is optional.
INSTANTIATE_TEST_SUITE_P(
    Inventories, AdInventoryTest,
    ::testing::Values(InventoryCase{"Good", kGood, true, true, true, nullptr},
                      InventoryCase{"Missing", nullptr, false, false, false, "inventory.json"},
                      InventoryCase{"NotJson", "{\"seed\": ", false, false, false,
                                    "inventory.json"},
                      InventoryCase{"FillAboveOne",
                                    R"({"seed": 3,
                          "interstitial": {"loadSeconds": 1, "fill": 0.5,
                                           "creatives": ["interstitial_orbit_garden"]},
                          "rewarded": {"loadSeconds": 1, "fill": 2,
                                       "creatives": ["rewarded_orbit_garden"]},
                          "banner": {"loadSeconds": 1, "fill": 0.5,
                                     "creatives": ["banner_orbit_garden"]}})",
                                    true, false, true, "/rewarded/fill"},
                      InventoryCase{"NoSuchCreative",
                                    R"({"seed": 3,
                          "interstitial": {"loadSeconds": 1, "fill": 0.5,
                                           "creatives": ["interstitial_orbit_garden"]},
                          "rewarded": {"loadSeconds": 1, "fill": 0.5,
                                       "creatives": ["rewarded_orbit_garden"]},
                          "banner": {"loadSeconds": 1, "fill": 0.5,
                                     "creatives": ["banner_nowhere"]}})",
                                    true, true, false, "/banner/creatives/0"},
                      InventoryCase{"CreativeNameIsAPath",
                                    R"({"seed": 3,
                          "interstitial": {"loadSeconds": 1, "fill": 0.5,
                                           "creatives": ["../config/settings"]},
                          "rewarded": {"loadSeconds": 1, "fill": 0.5,
                                       "creatives": ["rewarded_orbit_garden"]},
                          "banner": {"loadSeconds": 1, "fill": 0.5,
                                     "creatives": ["banner_orbit_garden"]}})",
                                    false, true, true, "/interstitial/creatives/0"}),
    [](const ::testing::TestParamInfo<InventoryCase>& p) { return std::string(p.param.name); });

TEST(AdInventory, TheShippedFileHasEveryKind) {
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  AdInventory inventory = AdInventory::Load(AdInventory::DefaultPath());
  // gtest evaluates the streamed message only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  EXPECT_TRUE(inventory.interstitial.enabled);
  EXPECT_TRUE(inventory.rewarded.enabled);
  EXPECT_TRUE(inventory.banner.enabled);
}

}  // namespace
}  // namespace salvo::testing
