/*
 * Checks a Unix-domain socket over which one launch hands its request to a run already listening,
 * along with the byte format the request travels in. The fixture-less tests work on strings alone:
 * cleaning, encoding and decoding. The fixture's tests put real files in a temporary folder, and a
 * transfer needs two sides at once: the sender blocks on a second thread or in a forked child
 * while the test's own thread keeps polling, since the answer goes out from a poll. Warnings
 * gather in the fixture, so a test can check both what was reported and that request text stayed
 * out of it.
 */
#include "engine/platform/LaunchChannel.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <future>
#include <string>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::LaunchChannel;
using engine::LaunchRequest;
using salvo::testing::RunningAsRoot;
using salvo::testing::TempFolder;

// U+FFFD, the Unicode replacement character, in its three UTF-8 bytes.
constexpr const char* kReplacement = "\xEF\xBF\xBD";

// Looks at the entry itself, not at what a symlink points to. A failed lstat gives 0xFFFF, which
// no mode masked with 0777 can equal, so a missing file fails the comparison.
unsigned ModeOf(const fs::path& file) {
  struct stat st {};
  return ::lstat(file.c_str(), &st) == 0 ? st.st_mode & 0777 : 0xFFFFu;
}

// A socket file that nobody listens on any more, as a run that was killed leaves it.
void LeaveStaleSocket(const fs::path& path) {
  int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
  // Binding creates the file and closing the descriptor does not remove it. Without a listen in
  // between, a later connect finds the file but is refused.
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::close(fd);
}

// Polls `channel` until a request arrives or `forward` has ended; the polls wait on the
// socket, never sleep.
std::vector<LaunchRequest> PollUntil(LaunchChannel& channel,
                                     std::future<LaunchChannel::Forwarded>& forward) {
  std::vector<LaunchRequest> got;
  for (int i = 0; i < 200 && got.empty(); ++i) {
    channel.Wait(50);
    for (LaunchRequest& r : channel.Poll())
      got.push_back(std::move(r));
    // A zero wait just asks whether the sender has ended. Its request may have landed after the
    // poll above, so one last poll picks it up before the loop gives up.
    if (forward.wait_for(std::chrono::seconds(0)) == std::future_status::ready && got.empty()) {
      for (LaunchRequest& r : channel.Poll())
        got.push_back(std::move(r));
      break;
    }
  }
  return got;
}

class LaunchChannelTest : public ::testing::Test {
 protected:
  // Declared first because the socket path below is built from it.
  TempFolder dir{"salvo-launch"};
  fs::path socket = dir / "salvo.sock";
  std::vector<std::string> warnings;
  // Members are destroyed in reverse order, so the vector this lambda writes to outlives the sink.
  engine::ScopedDiagnosticsSink sink{
      [this](std::string_view line) { warnings.emplace_back(line); }};

  LaunchChannel::Forwarded Forward(const LaunchRequest& request, LaunchChannel& channel,
                                   std::vector<LaunchRequest>& got) {
    std::string why;
    // The async policy is required: a deferred call would never report ready, and the loop below
    // would not end. The lambda borrows the request and the reason string, which stay alive
    // because this method returns only after the call has finished.
    auto forward = std::async(std::launch::async,
                              [&] { return LaunchChannel::Forward(socket, request, 5000, why); });
    got = PollUntil(channel, forward);
    // The answer goes out in the poll that completes the request.
    while (forward.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
      channel.Poll();
    return forward.get();
  }
};

// The replacement goes in per rejected byte, not per sequence: ED A0 80 becomes three marks, and
// F4 90 80 80, which would be U+110000, becomes four. Control characters such as line break,
// escape and delete are replaced too, although they are valid UTF-8.
TEST(LaunchRequestTest, CleanReplacesWhatIsNotWellFormedTextAndKeepsTheRest) {
  struct Case {
    const char* name;
    std::string in;
    std::string out;
  };
  const std::string r = kReplacement;
  const std::vector<Case> cases = {
      {"plain", "salvo://campaignid/X", "salvo://campaignid/X"},
      {"two- and three-byte letters", "caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {"four-byte letter", "\xF0\x9F\x8E\xAF", "\xF0\x9F\x8E\xAF"},
      {"lone continuation byte", "a\x80z", "a" + r + "z"},
      {"cut sequence at the end", "ab\xE2\x82", "ab" + r + r},
      {"overlong slash", "\xC0\xAF", r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"past U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"line break and escape", "a\nb\x1B[2J", "a" + r + "b" + r + "[2J"},
      {"delete", "a\x7F", "a" + r},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LaunchRequest::Clean(c.in), c.out) << c.name;
}

TEST(LaunchRequestTest, DecodeTakesBackWhatEncodeMadeAndWaitsForTheRest) {
  LaunchRequest request;
  request.url = "salvo://campaignid/A B&c=\xC3\xA9";
  request.SetExtra("message_token", "tok\n42");  // a line break inside a value is only a byte
  const std::string bytes = LaunchChannel::Encode(request);
  LaunchRequest got;
  std::string why;
  // Every proper prefix, the empty one included, must ask for more rather than be refused, so a
  // reader can retry as bytes trickle in.
  for (size_t cut = 0; cut < bytes.size(); ++cut)
    ASSERT_EQ(LaunchChannel::Decode(bytes.substr(0, cut), got, why), LaunchChannel::Parsed::MORE)
        << cut;
  // The same request object went through all the partial tries, so leftovers from them must not
  // count as a second address here.
  ASSERT_EQ(LaunchChannel::Decode(bytes, got, why), LaunchChannel::Parsed::COMPLETE) << why;
  EXPECT_EQ(got.url, request.url);
  ASSERT_NE(got.Extra("message_token"), nullptr);
  // Values come out as clean text: the line break is replaced.
  EXPECT_EQ(*got.Extra("message_token"), std::string("tok") + kReplacement + "42");
}

TEST(LaunchRequestTest, DecodeRefusesWhatIsMalformedOrOverALimit) {
  // One byte past the limit, the smallest size that must be refused.
  const std::string big(LaunchRequest::kMaxValueBytes + 1, 'x');
  // A message is a header line, then fields, then "end". A field line ends in its value's byte
  // count, with the value and a line break after it: "url 2" followed by "abc" is bad because "c"
  // stands where the break belongs. The last case has no line break at all, yet must be refused
  // instead of waiting for more.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"another header", "hello 1\nend\n"},
      {"unknown field", "launch 1\npath 3\n/et\nend\n"},
      {"value over the limit",
       "launch 1\nurl " + std::to_string(big.size()) + "\n" + big + "\nend\n"},
      {"negative length", "launch 1\nurl -1\n\nend\n"},
      {"length that is no number", "launch 1\nurl 1e3\nx\nend\n"},
      {"value longer than its length", "launch 1\nurl 2\nabc\nend\n"},
      {"two addresses", "launch 1\nurl 1\na\nurl 1\nb\nend\n"},
      {"extra with a bad name", "launch 1\nextra ../x 1\na\nend\n"},
      {"same extra twice", "launch 1\nextra t 1\na\nextra t 1\nb\nend\n"},
      {"bytes after the end", "launch 1\nend\nmore"},
      {"field line that never ends", "launch 1\n" + std::string(200, 'u')},
  };
  for (const auto& [name, bytes] : cases) {
    LaunchRequest got;
    std::string why;
    EXPECT_EQ(LaunchChannel::Decode(bytes, got, why), LaunchChannel::Parsed::BAD) << name;
    EXPECT_FALSE(why.empty()) << name;
    // The oversize value is all x, so four in a row would mean the reason quotes it.
    EXPECT_EQ(why.find("xxxx"), std::string::npos) << "the reason shows the value: " << why;
  }
}

TEST_F(LaunchChannelTest, ARequestReachesTheListenerOnceAndTheSocketIsTheUsersAlone) {
  LaunchChannel channel;
  std::string why;
  ASSERT_TRUE(channel.Listen(socket, why)) << why;
  EXPECT_EQ(ModeOf(socket), 0600u);
  LaunchRequest request;
  request.url = "salvo://campaignid/SPRING";
  request.SetExtra("message_token", "tok-1");
  std::vector<LaunchRequest> got;
  EXPECT_EQ(Forward(request, channel, got), LaunchChannel::Forwarded::DELIVERED);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].url, "salvo://campaignid/SPRING");
  EXPECT_EQ(*got[0].Extra("message_token"), "tok-1");
  // A request is handed out once; a further poll must not repeat it.
  EXPECT_TRUE(channel.Poll().empty());
  channel.Close();
  EXPECT_FALSE(fs::exists(fs::symlink_status(socket)));
}

TEST_F(LaunchChannelTest, AnOversizeRequestIsRefusedAsAWhole) {
  LaunchChannel channel;
  std::string why;
  ASSERT_TRUE(channel.Listen(socket, why)) << why;
  LaunchRequest request;
  request.url = std::string(LaunchRequest::kMaxValueBytes + 100, 'a');
  std::vector<LaunchRequest> got;
  EXPECT_EQ(Forward(request, channel, got), LaunchChannel::Forwarded::FAILED);
  // No shortened form of the request may come through either.
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("launch request refused"), std::string::npos) << warnings[0];
  EXPECT_EQ(warnings[0].find("aaaa"), std::string::npos);
}

TEST_F(LaunchChannelTest, NothingListeningMeansNotRunning) {
  std::string why;
  // First there is no file at all, then a file without a listener. Both must give the same answer,
  // distinct from a failure.
  EXPECT_EQ(LaunchChannel::Forward(socket, {"salvo://x", {}}, 1000, why),
            LaunchChannel::Forwarded::NOT_RUNNING);
  LeaveStaleSocket(socket);
  EXPECT_EQ(LaunchChannel::Forward(socket, {"salvo://x", {}}, 1000, why),
            LaunchChannel::Forwarded::NOT_RUNNING);
}

TEST_F(LaunchChannelTest, AStaleSocketOfOursIsReplacedAndALiveOneIsNot) {
  LeaveStaleSocket(socket);
  LaunchChannel first;
  std::string why;
  ASSERT_TRUE(first.Listen(socket, why)) << why;
  EXPECT_EQ(ModeOf(socket), 0600u);
  // A second run finds the first one listening: it leaves the socket to it.
  LaunchChannel second;
  EXPECT_FALSE(second.Listen(socket, why));
  EXPECT_NE(why.find("another run is listening"), std::string::npos) << why;
  EXPECT_TRUE(fs::exists(fs::symlink_status(socket)));
  // A run that finds its socket file replaced by a later one leaves that one alone.
  first.Close();
  // A refused Listen leaves the object usable: the second channel takes the path once the first
  // has closed.
  ASSERT_TRUE(second.Listen(socket, why)) << why;
  LaunchChannel third;
  ASSERT_FALSE(third.Listen(socket, why));
  second.Close();
  EXPECT_FALSE(fs::exists(fs::symlink_status(socket)));
}

TEST_F(LaunchChannelTest, AFileThatIsNotOurSocketIsLeftAlone) {
  // The temporary stream is destroyed at the end of this statement, so the text is in the file
  // before Listen looks at it.
  std::ofstream(socket) << "not a socket";
  LaunchChannel channel;
  std::string why;
  EXPECT_FALSE(channel.Listen(socket, why));
  EXPECT_NE(why.find("not a socket"), std::string::npos) << why;
  std::string ignored;
  EXPECT_EQ(LaunchChannel::Forward(socket, {"salvo://x", {}}, 1000, ignored),
            LaunchChannel::Forwarded::FAILED);
  EXPECT_TRUE(fs::is_regular_file(socket));
}

TEST_F(LaunchChannelTest, AStaleSocketOfAnotherUserIsLeftAloneAndNotWrittenTo) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to make a file of another user";
  LeaveStaleSocket(socket);
  ASSERT_EQ(::chown(socket.c_str(), 65534, 65534), 0);
  LaunchChannel channel;
  std::string why;
  EXPECT_FALSE(channel.Listen(socket, why));
  EXPECT_NE(why.find("another user's"), std::string::npos) << why;
  EXPECT_EQ(LaunchChannel::Forward(socket, {"salvo://x", {}}, 1000, why),
            LaunchChannel::Forwarded::FAILED);
  struct stat st {};
  ASSERT_EQ(::lstat(socket.c_str(), &st), 0);
  // Had the file been removed and bound again by this root process, its owner would now be 0.
  EXPECT_EQ(st.st_uid, 65534u);
}

TEST_F(LaunchChannelTest, AConnectionFromAnotherUserIsClosedUnread) {
  if (!RunningAsRoot()) GTEST_SKIP() << "needs root to connect as another user";
  LaunchChannel channel;
  std::string why;
  ASSERT_TRUE(channel.Listen(socket, why)) << why;
  // Another user gets in only past the file's mode; the peer check is the second wall.
  ASSERT_EQ(::chmod(socket.c_str(), 0666), 0);
  ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
  // The child leaves through _exit on each path, so it runs neither the fixture's destructors nor
  // the rest of the test run. Its exit code names the step that failed.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // From inside the folder: the folders above it may be closed to the other user.
    if (::chdir(dir.path().c_str()) != 0) ::_exit(2);
    // The group changes first, because after giving up root's user id the process may no longer
    // change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    // The child sees the listener as another user's, so it would not send; it sends by hand.
    int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, "salvo.sock", sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ::_exit(4);
    const std::string bytes = LaunchChannel::Encode({"salvo://campaignid/EVIL", {}});
    // Without MSG_NOSIGNAL, writing to a connection already closed would kill the child by
    // SIGPIPE, and the parent would not see a normal exit.
    if (::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) ::_exit(0);  // closed: fine
    char answer[16];
    ssize_t n = ::recv(fd, answer, sizeof answer, 0);
    ::_exit(n > 0 ? 5 : 0);  // any answer means it was read
  }
  std::vector<LaunchRequest> got;
  int status = 0;
  for (int i = 0; i < 200; ++i) {
    channel.Wait(50);
    for (LaunchRequest& r : channel.Poll())
      got.push_back(std::move(r));
    // Polling and reaping alternate: the child may be blocked in recv until the channel closes its
    // connection, so a plain blocking waitpid could hang.
    if (::waitpid(child, &status, WNOHANG) == child) break;
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_TRUE(got.empty());
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("another user"), std::string::npos);
}

TEST_F(LaunchChannelTest, TheRuntimeFolderMustBeSetAndTheUsersOwn) {
  const char* old = std::getenv("XDG_RUNTIME_DIR");
  // Copied because changing the environment can invalidate the pointer from getenv; afterwards the
  // pointer serves just to tell unset from set.
  const std::string saved = old ? old : "";
  std::string why;
  ::unsetenv("XDG_RUNTIME_DIR");
  EXPECT_FALSE(LaunchChannel::SocketPath("salvo", why));
  EXPECT_NE(why.find("not set"), std::string::npos);
  ::setenv("XDG_RUNTIME_DIR", "", 1);
  EXPECT_FALSE(LaunchChannel::SocketPath("salvo", why));
  ::setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
  // Sets the mode outright, so the accepted case does not depend on how the folder was created.
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  std::optional<fs::path> path = LaunchChannel::SocketPath("salvo", why);
  ASSERT_TRUE(path) << why;
  EXPECT_EQ(*path, dir / "salvo.sock");
  ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);  // anyone could plant a socket there
  EXPECT_FALSE(LaunchChannel::SocketPath("salvo", why));
  ASSERT_EQ(::chmod(dir.path().c_str(), 0700), 0);
  // The environment belongs to the whole process, so later tests need it back, with unset kept
  // apart from empty.
  if (old)
    ::setenv("XDG_RUNTIME_DIR", saved.c_str(), 1);
  else
    ::unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
