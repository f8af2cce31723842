/*
 * Turns a command line into a launch request and passes it to a copy of the game that is already
 * running. WithBareLink rewrites the raw arguments before they are parsed, FromCommandLine builds
 * the request from the parsed options, and ForwardToRunningGame sends it over the socket that
 * SocketPath names. When that returns false this process is the one to run, and Listen opens the
 * same socket for later launches. The desktop entry ties the link scheme to the program.
 */
#include "services/LaunchForwarding.h"

#include <algorithm>
#include <cctype>

#include "engine/Engine.h"
#include "engine/platform/LaunchChannel.h"
#include "engine/platform/RunOptions.h"
#include "services/NotificationManager.h"
#include "util/Logger.h"

namespace salvo {

namespace {

// "salvo:" in any case, as schemes are.
bool IsGameLink(std::string_view arg) {
  const std::string_view scheme = LaunchForwarding::SCHEME;
  // The strict size test keeps the index of the colon in range; a bare "salvo:" passes.
  if (arg.size() <= scheme.size() || arg[scheme.size()] != ':') return false;
  return std::equal(scheme.begin(), scheme.end(), arg.begin(), [](char a, char b) {
    // Only the argument is lowered, so SCHEME has to be lower case. The cast is needed because
    // tolower is undefined for negative char values.
    return a == std::tolower(static_cast<unsigned char>(b));
  });
}

}  // namespace

std::vector<std::string> LaunchForwarding::WithBareLink(int argc, const char* const* argv) {
  std::vector<std::string> args;
  for (int i = 0; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    const bool valueOfUrl = i > 1 && std::string_view(argv[i - 1] ? argv[i - 1] : "") == "--url";
    if (i > 0 && !valueOfUrl && IsGameLink(arg)) arg = "--url=" + arg;
    args.push_back(std::move(arg));
  }
  return args;
}

engine::LaunchRequest LaunchForwarding::FromCommandLine(const engine::RunOptions& options,
                                                        const Warn& warn) {
  // A value over the limit is dropped whole with a warning, not cut short, and the rest of the
  // request still goes out.
  auto held = [&](std::string_view flag, const std::string& value) -> std::optional<std::string> {
    if (value.size() <= engine::LaunchRequest::kMaxValueBytes)
      return engine::LaunchRequest::Clean(value);
    if (warn)
      warn("salvo: " + std::string(flag) + " is longer than " +
           std::to_string(engine::LaunchRequest::kMaxValueBytes) + " bytes; left out");
    return std::nullopt;
  };
  engine::LaunchRequest request;
  if (!options.url.empty()) request.url = held("--url", options.url).value_or("");
  if (std::optional<std::string> token = options.Value(MESSAGE_TOKEN_FLAG)) {
    if (std::optional<std::string> clean = held(MESSAGE_TOKEN_FLAG, *token))
      request.SetExtra(NotificationManager::MESSAGE_TOKEN, std::move(*clean));
  }
  return request;
}

std::optional<std::filesystem::path> LaunchForwarding::SocketPath() {
  std::string why;
  std::optional<std::filesystem::path> path = engine::LaunchChannel::SocketPath(PROGRAM, why);
  if (!path) Logger::Info("Launch: links from later launches are not forwarded: ", why);
  return path;
}

// True only when the running game took the request; on false the caller starts the game itself.
bool LaunchForwarding::ForwardToRunningGame(const std::filesystem::path& socket,
                                            const engine::LaunchRequest& request,
                                            const Warn& warn) {
  std::string why;
  switch (engine::LaunchChannel::Forward(socket, request, FORWARD_TIMEOUT_MS, why)) {
    case engine::LaunchChannel::Forwarded::DELIVERED:
      Logger::Log("Launch: handed to the running game");
      return true;
    case engine::LaunchChannel::Forwarded::NOT_RUNNING:
      // The ordinary case of a first launch, so there is no warning.
      return false;
    case engine::LaunchChannel::Forwarded::FAILED:
      if (warn) warn("salvo: cannot reach the running game (" + why + "); starting here");
      return false;
  }
  return false;
}

// A failure here costs only the forwarding: it is reported through warn and the run goes on.
void LaunchForwarding::Listen(engine::Engine& engine, const std::filesystem::path& socket,
                              const Warn& warn) {
  std::string why;
  if (engine.launches.Listen(socket, why)) {
    Logger::Info("Launch: later launches reach this run through ", socket.string());
    return;
  }
  if (warn) warn("salvo: links from later launches will not reach this run: " + why);
}

// Only fills in the entry; nothing is written until Install is called on it.
engine::DesktopEntry LaunchForwarding::Entry(const std::filesystem::path& program) {
  engine::DesktopEntry entry;
  entry.id = std::string(PROGRAM);
  entry.name = "Salvo";
  entry.comment = "Fire bursts of balls at numbered bricks";
  entry.exec = program;
  entry.scheme = std::string(SCHEME);
  entry.icon = "applications-games";
  entry.categories = {"Game", "ArcadeGame"};
  return entry;
}

// Stops at the first step that fails and returns its error, so nothing is installed unless both
// the program's path and the folder are known.
engine::Result<std::filesystem::path> LaunchForwarding::InstallDesktopEntry() {
  engine::Result<std::filesystem::path> program = engine::DesktopEntry::ThisProgram();
  if (!program.Ok()) return program.Error();
  engine::Result<std::filesystem::path> folder = engine::DesktopEntry::ApplicationsFolder();
  if (!folder.Ok()) return folder.Error();
  return Entry(*program).Install(*folder);
}

}  // namespace salvo
