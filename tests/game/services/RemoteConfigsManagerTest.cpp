/*
 * Checks how remote settings travel from a fake service, through a RemoteServiceManager, into the
 * typed properties of a RemoteConfigsManager. Two tables pair each key with the getter that must
 * return it, so the tests loop over the tables instead of naming properties one by one. The fake
 * answers from its maps and logs its reads, which lets a test check both the values and the order
 * of reading. Nothing is copied until SetupRemoteValues runs, and that call needs the service
 * manager handed over beforehand.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "services/RemoteConfigsManager.h"
#include "services/RemoteServiceManager.h"
#include "support/FakeRemoteConfigService.h"

namespace {

using salvo::RemoteConfigsManager;
using salvo::RemoteServiceManager;
using salvo::testing::FakeRemoteConfigService;

// Pairs a key with the getter expected to return its value. The std::function wraps a pointer to a
// const member function, so read(configs) calls that getter on the given manager.
struct IntKey {
  const char* key;
  std::function<int(const RemoteConfigsManager&)> read;
};
struct BoolKey {
  const char* key;
  std::function<bool(const RemoteConfigsManager&)> read;
};

// In the order the values are read.
const std::vector<IntKey> kIntKeys{
    {"rate_modal_after_first_step", &RemoteConfigsManager::RateModalLevel},
    {"first_start_variant", &RemoteConfigsManager::FirstStartVariant},
    {"move_up_bottom_percent", &RemoteConfigsManager::MoveUpBottomPercent},
    {"move_down_bottom_number", &RemoteConfigsManager::MoveDownBottomNumber},
    {"first_level_bricks_variant", &RemoteConfigsManager::FirstLevelBricksVariant},
    {"first_level_move_up_bottom_percent", &RemoteConfigsManager::FirstLevelMoveUpBottomPercent},
    {"lvl_count_without_interstitial", &RemoteConfigsManager::LvlCountWithoutInterstitial},
};
// These are read after all of kIntKeys. The first test builds its expected sequence from both
// tables, so moving an entry here changes the order it demands.
const std::vector<BoolKey> kBoolKeys{
    {"is_abilities_buttons", &RemoteConfigsManager::IsAbilitiesButtons},
    {"is_mills_level_2", &RemoteConfigsManager::IsMillsLevel2},
    {"is_new_levels", &RemoteConfigsManager::IsNewLevels},
    {"is_new_levels_10_21", &RemoteConfigsManager::IsNewLevels10_21},
    {"is_new_game_design", &RemoteConfigsManager::IsNewGameDesign},
    {"is_small_aim_animation", &RemoteConfigsManager::IsSmallAimAnimation},
    {"is_stop_balls_animation", &RemoteConfigsManager::IsStopBallsAnimation},
    {"is_new_speed_up_animation", &RemoteConfigsManager::IsNewSpeedUpAnimation},
    {"is_new_icon_close_win_screen", &RemoteConfigsManager::IsNewIconCloseWinScreen},
};

class RemoteConfigsManagerTest : public ::testing::Test {
 protected:
  // Members are initialised in declaration order, so engine already exists when CreateScene is
  // called, although it is missing from this list. Moving engine below the references would make
  // them use an engine that is not yet built.
  RemoteConfigsManagerTest()
      : service(std::make_shared<FakeRemoteConfigService>()),
        scene(engine.CreateScene("game")),
        remote(scene.CreateObject("remote").AddComponent<RemoteServiceManager>(service)),
        configs(scene.CreateObject("configs").AddComponent<RemoteConfigsManager>()) {
    configs.SetRemoteServiceManager(&remote);
  }

  // Shared with the service manager, so a test can change the answers or inspect the reads while
  // the component is using the same fake.
  std::shared_ptr<FakeRemoteConfigService> service;
  engine::Engine engine;
  engine::Scene& scene;
  RemoteServiceManager& remote;
  RemoteConfigsManager& configs;
};

TEST_F(RemoteConfigsManagerTest, EveryKeyLandsInItsOwnPropertyReadInContractOrder) {
  // Before the first setup every property must be neutral, which shows that the values checked
  // later come from SetupRemoteValues.
  for (const IntKey& k : kIntKeys)
    EXPECT_EQ(k.read(configs), 0) << k.key;
  for (const BoolKey& k : kBoolKeys)
    EXPECT_FALSE(k.read(configs)) << k.key;

  // Distinct values catch two properties swapped; each switch alone catches a crossed wire.
  for (size_t i = 0; i < kIntKeys.size(); ++i)
    service->longs[kIntKeys[i].key] = 11 + 7 * i;
  // One pass per switch, with just that one on. The integers stay at 11, 18, 25 and so on up to 53
  // and are checked again in each pass.
  for (size_t on = 0; on < kBoolKeys.size(); ++on) {
    service->booleans.clear();
    service->booleans[kBoolKeys[on].key] = true;
    // Cleared on each pass, so after the loop the log holds the reads of the last setup alone and
    // can be compared with a single expected sequence.
    service->reads.clear();
    configs.SetupRemoteValues();

    for (size_t i = 0; i < kIntKeys.size(); ++i)
      EXPECT_EQ(kIntKeys[i].read(configs), static_cast<int>(11 + 7 * i)) << kIntKeys[i].key;
    for (size_t i = 0; i < kBoolKeys.size(); ++i)
      EXPECT_EQ(kBoolKeys[i].read(configs), i == on)
          << kBoolKeys[i].key << " with " << kBoolKeys[on].key << " on";
  }

  // The fake logs a read as its type, a colon and the key. Comparing whole vectors fails on a
  // missing, repeated or reordered read, and also on a key read with the wrong type.
  std::vector<std::string> expected;
  for (const IntKey& k : kIntKeys)
    expected.push_back(std::string("long:") + k.key);
  for (const BoolKey& k : kBoolKeys)
    expected.push_back(std::string("bool:") + k.key);
  EXPECT_EQ(service->reads, expected);
}

// The first setup makes every property non-neutral. With the maps then emptied, the fake answers 0
// and false, so a property that the second setup skipped would still show 5 or true.
TEST_F(RemoteConfigsManagerTest, SecondSetupReadsAgainAndOverwritesEveryField) {
  for (const IntKey& k : kIntKeys)
    service->longs[k.key] = 5;
  for (const BoolKey& k : kBoolKeys)
    service->booleans[k.key] = true;
  configs.SetupRemoteValues();
  service->longs.clear();
  service->booleans.clear();
  service->reads.clear();
  configs.SetupRemoteValues();
  // One read per key, 7 integers and 9 switches, so 16 in all: nothing is served from the first
  // setup.
  EXPECT_EQ(service->reads.size(), kIntKeys.size() + kBoolKeys.size());
  for (const IntKey& k : kIntKeys)
    EXPECT_EQ(k.read(configs), 0) << k.key;
  for (const BoolKey& k : kBoolKeys)
    EXPECT_FALSE(k.read(configs)) << k.key;
}

// Remote integers are 64 bits wide and the properties are int. The conversion drops the upper half
// and reads the rest as a signed number; it does not clamp.
TEST_F(RemoteConfigsManagerTest, IntegersKeepTheirLow32Bits) {
  struct Case {
    std::int64_t remote;
    int stored;
  };
  // For example, 2^32 + 1 leaves 1, and 2^31 leaves only the sign bit, which is INT_MIN. INT64_MAX
  // has a low half of all ones, so it becomes -1, while the low half of INT64_MIN is 0.
  const std::vector<Case> cases{
      {(std::int64_t{1} << 32) + 1, 1},
      {std::int64_t{1} << 31, INT_MIN},
      {(std::int64_t{1} << 31) - 1, INT_MAX},
      {-1, -1},
      {-(std::int64_t{1} << 32) - 5, -5},
      {std::int64_t{0x7'0000'0019}, 25},
      {INT64_MAX, -1},
      {INT64_MIN, 0},
      {40, 40},
  };
  for (const Case& c : cases) {
    // The conversion is checked alone first and then through a full setup, so a failure shows
    // whether the arithmetic or the path to the property is at fault.
    EXPECT_EQ(RemoteConfigsManager::Truncate(c.remote), c.stored) << c.remote;
    service->longs["move_up_bottom_percent"] = c.remote;
    configs.SetupRemoteValues();
    EXPECT_EQ(configs.MoveUpBottomPercent(), c.stored) << c.remote;
  }
}

TEST_F(RemoteConfigsManagerTest, WithoutItsServiceManagerKeepsItsValues) {
  service->longs["first_start_variant"] = 2;
  configs.SetupRemoteValues();
  // The configs manager was given a pointer to this component. The next setup has to cope with its
  // absence and leave the property at 2, neither failing nor resetting it to 0. The remote
  // reference must not be used from here on.
  scene.DestroyImmediate(&remote.gameObject());
  configs.SetupRemoteValues();
  EXPECT_EQ(configs.FirstStartVariant(), 2);
}

}  // namespace
