#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// Where the engine and the game send the warnings a person running the program should see: a
// store kept in memory because its file cannot be written, a damaged file restored from its
// copy, a remote value out of its range, a picture that could not be read. Code below main
// never prints; it calls Warn, and the program decides where the lines go: main and the tools
// set a sink once at start (standard error and the log), tests capture what they check.
//
// With no sink set a line goes to standard error, so nothing a player needs is lost in a
// program that never sets one.
class Diagnostics {
 public:
  // Hears one line at a time, without a line break at its end.
  using Sink = std::function<void(std::string_view line)>;

  // Replaces the sink (empty: back to standard error) and returns the one it replaces.
  static Sink SetSink(Sink sink);
  static void Warn(std::string_view line);

  // Writes `line` and a line break to standard error: the default, and what the programs'
  // own sinks call.
  static void ToStandardError(std::string_view line);
};

// Sends the lines of its lifetime to `sink` and puts the earlier sink back at its end.
class ScopedDiagnosticsSink {
 public:
  explicit ScopedDiagnosticsSink(Diagnostics::Sink sink)
      : previous_(Diagnostics::SetSink(std::move(sink))) {}
  ~ScopedDiagnosticsSink() { Diagnostics::SetSink(std::move(previous_)); }
  ScopedDiagnosticsSink(const ScopedDiagnosticsSink&) = delete;
  ScopedDiagnosticsSink& operator=(const ScopedDiagnosticsSink&) = delete;

 private:
  Diagnostics::Sink previous_;
};

}  // namespace engine
