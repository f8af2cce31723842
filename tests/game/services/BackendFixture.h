#pragma once

// The backend client against a real server on loopback: the reference backend (in this
// process, on a free port, with its database in a temp folder and a clock the test turns) or a
// scripted one. Each "run" is a fresh engine and scene with the backend client, as one start of
// the game, over the same player stores; a test can start several runs in a row. The log is on
// for every test, and no line of it may hold the client secret, a token, the advertising id or
// the user id.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "backend/BackendServer.h"
#include "backend/RemoteGroups.h"
#include "backend/SqliteBackendStore.h"
#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/HttpCurlBackend.h"
#include "engine/platform/HttpUrl.h"
#include "engine/scene/GameObject.h"
#include "progress/PlayerStores.h"
#include "progress/StorageController.h"
#include "services/APIManager.h"
#include "services/AdsManager.h"
#include "services/AnalyticsManager.h"
#include "services/RemoteConfigService.h"
#include "support/ScriptedHttpServer.h"
#include "support/TempFolder.h"
#include "util/Logger.h"

namespace salvo::testing {

inline constexpr const char* kTestClientSecret = "cs-5f1e9a77d0b2";

// The reference backend on 127.0.0.1, a free port.
class LoopbackBackend {
 public:
  explicit LoopbackBackend(backend::BackendServer::Options options = {},
                           const std::filesystem::path& groupsFile = {}) {
    auto opened = backend::SqliteBackendStore::Open(folder / "backend.db");
    EXPECT_TRUE(opened.Ok()) << (opened.Ok() ? "" : opened.Error().ToString());
    store = std::move(opened).Value();
    options.clientSecret = kTestClientSecret;
    options.clock = [this] { return now.load(); };
    options.received = [this](const std::string& method, const std::string& target) {
      std::lock_guard lock(mutex);
      received.push_back(method + " " + target);
    };
    options.log = [this](std::string_view line) {
      std::lock_guard lock(mutex);
      logged.emplace_back(line);
    };
    const std::filesystem::path defaults = RemoteConfigService::DefaultDefaultsPath();
    auto groups = groupsFile.empty() ? backend::RemoteGroups::Load(defaults)
                                     : backend::RemoteGroups::Load(defaults, groupsFile);
    EXPECT_TRUE(groups.Ok()) << (groups.Ok() ? "" : groups.Error().ToString());
    server = std::make_unique<backend::BackendServer>(*store, std::move(groups).Value(), options);
    std::string why;
    EXPECT_TRUE(server->Bind("127.0.0.1", 0, why)) << why;
    server->Start();
  }
  ~LoopbackBackend() { server->Stop(); }

  // The game's base address for it, with a path prefix as the shipped one has.
  std::string Domain() const {
    return "http://127.0.0.1:" + std::to_string(server->Port()) + "/crm/";
  }
  std::vector<std::string> Received() const {
    std::lock_guard lock(mutex);
    return received;
  }
  std::vector<std::string> Logged() const {
    std::lock_guard lock(mutex);
    return logged;
  }
  backend::BackendStore::Summary Summary() const { return store->ReadSummary(); }

  TempFolder folder{"salvo-backend"};
  std::atomic<std::int64_t> now{1'700'000'000};
  std::unique_ptr<backend::SqliteBackendStore> store;
  std::unique_ptr<backend::BackendServer> server;

 private:
  mutable std::mutex mutex;
  std::vector<std::string> received;
  std::vector<std::string> logged;
};

// One start of the game's backend client.
struct ClientRun {
  std::unique_ptr<engine::Engine> engine;
  StorageController* storage = nullptr;
  APIManager* api = nullptr;
  AnalyticsManager* analytics = nullptr;
  AdsManager* ads = nullptr;
  std::vector<std::string> adIdTexts;
};

class BackendClientTest : public ::testing::Test {
 protected:
  static constexpr float DT = 1.0f / 60.0f;

  BackendClientTest() {
    const char* tz = std::getenv("TZ");
    if (tz) savedTz = tz;
    // A standard offset of +3:30 (no daylight saving): "210".
    ::setenv("TZ", "<+0330>-3:30", 1);
    ::tzset();
    EXPECT_TRUE(Logger::Open(logFile.string()));
  }
  ~BackendClientTest() override {
    runs.clear();
    Logger::Close();
    if (savedTz)
      ::setenv("TZ", savedTz->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }

  // No line of the log holds a secret the client handled.
  void TearDown() override {
    std::set<std::string> secrets = {kTestClientSecret};
    if (!runs.empty()) {
      for (const std::string& value : {storage().AccessToken(), storage().RefreshToken(),
                                       storage().UserId(), storage().AdvertisingId()})
        if (!value.empty()) secrets.insert(value);
    }
    for (const std::string& value : extraSecrets)
      if (!value.empty()) secrets.insert(value);
    const std::string text = LogText();
    for (const std::string& secret : secrets)
      EXPECT_EQ(text.find(secret), std::string::npos) << "the log shows a secret:\n" << text;
  }

  std::string LogText() const {
    std::ifstream in(logFile);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  Configs ConfigsFor(const std::string& domain) {
    const std::filesystem::path file = folder.Write(
        "settings.json", R"({"_domain": ")" + domain + R"(", "_client_secret": ")" +
                             kTestClientSecret + R"(", "_client_id": "mobile_app_1"})");
    Configs::Sources sources;
    sources.settings = file;
    engine::Result<Configs> loaded = Configs::Load(sources);
    EXPECT_TRUE(loaded.Ok()) << (loaded.Ok() ? "" : loaded.Error().ToString());
    return loaded.Ok() ? *loaded : Configs();
  }

  // A new start of the game against `domain`, over the stores of the earlier runs.
  ClientRun& StartRun(const std::string& domain, int totalTimeoutMs = 4000) {
    configs.push_back(std::make_unique<Configs>(ConfigsFor(domain)));
    auto run = std::make_unique<ClientRun>();
    run->engine = std::make_unique<engine::Engine>();
    run->engine->application.SetDeviceUniqueIdentifier(deviceId);
    std::string why;
    auto curl = engine::HttpCurlBackend::Create(why);
    EXPECT_TRUE(curl) << why;
    run->engine->http.SetBackend(std::move(curl));
    engine::HttpLimits limits;
    limits.connectTimeoutMs = 1000;
    limits.totalTimeoutMs = totalTimeoutMs;
    run->engine->http.SetLimits(limits);
    engine::Scene& scene = run->engine->CreateScene("Game");
    engine::GameObject& managers = scene.CreateObject("Managers");
    run->storage = &managers.AddComponent<StorageController>(*stores.settings, *stores.credentials);
    run->analytics = &managers.AddComponent<AnalyticsManager>();
    run->ads = &managers.AddComponent<AdsManager>();
    run->api = &managers.AddComponent<APIManager>();
    run->api->Setup(configs.back().get(), run->storage, run->analytics, run->ads);
    ClientRun* raw = run.get();
    run->api->OnAdvertisingIdE.Add(engine::HandlerId::Key(raw), [raw](const std::string& text) {
      raw->adIdTexts.push_back(text);
    });
    runs.push_back(std::move(run));
    Frame();
    return *runs.back();
  }

  // The reference backend for this test.
  LoopbackBackend& Backend(backend::BackendServer::Options options = {}) {
    backendServer = std::make_unique<LoopbackBackend>(std::move(options));
    return *backendServer;
  }

  // Another player: the earlier runs go, with their stores.
  void NewPlayer() {
    runs.clear();
    stores = InMemoryPlayerStores();
  }

  ClientRun& Run() { return *runs.back(); }
  APIManager& api() { return *Run().api; }
  StorageController& storage() { return *Run().storage; }
  void Frame() { Run().engine->Frame(DT); }

  // Steps frames, waiting on the network between them, until `done` holds or ten seconds of
  // wall time have passed; returns whether it held.
  template <class F>
  bool PumpUntil(F done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) return false;
      Run().engine->http.Wait(5);
      Frame();
    }
    return true;
  }
  bool PumpUntilQuiet() {
    return PumpUntil([&] { return Run().engine->http.InFlight() == 0; });
  }
  // More frames after the client went quiet, for anything that would go on by itself.
  void PumpFrames(int n) {
    for (int i = 0; i < n; ++i) {
      Run().engine->http.Wait(2);
      Frame();
    }
  }

  TempFolder folder{"salvo-api"};
  std::filesystem::path logFile = folder / "game.log";
  PlayerStores stores = InMemoryPlayerStores();
  std::string deviceId = "device-a17c";
  std::vector<std::unique_ptr<Configs>> configs;
  // Before the runs: the clients' connections close first, so the server stops at once.
  std::unique_ptr<LoopbackBackend> backendServer;
  std::vector<std::unique_ptr<ClientRun>> runs;
  std::vector<std::string> extraSecrets;
  std::optional<std::string> savedTz;
};

}  // namespace salvo::testing
