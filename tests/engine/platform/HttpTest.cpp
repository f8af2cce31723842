// The engine's HTTP client: what it lets out, what it answers, and that a frame never waits on
// it, against a loopback server that answers well, badly, half or never.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/platform/Http.h"
#include "engine/platform/HttpCurlBackend.h"
#include "engine/platform/HttpUrl.h"
#include "engine/routine/Routines.h"
#include "engine/scene/GameObject.h"
#include "support/ScriptedHttpServer.h"

namespace {

using engine::Engine;
using engine::Http;
using engine::HttpRequest;
using engine::HttpResponse;
using salvo::testing::ScriptedHttpServer;
using Clock = std::chrono::steady_clock;

// Remembers what it was asked to start and answers nothing.
class RecordingBackend final : public engine::HttpBackend {
 public:
  // The list belongs to the test; the backend only keeps a pointer to it and writes there in
  // Start.
  explicit RecordingBackend(std::vector<std::string>* started) : started_(started) {}
  // Reached only by requests that Http lets out, so the length of the list tells a refused request
  // from one that was sent.
  void Start(std::uint64_t, const HttpRequest& request, const engine::HttpLimits&) override {
    started_->push_back(request.url);
  }
  void Cancel(std::uint64_t) override {}
  // Adds no answers, so a request that was let out stays open. That is why a test can take any
  // answer as a refusal made before the backend.
  void Poll(std::vector<std::pair<std::uint64_t, HttpResponse>>&) override {}
  void Wait(int) override {}

 private:
  std::vector<std::string>* started_;
};

// Gives the engine a real network through curl, with limits small enough for tests. It returns
// nothing because ASSERT_TRUE leaves the function with a plain return.
void UseCurl(Engine& engine, int totalTimeoutMs = 5000) {
  std::string why;
  auto curl = engine::HttpCurlBackend::Create(why);
  ASSERT_TRUE(curl) << why;
  engine.http.SetBackend(std::move(curl));
  engine::HttpLimits limits;
  limits.connectTimeoutMs = 2000;
  limits.totalTimeoutMs = totalTimeoutMs;
  // 64 * 1024 is 65536, the number the oversized answers below must name in their error.
  limits.maxResponseBytes = 64 * 1024;
  engine.http.SetLimits(limits);
}

// Steps frames, waiting on the network between them rather than spinning, until `done` holds
// or ten seconds of wall time have passed. Returns the frames stepped.
template <class F>
int PumpUntil(Engine& engine, F done) {
  // The wall clock limit keeps a request that never ends from hanging the test run. Returning does
  // not tell which of the two ended the loop, so callers check their condition again afterwards.
  const auto limit = Clock::now() + std::chrono::seconds(10);
  int frames = 0;
  while (!done() && Clock::now() < limit) {
    engine.http.Wait(5);
    // The step is a fixed sixtieth of a second of game time, however long the wait before it
    // really took.
    engine.Frame(1.0f / 60.0f);
    ++frames;
  }
  return frames;
}

TEST(HttpUrl, OnlyHttpAndHttpsToRealHostsGoOut) {
  struct Case {
    const char* url;
    bool goesOut;
  };
  // Scheme and host compare without regard to case, and a dot after the host does not hide a
  // reserved name. Hosts under example, invalid, test and localhost are reserved and stay in,
  // while plain localhost and loopback addresses go out. The rest are refused for another scheme,
  // no scheme at all, or a space or line break in the address.
  const Case cases[] = {
      {"http://127.0.0.1:18471/api/v1/token/?client_id=a", true},
      {"https://backend.salvo.dev/crm/", true},
      {"http://localhost:8080/", true},
      {"http://[::1]:8080/", true},
      {"HTTPS://Backend.Salvo.Dev/", true},
      {"https://api.salvo-game.example/crm/api/v1/visit/", false},
      {"https://API.SALVO-GAME.EXAMPLE./crm/", false},
      {"http://example/", false},
      {"http://host.invalid/", false},
      {"http://build.test:80/", false},
      {"http://shop.localhost/", false},
      {"ftp://127.0.0.1/file", false},
      {"file:///etc/passwd", false},
      {"gopher://127.0.0.1:70/", false},
      {"127.0.0.1:18471/no-scheme", false},
      {"http://127.0.0.1/with space", false},
      {"http://127.0.0.1/line\r\nbreak", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Each address gets a fresh engine, so neither started requests nor reports carry over from
    // the case before.
    Engine engine;
    std::vector<std::string> started;
    engine.http.SetBackend(std::make_unique<RecordingBackend>(&started));
    std::vector<std::string> reports;
    engine.http.SetReport([&](std::string_view line) { reports.emplace_back(line); });
    bool answered = false;
    HttpResponse answer;
    // The null owner ties the request to no component; only the callback tells whether it was
    // answered.
    engine.http.Send(HttpRequest::Get(c.url), nullptr, [&](const HttpResponse& r) {
      answered = true;
      answer = r;
    });
    engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(started.size(), c.goesOut ? 1u : 0u);
    // A refused request fails in the first frame, without a lookup or a connection.
    EXPECT_EQ(answered, !c.goesOut);
    if (!c.goesOut) {
      EXPECT_FALSE(answer.ok);
      EXPECT_NE(answer.error.find("refused"), std::string::npos) << answer.error;
      // The reason never repeats the address, whose query may hold a secret.
      if (std::string(c.url).size() > 12) {
        // Very short addresses are left out of this check, because an empty one would be found in
        // any text.
        EXPECT_EQ(answer.error.find(c.url), std::string::npos) << answer.error;
      }
    }
  }
}

TEST(HttpUrl, AReservedHostIsReportedOnceHoweverOftenItIsAskedFor) {
  Engine engine;
  std::vector<std::string> reports;
  engine.http.SetReport([&](std::string_view line) { reports.emplace_back(line); });
  // Six requests to two hosts give two reports: the five to the first host share one, and the
  // other host gets its own.
  for (int i = 0; i < 5; ++i)
    engine.http.Send(
        HttpRequest::Get("https://api.salvo-game.example/crm/api/v1/start_level/?num=1"));
  engine.http.Send(HttpRequest::Get("http://other.test/"));
  engine.Frame(1.0f / 60.0f);
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_NE(reports[0].find("api.salvo-game.example"), std::string::npos);
  // The report names the host but not the query that came with it.
  EXPECT_EQ(reports[0].find("num=1"), std::string::npos);
  EXPECT_NE(reports[1].find("other.test"), std::string::npos);
  // Refused requests also leave the list of open ones, even though nobody gave a callback for
  // them.
  EXPECT_EQ(engine.http.InFlight(), 0u);
}

// Letters, digits and - _ . ~ stay as they are; every other byte becomes a percent sign and two
// upper-case hex digits. The escaping works on bytes, so the two-byte letter C3 A9 gives %C3%A9.
TEST(HttpUrl, QueryValuesArriveAsOneComponent) {
  EXPECT_EQ(engine::HttpQueryEscape("spring sale&x=1#top"), "spring%20sale%26x%3D1%23top");
  EXPECT_EQ(engine::HttpQueryEscape("a+b/c?d"), "a%2Bb%2Fc%3Fd");
  EXPECT_EQ(engine::HttpQueryEscape("A-z_0.9~"), "A-z_0.9~");
  EXPECT_EQ(engine::HttpQueryEscape("\xc3\xa9t\xc3\xa9"), "%C3%A9t%C3%A9");
  EXPECT_EQ(engine::HttpQueryEscape("-300"), "-300");
  // The length is given because a string built from the bare literal would end at the zero byte.
  EXPECT_EQ(engine::HttpQueryEscape(std::string("a\0b", 3)), "a%00b");
}

TEST(Http, AFreshEngineHasNoNetwork) {
  Engine engine;
  std::shared_ptr<engine::HttpOperation> op =
      engine.http.Send(HttpRequest::Get("http://127.0.0.1:9/"));
  // A request that cannot succeed is still open when Send returns. Its answer comes with a frame,
  // so callers meet the same order with or without a network.
  EXPECT_FALSE(op->IsDone());
  engine.Frame(1.0f / 60.0f);
  ASSERT_TRUE(op->IsDone());
  EXPECT_FALSE(op->Response().ok);
  EXPECT_EQ(op->Response().error, engine::HttpNullBackend::ERROR_TEXT);
}

TEST(Http, GetAndPostCarryTheirHeadersAndBodyAndTheAnswerComesBack) {
  // Echoes the method in the body, so each answer shows which kind of request it belongs to; only
  // /fail answers with an error status.
  ScriptedHttpServer server([](const ScriptedHttpServer::Request& r) {
    if (r.target == "/fail") return ScriptedHttpServer::Answer(500, R"({"alias":"broken"})");
    return ScriptedHttpServer::Answer(200, R"({"got":")" + r.method + "\"}");
  });
  Engine engine;
  UseCurl(engine);
  // The target must arrive exactly as written: %26 decoded to & would split the query, and escaped
  // again it would become %2526.
  auto get = engine.http.Send(HttpRequest::Get(server.Url("/a?x=1%262")));
  auto post = engine.http.Send(HttpRequest::Post(server.Url("/b"), R"({"campaign_id":"c"})",
                                                 {{"Content-Type", "application/json"}}));
  // A post without a body must still go out as POST and not fall back to GET.
  auto form = engine.http.Send(HttpRequest::Post(server.Url("/c")));
  auto failed = engine.http.Send(HttpRequest::Get(server.Url("/fail")));
  PumpUntil(engine,
            [&] { return get->IsDone() && post->IsDone() && form->IsDone() && failed->IsDone(); });
  ASSERT_TRUE(get->IsDone() && post->IsDone() && form->IsDone() && failed->IsDone());
  EXPECT_TRUE(get->Response().ok);
  EXPECT_EQ(get->Response().status, 200);
  EXPECT_EQ(get->Response().body, R"({"got":"GET"})");
  EXPECT_EQ(post->Response().body, R"({"got":"POST"})");
  // An error status makes ok false but keeps the body, so a caller can read the server's own
  // explanation. The transport failures tested below leave the body empty.
  EXPECT_FALSE(failed->Response().ok);
  EXPECT_EQ(failed->Response().status, 500);
  EXPECT_EQ(failed->Response().body, R"({"alias":"broken"})");
  EXPECT_EQ(failed->Response().error, "HTTP error 500");
  std::vector<ScriptedHttpServer::Request> seen = server.Requests();
  ASSERT_EQ(seen.size(), 4u);
  // The four requests run side by side and may arrive in any order, so each is recognised by its
  // target and not by its place.
  for (const auto& r : seen) {
    if (r.target == "/a?x=1%262") {
      EXPECT_EQ(r.method, "GET");
    }
    if (r.target == "/b") {
      EXPECT_EQ(r.method, "POST");
      EXPECT_NE(r.headers.find("Content-Type: application/json"), std::string::npos);
      EXPECT_EQ(r.body, R"({"campaign_id":"c"})");
    }
    if (r.target == "/c") {
      EXPECT_EQ(r.method, "POST");
      EXPECT_EQ(r.body, "");
    }
  }
}

// Whatever the server does wrong, the frames go on and the request fails with a reason.
TEST(Http, BadServersFailTheRequestAndNeverHoldAFrame) {
  struct Case {
    const char* what;
    ScriptedHttpServer::Script script;
    const char* errorHas;
  };
  // 160 times the cap of 65536 bytes, so a client that looked at the size only at the end would
  // have taken in the whole of it.
  const std::string tenMegabytes(10 * 1024 * 1024, '\x9f');
  const Case cases[] = {
      {"never answers", [](const auto&) { return ScriptedHttpServer::Silent(); }, "timed out"},
      {"10 MB of garbage",
       [&](const auto&) { return ScriptedHttpServer::Answer(200, tenMegabytes, "text/plain"); },
       "larger than 65536 bytes"},
      // No length given: the cap holds while the bytes come.
      {"10 MB of garbage without a length",
       [&](const auto&) {
         return ScriptedHttpServer::Reply{
             "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + tenMegabytes, true};
       },
       "larger than 65536 bytes"},
      {"closes mid-body",
       [](const auto&) {
         // The header promises 1000 bytes and 13 follow, so the piece must not pass for a complete
         // answer.
         return ScriptedHttpServer::Reply{
             "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n{\"data\":{\"tok", true};
       },
       ""},
      {"not HTTP at all",
       [](const auto&) {
         return ScriptedHttpServer::Reply{"\x01\x02garbage\r\n\r\n", true};
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedHttpServer server(c.script);
    Engine engine;
    // A total of 400 ms ends the silent case long before PumpUntil gives up after ten seconds.
    UseCurl(engine, 400);
    auto op = engine.http.Send(HttpRequest::Get(server.Url("/x")));
    int framesBeforeAnswer = 0;
    int frames = PumpUntil(engine, [&] {
      if (!op->IsDone()) ++framesBeforeAnswer;
      return op->IsDone();
    });
    ASSERT_TRUE(op->IsDone());
    // More than one frame was stepped before the failure came, so the frames went on while the
    // request was open.
    EXPECT_GT(frames, 1);
    EXPECT_FALSE(op->Response().ok);
    EXPECT_FALSE(op->Response().error.empty());
    EXPECT_NE(op->Response().error.find(c.errorHas), std::string::npos) << op->Response().error;
    // Bytes that arrived before the failure are not handed on, so a caller never parses half an
    // answer.
    EXPECT_TRUE(op->Response().body.empty());
    EXPECT_EQ(engine.http.InFlight(), 0u);
  }
}

// A component that fetches from within a routine and notes two frames: the one in which the
// callback ran and the one in which the routine went on after co_await. Being the owner of the
// request also makes it the one whose end drops the request.
class Waiter : public engine::Component {
 public:
  // The address is taken by value, so the coroutine holds its own copy however late its body runs.
  engine::Routine Fetch(std::string url) {
    std::shared_ptr<engine::HttpOperation> op = engine().http.Send(
        HttpRequest::Get(url), this,
        [this](const HttpResponse&) { answeredAtFrame = engine().time.FrameCount(); });
    // The shared pointer lives in the coroutine's own frame and keeps the operation there while
    // the routine is suspended.
    co_await *op;
    body = op->Response().body;
    resumedAtFrame = engine().time.FrameCount();
  }
  std::string body;
  // -1 means not yet; the test relies on it to tell a callback that never ran.
  long long answeredAtFrame = -1;
  long long resumedAtFrame = -1;
};

TEST(Http, ARoutineAwaitsAnAnswerAndGoesOnInTheFrameItArrives) {
  ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Answer(200, "{}"); });
  Engine engine;
  UseCurl(engine);
  engine::Scene& scene = engine.CreateScene("s");
  Waiter& waiter = scene.CreateObject("w").AddComponent<Waiter>();
  engine::StartRoutine(waiter, waiter.Fetch(server.Url("/routine")));
  // Waits for the routine's result and not for the request, since the body is set only after the
  // routine has resumed.
  PumpUntil(engine, [&] { return !waiter.body.empty(); });
  EXPECT_EQ(waiter.body, "{}");
  // Without this check the next one would also pass with both fields still at -1.
  ASSERT_GE(waiter.answeredAtFrame, 0);
  EXPECT_EQ(waiter.resumedAtFrame, waiter.answeredAtFrame);
}

// A request whose scene ends is dropped: no callback reaches a component that is gone, and
// nothing leaks (the sanitizer build checks), also when the program ends mid-request.
TEST(Http, RequestsOfAnEndedSceneOrProgramAreDroppedUnanswered) {
  ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Silent(); });
  bool called = false;
  // Declared outside the block so that the operation can still be asked after its engine is gone.
  std::shared_ptr<engine::HttpOperation> kept;
  {
    Engine engine;
    UseCurl(engine);
    engine::Scene& scene = engine.CreateScene("s");
    Waiter& waiter = scene.CreateObject("w").AddComponent<Waiter>();
    auto op = engine.http.Send(HttpRequest::Get(server.Url("/scene")), &waiter,
                               [&](const HttpResponse&) { called = true; });
    // A frame is stepped first, so that the scene ends while the request is already under way.
    engine.Frame(1.0f / 60.0f);
    engine.UnloadScene(scene);
    engine.Frame(1.0f / 60.0f);
    EXPECT_TRUE(op->Cancelled());
    // A dropped request is cancelled but never done, unlike one ended through Http::Cancel, which
    // is both.
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(engine.http.InFlight(), 0u);
    kept = engine.http.Send(HttpRequest::Get(server.Url("/program")), nullptr,
                            [&](const HttpResponse&) { called = true; });
    engine.Frame(1.0f / 60.0f);
  }
  EXPECT_FALSE(called);
  EXPECT_TRUE(kept->Cancelled());
  EXPECT_FALSE(kept->IsDone());
}

TEST(Http, CancelAnswersWithCancelled) {
  ScriptedHttpServer server([](const auto&) { return ScriptedHttpServer::Silent(); });
  Engine engine;
  UseCurl(engine);
  std::string error;
  auto op = engine.http.Send(HttpRequest::Get(server.Url("/c")), nullptr,
                             [&](const HttpResponse& r) { error = r.error; });
  engine.Frame(1.0f / 60.0f);
  // The callback runs inside Cancel: the checks below follow without another frame.
  engine.http.Cancel(*op);
  EXPECT_TRUE(op->IsDone());
  EXPECT_TRUE(op->Cancelled());
  EXPECT_EQ(error, Http::CANCELLED_TEXT);
  EXPECT_EQ(engine.http.InFlight(), 0u);
}

TEST(Http, TheFetcherGivesTheBodyOrTheReason) {
  ScriptedHttpServer server([](const ScriptedHttpServer::Request& r) {
    if (r.target.find("device_id=good") != std::string::npos)
      return ScriptedHttpServer::Answer(200, R"({"first_start_variant":1})");
    return ScriptedHttpServer::Answer(503, "busy");
  });
  Engine engine;
  UseCurl(engine);
  // The fetcher hides requests and responses behind a plain function: an address goes in, and a
  // flag comes back with either the body or the reason.
  Http::TextFetch fetch = engine.http.Fetcher();
  struct Got {
    bool done = false;
    bool ok = false;
    std::string text;
  };
  Got good, bad, reserved;
  // The callback writes through a reference, so each Got has to stay in place until its request is
  // done.
  auto into = [](Got& got) {
    return [&got](bool ok, std::string text) { got = {true, ok, std::move(text)}; };
  };
  fetch(server.Url("/remote-config?device_id=good"), into(good));
  fetch(server.Url("/remote-config?device_id=bad"), into(bad));
  fetch("https://api.salvo-game.example/crm/remote-config?device_id=x", into(reserved));
  PumpUntil(engine, [&] { return good.done && bad.done && reserved.done; });
  EXPECT_TRUE(good.ok);
  EXPECT_EQ(good.text, R"({"first_start_variant":1})");
  EXPECT_FALSE(bad.ok);
  // The text is the reason and not the server's body, "busy", so a caller cannot mistake an error
  // page for the content.
  EXPECT_EQ(bad.text, "HTTP error 503");
  EXPECT_FALSE(reserved.ok);
  EXPECT_NE(reserved.text.find("refused"), std::string::npos);
}

}  // namespace
