/*
 * Tests how remote settings are looked up, fetched and cached, using small JSON files in a
 * temporary folder and fetchers that answer with canned replies. A value comes from the override
 * file first, then from fetched or cached values, then from the defaults file, and reads as 0 or
 * false when none of them gives a usable one. Completions are queued and run only in
 * DispatchCompletions, so a test has to dispatch before it looks at a result. Problems arrive as
 * text lines through the warn callback, and many tests check the number of lines as well as the
 * wording, so an extra message breaks them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "content/AtomicFile.h"
#include "engine/Engine.h"
#include "services/RemoteConfigService.h"
#include "services/RemoteConfigsManager.h"
#include "services/RemoteServiceManager.h"
#include "support/TempFolder.h"

namespace {

using salvo::EDependencyStatus;
using salvo::RemoteConfigService;
using salvo::RemoteConfigsManager;
using salvo::RemoteServiceManager;
namespace fs = std::filesystem;

// Services are locals of the test bodies, so they are gone before the fixture's folder and warning
// list, which their options refer to.
class RemoteConfigServiceTest : public ::testing::Test {
 protected:
  fs::path Write(const std::string& name, const std::string& text) {
    return dir_.Write(name, text);
  }
  // Gives the least a service needs. No override, fetch address, fetcher or cache is set here, so
  // a test adds just the sources it is about.
  RemoteConfigService::Options Options(const fs::path& defaults) {
    RemoteConfigService::Options o;
    o.defaultsFile = defaults;
    // A domain that is not empty makes the dependency check answer AVAILABLE. Replies come from
    // the fetcher a test sets, so nothing has to listen at this address.
    o.domain = "http://127.0.0.1:1/";
    // The line is copied into a string because a string_view does not own its text and the tests
    // read it later.
    o.warn = [this](std::string_view line) { warnings.emplace_back(line); };
    return o;
  }
  // Fetch then activate, delivering completions as the frame loop would.
  static void FetchAndActivate(RemoteConfigService& service) {
    bool done = false;
    // Activate is called inside the fetch completion, whatever the fetch result, so its own
    // completion is queued during a dispatch and waits for the next one. Two rounds are therefore
    // needed: the first runs the fetch callback, the second sets done.
    service.Fetch(0.0, [&](bool) { service.Activate([&] { done = true; }); });
    // The limit of five turns a lost completion into a failed test instead of an endless loop.
    for (int i = 0; i < 5 && !done; ++i)
      service.DispatchCompletions();
    // A fatal assertion leaves only this helper; the calling test goes on with its next line.
    ASSERT_TRUE(done);
  }

  salvo::testing::TempFolder dir_{"salvo-remote"};
  // Lines from all services of a test gather here. Tests that loop over cases clear it first, so
  // that a count belongs to one case.
  std::vector<std::string> warnings;
};

// Runs the real defaults file through the same two components the game uses, so a key missing from
// that file or of the wrong type shows up as a warning line.
TEST_F(RemoteConfigServiceTest, ShippedDefaultsHoldEverySixteenKeysWithTheirTypes) {
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  auto shared =
      std::make_shared<RemoteConfigService>(Options(RemoteConfigService::DefaultDefaultsPath()));
  auto& remote = scene.CreateObject("remote").AddComponent<RemoteServiceManager>(shared);
  auto& configs = scene.CreateObject("configs").AddComponent<RemoteConfigsManager>();
  configs.SetRemoteServiceManager(&remote);
  // The counter's address also serves as the key under which the handler is registered.
  int raised = 0;
  remote.OnFetchedRemoteConfigs.Add(engine::HandlerId::Key(&raised), [&] { ++raised; });
  remote.Init();
  // Init only starts the work. Advancing the engine lets the queued completions run, and the event
  // must have been raised exactly once by then.
  engine.Advance(0.2);
  ASSERT_EQ(raised, 1);
  // The values are set up after the event, once fetching has finished; the getters below are read
  // after that.
  configs.SetupRemoteValues();

  // The streamed text is evaluated only when the check fails, so front() is not called on an empty
  // list. The same holds for the similar checks further down.
  EXPECT_TRUE(warnings.empty()) << warnings.front();
  // The ability buttons ship off: free and unlimited, they win any level alone (halving before
  // the first shot breaks every plain brick). A remote value switches them on.
  EXPECT_FALSE(configs.IsAbilitiesButtons());
  // The stop-balls hint and the newer speed-up rule are on.
  EXPECT_TRUE(configs.IsStopBallsAnimation());
  EXPECT_TRUE(configs.IsNewSpeedUpAnimation());
  EXPECT_TRUE(configs.IsMillsLevel2());
  EXPECT_GT(configs.MoveUpBottomPercent(), 0) << "the panel must rise or levels are never lost";
  EXPECT_GT(configs.FirstLevelMoveUpBottomPercent(), 0);
  EXPECT_LE(configs.FirstLevelMoveUpBottomPercent(), configs.MoveUpBottomPercent())
      << "level 1 is the gentlest";
  EXPECT_GT(configs.MoveDownBottomNumber(), 0) << "a continue must give room back";
  EXPECT_GT(configs.RateModalLevel(), 1);
}

// Callbacks must not run inside the call that asks for them, nor in the dispatch that is already
// under way. With no fetch address set, the fetch still reports success.
TEST_F(RemoteConfigServiceTest, CompletionsWaitForTheNextDispatch) {
  RemoteConfigService service(Options(Write("d.json", "{}")));
  std::vector<std::string> journal;
  service.CheckAndFixDependencies([&](EDependencyStatus s) {
    journal.push_back(s == EDependencyStatus::AVAILABLE ? "available" : "unavailable");
    // Queued while the first dispatch is running. If that dispatch also ran new entries, the
    // journal would already hold "fetched" at the next check.
    service.Fetch(0.0, [&](bool ok) { journal.push_back(ok ? "fetched" : "not fetched"); });
  });
  EXPECT_TRUE(journal.empty());
  service.DispatchCompletions();
  EXPECT_EQ(journal, std::vector<std::string>{"available"}) << "one queued while dispatching waits";
  service.DispatchCompletions();
  EXPECT_EQ(journal, (std::vector<std::string>{"available", "fetched"}));
}

// The three sources disagree on purpose: first_start_variant is 0 in the defaults, 2 in the reply
// and 1 in the override, so reading 1 can only come from the override.
TEST_F(RemoteConfigServiceTest, OverrideFileWinsOverDefaultsAndFetchedFromTheStart) {
  auto options = Options(Write("d.json", R"({"first_start_variant": 0, "is_new_levels": true,
                                             "move_up_bottom_percent": 50})"));
  options.overrideFile = Write("o.json", R"({"first_start_variant": 1, "is_new_levels": false})");
  options.fetchUrl = "http://127.0.0.1:1/remote-config?device_id=d";
  options.fetcher = [](const std::string&, RemoteConfigService::FetchDone done) {
    done(true, R"({"first_start_variant": 2, "move_up_bottom_percent": 40})");
  };
  RemoteConfigService service(options);
  // Also when the game opens before any activation (a backend that never answers).
  EXPECT_EQ(service.GetLongValue("first_start_variant"), 1);
  EXPECT_FALSE(service.GetBooleanValue("is_new_levels"));
  FetchAndActivate(service);
  EXPECT_EQ(service.GetLongValue("first_start_variant"), 1) << "over the fetched value";
  EXPECT_FALSE(service.GetBooleanValue("is_new_levels"));
  // The defaults say 50 and the reply 40, while the override does not name this key. The override
  // works key by key and does not replace the whole set.
  EXPECT_EQ(service.GetLongValue("move_up_bottom_percent"), 40) << "keys not overridden: fetched";
  EXPECT_TRUE(warnings.empty());
}

TEST_F(RemoteConfigServiceTest, MissingOverrideFileIsNamedOnceAndTheRestHolds) {
  auto options = Options(Write("d.json", R"({"first_start_variant": 1})"));
  options.overrideFile = dir_ / "typo.json";
  RemoteConfigService service(options);
  FetchAndActivate(service);
  EXPECT_EQ(service.GetLongValue("first_start_variant"), 1);
  // Counted after construction, a fetch, an activation and a read, so none of the later steps may
  // repeat the message.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0], options.overrideFile.string() + ": file not found; override ignored");
}

// A defaults file that cannot be used must not stop the service from being built: there is one
// message, and reads give 0 and false.
TEST_F(RemoteConfigServiceTest, BadDefaultsFilesGiveOneLineAndNeutralValues) {
  struct Case {
    const char* name;
    std::optional<std::string> text;  // none: the file does not exist
    const char* message;
  };
  // The deep case nests 100000 arrays. It must end in the ordinary "expected a JSON object"
  // message, so reading it may not use up the stack.
  const std::vector<Case> cases{
      {"missing.json", std::nullopt, "file not found"},
      {"broken.json", std::string("{\"is_new_levels\": tru"), "not valid JSON (line 1"},
      {"list.json", std::string("[1, 2, 3]"), "expected a JSON object of remote values"},
      {"deep.json", std::string(100000, '[') + std::string(100000, ']'),
       "expected a JSON object of remote values"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    fs::path file = c.text ? Write(c.name, *c.text) : dir_ / c.name;
    RemoteConfigService service(Options(file));
    // Checked straight after construction, which shows that the defaults are read there and not at
    // the first lookup.
    ASSERT_EQ(warnings.size(), 1u) << c.name;
    // rfind with position 0 matches only at the start, so a result of 0 means the line begins with
    // the file path and the message.
    EXPECT_EQ(warnings[0].rfind(file.string() + ": " + c.message, 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("fall back to 0 and false"), std::string::npos) << warnings[0];
    FetchAndActivate(service);
    EXPECT_EQ(service.GetLongValue("move_up_bottom_percent"), 0);
    EXPECT_FALSE(service.GetBooleanValue("is_abilities_buttons"));
  }
}

// Each value is written into a defaults file and read back. Integers may come as whole numbers or
// as strings holding nothing but an integer; other forms read as 0 with a warning.
TEST_F(RemoteConfigServiceTest, OddValuesAreReadWhenUnambiguousAndNeutralOtherwise) {
  struct LongCase {
    const char* json;
    std::int64_t value;
    bool warns;
  };
  // 4294967297 is 2^32 + 1 and would read as 1 if cut to 32 bits. 18446744073709551615 is 2^64 -
  // 1, which wraps to -1 without a warning, while a quoted number that is too large is refused and
  // gives 0.
  const std::vector<LongCase> longs{
      {"25", 25, false},
      {"-7", -7, false},
      {"4294967297", 4294967297, false},
      {"18446744073709551615", -1, false},  // beyond int64: wraps like a signed long
      {"25.0", 25, false},
      {"\"25\"", 25, false},
      {"\"+3\"", 3, false},
      {"25.5", 0, true},
      {"1e30", 0, true},
      {"\"abc\"", 0, true},
      {"\"25abc\"", 0, true},
      {"\"\"", 0, true},
      {"\"99999999999999999999\"", 0, true},
      {"true", 0, true},
      {"null", 0, true},
      {"[1]", 0, true},
      {"{}", 0, true},
  };
  for (const LongCase& c : longs) {
    warnings.clear();
    RemoteConfigService service(
        Options(Write("d.json", std::string("{\"move_down_bottom_number\": ") + c.json + "}")));
    // Loading accepts a value of the wrong type; the complaint comes when the key is read.
    ASSERT_TRUE(warnings.empty()) << c.json << ": " << warnings.front();
    EXPECT_EQ(service.GetLongValue("move_down_bottom_number"), c.value) << c.json;
    // The second read must give the same value and add no further line, which the count below
    // relies on.
    EXPECT_EQ(service.GetLongValue("move_down_bottom_number"), c.value) << c.json;
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.json << " warns once per key";
    if (c.warns) {
      EXPECT_NE(warnings[0].find("\"move_down_bottom_number\": expected an integer; using 0"),
                std::string::npos)
          << warnings[0];
    }
  }

  // Too large even for a double: the whole file is refused, the key reads 0.
  warnings.clear();
  // 1e400 is above the largest double, about 1.8e308, so the file is refused at load. 1e30 in the
  // table above does fit a double, so that file loads and only the read warns.
  RemoteConfigService huge(Options(Write("d.json", R"({"move_down_bottom_number": 1e400})")));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("number out of range"), std::string::npos) << warnings[0];
  EXPECT_EQ(huge.GetLongValue("move_down_bottom_number"), 0);

  struct BoolCase {
    const char* json;
    bool value;
    bool warns;
  };
  // The numbers 1 and 0 and words such as "yes" and "off" count as booleans, and "FALSE" shows
  // that case does not matter. Other numbers, 2 and 0.5 here, are not rounded to true but give
  // false with a warning.
  const std::vector<BoolCase> bools{
      {"true", true, false},      {"false", false, false},   {"1", true, false},
      {"0", false, false},        {"\"true\"", true, false}, {"\"FALSE\"", false, false},
      {"\"yes\"", true, false},   {"\"off\"", false, false}, {"2", false, true},
      {"\"maybe\"", false, true}, {"0.5", false, true},      {"null", false, true},
      {"[true]", false, true},
  };
  for (const BoolCase& c : bools) {
    warnings.clear();
    RemoteConfigService service(
        Options(Write("d.json", std::string("{\"is_new_levels\": ") + c.json + "}")));
    EXPECT_EQ(service.GetBooleanValue("is_new_levels"), c.value) << c.json;
    EXPECT_EQ(service.GetBooleanValue("is_new_levels"), c.value) << c.json;
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u) << c.json;
    if (c.warns) {
      EXPECT_NE(warnings[0].find("\"is_new_levels\": expected a boolean; using false"),
                std::string::npos)
          << warnings[0];
    }
  }
}

// The first key is read twice and the second once, yet two lines are expected: the warning is
// remembered per key, not per read or per service.
TEST_F(RemoteConfigServiceTest, MissingKeysReadNeutralWithOneLineEach) {
  RemoteConfigService service(Options(Write("d.json", "{}")));
  EXPECT_EQ(service.GetLongValue("rate_modal_after_first_step"), 0);
  EXPECT_EQ(service.GetLongValue("rate_modal_after_first_step"), 0);
  EXPECT_FALSE(service.GetBooleanValue("is_new_game_design"));
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_EQ(warnings[0], "remote config: no value for \"rate_modal_after_first_step\"; using 0");
  EXPECT_EQ(warnings[1], "remote config: no value for \"is_new_game_design\"; using false");
}

TEST_F(RemoteConfigServiceTest, FetchedValuesAreCachedAndServeWhenTheNextFetchFails) {
  fs::path defaults = Write("d.json", R"({"move_up_bottom_percent": 50})");
  auto options = Options(defaults);
  options.fetchUrl = "http://127.0.0.1:1/remote";
  // The "cache" folder does not exist yet, so the service has to create it before it can write the
  // file.
  options.cacheFile = dir_ / "cache" / "remote.json";
  std::string requested;
  options.fetcher = [&](const std::string& url, RemoteConfigService::FetchDone done) {
    requested = url;
    done(true, R"({"move_up_bottom_percent": 35})");
  };
  {
    // The inner scope destroys this service, so the next one can know the value 35 only from the
    // cache file.
    RemoteConfigService service(options);
    FetchAndActivate(service);
    EXPECT_EQ(requested, options.fetchUrl);
    EXPECT_EQ(service.GetLongValue("move_up_bottom_percent"), 35);
  }
  ASSERT_TRUE(fs::exists(options.cacheFile));

  options.fetcher = [](const std::string&, RemoteConfigService::FetchDone done) {
    done(false, "timed out");
  };
  RemoteConfigService offline(options);
  // Both flags start at the opposite of what is expected, so a callback that never ran would fail
  // the checks. The shared helper is not used here because it drops the fetch result.
  bool fetched = true;
  bool activated = false;
  offline.Fetch(0.0, [&](bool ok) {
    fetched = ok;
    offline.Activate([&] { activated = true; });
  });
  // The first dispatch delivers the failed fetch, the second the activation that its callback
  // asked for. Activation completes even though nothing new was fetched.
  offline.DispatchCompletions();
  offline.DispatchCompletions();
  EXPECT_TRUE(activated);
  EXPECT_FALSE(fetched);
  EXPECT_EQ(offline.GetLongValue("move_up_bottom_percent"), 35) << "earlier fetched values";
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("failed (timed out)"), std::string::npos) << warnings[0];

  // A reply that is not JSON keeps what was held as well.
  warnings.clear();
  // This fetcher reports success, so the failure has to be found in the body itself. The value
  // stays 35 from the cache and does not drop to the default of 50.
  options.fetcher = [](const std::string&, RemoteConfigService::FetchDone done) {
    done(true, "<html>busy</html>");
  };
  RemoteConfigService garbled(options);
  FetchAndActivate(garbled);
  EXPECT_EQ(garbled.GetLongValue("move_up_bottom_percent"), 35);
  EXPECT_EQ(warnings.size(), 1u);
}

// The fetcher may keep its reply callback longer than the service lives. Calling it then must
// neither touch the destroyed service nor reach the caller's completion.
TEST_F(RemoteConfigServiceTest, LateFetchReplyAfterTheServiceIsGoneIsIgnored) {
  auto options = Options(Write("d.json", "{}"));
  options.fetchUrl = "http://127.0.0.1:1/remote";
  RemoteConfigService::FetchDone later;
  options.fetcher = [&](const std::string&, RemoteConfigService::FetchDone done) {
    later = std::move(done);
  };
  bool called = false;
  {
    RemoteConfigService service(options);
    service.Fetch(0.0, [&](bool) { called = true; });
  }
  // The callback must have been handed over during Fetch; otherwise the late call below would test
  // nothing.
  ASSERT_TRUE(later);
  later(true, "{}");
  EXPECT_FALSE(called);
}

// Both completions must still arrive when there is an address but nothing to fetch with; otherwise
// the helper's own assertion fails.
TEST_F(RemoteConfigServiceTest, UrlWithoutAFetcherKeepsHeldValuesAndSaysSo) {
  auto options = Options(Write("d.json", R"({"first_start_variant": 1})"));
  options.fetchUrl = "https://remote.example/values";
  RemoteConfigService service(options);
  FetchAndActivate(service);
  EXPECT_EQ(service.GetLongValue("first_start_variant"), 1);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("https://remote.example/values"), std::string::npos);
}

TEST_F(RemoteConfigServiceTest, StartsOnlyWithABackendAddress) {
  for (const char* domain : {"", "http://127.0.0.1:18471/"}) {
    auto options = Options(Write("d.json", "{}"));
    options.domain = domain;
    RemoteConfigService service(options);
    // An empty optional tells a callback that never ran from one that reported a status.
    std::optional<EDependencyStatus> status;
    service.CheckAndFixDependencies([&](EDependencyStatus s) { status = s; });
    service.DispatchCompletions();
    ASSERT_TRUE(status) << domain;
    EXPECT_EQ(*status,
              *domain ? EDependencyStatus::AVAILABLE : EDependencyStatus::UNAVAILABLE_MISSING)
        << domain;
  }
}

// Letters, digits and - _ . ~ stay as they are, and other bytes become % and two capital hex
// digits. An unescaped & would start a second parameter and a # would cut the query off. The
// accented letter is two UTF-8 bytes, so it becomes %C3%A9.
TEST(RemoteConfigServiceAddress, FetchUrlEncodesTheDeviceIdAsOneQueryValue) {
  EXPECT_EQ(RemoteConfigService::FetchUrl("http://127.0.0.1:8080/crm/", "a1-B2_c.~"),
            "http://127.0.0.1:8080/crm/remote-config?device_id=a1-B2_c.~");
  EXPECT_EQ(RemoteConfigService::FetchUrl("https://h/", "a&b c#d/\xc3\xa9"),
            "https://h/remote-config?device_id=a%26b%20c%23d%2F%C3%A9");
  EXPECT_EQ(RemoteConfigService::FetchUrl("https://h/", ""), "https://h/remote-config?device_id=");
}

TEST(RemoteConfigServiceAddress, ReservedNamesAreToldFromBackends) {
  // The last label of the host decides, compared whole and without regard to case: "notexample"
  // and "test.example.org" do not match. User name, port, path and a final dot are left out of the
  // comparison. Plain "localhost" counts as a real backend, while a name below it, such as
  // game.localhost, is reserved.
  const std::vector<std::pair<const char*, bool>> cases{
      {"https://api.salvo-game.example/crm/", true},
      {"https://EXAMPLE/", true},
      {"http://backend.invalid:80/", true},
      {"http://qa.test/", true},
      {"http://game.localhost:8080/", true},
      {"http://user@host.example./x", true},
      {"http://localhost:8080/", false},
      {"http://127.0.0.1:18471/", false},
      {"http://[::1]:18471/", false},
      {"https://api.salvo-game.com/crm/", false},
      {"https://example.com/", false},
      {"https://notexample/", false},
      {"https://test.example.org/", false},
  };
  for (const auto& [address, reserved] : cases)
    EXPECT_EQ(RemoteConfigService::IsReservedAddress(address), reserved) << address;
}

// The type of a fetched value is checked when the reply arrives, unlike in the defaults file,
// where it is checked on reading. One bad value therefore refuses the whole reply and the cache
// stays as it was.
TEST_F(RemoteConfigServiceTest, BadFetchedBodyIsAFailedFetchWithOneLineAndKeepsTheCache) {
  fs::path defaults = Write("d.json", R"({"move_up_bottom_percent": 50, "is_new_levels": true})");
  auto options = Options(defaults);
  options.fetchUrl = "http://127.0.0.1:1/remote-config?device_id=secret-device";
  options.cacheFile = dir_ / "remote_values.json";
  std::string body = R"({"move_up_bottom_percent": 35, "is_new_levels": false})";
  // The body is captured by reference, so assigning to it changes what later services receive,
  // although options keeps the same fetcher.
  options.fetcher = [&body](const std::string&, RemoteConfigService::FetchDone done) {
    done(true, body);
  };
  {
    // Fills the cache with 35 and false. Both differ from the defaults of 50 and true, so the
    // checks below can tell the cache from the defaults.
    RemoteConfigService first(options);
    FetchAndActivate(first);
  }
  ASSERT_TRUE(warnings.empty()) << warnings.front();

  struct Case {
    std::string body;
    const char* says;
  };
  // In the null case the reply also holds a valid 20, which must not be taken. The case of 10 <<
  // 20 bytes, about ten million, repeats a byte that is not valid UTF-8 on its own and must still
  // give a single message.
  const std::vector<Case> cases{
      {R"({"move_up_bottom_percent": "abc"})",
       "key \"move_up_bottom_percent\": expected an integer"},
      {R"({"move_up_bottom_percent": 25.5})", "expected an integer"},
      {R"({"is_new_levels": 2})", "key \"is_new_levels\": expected a boolean"},
      {R"({"is_new_levels": null, "move_up_bottom_percent": 20})", "expected a boolean"},
      {"[1, 2]", "expected a JSON object of remote values"},
      {"\"text\"", "expected a JSON object of remote values"},
      {"", "not valid JSON"},
      {std::string(10 << 20, '\x9c'), "not valid JSON"},
      {R"({"move_up_bottom_percent": 1e400})", "a number out of range"},
  };
  for (const Case& c : cases) {
    warnings.clear();
    body = c.body;
    RemoteConfigService service(options);
    FetchAndActivate(service);
    EXPECT_EQ(service.GetLongValue("move_up_bottom_percent"), 35) << c.says;
    EXPECT_FALSE(service.GetBooleanValue("is_new_levels")) << c.says;
    ASSERT_EQ(warnings.size(), 1u) << c.says;
    // The address is shown only up to the question mark, because the query carries the device id.
    EXPECT_EQ(warnings[0].rfind("http://127.0.0.1:1/remote-config: ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("keeping earlier values"), std::string::npos) << warnings[0];
    EXPECT_EQ(warnings[0].find("secret-device"), std::string::npos) << "no query in messages";
  }
  // The cache still holds the good values, and nothing else is left in the folder.
  engine::Result<std::string> cached = salvo::AtomicFile::Read(options.cacheFile);
  ASSERT_TRUE(cached.Ok());
  // The cache is compared as text: it holds the good reply exactly as it was received.
  EXPECT_EQ(cached.Value(), R"({"move_up_bottom_percent": 35, "is_new_levels": false})");
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(dir_.path()))
    files.push_back(entry.path().filename().string());
  // A directory iterator gives entries in no fixed order, so they are sorted before the
  // comparison. A temporary file left over from writing would appear as an extra name.
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"d.json", "remote_values.json"}));
}

TEST_F(RemoteConfigServiceTest, DefaultsBeforeAnythingWasFetchedAndABrokenCacheIsIgnored) {
  fs::path defaults = Write("d.json", R"({"move_up_bottom_percent": 50, "is_new_levels": true})");
  auto options = Options(defaults);
  options.fetchUrl = "http://127.0.0.1:1/remote-config?device_id=d";
  options.cacheFile = dir_ / "data" / "remote_values.json";
  options.fetcher = [](const std::string&, RemoteConfigService::FetchDone done) {
    done(false, "connection refused");
  };
  {
    RemoteConfigService never(options);
    EXPECT_EQ(never.GetLongValue("move_up_bottom_percent"), 50);
    FetchAndActivate(never);
    EXPECT_EQ(never.GetLongValue("move_up_bottom_percent"), 50);
    EXPECT_TRUE(never.GetBooleanValue("is_new_levels"));
  }
  EXPECT_FALSE(fs::exists(options.cacheFile)) << "a failed fetch writes no cache";

  // The first text is cut off and is not JSON; the second is valid JSON with a value of the wrong
  // type. Either way the whole cache is dropped and the defaults answer.
  for (const char* cache : {"{\"move_up_bottom_percent\": 3", R"({"is_new_levels": "maybe"})"}) {
    warnings.clear();
    // An ofstream does not create folders, so the parent has to exist before the cache can be
    // written by hand.
    fs::create_directories(options.cacheFile.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // service reads it.
    std::ofstream(options.cacheFile) << cache;
    RemoteConfigService service(options);
    ASSERT_EQ(warnings.size(), 1u) << cache;
    EXPECT_EQ(warnings[0].rfind(options.cacheFile.string() + ": ", 0), 0u) << warnings[0];
    EXPECT_NE(warnings[0].find("earlier fetched values ignored"), std::string::npos) << warnings[0];
    EXPECT_EQ(service.GetLongValue("move_up_bottom_percent"), 50) << cache;
    EXPECT_TRUE(service.GetBooleanValue("is_new_levels")) << cache;
  }
}

// Failing to save is not a failed fetch: the reply's 35 is used for this run, and the one warning
// concerns only the next start.
TEST_F(RemoteConfigServiceTest, CacheThatCannotBeWrittenSaysSoAndTheValuesStillHold) {
  auto options = Options(Write("d.json", R"({"move_up_bottom_percent": 50})"));
  options.fetchUrl = "http://127.0.0.1:1/remote-config?device_id=d";
  // Its folder is a file: neither the folder nor the temporary can be made.
  options.cacheFile = Write("blocker", "") / "remote_values.json";
  options.fetcher = [](const std::string&, RemoteConfigService::FetchDone done) {
    done(true, R"({"move_up_bottom_percent": 35})");
  };
  RemoteConfigService service(options);
  FetchAndActivate(service);
  EXPECT_EQ(service.GetLongValue("move_up_bottom_percent"), 35);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("not kept for the next start"), std::string::npos) << warnings[0];
}

}  // namespace
