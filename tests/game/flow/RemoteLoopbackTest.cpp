// The game against the reference backend on loopback: the loading scene fetches the remote
// values of the player's variant group, keeps them, and plays with them when the backend is
// gone on the next start.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/HttpCurlBackend.h"
#include "game/flow/GameSceneFixture.h"
#include "game/services/BackendFixture.h"
#include "scenes/LoadingSceneBuilder.h"

namespace salvo::testing {
namespace {

// The groups' own arithmetic, written out again: a 32-bit FNV-1a of the id's bytes.
std::uint32_t Fnv1a(const std::string& bytes) {
  std::uint32_t hash = 0x811c9dc5u;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 0x01000193u;
  }
  return hash;
}

// Three groups that differ in a number and a switch.
const std::vector<std::pair<int, bool>> kGroups{{11, false}, {12, true}, {13, false}};

class RemoteLoopbackTest : public GameSceneFixture {
 protected:
  RemoteLoopbackTest() {
    AddLevel({{5, 1, 400}});
    nlohmann::json groups = nlohmann::json::array();
    for (const auto& [rate, smallAim] : kGroups)
      groups.push_back(
          {{Remote::RATE_MODAL_LEVEL_KEY, rate}, {Remote::IS_SMALL_AIM_ANIMATION_KEY, smallAim}});
    std::ofstream(folder / "groups.json") << groups.dump();
  }

  // One start of the game through its loading scene, talking to `domain` over libcurl.
  void Play(const std::string& deviceId, const std::string& domain) {
    if (resources.configs.Steps() == 0) SetSettings(nlohmann::json::object());
    resources.settings = stores.settings.get();
    resources.credentials = stores.credentials.get();
    sdl.reset();
    engine = std::make_unique<engine::Engine>();
    sdl = std::make_unique<engine::SdlInput>(*engine);
    std::string why;
    std::unique_ptr<engine::HttpCurlBackend> curl = engine::HttpCurlBackend::Create(why);
    ASSERT_TRUE(curl) << why;
    engine->http.SetBackend(std::move(curl));
    engine->application.SetDeviceUniqueIdentifier(deviceId);
    GameSceneBuilder::Options options;
    options.backend = domain;
    options.dataDir = folder.path() / deviceId;
    game = {};
    LoadingSceneBuilder::Install(*engine, resources, options,
                                 [this](GameSceneBuilder::GameScene& g) { game = g; });
    // The network's pace, not the stepped clock's: each frame gives the answers a moment.
    for (int i = 0; i < 600 && !(game.context && Context().IsSceneStarted()); ++i) {
      engine->Frame(DT);
      engine->http.Wait(5);
    }
    ASSERT_TRUE(game.context && Context().IsSceneStarted());
  }

  // The scenes hold the analytics writers of the players' folders: they go (and write their
  // last lines) before the folders do, or a late line would make a folder again.
  ~RemoteLoopbackTest() override {
    sdl.reset();
    engine.reset();
  }

  TempFolder folder{"salvo-remote-loopback"};
};

TEST_F(RemoteLoopbackTest, EachDeviceGetsTheValuesOfItsGroupAndKeepsThemWhenTheBackendIsGone) {
  const std::vector<std::string> devices{"device-a", "device-b", "device-c", "device-d",
                                         "5f1e-9a77 d0b2&x"};
  std::vector<bool> groupSeen(kGroups.size(), false);
  {
    LoopbackBackend backend({}, folder / "groups.json");
    for (const std::string& id : devices) {
      SCOPED_TRACE(id);
      std::vector<std::string> warnings;
      engine::ScopedDiagnosticsSink sink(
          [&](std::string_view line) { warnings.emplace_back(line); });
      stores = InMemoryPlayerStores();
      ASSERT_NO_FATAL_FAILURE(Play(id, backend.Domain()));
      EXPECT_TRUE(warnings.empty()) << warnings.front();
      const size_t group = Fnv1a(id) % kGroups.size();
      groupSeen[group] = true;
      EXPECT_EQ(game.remoteConfigs->RateModalLevel(), kGroups[group].first);
      EXPECT_EQ(game.remoteConfigs->IsSmallAimAnimation(), kGroups[group].second);
      // The keys no group sets come from the backend's defaults: the shipped ones.
      EXPECT_EQ(game.remoteConfigs->MoveUpBottomPercent(), 50);
    }
    std::vector<std::string> asked;
    for (const std::string& line : backend.Received())
      if (line.find("remote-config") != std::string::npos) asked.push_back(line);
    ASSERT_EQ(asked.size(), devices.size());
    EXPECT_EQ(asked.back(), "GET /crm/remote-config?device_id=5f1e-9a77%20d0b2%26x");
  }
  EXPECT_GE(std::count(groupSeen.begin(), groupSeen.end(), true), 2) << "pick other ids";

  // The backend is gone: the next start of each player plays with what it fetched last, and
  // says once that it could not ask.
  for (const std::string& id : devices) {
    SCOPED_TRACE(id);
    std::vector<std::string> warnings;
    engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
    stores = InMemoryPlayerStores();
    ASSERT_NO_FATAL_FAILURE(Play(id, "http://127.0.0.1:1/crm/"));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("http://127.0.0.1:1/crm/remote-config failed"), std::string::npos)
        << warnings[0];
    EXPECT_EQ(game.remoteConfigs->RateModalLevel(), kGroups[Fnv1a(id) % kGroups.size()].first);
  }
}

}  // namespace
}  // namespace salvo::testing
