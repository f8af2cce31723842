#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"

namespace engine {

// One flag of a program's command line: what the parser accepts and the line --help prints.
struct Flag {
  enum class Takes { NOTHING, VALUE, OPTIONAL_VALUE };

  std::string_view name;         // "--frames"
  Takes takes = Takes::NOTHING;  // OPTIONAL_VALUE: "--flag=V", or the next argument unless
                                 // it is a flag
  std::string_view valueName;    // "N", shown in the usage
  std::string_view help;         // one line
  std::string_view needs;        // what a missing value is, in the error ("a file name");
                                 // empty: the value name
};

// A flag as given, with its value ("--flag value" and "--flag=value" both arrive here alike).
struct GivenFlag {
  std::string name;
  std::optional<std::string> value;
};

// Parses argv[1..] against `flags`: every argument is "--flag", "--flag value" or
// "--flag=value" of the table. An unknown flag, a stray argument, a missing or empty value or a
// value given to a switch is an error whose message is the line for the user. When the table has
// --help and
// "--help" or "-h" is anywhere on the line, the result is that flag alone, whatever else is
// there, so asking for help always works.
Result<std::vector<GivenFlag>> ParseFlags(int argc, const char* const* argv,
                                          std::span<const Flag> flags);

// One line per flag, name and value aligned in a column, help after it.
std::string FlagLines(std::span<const Flag> flags);

// Command-line options of the app runner. The program's own flags are kept in `rest`.
struct RunOptions {
  bool headless = false;
  bool help = false;           // --help or -h: the program prints its usage and exits 0
  std::string screenshotPath;  // empty: none
  double screenshotAt = 0.0;   // seconds of run time (unscaled) at which to save it
  std::string device;          // device profile name; empty: the desktop window
  long long frames = -1;       // headless: stop after this many frames (-1: no limit)
  double seconds = -1.0;       // headless: stop after this much run time (-1: no limit)
  int fps = 60;                // window: frame rate cap; headless: frames per simulated second
  bool fpsGiven = false;       // --fps was given (else the window presents at the display's rate)
  std::string url;             // launch address
  int windowWidth = 540;
  int windowHeight = 960;
  // The program's flags in the order given: each name, followed by its value when it has
  // one, whichever of the two forms was typed.
  std::vector<std::string> rest;
  // The same, one entry per flag.
  std::vector<GivenFlag> given;

  // True when the program flag `name` was given.
  bool Has(std::string_view name) const;
  // The value of the last `name` given; nothing when absent or given without a value.
  std::optional<std::string> Value(std::string_view name) const;
  // True when the run has a frame, time or screenshot limit of its own.
  bool Limited() const;

  // The runner's own flags (--help among them).
  static std::span<const Flag> Flags();
  // Parses argv[1..] against the runner's flags and `programFlags`. A bad flag or value is an
  // error whose message is the line for the user.
  static Result<RunOptions> Parse(int argc, const char* const* argv,
                                  std::span<const Flag> programFlags = {});
  // The runner's flags, one line each.
  static const char* Usage();
  // `header`, then every flag of the runner and of the program, one line each.
  static std::string Usage(std::string_view header, std::span<const Flag> programFlags);
};

}  // namespace engine
