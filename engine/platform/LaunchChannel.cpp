/*
 * Carries a launch request from a later run of the program to the one already going, over a local
 * stream socket. Forward checks who owns the socket, sends the bytes Encode makes and waits for a
 * short answer. On the other side Listen claims the path; each Poll then has Accept put new
 * connections in pending_ and Read gather their bytes, until Decode finds the request complete or
 * bad, or the sender ends or runs out of time. Poll and Wait do nothing until Listen has
 * succeeded.
 */
#include "engine/platform/LaunchChannel.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/core/Diagnostics.h"
#include "engine/platform/NumberText.h"

namespace engine {

namespace {

constexpr std::string_view kHeader = "launch 1\n";
constexpr std::string_view kEnd = "end\n";
// Forward compares the whole answer with these two, line break included, so an "ok" cut short does
// not count as delivered.
constexpr std::string_view kAccepted = "ok\n";
constexpr std::string_view kRefused = "refused\n";

std::string Reason(int error) {
  return std::strerror(error);
}

// The path must leave room for its terminating zero: with the 108 bytes Linux gives sun_path, 107
// are the most that fit. A path cut to size would name another file.
bool MakeAddress(const std::filesystem::path& path, sockaddr_un& address, std::string& why) {
  const std::string text = path.string();
  std::memset(&address, 0, sizeof address);
  address.sun_family = AF_UNIX;
  if (text.empty() || text.size() >= sizeof address.sun_path) {
    why = "the socket's path is too long for a local socket";
    return false;
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return true;
}

// The user on the other end of a connected local socket.
bool PeerIsThisUser(int fd) {
  ucred peer{};
  socklen_t size = sizeof peer;
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0) return false;
  return peer.uid == geteuid();
}

void SendQuietly(int fd, std::string_view bytes) {
  // A peer that has gone is no error of ours; never a SIGPIPE.
  [[maybe_unused]] ssize_t sent = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Connects to `path`; -1 with errno set when nobody listens there.
int Connect(const std::filesystem::path& path, int timeoutMs, std::string& why) {
  sockaddr_un address{};
  if (!MakeAddress(path, address, why)) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) {
    why = "no local socket: " + Reason(errno);
    return -1;
  }
  // 1500 ms becomes tv_sec 1 and tv_usec 500000. The limits are set before connect, because on
  // Linux the send limit also bounds a connect that waits for room in the listener's queue.
  timeval limit{};
  limit.tv_sec = timeoutMs / 1000;
  limit.tv_usec = (timeoutMs % 1000) * 1000;
  setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    // Forward and Listen decide by errno, and close may change it, so it is saved and put back.
    const int error = errno;
    why = Reason(error);
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

// One "key <length>\n" line and the value after it.
bool ReadLine(std::string_view bytes, size_t& at, std::string_view& line) {
  const size_t end = bytes.find('\n', at);
  if (end == std::string_view::npos) return false;
  line = bytes.substr(at, end - at);
  at = end + 1;
  return true;
}

}  // namespace

LaunchChannel::~LaunchChannel() {
  Close();
}

std::optional<std::filesystem::path> LaunchChannel::SocketPath(std::string_view program,
                                                               std::string& why) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) {
    why = "XDG_RUNTIME_DIR is not set";
    return std::nullopt;
  }
  struct stat folder {};
  if (stat(runtime, &folder) != 0 || !S_ISDIR(folder.st_mode)) {
    why = "XDG_RUNTIME_DIR is not a folder";
    return std::nullopt;
  }
  // Whoever can write to this folder could put another socket at the path, so a single group or
  // other write bit rules it out: mode 0700 passes, 0770 does not.
  if (folder.st_uid != geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH))) {
    why = "XDG_RUNTIME_DIR is not a folder only this user can write to";
    return std::nullopt;
  }
  return std::filesystem::path(runtime) / (std::string(program) + ".sock");
}

LaunchChannel::Forwarded LaunchChannel::Forward(const std::filesystem::path& path,
                                                const LaunchRequest& request, int timeoutMs,
                                                std::string& why) {
  struct stat file {};
  if (lstat(path.c_str(), &file) != 0) {
    why = "no program is listening";
    return Forwarded::NOT_RUNNING;
  }
  if (!S_ISSOCK(file.st_mode) || file.st_uid != geteuid()) {
    why = "the socket file is not this user's socket";
    return Forwarded::FAILED;
  }
  const int fd = Connect(path, timeoutMs, why);
  if (fd < 0) {
    // ENOENT covers a file removed since the lstat above. Other errors, a timeout among them, give
    // FAILED, since a program may still be running there.
    if (errno == ECONNREFUSED || errno == ENOENT) {
      why = "no program is listening (a socket left by a run that ended)";
      return Forwarded::NOT_RUNNING;
    }
    why = "cannot reach the running program: " + why;
    return Forwarded::FAILED;
  }
  // The request goes only to this user's own program.
  if (!PeerIsThisUser(fd)) {
    close(fd);
    why = "the program listening there is another user's";
    return Forwarded::FAILED;
  }
  const std::string bytes = Encode(request);
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = "the running program did not take the request: " + Reason(errno);
      close(fd);
      return Forwarded::FAILED;
    }
    sent += static_cast<size_t>(n);
  }
  // Ends only the sending direction: the other side sees the end of the request, and the answer
  // can still come back.
  shutdown(fd, SHUT_WR);
  std::string answer;
  char buffer[32];
  // Poll closes the connection after answering, so recv returning 0 is the normal way out; a
  // timeout or error leaves the loop too. The longest valid answer is 8 bytes, so past 64 there is
  // no point in reading on.
  for (;;) {
    ssize_t n = recv(fd, buffer, sizeof buffer, 0);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
    if (answer.size() > 64) break;
  }
  close(fd);
  if (answer == kAccepted) return Forwarded::DELIVERED;
  why = answer == kRefused ? "the running program refused the request"
                           : "no answer from the running program in time";
  return Forwarded::FAILED;
}

bool LaunchChannel::Listen(const std::filesystem::path& path, std::string& why) {
  Close();
  sockaddr_un address{};
  if (!MakeAddress(path, address, why)) return false;
  struct stat file {};
  if (lstat(path.c_str(), &file) == 0) {
    if (!S_ISSOCK(file.st_mode)) {
      why = path.string() + " is there and is not a socket; left alone";
      return false;
    }
    if (file.st_uid != geteuid()) {
      why = path.string() + " is another user's socket; left alone";
      return false;
    }
    // Connecting is the test for a live listener. One that is there sees a connection end without
    // a byte, which its Read drops without a warning.
    std::string ignored;
    const int live = Connect(path, 500, ignored);
    if (live >= 0) {
      close(live);
      why = "another run is listening on " + path.string();
      return false;
    }
    // Only a refused connection shows that nobody listens. After a timeout the owner may still be
    // alive, and unlinking would cut it off from later launches.
    if (errno != ECONNREFUSED) {
      why = "cannot tell whether " + path.string() + " is in use: " + ignored;
      return false;
    }
    // A socket of ours that nobody listens on: left by a run that ended.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
      why = "cannot replace " + path.string() + ": " + Reason(errno);
      return false;
    }
  }
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) {
    why = "no local socket: " + Reason(errno);
    return false;
  }
  if (bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    why = "cannot listen on " + path.string() + ": " + Reason(errno);
    close(fd);
    return false;
  }
  // Connections are checked one by one too; the mode keeps others from even knocking.
  struct stat made {};
  // The mode is set before listen because connects are refused until then, so none gets in under
  // the mode bind gave the file. The lstat records which file was made, for Close to compare.
  if (chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || lstat(path.c_str(), &made) != 0 ||
      listen(fd, 8) != 0) {
    why = "cannot listen on " + path.string() + ": " + Reason(errno);
    close(fd);
    unlink(path.c_str());
    return false;
  }
  listenFd_ = fd;
  path_ = path;
  inode_ = made.st_ino;
  device_ = made.st_dev;
  return true;
}

void LaunchChannel::Close() {
  for (Pending& p : pending_)
    close(p.fd);
  pending_.clear();
  if (listenFd_ < 0) return;
  close(listenFd_);
  listenFd_ = -1;
  // Only the file this made: a later run may have put its own there since.
  struct stat file {};
  if (lstat(path_.c_str(), &file) == 0 && file.st_ino == inode_ && file.st_dev == device_)
    unlink(path_.c_str());
  path_.clear();
}

void LaunchChannel::Accept() {
  for (;;) {
    const int fd = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd < 0) return;  // nothing more waiting (or a connection that went away)
    if (!PeerIsThisUser(fd)) {
      close(fd);
      if (!toldOtherUser_) Diagnostics::Warn("launch request from another user refused");
      toldOtherUser_ = true;
      continue;
    }
    if (pending_.size() >= kMaxPending) {
      SendQuietly(fd, kRefused);
      close(fd);
      continue;
    }
    // The deadline is fixed on arrival and later bytes do not extend it, so a slow sender cannot
    // keep its place in pending_.
    pending_.push_back({fd, {}, std::chrono::steady_clock::now() + kPendingTimeLimit});
  }
}

bool LaunchChannel::Read(Pending& pending, std::vector<LaunchRequest>& done) {
  char buffer[4096];
  bool ended = false;
  for (;;) {
    ssize_t n = recv(pending.fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;  // nothing more for now
    if (n == 0) {
      ended = true;
      break;
    }
    pending.bytes.append(buffer, static_cast<size_t>(n));
    // Checked after the append, so the buffer passes the limit by at most one read: 16384 + 4096 =
    // 20480 bytes.
    if (pending.bytes.size() > kMaxRequestBytes) break;
  }
  LaunchRequest request;
  std::string why = "longer than " + std::to_string(kMaxRequestBytes) + " bytes";
  // Decode starts from the first byte each time, so no parse state is kept between calls.
  // `request` may be half filled after MORE and is used only when COMPLETE.
  const Parsed parsed =
      pending.bytes.size() > kMaxRequestBytes ? Parsed::BAD : Decode(pending.bytes, request, why);
  if (parsed == Parsed::COMPLETE) {
    SendQuietly(pending.fd, kAccepted);
    done.push_back(std::move(request));
    return true;
  }
  if (parsed == Parsed::BAD) {
    SendQuietly(pending.fd, kRefused);
    Diagnostics::Warn("launch request refused: " + why);
    return true;
  }
  // The request is still incomplete. A sender that has ended can no longer finish it, so the
  // connection is dropped without an answer, as it is at the deadline.
  return ended || std::chrono::steady_clock::now() >= pending.deadline;
}

std::vector<LaunchRequest> LaunchChannel::Poll() {
  std::vector<LaunchRequest> done;
  if (listenFd_ < 0) return done;
  Accept();
  // Erasing moves the next connection into slot i, so i advances only when the entry stays.
  for (size_t i = 0; i < pending_.size();) {
    if (Read(pending_[i], done)) {
      close(pending_[i].fd);
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }
  return done;
}

bool LaunchChannel::Wait(int timeoutMs) const {
  if (listenFd_ < 0) return false;
  std::vector<pollfd> fds;
  fds.push_back({listenFd_, POLLIN, 0});
  for (const Pending& p : pending_)
    fds.push_back({p.fd, POLLIN, 0});
  return poll(fds.data(), fds.size(), timeoutMs) > 0;
}

// Lengths count bytes, so a value may hold spaces or line breaks without upsetting the framing. An
// empty url is left out, which Decode reads back as none.
std::string LaunchChannel::Encode(const LaunchRequest& request) {
  std::string bytes(kHeader);
  if (!request.url.empty())
    bytes += "url " + std::to_string(request.url.size()) + "\n" + request.url + "\n";
  for (const auto& [name, value] : request.extras)
    bytes += "extra " + name + " " + std::to_string(value.size()) + "\n" + value + "\n";
  bytes += kEnd;
  return bytes;
}

LaunchChannel::Parsed LaunchChannel::Decode(std::string_view bytes, LaunchRequest& request,
                                            std::string& why) {
  request = {};
  // A matching start, even an empty one, asks for more; a wrong one is refused at once: "laun" is
  // MORE, "lunch" is BAD.
  if (bytes.size() < kHeader.size())
    return kHeader.starts_with(bytes) ? Parsed::MORE : (why = "not a launch request", Parsed::BAD);
  if (!bytes.starts_with(kHeader)) {
    why = "not a launch request";
    return Parsed::BAD;
  }
  // For "launch 1\nurl 3\nabc\nend\n", `at` is 9 after the header, 15 after "url 3", 19 after the
  // value and its break, and 23, the full size, after "end".
  size_t at = kHeader.size();
  bool hasUrl = false;
  for (;;) {
    std::string_view line;
    if (!ReadLine(bytes, at, line)) {
      // The longest line Encode writes within the limits is "extra " (6), a 64-byte name, a space
      // and 4 digits: 75 bytes.
      if (bytes.size() - at > 128) {  // no field line is this long
        why = "a field line without its end";
        return Parsed::BAD;
      }
      return Parsed::MORE;
    }
    if (line == kEnd.substr(0, kEnd.size() - 1)) break;
    // "url N" or "extra NAME N", then N bytes and a line break.
    std::string_view name;
    std::string_view count;
    if (line.starts_with("url ")) {
      if (hasUrl) {
        why = "two addresses";
        return Parsed::BAD;
      }
      count = line.substr(4);
    } else if (line.starts_with("extra ")) {
      std::string_view rest = line.substr(6);
      const size_t space = rest.find(' ');
      if (space == std::string_view::npos) {
        why = "an extra without its length";
        return Parsed::BAD;
      }
      name = rest.substr(0, space);
      count = rest.substr(space + 1);
      if (!LaunchRequest::ValidExtraName(name)) {
        why = "an extra with a bad name";
        return Parsed::BAD;
      }
      // A repeated name is refused here, so SetExtra below adds and never replaces.
      if (request.Extra(name) || request.extras.size() >= LaunchRequest::kMaxExtras) {
        why = "too many extras";
        return Parsed::BAD;
      }
    } else {
      why = "an unknown field";
      return Parsed::BAD;
    }
    long long length = 0;
    if (!ParseNumber(count, length) || length < 0 ||
        static_cast<unsigned long long>(length) > LaunchRequest::kMaxValueBytes) {
      why = "a value over " + std::to_string(LaunchRequest::kMaxValueBytes) + " bytes";
      return Parsed::BAD;
    }
    const size_t size = static_cast<size_t>(length);
    // The limit on `length` keeps size + 1 from overflowing, and this check makes sure the value
    // and its break have arrived before bytes[at + size] is read.
    if (bytes.size() - at < size + 1) return Parsed::MORE;
    if (bytes[at + size] != '\n') {
      why = "a value longer than its length";
      return Parsed::BAD;
    }
    // Cleaned only after the raw bytes passed the framing checks, because Clean can change the
    // length.
    std::string value = LaunchRequest::Clean(bytes.substr(at, size));
    at += size + 1;
    // An empty name means the url field, since ValidExtraName refuses an empty one.
    if (name.empty()) {
      request.url = std::move(value);
      hasUrl = true;
    } else {
      request.SetExtra(name, std::move(value));
    }
  }
  if (at != bytes.size()) {
    why = "bytes after the end";
    return Parsed::BAD;
  }
  return Parsed::COMPLETE;
}

}  // namespace engine
