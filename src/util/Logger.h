#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace salvo {

// The single sink of the game's diagnostic lines; nothing depends on it.
//
// Off by default, and free while off: nothing is written, and the forms below that format
// (Info/Warn/Error with parts, Log with a lambda) build no text. It is turned on by the
// environment (SALVO_LOG=FILE, read at the first use) or by Open(FILE), which wins over the
// environment. Each line reads "2025-01-31T12:34:56.789Z INFO text" (UTC) and is flushed as it
// is written; a line break inside a message is written as "\n", so one call is one line. A log
// file that cannot be opened is reported once through engine::Diagnostics and logging stays off.
// Debug lines (Logger::Debug: the per-second timer of a shot, the burst's end) are written only
// with SALVO_LOG_LEVEL=debug in the environment, so the default log stays readable.
//
//   Logger::Log("Remote config: initialised");             // a ready text
//   Logger::Info("Game tick: ", tick);                      // joined only when on
//   Logger::Log(Logger::Level::Warn, [&] { return Describe(call); });
//   if (Logger::Enabled()) { ... }                          // for costlier preparations
//
// Secrets must never be passed: no tokens, passwords, user ids or anything that lets someone
// act as the player. As a guard against one slipping through, AddSecret names a value that is
// masked as "[redacted]" in every line written from then on; whatever holds a secret should
// name it there when it learns it.
class Logger {
 public:
  enum class Level { Debug, Info, Warn, Error };

  static bool Enabled();
  // Starts writing to `path` (appended to; created readable by the user only). Replaces a log
  // already open. False, with one line through engine::Diagnostics, when the file cannot be
  // opened.
  static bool Open(const std::string& path);
  // Open, with the file and the reason in `error` ("\"FILE\": No such file or directory")
  // instead of a line through engine::Diagnostics: for a caller that says it in its own words.
  static bool Open(const std::string& path, std::string& error);
  // Debug lines are written (SALVO_LOG_LEVEL=debug, or this).
  static bool DebugEnabled();
  static void SetDebug(bool on);
  // The last lines written (at most `count`, oldest first), for a crash report.
  static std::vector<std::string> LastLines(size_t count);
  // Stops writing; a later Open starts again.
  static void Close();

  static void Log(std::string_view message) { Log(Level::Info, message); }
  static void Log(Level level, std::string_view message) {
    if (Enabled() && (level != Level::Debug || DebugEnabled())) Write(level, message);
  }
  // Calls `make` for the text only when on.
  template <class Make>
  requires std::is_invocable_r_v<std::string, Make&>
  static void Log(Level level, Make&& make) {
    if (Enabled() && (level != Level::Debug || DebugEnabled())) Write(level, make());
  }
  // Joins the parts as a stream would print them, only when on.
  template <class... Parts>
  static void Debug(const Parts&... parts) {
    Join(Level::Debug, parts...);
  }
  template <class... Parts>
  static void Info(const Parts&... parts) {
    Join(Level::Info, parts...);
  }
  template <class... Parts>
  static void Warn(const Parts&... parts) {
    Join(Level::Warn, parts...);
  }
  template <class... Parts>
  static void Error(const Parts&... parts) {
    Join(Level::Error, parts...);
  }

  // A value that must never appear in the log. Kept while the program runs, whether logging
  // is on or not; values shorter than six bytes are ignored (masking them would blank common
  // words and numbers). At most 256 are kept: past that a new one replaces the oldest, the
  // first 32 named excepted.
  static void AddSecret(std::string_view value);
  // How many values AddSecret keeps (for tests).
  static size_t SecretCount();

 private:
  template <class... Parts>
  static void Join(Level level, const Parts&... parts) {
    if (!Enabled() || (level == Level::Debug && !DebugEnabled())) return;
    std::ostringstream text;
    (text << ... << parts);
    Write(level, text.str());
  }
  static void Write(Level level, std::string_view message);
};

}  // namespace salvo
