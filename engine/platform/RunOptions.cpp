#include "engine/platform/RunOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/platform/Screen.h"

namespace engine {

namespace {

bool ParseDouble(std::string_view text, double& out) {
  if (text.empty()) return false;
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

bool ParseLong(std::string_view text, long long& out) {
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && ptr == text.data() + text.size();
}

std::string Quoted(std::string_view s) {
  // Appended rather than "'" + ...: GCC 12 warns falsely (-Wrestrict) on that in Release.
  std::string q;
  q.reserve(s.size() + 2);
  q += '\'';
  q.append(s);
  q += '\'';
  return q;
}

}  // namespace

const char* RunOptions::Usage() {
  return "options:\n"
         "  --headless              run without a window (fixed steps of 1/fps seconds)\n"
         "  --screenshot FILE       save a frame as PNG (headless too)\n"
         "  --at SECONDS            when to save it, in seconds since start (default 0)\n"
         "  --device NAME           pretend to be a device: phone, notch, tablet, desktop\n"
         "  --frames N              stop after N frames\n"
         "  --seconds S             stop after S seconds\n"
         "  --fps N                 frame rate (window cap; headless step)\n"
         "  --size WxH              window size (default 540x960)\n"
         "  --url URL               the address the app is opened with\n";
}

std::optional<RunOptions> RunOptions::Parse(int argc, const char* const* argv, std::string& error) {
  RunOptions o;
  bool atGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    std::string_view inlineValue;
    bool hasInline = false;
    if (arg.starts_with("--")) {
      if (size_t eq = arg.find('='); eq != std::string_view::npos) {
        inlineValue = arg.substr(eq + 1);
        arg = arg.substr(0, eq);
        hasInline = true;
      }
    }
    // The value of an option: after '=' or the next argument, which must not be a flag.
    auto value = [&](const char* what, std::string_view& out) {
      if (hasInline) {
        out = inlineValue;
      } else if (i + 1 < argc && argv[i + 1] && !std::string_view(argv[i + 1]).starts_with("--")) {
        out = argv[++i];
      } else {
        error = std::string(arg) + " needs " + what;
        return false;
      }
      if (out.empty()) {
        error = std::string(arg) + " needs " + what;
        return false;
      }
      return true;
    };
    std::string_view v;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--screenshot") {
      if (!value("a file name", v)) return std::nullopt;
      o.screenshotPath = v;
    } else if (arg == "--at") {
      if (!value("a time in seconds", v)) return std::nullopt;
      if (!ParseDouble(v, o.screenshotAt)) {
        error = "--at needs a time in seconds, not " + Quoted(v);
        return std::nullopt;
      }
      if (o.screenshotAt < 0.0) {
        error = "--at must not be negative (got " + std::string(v) + ")";
        return std::nullopt;
      }
      atGiven = true;
    } else if (arg == "--device") {
      if (!value("a device name", v)) return std::nullopt;
      if (!Screen::FindProfile(v)) {
        error = "unknown device " + Quoted(v) + "; known:";
        for (const DeviceProfile& p : Screen::Profiles())
          error += " " + p.name;
        return std::nullopt;
      }
      o.device = v;
    } else if (arg == "--frames") {
      if (!value("a number of frames", v)) return std::nullopt;
      if (!ParseLong(v, o.frames) || o.frames < 0) {
        error = "--frames needs a whole number of frames (0 or more), not " + Quoted(v);
        return std::nullopt;
      }
    } else if (arg == "--seconds") {
      if (!value("a time in seconds", v)) return std::nullopt;
      if (!ParseDouble(v, o.seconds) || o.seconds < 0.0) {
        error = "--seconds needs a time in seconds (0 or more), not " + Quoted(v);
        return std::nullopt;
      }
    } else if (arg == "--fps") {
      long long fps = 0;
      if (!value("a frame rate", v)) return std::nullopt;
      if (!ParseLong(v, fps) || fps < 1 || fps > 1000) {
        error = "--fps needs a frame rate from 1 to 1000, not " + Quoted(v);
        return std::nullopt;
      }
      o.fps = static_cast<int>(fps);
    } else if (arg == "--size") {
      if (!value("a size like 540x960", v)) return std::nullopt;
      size_t x = v.find('x');
      long long w = 0, h = 0;
      if (x == std::string_view::npos || !ParseLong(v.substr(0, x), w) ||
          !ParseLong(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
        error = "--size needs a size like 540x960, not " + Quoted(v);
        return std::nullopt;
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (arg == "--url") {
      if (!value("an address", v)) return std::nullopt;
      o.url = v;
    } else {
      o.rest.emplace_back(argv[i] ? argv[i] : "");
    }
  }
  if (atGiven && o.screenshotPath.empty()) {
    error = "--at needs --screenshot FILE";
    return std::nullopt;
  }
  return o;
}

}  // namespace engine
