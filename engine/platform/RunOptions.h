#pragma once

#include <optional>
#include <string>
#include <vector>

namespace engine {

// Command-line options of the app runner. Flags it does not know are kept in `rest`, in
// order, for the game to read.
struct RunOptions {
  bool headless = false;
  std::string screenshotPath;  // empty: none
  double screenshotAt = 0.0;   // seconds of run time (unscaled) at which to save it
  std::string device;          // device profile name; empty: the desktop window
  long long frames = -1;       // headless: stop after this many frames (-1: no limit)
  double seconds = -1.0;       // headless: stop after this much run time (-1: no limit)
  int fps = 60;                // window: frame rate cap; headless: frames per simulated second
  std::string url;             // launch address
  int windowWidth = 540;
  int windowHeight = 960;
  std::vector<std::string> rest;

  // Parses argv[1..]. On a bad value returns nothing and sets `error` to a message for the user.
  static std::optional<RunOptions> Parse(int argc, const char* const* argv, std::string& error);
  static const char* Usage();
};

}  // namespace engine
