/*
 * Serves each connection through one loop on one thread: accept, read a whole request, record it,
 * ask the script, send the bytes the script returned. Because of that order a request is already
 * in Requests() when the script runs, and a slow script holds up the connections behind it. The
 * script runs on the server's thread, so whatever it shares with the test needs its own
 * synchronisation. The mutex guards the request list; the list of held sockets has no lock,
 * because the destructor touches it only after joining the thread.
 */
#pragma once

// A loopback HTTP server that answers as a test scripts it, down to the bytes: well, badly, half
// or never. It listens on 127.0.0.1 on a free port and serves one connection at a time on its
// own thread; what it was asked is kept for the test to read.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace salvo::testing {

class ScriptedHttpServer {
 public:
  struct Request {
    std::string method;
    std::string target;  // path and query, as sent
    std::string headers;
    // Cut to the length the request declares; empty when no Content-Length was found.
    std::string body;
  };
  // The bytes to write back; `closeAfter` false keeps the connection open and silent until
  // the server stops.
  struct Reply {
    // Sent unchanged, status line and headers included, so a test can break off or garble any part
    // of it.
    std::string bytes;
    bool closeAfter = true;
  };
  using Script = std::function<Reply(const Request&)>;

  // Content-Length is counted from `body`: Answer(404, "{}") declares 2.
  static Reply Answer(int status, const std::string& body,
                      const std::string& type = "application/json") {
    return {"HTTP/1.1 " + std::to_string(status) + " Status\r\nContent-Type: " + type +
                "\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\nConnection: close\r\n\r\n" + body,
            true};
  }
  static Reply Silent() { return {"", false}; }

  // The port is bound and listening before the thread starts, so a client may connect as soon as
  // the constructor returns. If bind or listen fails, no thread starts and Port() stays 0.
  explicit ScriptedHttpServer(Script script) : script_(std::move(script)) {
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0)
      return;
    socklen_t length = sizeof address;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  // The thread must be joined before any descriptor is closed, since it may still be polling or
  // adding to `open_`.
  ~ScriptedHttpServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    for (int fd : open_)
      ::close(fd);
    if (listener_ >= 0) ::close(listener_);
  }
  ScriptedHttpServer(const ScriptedHttpServer&) = delete;
  ScriptedHttpServer& operator=(const ScriptedHttpServer&) = delete;

  int Port() const { return port_; }
  std::string Url(const std::string& path = "/") const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<Request> Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

 private:
  // Polls in slices of 20 ms so that a set stop flag is noticed soon, even when no client ever
  // sends anything.
  bool WaitReadable(int fd) const {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      int n = ::poll(&p, 1, 20);
      if (n > 0) return true;
      if (n < 0) return false;
    }
    return false;
  }

  bool ReadRequest(int fd, Request& out) const {
    std::string data;
    char buffer[4096];
    size_t headerEnd = std::string::npos;
    size_t contentLength = 0;
    while (true) {
      // The 4 is the blank line's "\r\n\r\n": with headers ending at offset 60 and a declared body
      // of 10, 74 bytes are needed.
      if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
      if (!WaitReadable(fd)) return false;
      ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) return false;
      data.append(buffer, static_cast<size_t>(n));
      if (headerEnd == std::string::npos) {
        headerEnd = data.find("\r\n\r\n");
        if (headerEnd != std::string::npos) {
          std::string head = data.substr(0, headerEnd);
          // The leading line break makes the name match only at the start of a header line.
          for (const char* name : {"\r\nContent-Length: ", "\r\ncontent-length: "}) {
            size_t at = head.find(name);
            if (at != std::string::npos)
              contentLength = std::stoul(head.substr(at + std::string(name).size()));
          }
        }
      }
    }
    std::string head = data.substr(0, headerEnd);
    size_t lineEnd = head.find("\r\n");
    std::string line = head.substr(0, lineEnd);
    // For "GET /a?b=1 HTTP/1.1", a is 3 and b is 10, which leaves a target of 6 characters.
    size_t a = line.find(' ');
    size_t b = line.find(' ', a + 1);
    out.method = line.substr(0, a);
    out.target = line.substr(a + 1, b - a - 1);
    out.headers = lineEnd == std::string::npos ? std::string() : head.substr(lineEnd + 2);
    out.body = data.substr(headerEnd + 4, contentLength);
    return true;
  }

  void Serve() {
    while (!stop_) {
      if (!WaitReadable(listener_)) continue;
      int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      Request request;
      if (!ReadRequest(fd, request)) {
        ::close(fd);
        continue;
      }
      {
        // Released before the script is called, so the script may itself call Requests() without
        // deadlock.
        std::lock_guard lock(mutex_);
        requests_.push_back(request);
      }
      Reply reply = script_(request);
      size_t sent = 0;
      while (sent < reply.bytes.size() && !stop_) {
        // MSG_NOSIGNAL turns a client that has hung up into a failed send; otherwise SIGPIPE could
        // end the test process.
        ssize_t n = ::send(fd, reply.bytes.data() + sent, reply.bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) break;
        sent += static_cast<size_t>(n);
      }
      if (reply.closeAfter)
        ::close(fd);
      else
        open_.push_back(fd);
    }
  }

  Script script_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<int> open_;  // silent connections, closed when the server stops
  mutable std::mutex mutex_;
  std::vector<Request> requests_;
};

}  // namespace salvo::testing
