#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/DesktopEntry.h"
#include "engine/platform/LaunchRequest.h"

namespace engine {
class Engine;
struct RunOptions;
}  // namespace engine

namespace salvo {

// How the desktop opens the game with a link (salvo://...) or a push message's token: the
// desktop entry makes the desktop run `salvo LINK`; a launch that finds the game already
// running hands it its request over the engine's launch channel and ends, and the running
// game takes it on its resume path. A launch that cannot reach a running game starts as usual.
class LaunchForwarding {
 public:
  using Warn = std::function<void(std::string_view line)>;

  static constexpr std::string_view PROGRAM = "salvo";
  static constexpr std::string_view SCHEME = "salvo";
  static constexpr std::string_view MESSAGE_TOKEN_FLAG = "--message-token";
  // How long a later launch waits for the running game to take its request.
  static constexpr int FORWARD_TIMEOUT_MS = 3000;

  // The arguments with a bare link of the game's scheme (as the desktop passes it) given as
  // --url=LINK; the rest unchanged.
  static std::vector<std::string> WithBareLink(int argc, const char* const* argv);
  // The request the command line carries (--url, --message-token), as text of a launch
  // value's size at most: a longer value is left out, with a line through `warn` that names
  // the flag, never the value.
  static engine::LaunchRequest FromCommandLine(const engine::RunOptions& options, const Warn& warn);
  // The game's socket in the user's runtime folder; nothing (and why, in the log) without one.
  static std::optional<std::filesystem::path> SocketPath();
  // True when a running game took `request`; a game that cannot be reached is said through
  // `warn` (nothing when none runs).
  static bool ForwardToRunningGame(const std::filesystem::path& socket,
                                   const engine::LaunchRequest& request, const Warn& warn);
  // The running game listens for later launches; one that cannot is said through `warn`.
  static void Listen(engine::Engine& engine, const std::filesystem::path& socket, const Warn& warn);

  // The game's desktop entry, running `program`.
  static engine::DesktopEntry Entry(const std::filesystem::path& program);
  // Writes it into the user's applications folder; the file written, or why not.
  static engine::Result<std::filesystem::path> InstallDesktopEntry();
};

}  // namespace salvo
