#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LaunchRequest.h"

namespace engine {

// How a later launch of the program hands its launch request (a link, a push message's token)
// to the run that is already going, as a phone brings the running app to the front with the
// new intent: a local socket in the user's runtime folder ($XDG_RUNTIME_DIR).
//
// The running program listens (Listen) and the engine polls it once a frame (Poll, never
// blocking); the later launch forwards its request (Forward) and, once the running one has
// taken it, ends. Only the same user is let in on either side (SO_PEERCRED); the socket is
// made with mode 0600, and a socket file left by a run that ended is replaced only when it is
// the user's own. A request is at most kMaxRequestBytes, its values as LaunchRequest says;
// anything else is refused as a whole.
class LaunchChannel {
 public:
  static constexpr size_t kMaxRequestBytes = 16 * 1024;
  // Connections read at the same time; more wait in the socket's queue.
  static constexpr size_t kMaxPending = 4;
  // How long a connection may take to send its request.
  static constexpr std::chrono::milliseconds kPendingTimeLimit{2000};

  LaunchChannel() = default;
  ~LaunchChannel();
  LaunchChannel(const LaunchChannel&) = delete;
  LaunchChannel& operator=(const LaunchChannel&) = delete;

  // The socket of `program` in the user's runtime folder: nothing when $XDG_RUNTIME_DIR is
  // unset or empty, or is not a folder of this user that only they can write to (`why` says
  // which).
  static std::optional<std::filesystem::path> SocketPath(std::string_view program,
                                                         std::string& why);

  enum class Forwarded {
    DELIVERED,    // the running program has the request
    NOT_RUNNING,  // no socket, or one nobody listens on
    FAILED,       // a socket of someone else, a refusal or no answer in time (`why`)
  };
  // Hands `request` to the program listening on the socket `path`, waiting at most `timeoutMs` for
  // its answer.
  static Forwarded Forward(const std::filesystem::path& path, const LaunchRequest& request,
                           int timeoutMs, std::string& why);

  // Listens on the socket `path`. A file already there is replaced only when it is a socket of this
  // user that nobody listens on; otherwise false, `why` says what is there, and the file is
  // left alone.
  bool Listen(const std::filesystem::path& path, std::string& why);
  bool Listening() const { return listenFd_ >= 0; }
  // Stops listening and removes the socket file, if it is still the one this made.
  void Close();

  // Takes what has arrived since the last call: new connections (another user's are closed at
  // once) and the requests they completed. Never blocks.
  std::vector<LaunchRequest> Poll();
  // Waits at most `timeoutMs` until a connection or a request's bytes are there to read
  // (for a test or a tool that has nothing else to do; the frame loop only polls).
  bool Wait(int timeoutMs) const;

  // The request as it travels.
  static std::string Encode(const LaunchRequest& request);
  enum class Parsed { COMPLETE, MORE, BAD };
  // Reads one request from the start of `bytes`; BAD with `why` (never the value) when it is
  // malformed or over a limit.
  static Parsed Decode(std::string_view bytes, LaunchRequest& request, std::string& why);

 private:
  struct Pending {
    int fd = -1;
    std::string bytes;
    std::chrono::steady_clock::time_point deadline;
  };
  void Accept();
  // True when the connection is done with (answered, refused or gone).
  bool Read(Pending& pending, std::vector<LaunchRequest>& done);

  int listenFd_ = -1;
  std::filesystem::path path_;
  unsigned long long inode_ = 0;  // of the socket file this made
  unsigned long long device_ = 0;
  std::vector<Pending> pending_;
  bool toldOtherUser_ = false;
};

}  // namespace engine
