// The reference backend as a client meets it: clear JSON errors for a wrong secret, unknown,
// expired or spent tokens, oversized and malformed requests, and serving on after each; the
// remote values of the variant group a test can work out; a log without query strings.
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/services/BackendFixture.h"

namespace salvo::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Json = nlohmann::json;

// Each test owns a backend on a loopback port and a client bound to it. The request helpers and
// Answer are public because the error table further down names the type and calls the helpers from
// outside the class.
class BackendServerTest : public ::testing::Test {
 public:
  // The groups path needs a default, as gtest constructs the fixture without arguments.
  explicit BackendServerTest(const std::filesystem::path& groups = {})
      : backend(Options(), groups), client("127.0.0.1", backend.server->Port()) {}

  // Static because it is called in the initialiser list, while the backend it configures does not
  // exist yet.
  static backend::BackendServer::Options Options() {
    backend::BackendServer::Options options;
    // Tests step the backend's clock by 101 seconds to get just past this lifetime, so no test has
    // to wait.
    options.tokenLifetimeSeconds = 100;
    // Small enough that a 4096-character value in a JSON body exceeds it, while the other bodies
    // here are a few dozen bytes.
    options.maxBodyBytes = 2048;
    return options;
  }

  struct Answer {
    int status = 0;
    Json body;
  };
  // A request that got no answer comes back as status 0 with a null body. Parsing runs with
  // exceptions off, so a body that is not JSON becomes a discarded value, for which is_object() is
  // false, and the caller's check fails instead of the parse throwing.
  static Answer Of(const httplib::Result& r) {
    if (!r) return {};
    return {r->status, Json::parse(r->body, nullptr, false)};
  }
  Answer Get(const std::string& target) { return Of(client.Get(target.c_str())); }
  // The parameters travel in the target's query, hence the empty body by default; the JSON cases
  // pass both a body and its type.
  Answer Post(const std::string& target, const std::string& body = "",
              const char* type = "application/x-www-form-urlencoded") {
    return Of(client.Post(target.c_str(), body, type));
  }

  // Both arguments are pasted in without URL encoding, so they must hold only characters that may
  // stand in a query as they are.
  std::string TokenQuery(const std::string& secret = kTestClientSecret,
                         const std::string& udid = "dev-1") {
    return "/api/v1/token/?client_id=mobile_app_1&client_secret=" + secret + "&udid=" + udid +
           "&push_token=&type=android&model=m&os_version=o&app_version=1&time_zone=0&lang=en"
           "&ads_id=a";
  }
  // A fresh token pair.
  std::pair<std::string, std::string> Tokens(const std::string& udid = "dev-1") {
    // The status check only records a failure and goes on; if the answer then lacks a token,
    // get<std::string>() throws and ends the test there.
    Answer a = Get(TokenQuery(kTestClientSecret, udid));
    EXPECT_EQ(a.status, 200);
    return {a.body["data"]["token"].get<std::string>(),
            a.body["data"]["refresh_token"].get<std::string>()};
  }

  // Must stay declared before the client, whose initialiser reads the port of the running server;
  // members are built in the order of declaration.
  LoopbackBackend backend;
  httplib::Client client;
};

// Sends `bytes` on a fresh connection and returns the head of the answer.
std::string RawExchange(int port, const std::string& bytes) {
  // A plain socket, because the test needs bytes that are not a proper HTTP request.
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<uint16_t>(port));
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    ::close(fd);
    // An empty answer fails the caller's check on the status line, so a refused connection is not
    // mistaken for a pass.
    return {};
  }
  ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
  std::string answer;
  char buffer[4096];
  // With a two-second limit on each receive, a server that stays silent makes recv return -1,
  // which ends the loop below instead of hanging the test.
  timeval limit{2, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  // The status line and the headers are enough.
  for (ssize_t n; answer.find("\r\n\r\n") == std::string::npos &&
                  (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
    answer.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  // May also hold the start of the body, since the loop appends whole buffers until the blank line
  // has turned up.
  return answer;
}

// One bad request and the answer expected for it. The request is a function of the fixture, so the
// table can be built up front and nothing is sent until the loop reaches the case.
struct ErrorCase {
  const char* what;
  std::function<BackendServerTest::Answer(BackendServerTest&)> send;
  int status;
  const char* alias;
};

TEST_F(BackendServerTest, BadRequestsGetClearJsonErrorsAndTheServerGoesOn) {
  // Plain names, not a structured binding: the cases' lambdas capture them.
  const std::pair<std::string, std::string> pair = Tokens();
  // Has to outlive the whole table: after each case a visit with this token must still succeed.
  const std::string access = pair.first;
  const std::string refresh = pair.second;
  // Valid when issued; its case alone moves the clock beyond the lifetime.
  const std::string expired = Tokens("dev-2").first;
  // Twice the body limit of 2048 bytes before the JSON around it is counted.
  const std::string big(4096, 'x');
  const std::vector<ErrorCase> cases = {
      {"wrong secret", [](auto& t) { return t.Get(t.TokenQuery("not-the-secret")); }, 401,
       "client_invalid"},
      {"no secret", [](auto& t) { return t.Get("/api/v1/token/?client_id=mobile_app_1&udid=d"); },
       401, "client_invalid"},
      {"wrong client id",
       [](auto& t) {
         return t.Get("/api/v1/token/?client_id=other&client_secret=" +
                      std::string(kTestClientSecret) + "&udid=d");
       },
       401, "client_invalid"},
      {"no device id",
       [](auto& t) {
         // The secret is right here, so the missing device id is what gets refused, with 400
         // instead of 401.
         return t.Get("/api/v1/token/?client_id=mobile_app_1&client_secret=" +
                      std::string(kTestClientSecret));
       },
       400, "bad_request"},
      {"unknown access token",
       [](auto& t) { return t.Post("/api/v1/visit/?access_token=nope&time_zone=0&lang=en"); }, 401,
       "token_invalid"},
      {"no access token for a visit", [](auto& t) { return t.Post("/api/v1/visit/"); }, 401,
       "token_missing"},
      {"expired access token",
       [&](auto& t) {
         // 101 seconds exceed the lifetime of 100. The loop puts the clock back before its
         // follow-up visit, which would otherwise find its own token expired too.
         t.backend.now += 101;
         return t.Post("/api/v1/visit/?access_token=" + expired);
       },
       401, "lifetime_token_off"},
      {"unknown refresh token",
       [](auto& t) {
         return t.Get("/api/v1/refresh_token/?client_id=mobile_app_1&client_secret=" +
                      std::string(kTestClientSecret) + "&refresh_token=nope");
       },
       401, "refresh_token_invalid"},
      {"refresh without the secret",
       [&](auto& t) {
         // The refresh token itself is good, which shows that holding one does not replace the
         // client secret.
         return t.Get("/api/v1/refresh_token/?client_id=mobile_app_1&refresh_token=" + refresh);
       },
       401, "client_invalid"},
      {"level that is no number",
       [&](auto& t) { return t.Post("/api/v1/start_level/?access_token=&num=x1"); }, 400,
       "bad_request"},
      {"level missing", [&](auto& t) { return t.Post("/api/v1/end_level/?status=won"); }, 400,
       "bad_request"},
      {"a value twice", [&](auto& t) { return t.Post("/api/v1/start_level/?num=1&num=2"); }, 400,
       "bad_request"},
      {"a value too long",
       [&](auto& t) {
         // The long value sits in the query and the body is empty, so the body limit plays no part
         // and the answer is 400, not 413.
         return t.Post("/api/v1/event_fails/?num=1&fail_type=" + std::string(1500, 'f'));
       },
       400, "bad_request"},
      {"body not JSON",
       [&](auto& t) {
         return t.Post("/api/v1/push_open/?access_token=", "{nope", "application/json");
       },
       400, "bad_request"},
      {"body without its member",
       [&](auto& t) {
         // Well-formed JSON this time, so the refusal comes from the member that is absent, not
         // from the parser.
         return t.Post("/api/v1/push_open/?access_token=", R"({"other":"x"})", "application/json");
       },
       400, "bad_request"},
      {"body too large",
       [&](auto& t) {
         return t.Post("/api/v1/add_track/?campaign_id=c", R"({"campaign_id":")" + big + "\"}",
                       "application/json");
       },
       413, "too_large"},
      {"no such endpoint", [](auto& t) { return t.Get("/api/v1/nothing/"); }, 404, "not_found"},
      {"no device for remote values", [](auto& t) { return t.Get("/remote-config"); }, 400,
       "bad_request"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.what);
    Answer a = c.send(*this);
    EXPECT_EQ(a.status, c.status);
    // Fatal, because value() below throws on anything that is not an object.
    ASSERT_TRUE(a.body.is_object()) << "not JSON";
    EXPECT_EQ(a.body.value("alias", ""), c.alias);
    EXPECT_EQ(a.body.value("status", ""), "error");
    EXPECT_FALSE(a.body.value("message", "").empty());
    // The message names what is wrong, never what was sent.
    EXPECT_THAT(a.body.dump(), Not(HasSubstr("not-the-secret")));
    // And it serves on.
    backend.now = 1'700'000'000;
    // Checks two things at once: the server still answers, and the refused request did not disturb
    // a good token.
    EXPECT_EQ(Post("/api/v1/visit/?access_token=" + access).status, 200);
  }
  // Malformed at the HTTP level: answered, and the next request still is.
  for (const std::string& bytes :
       {std::string("NONSENSE\r\n\r\n"), "GET /" + std::string(20000, 'G') + " HTTP/1.1\r\n\r\n"}) {
    const std::string answer = RawExchange(backend.server->Port(), bytes);
    // Any 4xx status will do. Only the first 60 bytes go into the failure message, as the second
    // request is over 20000 long.
    EXPECT_THAT(answer, ::testing::StartsWith("HTTP/1.1 4")) << bytes.substr(0, 60);
  }
  EXPECT_EQ(Post("/api/v1/start_level/?num=1").status, 200);
}

TEST_F(BackendServerTest, ARefreshTokenIsSpentOnceAndGivesAWorkingToken) {
  auto [access, refresh] = Tokens();
  // Past the access token's lifetime of 100 seconds, yet the refresh below must still work.
  backend.now += 101;
  EXPECT_EQ(Post("/api/v1/visit/?access_token=" + access).body["alias"], "lifetime_token_off");
  const std::string query = "/api/v1/refresh_token/?client_id=mobile_app_1&client_secret=" +
                            std::string(kTestClientSecret) + "&refresh_token=" + refresh;
  // The same query is sent again at the end, where the spent refresh token must be refused.
  Answer renewed = Get(query);
  ASSERT_EQ(renewed.status, 200);
  const std::string fresh = renewed.body["data"]["token"];
  // The clock is still 101 seconds ahead, so this passes only if the new token's lifetime runs
  // from the renewal.
  Answer visit = Post("/api/v1/visit/?access_token=" + fresh);
  EXPECT_EQ(visit.status, 200);
  EXPECT_FALSE(visit.body["data"]["id_user"].get<std::string>().empty());
  EXPECT_EQ(Get(query).body["alias"], "refresh_token_invalid");
  // The store keeps hashes only: the database file holds no token.
  std::ifstream db(backend.folder / "backend.db", std::ios::binary);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration.
  std::string bytes((std::istreambuf_iterator<char>(db)), std::istreambuf_iterator<char>());
  // Recent writes may still sit in the write-ahead log and not in the main file, so both are
  // searched. If there is no log, nothing is appended.
  std::ifstream wal(backend.folder / "backend.db-wal", std::ios::binary);
  bytes.append((std::istreambuf_iterator<char>(wal)), std::istreambuf_iterator<char>());
  for (const std::string& t : {access, refresh, fresh})
    EXPECT_EQ(bytes.find(t), std::string::npos);
}

TEST_F(BackendServerTest, EventsWithoutATokenAreKeptAndCounted) {
  auto [access, refresh] = Tokens();
  (void)refresh;
  EXPECT_EQ(Post("/api/v1/device/?access_token=&push_token=pt&type=android").status, 200);
  EXPECT_EQ(Post("/api/v1/start_level/?access_token=&num=1").status, 200);
  EXPECT_EQ(Post("/api/v1/start_level/?access_token=" + access + "&num=2").status, 200);
  EXPECT_EQ(Post("/api/v1/end_level/?access_token=" + access +
                 "&num=2&count_errors=0&count_hints=0&status=won")
                .status,
            200);
  EXPECT_EQ(Post("/api/v1/end_level/?access_token=&num=1&status=lose").status, 200);
  // The id is percent-encoded in the query and plain in the body; the summary must list it once,
  // decoded, as "a&b c".
  EXPECT_EQ(Post("/api/v1/add_track/?access_token=&campaign_id=a%26b%20c",
                 R"({"campaign_id":"a&b c"})", "application/json")
                .status,
            200);
  EXPECT_EQ(Post("/api/v1/push_open/?access_token=", R"({"message_token":"m"})", "application/json")
                .status,
            200);
  EXPECT_EQ(Post("/api/v1/visit/?access_token=" + access).status, 200);
  backend::BackendStore::Summary s = backend.Summary();
  EXPECT_EQ(s.tokenRequests, 1);
  EXPECT_EQ(s.visits, 1);
  EXPECT_EQ(s.devices, 1);
  // One start came without a token and one with it, and both count.
  EXPECT_EQ(s.events["start_level"], 2);
  EXPECT_EQ(s.events["end_level"], 2);
  EXPECT_EQ(s.levels["1"].started, 1);
  EXPECT_EQ(s.levels["1"].finished["lose"], 1);
  EXPECT_EQ(s.levels["2"].finished["won"], 1);
  EXPECT_EQ(s.campaigns, std::vector<std::string>{"a&b c"});
  // The log names method, path and status only: never a query, which holds the secrets.
  for (const std::string& line : backend.Logged()) {
    // A question mark would betray a logged query whatever its parameters are.
    EXPECT_EQ(line.find('?'), std::string::npos) << line;
    EXPECT_THAT(line, Not(HasSubstr(access)));
    EXPECT_THAT(line, Not(HasSubstr(kTestClientSecret)));
  }
  // Without this the loop above would pass on an empty log.
  EXPECT_FALSE(backend.Logged().empty());
}

// Holds nothing, because each of its tests brings its own groups file.
class BackendGroupsTest : public ::testing::Test {};

TEST_F(BackendGroupsTest, ThePlayersGroupIsFnv1aOfTheDeviceIdModuloTheGroups) {
  // FNV-1a, 32 bits, as published: "" and "a".
  EXPECT_EQ(backend::RemoteGroups::Fnv1a32(""), 2166136261u);
  EXPECT_EQ(backend::RemoteGroups::Fnv1a32("a"), 0xe40c292cu);
  EXPECT_EQ(backend::RemoteGroups::Fnv1a32("foobar"), 0xbf9cf968u);

  TempFolder folder("salvo-groups");
  const std::filesystem::path groups = folder.Write(
      "groups.json",
      R"([{}, {"first_start_variant": 1, "is_abilities_buttons": true}, {"move_up_bottom_percent": 35}])");
  LoopbackBackend backend({}, groups);
  httplib::Client client("127.0.0.1", backend.server->Port());
  std::ifstream in(RemoteConfigService::DefaultDefaultsPath());
  const nlohmann::ordered_json defaults = nlohmann::ordered_json::parse(in);
  for (const std::string device : {"device-a17c", "device-b", "x", "fd2b9c0e1a"}) {
    SCOPED_TRACE(device);
    // The file above has three groups, numbered from 0. For "x" the hash is 0xfd0c5087, which
    // leaves 0 modulo 3, so that device gets the plain defaults.
    const std::size_t expected = backend::RemoteGroups::Fnv1a32(device) % 3;
    auto r = client.Get(("/crm/remote-config?device_id=" + device).c_str());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->get_header_value("X-Variant-Group"), std::to_string(expected));
    nlohmann::ordered_json values = nlohmann::ordered_json::parse(r->body);
    nlohmann::ordered_json want = defaults;
    if (expected == 1) {
      want["first_start_variant"] = 1;
      want["is_abilities_buttons"] = true;
    }
    if (expected == 2) want["move_up_bottom_percent"] = 35;
    // ordered_json compares members in order, so a group's values must replace the defaults in
    // place and not move to the end.
    EXPECT_EQ(values, want);
    EXPECT_EQ(values.size(), 16u);
  }
}

TEST_F(BackendGroupsTest, ABrokenGroupsFileIsNamedWithItsPlace) {
  TempFolder folder("salvo-groups");
  struct Case {
    const char* text;
    const char* place;
    const char* message;
  };
  // For wrong content the place is a JSON pointer that starts with the group's index:
  // "/1/is_new_levels" is in the second group. For broken syntax it is a line and column, here
  // just past the two characters of "[{". The empty message there matches any text.
  const Case cases[] = {
      {"[]", "", "expected a non-empty array of groups"},
      {"{}", "", "expected a non-empty array of groups"},
      {"[5]", "/0", "expected an object of remote values"},
      {R"([{}, {"is_new_levels": 1}])", "/1/is_new_levels", "expected a boolean"},
      {R"([{"rate_modal_after_first_step": true}])", "/0/rate_modal_after_first_step",
       "expected an integer"},
      {R"([{"rate_modal_after_first_step": 2.5}])", "/0/rate_modal_after_first_step",
       "expected an integer"},
      {R"([{"no_such_key": 1}])", "/0/no_such_key", "not a remote key"},
      {"[{", "line 1, column 3", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::filesystem::path file = folder.Write("groups.json", c.text);
    auto loaded = backend::RemoteGroups::Load(RemoteConfigService::DefaultDefaultsPath(), file);
    ASSERT_FALSE(loaded.Ok());
    EXPECT_EQ(loaded.Error().file, file.string());
    EXPECT_EQ(loaded.Error().place, c.place);
    EXPECT_THAT(loaded.Error().message, HasSubstr(c.message));
  }
}

}  // namespace
}  // namespace salvo::testing
