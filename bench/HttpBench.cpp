// The HTTP client's cost per frame with requests in flight, and the reference backend's rate
// for a visit and for an event, all on loopback and in bounded runs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "backend/BackendServer.h"
#include "backend/RemoteGroups.h"
#include "backend/SqliteBackendStore.h"
#include "engine/Engine.h"
#include "engine/platform/HttpCurlBackend.h"
#include "services/RemoteConfigService.h"
#include "support/ScriptedHttpServer.h"

namespace {

namespace fs = std::filesystem;
using engine::HttpRequest;

// The same string goes into the server's options and into the token request, so the two sides
// cannot drift apart.
constexpr const char* kSecret = "bench-secret";

struct BenchFolder {
  fs::path path;
  BenchFolder() {
    // mkdtemp rewrites the X characters in place, so it needs this writable copy. If it fails,
    // path stays empty.
    std::string pattern = (fs::temp_directory_path() / "salvo-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data())) path = pattern;
  }
  ~BenchFolder() {
    // With an error code passed in, a failed removal is reported there instead of thrown out of
    // the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
};

void UseCurl(engine::Engine& engine) {
  std::string why;
  engine.http.SetBackend(engine::HttpCurlBackend::Create(why));
  engine::HttpLimits limits;
  // BM_HttpPoll20InFlight needs its unanswered requests still open when it checks the count, so
  // its whole run has to fit within these 60 seconds.
  limits.totalTimeoutMs = 60000;
  engine.http.SetLimits(limits);
}

// One frame's poll while 20 requests wait on a server that never answers.
void BM_HttpPoll20InFlight(benchmark::State& state) {
  salvo::testing::ScriptedHttpServer server(
      [](const auto&) { return salvo::testing::ScriptedHttpServer::Silent(); });
  engine::Engine engine;
  UseCurl(engine);
  for (int i = 0; i < 20; ++i)
    engine.http.Send(HttpRequest::Get(server.Url("/silent/" + std::to_string(i))));
  // Connected and sent before the clock starts.
  for (int i = 0; i < 50; ++i) {
    engine.http.Wait(2);
    engine.http.Poll();
  }
  for (auto _ : state)
    engine.http.Poll();
  // Had a request ended early, some of the timed polls would have covered fewer than 20, so the
  // result is rejected.
  if (engine.http.InFlight() != 20) state.SkipWithError("a request ended");
}
BENCHMARK(BM_HttpPoll20InFlight)->Unit(benchmark::kMicrosecond);

// The reference backend in this process, and a client engine sending to it one request at a
// time, each answered before the next goes.
struct Loopback {
  // Members are destroyed in reverse order: the engine first, then the server, then the store it
  // was given by reference, and last the folder that holds the database file. Keep this order.
  BenchFolder folder;
  std::unique_ptr<salvo::backend::SqliteBackendStore> store;
  std::unique_ptr<salvo::backend::BackendServer> server;
  engine::Engine engine;
  std::string base;
  std::string token;

  Loopback() {
    store = std::move(salvo::backend::SqliteBackendStore::Open(folder.path / "backend.db")).Value();
    salvo::backend::BackendServer::Options options;
    options.clientSecret = kSecret;
    server = std::make_unique<salvo::backend::BackendServer>(
        *store,
        std::move(
            salvo::backend::RemoteGroups::Load(salvo::RemoteConfigService::DefaultDefaultsPath()))
            .Value(),
        options);
    std::string why;
    // Port 0 lets the system pick a free port, so the base address can be built only after
    // binding, from Port().
    server->Bind("127.0.0.1", 0, why);
    server->Start();
    base = "http://127.0.0.1:" + std::to_string(server->Port()) + "/";
    UseCurl(engine);
    auto op = Send(HttpRequest::Get(
        base + "api/v1/token/?client_id=mobile_app_1&client_secret=" + kSecret + "&udid=bench"));
    const std::string& body = op->Response().body;
    const size_t at = body.find("\"token\":\"");
    // The searched key is 9 characters long, so a match at index 1 puts the value at index 10. The
    // next 64 characters are taken as the token; without a match it stays empty.
    if (at != std::string::npos) token = body.substr(at + 9, 64);
  }
  ~Loopback() {
    engine.http.SetBackend(nullptr);  // the connections close before the server stops
    server->Stop();
  }
  // No engine frame runs in these benchmarks, so this loop drives the client itself, blocking the
  // caller until the operation is done.
  std::shared_ptr<engine::HttpOperation> Send(HttpRequest request) {
    auto op = engine.http.Send(std::move(request));
    while (!op->IsDone()) {
      engine.http.Wait(1);
      engine.http.Poll();
    }
    return op;
  }
};

void BM_BackendVisitLoopback(benchmark::State& state) {
  Loopback loop;
  const std::string url =
      loop.base + "api/v1/visit/?access_token=" + loop.token + "&time_zone=0&lang=en";
  for (auto _ : state) {
    auto op = loop.Send(HttpRequest::Post(url));
    if (!op->Response().ok) state.SkipWithError("a visit failed");
  }
  state.SetItemsProcessed(state.iterations());
}
// Wall time is used because the calling thread spends part of each request waiting for the reply,
// which its CPU time would leave out.
BENCHMARK(BM_BackendVisitLoopback)->Iterations(400)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BackendEventLoopback(benchmark::State& state) {
  Loopback loop;
  const std::string url = loop.base + "api/v1/end_level/?access_token=" + loop.token +
                          "&num=7&count_errors=0&count_hints=0&status=won";
  for (auto _ : state) {
    auto op = loop.Send(HttpRequest::Post(url));
    if (!op->Response().ok) state.SkipWithError("an event failed");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BackendEventLoopback)->Iterations(400)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace
