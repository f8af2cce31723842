// Push notifications and links on the desktop: the campaign id of a link, the push stages,
// the links the social SDK tells, and a link that a second launch of the real program hands
// to the running game over its local socket.
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/LaunchChannel.h"
#include "engine/platform/RunOptions.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/DebugView.h"
#include "services/LaunchForwarding.h"
#include "services/LocalPushService.h"
#include "services/LocalSocialSdk.h"
#include "services/NotificationManager.h"
#include "services/SocialManager.h"
#include "services/StringsManager.h"
#include "support/TempFolder.h"
#include "util/Logger.h"

extern char** environ;

namespace salvo::testing {
namespace {

namespace fs = std::filesystem;

const std::string kReplacement = "\xEF\xBF\xBD";

TEST(StringsManagerTest, GetCampaignIdReadsTheFourthPieceOfALinkThatNamesACampaign) {
  struct Case {
    std::string link;
    std::string id;
  };
  const std::vector<Case> cases = {
      {"", ""},
      {"salvo://campaignid/SUMMER24", "SUMMER24"},
      {"salvo://campaignid/ID/more", "ID"},     // further pieces are not looked at
      {"salvo://campaignid/ID?x=1", "ID?x=1"},  // nor is a query
      {"salvo://campaignid/spring sale&x", "spring sale&x"},
      {"salvo://campaignid/", ""},         // the fourth piece is empty
      {"salvo://campaignid", ""},          // three pieces
      {"salvo://play/level/4", ""},        // four pieces, no campaign
      {"salvo://CampaignId/X", ""},        // the word is case-sensitive
      {"a/b/c/campaignid", "campaignid"},  // the word anywhere counts
      {"x:/campaignid/a/X", "X"},
      // Malformed links from outside give no campaign.
      {"salvo://campaignid/\xFF\xFE", ""},
      {"salvo://campaignid/A" + kReplacement, ""},  // replaced on the way in
      {"salvo://campaignid/A\nB", ""},
      {"salvo://campaignid/" + std::string(engine::LaunchRequest::kMaxValueBytes, 'x'), ""},
  };
  StringsManager strings;
  for (const Case& c : cases)
    EXPECT_EQ(strings.GetCampaignId(c.link), c.id) << c.link.substr(0, 60);
}

TEST(LaunchForwardingTest, ABareLinkOfTheGamesSchemeIsTheLaunchAddress) {
  struct Case {
    std::vector<const char*> args;
    std::vector<std::string> out;
  };
  const std::vector<Case> cases = {
      {{"salvo", "salvo://campaignid/X"}, {"salvo", "--url=salvo://campaignid/X"}},
      {{"salvo", "SALVO://a", "--headless"}, {"salvo", "--url=SALVO://a", "--headless"}},
      {{"salvo", "--url", "salvo://a"}, {"salvo", "--url", "salvo://a"}},
      {{"salvo", "salvox://a"}, {"salvo", "salvox://a"}},  // another scheme: a stray argument
      {{"salvo", "https://a"}, {"salvo", "https://a"}},
      {{"salvo://a"}, {"salvo://a"}},  // the program's own name is no argument
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LaunchForwarding::WithBareLink(static_cast<int>(c.args.size()), c.args.data()),
              c.out);
  }
}

TEST(LaunchForwardingTest, ACommandLineValueOverTheLimitIsLeftOutAndBadTextReplaced) {
  const std::string big(engine::LaunchRequest::kMaxValueBytes + 1, 'x');
  const std::string url = "--url=" + big;
  const std::string token = "--message-token=tok-\xC3\x28";
  std::vector<const char*> args = {"salvo", url.c_str(), token.c_str()};
  std::vector<engine::Flag> flags = {{"--message-token", engine::Flag::Takes::VALUE, "T", "", ""}};
  engine::Result<engine::RunOptions> options =
      engine::RunOptions::Parse(static_cast<int>(args.size()), args.data(), flags);
  ASSERT_TRUE(options.Ok()) << options.Error().ToString();
  std::vector<std::string> warnings;
  engine::LaunchRequest request = LaunchForwarding::FromCommandLine(
      *options, [&](std::string_view line) { warnings.emplace_back(line); });
  EXPECT_EQ(request.url, "");
  ASSERT_NE(request.Extra(NotificationManager::MESSAGE_TOKEN), nullptr);
  EXPECT_EQ(*request.Extra(NotificationManager::MESSAGE_TOKEN), "tok-" + kReplacement + "(");
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("--url is longer than"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("xxxx"), std::string::npos);
}

class PushAndLinksTest : public GameSceneFixture {
 protected:
  void SetUp() override { AddLevel({{5, 1, 400}}); }

  template <class T>
  T& Find() const {
    return *game.scene->Find("Managers")->GetComponent<T>();
  }
  NotificationManager& Notifications() const { return Find<NotificationManager>(); }
  LocalPushService& Push() const { return Find<LocalPushService>(); }
  DebugView& Debug() const { return *game.views->GetView<DebugView>(EView::DEBUG); }

  // The app goes to the background and comes back, as the player switches away and back.
  void SwitchAwayAndBack() {
    engine->Pause(true);
    engine->Pause(false);
    Run(0.1f);
  }
  // The app is opened again while it runs, with this link and message token.
  void OpenWith(const std::string& url, const std::string& messageToken = "") {
    engine::LaunchRequest request;
    request.url = url;
    if (!messageToken.empty()) request.SetExtra(NotificationManager::MESSAGE_TOKEN, messageToken);
    engine->application.Open(request);
    engine->Pause(false);
    Run(0.1f);
  }
  int Count(const std::string& event) const {
    std::vector<std::string> events = Events();
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  int ServiceEvents(const std::string& name) const {
    int n = 0;
    for (const AnalyticsManager::SentEvent& e : game.analytics->Sent())
      if (e.sink == AnalyticsManager::ESink::ANALYTICS_SERVICE && e.name == name) ++n;
    return n;
  }
  int DebugLines(const std::string& text) const {
    const std::string& all = Debug().Text();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
      ++n;
    return n;
  }
};

TEST_F(PushAndLinksTest, AMessageNotOpenedFromItsNotificationLeavesTheStageForTheNextResume) {
  Start();
  const std::vector<PushMessage> ignored = {
      {false, {{{NotificationManager::MESSAGE_TOKEN, "m-not-opened"}}}},
      {true, std::nullopt},              // no data
      {true, {{{"other", "m-other"}}}},  // no message token
  };
  for (const PushMessage& message : ignored)
    Push().Report(message);
  Run(0.1f);
  EXPECT_EQ(Notifications().PushStage(), 0);
  EXPECT_EQ(Count("notification_opened_background"), 0);
  EXPECT_TRUE(game.api->Calls().empty() || ApiCalls("SendEventPushOpen", {"m-not-opened"}) == 0);

  // A resume with no message in the launch changes nothing; the next one with a message reads it.
  SwitchAwayAndBack();
  EXPECT_EQ(Notifications().PushStage(), 0);
  OpenWith("", "m-launch");
  EXPECT_EQ(Notifications().PushStage(), 2);
  EXPECT_EQ(Count("notification_opened_foreground"), 1);
  EXPECT_EQ(ApiCalls("SendEventPushOpen", {"m-launch"}), 1);

  // Handled: later resumes do not read the launch again, nor does a later message's launch.
  SwitchAwayAndBack();
  OpenWith("", "m-second");
  EXPECT_EQ(Count("notification_opened_foreground"), 1);
  EXPECT_EQ(ApiCalls("SendEventPushOpen", {"m-second"}), 0);
}

TEST_F(PushAndLinksTest, APushTheGameWasStartedFromIsHandledOnceThroughThePushService) {
  launchMessageToken = "tok-started-from";
  Start();
  EXPECT_EQ(Notifications().PushStage(), 1);
  EXPECT_EQ(Count("notification_opened_background"), 1);
  EXPECT_EQ(ApiCalls("SendEventPushOpen", {"tok-started-from"}), 1);
  OpenWith("", "tok-later");
  SwitchAwayAndBack();
  EXPECT_EQ(Count("notification_opened_foreground"), 0);
  EXPECT_EQ(Count("notification_opened_background"), 1);
  EXPECT_EQ(ApiCalls("SendEventPushOpen", {"tok-later"}), 0);
}

TEST_F(PushAndLinksTest, NotificationsSubscribeOnceAtInitAndUnsubscribeWhenDestroyed) {
  Start();
  EXPECT_EQ(Push().TokenSubscribers(), 1u);
  EXPECT_EQ(Push().MessageSubscribers(), 1u);
  Notifications().Init();  // a second call subscribes nothing more
  EXPECT_EQ(Push().MessageSubscribers(), 1u);
  game.scene->Destroy(&Notifications());
  Run(0.05f);
  EXPECT_EQ(Push().TokenSubscribers(), 0u);
  EXPECT_EQ(Push().MessageSubscribers(), 0u);
}

TEST_F(PushAndLinksTest, ThePushTokenIsMadeOncePerInstallKeptAndSentToTheBackend) {
  Start();
  const std::string token = Notifications().PushToken();
  EXPECT_EQ(token.size(), 32u);
  EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
  EXPECT_EQ(ApiCalls("SendDeviceInfo", {token}), 1);
  Start(true);  // the same install, started again
  EXPECT_EQ(Notifications().PushToken(), token);
  EXPECT_EQ(ApiCalls("SendDeviceInfo", {token}), 1);
  Start();  // another install
  EXPECT_NE(Notifications().PushToken(), token);
}

TEST_F(PushAndLinksTest, EveryAnswerOfTheSocialSdkRaisesOnDeepLinkAnEmptyOneToo) {
  std::vector<std::string> links;
  Start(false, [&] {
    Find<SocialManager>().OnDeepLink.Add(engine::HandlerId::Key(this),
                                         [&](const std::string& l) { links.push_back(l); });
  });
  // Initialised: an activation, the app link and the deferred one, neither there.
  EXPECT_TRUE(Find<SocialManager>().IsInitialized());
  EXPECT_EQ(Find<LocalSocialSdk>().Activations(), 1);
  EXPECT_EQ(links, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(ServiceEvents("DeepLink => "), 2);
  SwitchAwayAndBack();
  EXPECT_EQ(links.size(), 4u);
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {""}), 0);
}

TEST_F(PushAndLinksTest, ALinkGivenAtTheFirstLaunchIsDeliveredOnce) {
  Start(false, [&] { engine->application.SetAbsoluteURL("salvo://campaignid/FIRST"); });
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {"FIRST"}), 1);
  EXPECT_EQ(ServiceEvents("DeepLink => salvo://campaignid/FIRST"), 1);
  EXPECT_EQ(DebugLines("=> salvo://campaignid/FIRST"), 1);
  SwitchAwayAndBack();
  SwitchAwayAndBack();
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {"FIRST"}), 1);
  EXPECT_EQ(ServiceEvents("DeepLink => salvo://campaignid/FIRST"), 1);
}

TEST_F(PushAndLinksTest, ADeferredLinkIsToldOnce) {
  Start(false, [&] { Find<LocalSocialSdk>().SetDeferredLink("salvo://campaignid/LATER"); });
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {"LATER"}), 1);
  SwitchAwayAndBack();
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {"LATER"}), 1);
}

TEST_F(PushAndLinksTest, LinksFromOutsideKeepTheDebugScreenAndTheSecretsBounded) {
  Start();
  const size_t secretsBefore = Logger::SecretCount();
  for (int i = 0; i < 400; ++i)
    OpenWith("salvo://campaignid/" + std::to_string(i) + std::string(300, 'c'));
  const std::string& text = Debug().Text();
  size_t lines = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find("\n\n", at);
    ASSERT_NE(end, std::string::npos);
    EXPECT_LE(end - at, DebugView::kMaxLineBytes + 3);
    at = end + 2;
    ++lines;
  }
  EXPECT_EQ(lines, DebugView::kMaxLines);
  // The latest link is there, cut.
  EXPECT_NE(text.find("=> salvo://campaignid/399ccc"), std::string::npos);
  EXPECT_LE(Logger::SecretCount(), 256u);
  EXPECT_GE(Logger::SecretCount(), secretsBefore);
  // A campaign id of two digits is sent but is no secret: it would blank every "42" in the log.
  const size_t before = Logger::SecretCount();
  OpenWith("salvo://campaignid/42");
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {"42"}), 1);
  EXPECT_EQ(Logger::SecretCount(), before);
}

// --- a second launch of the program ------------------------------------------------------------

// The real program, started as the desktop starts it for a link; its exit status.
class SecondLaunch {
 public:
  SecondLaunch(const fs::path& runtime, const std::vector<std::string>& args) {
    std::vector<std::string> env = {"XDG_RUNTIME_DIR=" + runtime.string(), "SDL_VIDEODRIVER=dummy",
                                    "SDL_AUDIODRIVER=dummy"};
    for (char** e = environ; *e; ++e) {
      const std::string_view var = *e;
      if (!var.starts_with("XDG_RUNTIME_DIR=") && !var.starts_with("SDL_")) env.emplace_back(var);
    }
    std::vector<std::string> argv = {SALVO_PROGRAM};
    argv.insert(argv.end(), args.begin(), args.end());
    // Should the hand-over fail, the program starts a game of its own: it ends by itself.
    argv.insert(argv.end(), {"--seconds", "3"});
    std::vector<char*> argp, envp;
    for (std::string& a : argv)
      argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : env)
      envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    ok_ = posix_spawn(&pid_, argp[0], &actions, nullptr, argp.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
  }
  ~SecondLaunch() {
    if (ok_ && !status_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  bool Started() const { return ok_; }
  // The exit status once it has ended; nothing while it runs.
  std::optional<int> Ended() {
    int status = 0;
    if (!status_ && ::waitpid(pid_, &status, WNOHANG) == pid_)
      status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    return status_;
  }

 private:
  pid_t pid_ = -1;
  bool ok_ = false;
  std::optional<int> status_;
};

class SecondLaunchTest : public PushAndLinksTest {
 protected:
  void SetUp() override {
    PushAndLinksTest::SetUp();
    ASSERT_EQ(::chmod(runtime.path().c_str(), 0700), 0);
  }
  // Starts the game listening, as a run in a window does.
  void StartListening() {
    Start();
    std::string why;
    ASSERT_TRUE(engine->launches.Listen(runtime / "salvo.sock", why)) << why;
  }
  // Steps the game's clock while the second launch runs: each step first waits on the socket
  // (at most 50 ms), never sleeps. The second launch's exit status.
  int RunWhile(SecondLaunch& launch) {
    EXPECT_TRUE(launch.Started());
    for (int i = 0; i < 400; ++i) {
      engine->launches.Wait(50);
      engine->Frame(DT);
      if (std::optional<int> status = launch.Ended()) {
        Run(0.2f);  // the answers of the resume come on the next frames
        return *status;
      }
    }
    return -1;
  }

  TempFolder runtime{"salvo-runtime"};
};

TEST_F(SecondLaunchTest, ALinkAndAMessageReachTheRunningGameOnceOnItsResumePath) {
  StartListening();
  const int foregroundBefore = Count("notification_opened_foreground");
  SecondLaunch launch(runtime.path(),
                      {"salvo://campaignid/FWD42", "--message-token", "tok-forwarded-1"});
  EXPECT_EQ(RunWhile(launch), 0);
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {"FWD42"}), 1);
  EXPECT_EQ(DebugLines("=> salvo://campaignid/FWD42"), 1);
  EXPECT_EQ(ApiCalls("SendEventPushOpen", {"tok-forwarded-1"}), 1);
  EXPECT_EQ(Count("notification_opened_foreground"), foregroundBefore + 1);
  // Delivered once: the next resumes tell neither again.
  SwitchAwayAndBack();
  SwitchAwayAndBack();
  EXPECT_EQ(ApiCalls("SendEventSendAppTrack", {"FWD42"}), 1);
  EXPECT_EQ(ApiCalls("SendEventPushOpen", {"tok-forwarded-1"}), 1);
}

TEST_F(SecondLaunchTest, AForwardedLinkThatIsNotUtf8IsShownReplacedAndNamesNoCampaign) {
  StartListening();
  SecondLaunch launch(runtime.path(), {"--url", "salvo://campaignid/\xFF\xC0zz"});
  EXPECT_EQ(RunWhile(launch), 0);
  EXPECT_EQ(DebugLines("=> salvo://campaignid/" + kReplacement + kReplacement + "zz"), 1);
  for (const ServiceCall& call : game.api->Calls())
    EXPECT_NE(call.name, "SendEventSendAppTrack");
}

TEST_F(SecondLaunchTest, ALaunchThatCannotReachARunningGameStartsAsUsual) {
  const fs::path socket = runtime / "salvo.sock";
  std::vector<std::string> warnings;
  auto warn = [&](std::string_view line) { warnings.emplace_back(line); };
  engine::LaunchRequest request;
  request.url = "salvo://campaignid/X";

  // No runtime folder: nothing to hand over to, nothing to listen on.
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  const std::string saved = old ? old : "";
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(LaunchForwarding::SocketPath());
  ::setenv("XDG_RUNTIME_DIR", runtime.path().c_str(), 1);
  EXPECT_EQ(LaunchForwarding::SocketPath(), socket);
  if (old)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");

  // A socket left by a run that was killed: no game runs; this one takes the socket over.
  {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
  }
  EXPECT_FALSE(LaunchForwarding::ForwardToRunningGame(socket, request, warn));
  EXPECT_TRUE(warnings.empty());
  Start();
  LaunchForwarding::Listen(*engine, socket, warn);
  EXPECT_TRUE(engine->launches.Listening());
  EXPECT_TRUE(warnings.empty());

  // A file there that is not our socket: the launch says so and starts; nothing is removed.
  engine->launches.Close();
  std::ofstream(socket) << "someone's file";
  EXPECT_FALSE(LaunchForwarding::ForwardToRunningGame(socket, request, warn));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("starting here"), std::string::npos) << warnings[0];
  LaunchForwarding::Listen(*engine, socket, warn);
  EXPECT_FALSE(engine->launches.Listening());
  EXPECT_EQ(warnings.size(), 2u);
  EXPECT_TRUE(fs::is_regular_file(socket));
}

}  // namespace
}  // namespace salvo::testing
