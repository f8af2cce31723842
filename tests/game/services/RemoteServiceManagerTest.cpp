/*
 * Drives a RemoteServiceManager over a fake service, frame by frame, through its start-up: a
 * dependency check, then a fetch, then activation, then an event to its listeners. The replies
 * arrive in later frames, so a test calls Init or FetchRemoteConfigs, runs some frames and then
 * looks at the event count, the state and the fake's call log. The failure cases pin down which
 * steps still happen when the fetch fails, the service is unavailable, the manager is destroyed
 * midway or there is no service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "services/RemoteServiceManager.h"
#include "support/FakeRemoteConfigService.h"

namespace {

using salvo::EDependencyStatus;
using salvo::RemoteServiceManager;
using salvo::testing::FakeRemoteConfigService;
using State = RemoteServiceManager::EState;

class RemoteServiceManagerTest : public ::testing::Test {
 protected:
  RemoteServiceManagerTest()
      : service(std::make_shared<FakeRemoteConfigService>()),
        scene(engine.CreateScene("loading")),
        object(scene.CreateObject("RemoteServiceManager")),
        manager(object.AddComponent<RemoteServiceManager>(service)) {
    // The listener is registered before any test calls Init, so no event can be missed. The
    // fixture's address serves as its key.
    manager.OnFetchedRemoteConfigs.Add(engine::HandlerId::Key(this), [this] { ++raised; });
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i)
      engine.Frame(1.0f / 60.0f);
  }

  std::shared_ptr<FakeRemoteConfigService> service;
  engine::Engine engine;
  engine::Scene& scene;
  engine::GameObject& object;
  RemoteServiceManager& manager;
  int raised = 0;
};

TEST_F(RemoteServiceManagerTest, InitChecksFetchesActivatesAndRaisesOnceInALaterFrame) {
  // Values in fetchedLongs stand for what the server holds. They become readable through the
  // manager after a successful fetch and activation, as the read of 40 below shows.
  service->fetchedLongs["move_up_bottom_percent"] = 40;
  manager.Init();
  EXPECT_EQ(raised, 0) << "the event never comes inside Init";
  EXPECT_EQ(manager.State(), State::INITIALISING);

  Frames(10);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(manager.State(), State::READY);
  // The whole call log is compared, so an extra, missing or reordered step fails, not just a wrong
  // end state.
  EXPECT_EQ(service->calls, (std::vector<std::string>{"check", "app", "fetch", "activate"}));
  EXPECT_EQ(service->lastCacheExpiration, 0.0) << "always asks for fresh values";
  EXPECT_EQ(manager.GetRemoteConfigLongValue("move_up_bottom_percent"), 40);

  // A second Init does not start the service again.
  manager.Init();
  // Gives a wrongly repeated start the same ten frames that were enough for the first one to
  // finish.
  Frames(10);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(service->fetches, 1);
}

// Listeners wait for the event, so a failed fetch must not hold it back. Activation still runs,
// but with nothing new to apply: the read gives the held 3 and not the server's 9.
TEST_F(RemoteServiceManagerTest, FailedFetchStillActivatesAndRaisesWithTheHeldValues) {
  service->longs["rate_modal_after_first_step"] = 3;
  service->fetchedLongs["rate_modal_after_first_step"] = 9;
  service->fetchSucceeds = false;
  manager.Init();
  Frames(10);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(service->activations, 1);
  EXPECT_EQ(manager.GetRemoteConfigLongValue("rate_modal_after_first_step"), 3);
}

TEST_F(RemoteServiceManagerTest, UnavailableServiceNeverFetchesNorRaises) {
  service->status = EDependencyStatus::UNAVAILABLE_MISSING;
  manager.Init();
  // Three times the frames a successful start is given above, so a late fetch or event would show.
  Frames(30);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(service->fetches, 0);
  EXPECT_EQ(service->calls, (std::vector<std::string>{"check"}));
  // The state stays where Init put it: an unavailable service never leads to READY.
  EXPECT_EQ(manager.State(), State::INITIALISING);
}

// FetchRemoteConfigs works without a preceding Init. The frames between the two calls let the
// first fetch finish before the second begins.
TEST_F(RemoteServiceManagerTest, ExplicitFetchRaisesOncePerFetch) {
  manager.FetchRemoteConfigs();
  Frames(5);
  manager.FetchRemoteConfigs();
  Frames(5);
  EXPECT_EQ(raised, 2);
}

TEST_F(RemoteServiceManagerTest, RepliesAfterTheManagerIsGoneAreDropped) {
  manager.Init();
  // No frame has run since Init, so the reply to the check is still outstanding when its manager
  // goes.
  scene.DestroyImmediate(&object);
  // Another instance (the game scene's) keeps delivering the service's completions.
  auto& other = scene.CreateObject("other").AddComponent<RemoteServiceManager>(service);
  Frames(10);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(service->fetches, 0);
  // Nothing pending means the reply was delivered, and no fetch means it was ignored. Both are
  // needed to tell a dropped reply from one that never came. The other manager stays in CREATED
  // because the reply was not its own.
  EXPECT_EQ(service->Pending(), 0u);
  EXPECT_EQ(other.State(), State::CREATED);
}

// The component is added with no service argument. Init must then raise nothing, and reads must
// give 0 and false.
TEST(RemoteServiceManager, WithoutAServiceReadsNeutralValuesAndDoesNothing) {
  engine::Engine engine;
  auto& manager = engine.CreateScene("s").CreateObject("m").AddComponent<RemoteServiceManager>();
  int raised = 0;
  // There is no fixture here, so the address of the local counter serves as the handler key.
  manager.OnFetchedRemoteConfigs.Add(engine::HandlerId::Key(&raised), [&] { ++raised; });
  manager.Init();
  engine.Advance(0.5);
  EXPECT_EQ(raised, 0);
  EXPECT_EQ(manager.GetRemoteConfigLongValue("first_start_variant"), 0);
  EXPECT_FALSE(manager.GetRemoteConfigBooleanValue("is_new_levels"));
}

}  // namespace
