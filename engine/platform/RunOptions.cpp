/*
 * Turns the command line into a RunOptions and builds the help text from the same kind of flag
 * table. ParseFlags knows only the shape of a command line: it looks names up in a table, attaches
 * values and returns the flags in order, or the first error. RunOptions::Parse runs it over the
 * runner's flags joined with the program's, checks the runner's values and stores them in fields,
 * and hands the program's flags on through `rest` and `given`, where Has and Value look them up.
 */
#include "engine/platform/RunOptions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "engine/platform/NumberText.h"
#include "engine/platform/Screen.h"

namespace engine {

namespace {

// A command-line error names neither a file nor a place: the message is the whole line.
Error CommandLineError(std::string message) {
  return Error{"", "", std::move(message)};
}

// Accepts the text only if strtod used all of it and the result is finite, so "1.5s", "nan" and
// "1e999" are refused. The copy supplies the terminating zero a view may lack. `out` is written
// even on failure.
bool ParseDouble(std::string_view text, double& out) {
  if (text.empty()) return false;
  std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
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

const Flag* FindFlag(std::span<const Flag> flags, std::string_view name) {
  for (const Flag& f : flags)
    if (f.name == name) return &f;
  return nullptr;
}

// Edits (insert, delete, change) from a to b, for "did you mean" on a mistyped flag.
size_t Distance(std::string_view a, std::string_view b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j)
    row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    // Only one row of the edit table is kept, so the value up and to the left must be saved before
    // row[j] is overwritten. From "ab" to "b" the row goes 0 1, then 1 1, then 2 1: one edit.
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string UnknownFlag(std::span<const Flag> flags, std::string_view name) {
  std::string error = "unknown flag " + std::string(name);
  const Flag* best = nullptr;
  size_t bestDistance = 3;  // further than two edits is another word
  for (const Flag& f : flags) {
    // "--fsp" is two edits from "--fps" and still gets the hint. On a tie the earlier flag in the
    // table stays.
    size_t d = Distance(name, f.name);
    if (d < bestDistance) {
      bestDistance = d;
      best = &f;
    }
  }
  if (best) error += " (did you mean " + std::string(best->name) + "?)";
  return error;
}

std::string NeedsValue(const Flag& flag) {
  return std::string(flag.name) + " needs " +
         std::string(flag.needs.empty() ? flag.valueName : flag.needs);
}

std::string Shown(const Flag& f) {
  std::string shown(f.name);
  if (f.takes == Flag::Takes::VALUE) shown += " " + std::string(f.valueName);
  if (f.takes == Flag::Takes::OPTIONAL_VALUE) shown += " [" + std::string(f.valueName) + "]";
  return shown;
}

// Each entry needs its own branch in RunOptions::Parse; without one the flag would be handed on as
// the program's. The last string completes a message such as "--at needs a time in seconds".
constexpr Flag kRunnerFlags[] = {
    {"--headless", Flag::Takes::NOTHING, "", "run without a window (fixed steps of 1/fps seconds)",
     ""},
    {"--screenshot", Flag::Takes::VALUE, "FILE", "save a frame as PNG (headless too)",
     "a file name"},
    {"--at", Flag::Takes::VALUE, "SECONDS", "when to save it, in seconds since start (default 0)",
     "a time in seconds"},
    {"--device", Flag::Takes::VALUE, "NAME",
     "pretend to be a device: phone, notch, tablet, desktop", "a device name"},
    {"--frames", Flag::Takes::VALUE, "N", "stop after N frames", "a number of frames"},
    {"--seconds", Flag::Takes::VALUE, "S", "stop after S seconds of run time", "a time in seconds"},
    {"--fps", Flag::Takes::VALUE, "N", "frame rate (window cap; headless step)", "a frame rate"},
    {"--size", Flag::Takes::VALUE, "WxH", "window size (default 540x960)", "a size like 540x960"},
    {"--url", Flag::Takes::VALUE, "URL", "the address the app is opened with", "an address"},
    {"--help", Flag::Takes::NOTHING, "", "print this list of flags and exit", ""},
};

}  // namespace

Result<std::vector<GivenFlag>> ParseFlags(int argc, const char* const* argv,
                                          std::span<const Flag> flags) {
  auto arg = [argv](int i) { return std::string_view(argv[i] ? argv[i] : ""); };
  // Help is looked for before anything is checked, so it works beside mistyped flags and wins even
  // where a value could stand, as in "--url --help". "-h" counts only if the table has --help.
  if (const Flag* help = FindFlag(flags, "--help")) {
    for (int i = 1; i < argc; ++i)
      if (arg(i) == "--help" || arg(i) == "-h")
        return std::vector<GivenFlag>{GivenFlag{std::string(help->name), std::nullopt}};
  }

  std::vector<GivenFlag> given;
  for (int i = 1; i < argc; ++i) {
    std::string_view name = arg(i);
    if (!name.starts_with("-") || name == "-" || name == "--") {
      // Not echoed: a stray argument may be anything, a password pasted in the wrong place too.
      return CommandLineError("argument " + std::to_string(i) +
                              " is not a flag (flags begin with --)");
    }
    std::optional<std::string_view> inlineValue;
    // Split at the first '=', so "--url=a?b=c" keeps "a?b=c" whole. Cutting the name before the
    // lookup also keeps the value out of the unknown-flag message.
    if (size_t eq = name.find('='); eq != std::string_view::npos) {
      inlineValue = name.substr(eq + 1);
      name = name.substr(0, eq);
    }
    const Flag* flag = FindFlag(flags, name);
    if (!flag) {
      return CommandLineError(UnknownFlag(flags, name));
    }
    GivenFlag g{std::string(flag->name), std::nullopt};
    // The next argument is a value unless it is a flag; "-30" is a value.
    const bool nextIsValue = i + 1 < argc && !arg(i + 1).starts_with("--");
    switch (flag->takes) {
      case Flag::Takes::NOTHING:
        if (inlineValue) {
          return CommandLineError(std::string(flag->name) + " takes no value");
        }
        break;
      case Flag::Takes::VALUE:
      case Flag::Takes::OPTIONAL_VALUE:
        if (inlineValue) {
          g.value = std::string(*inlineValue);
        } else if (nextIsValue) {
          g.value = std::string(arg(++i));
        }
        // An empty value is refused either way; only VALUE refuses a missing one.
        if (g.value ? g.value->empty() : flag->takes == Flag::Takes::VALUE) {
          return CommandLineError(NeedsValue(*flag));
        }
        break;
    }
    given.push_back(std::move(g));
  }
  return given;
}

std::string FlagLines(std::span<const Flag> flags) {
  size_t width = 0;
  for (const Flag& f : flags)
    width = std::max(width, Shown(f).size());
  // The cap keeps one long flag from pushing the whole help column right; a flag of 30 or more
  // characters gets a single space. With the runner's flags alone the longest is "--screenshot
  // FILE", 17, so the column is 19 wide and "--at SECONDS" gets 7 spaces.
  width = std::min<size_t>(width, 28) + 2;
  std::string lines;
  for (const Flag& f : flags) {
    std::string shown = Shown(f);
    lines += "  " + shown;
    lines.append(shown.size() < width ? width - shown.size() : 1, ' ');
    lines.append(f.help);
    lines += '\n';
  }
  return lines;
}

// Parse adds to `given` only flags it has no field for, so a runner flag such as --headless is not
// found there.
bool RunOptions::Has(std::string_view name) const {
  return std::any_of(given.begin(), given.end(),
                     [name](const GivenFlag& g) { return g.name == name; });
}

// Searches from the back so that the last of repeated flags counts. An absent flag and one given
// without a value both yield nothing; Has tells them apart.
std::optional<std::string> RunOptions::Value(std::string_view name) const {
  for (auto it = given.rbegin(); it != given.rend(); ++it)
    if (it->name == name) return it->value;
  return std::nullopt;
}

// Zero counts as a limit and a negative number as none, so --frames 0 makes a limited run.
bool RunOptions::Limited() const {
  return frames >= 0 || seconds >= 0.0 || !screenshotPath.empty();
}

std::span<const Flag> RunOptions::Flags() {
  return kRunnerFlags;
}

const char* RunOptions::Usage() {
  // Static, so the returned pointer stays valid and the text is built once.
  static const std::string usage = "options:\n" + FlagLines(kRunnerFlags);
  return usage.c_str();
}

std::string RunOptions::Usage(std::string_view header, std::span<const Flag> programFlags) {
  std::vector<Flag> all(programFlags.begin(), programFlags.end());
  all.insert(all.end(), std::begin(kRunnerFlags), std::end(kRunnerFlags));
  std::string usage(header);
  if (!usage.empty() && usage.back() != '\n') usage += '\n';
  return usage + FlagLines(all);
}

Result<RunOptions> RunOptions::Parse(int argc, const char* const* argv,
                                     std::span<const Flag> programFlags) {
  std::vector<Flag> all(std::begin(kRunnerFlags), std::end(kRunnerFlags));
  // A program flag with the name of a runner flag is left out, so the runner's meaning holds.
  for (const Flag& f : programFlags)
    if (!FindFlag(kRunnerFlags, f.name)) all.push_back(f);
  Result<std::vector<GivenFlag>> given = ParseFlags(argc, argv, all);
  if (!given.Ok()) return std::move(given).Error();

  RunOptions o;
  bool atGiven = false;
  for (GivenFlag& g : *given) {
    const std::string_view arg = g.name;
    // `v` points into g.value, so it must not be used once g is moved into `given`. For runner
    // flags that take a value, ParseFlags has already refused an empty or missing one.
    const std::string_view v = g.value ? std::string_view(*g.value) : std::string_view();
    if (arg == "--help") {
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--screenshot") {
      o.screenshotPath = v;
    } else if (arg == "--at") {
      if (!ParseDouble(v, o.screenshotAt)) {
        return CommandLineError("--at needs a time in seconds, not " + Quoted(v));
      }
      if (o.screenshotAt < 0.0) {
        return CommandLineError("--at must not be negative (got " + std::string(v) + ")");
      }
      atGiven = true;
    } else if (arg == "--device") {
      if (!Screen::FindProfile(v)) {
        std::string known = "unknown device " + Quoted(v) + "; known:";
        for (const DeviceProfile& p : Screen::Profiles())
          known += " " + p.name;
        return CommandLineError(std::move(known));
      }
      o.device = v;
    } else if (arg == "--frames") {
      if (!ParseNumber(v, o.frames) || o.frames < 0) {
        return CommandLineError("--frames needs a whole number of frames (0 or more), not " +
                                Quoted(v));
      }
    } else if (arg == "--seconds") {
      if (!ParseDouble(v, o.seconds) || o.seconds < 0.0) {
        return CommandLineError("--seconds needs a time in seconds (0 or more), not " + Quoted(v));
      }
    } else if (arg == "--fps") {
      long long fps = 0;
      // The range is checked as long long, before the cast to int could turn a huge number into a
      // plausible one.
      if (!ParseNumber(v, fps) || fps < 1 || fps > 1000) {
        return CommandLineError("--fps needs a frame rate from 1 to 1000, not " + Quoted(v));
      }
      o.fps = static_cast<int>(fps);
      o.fpsGiven = true;
    } else if (arg == "--size") {
      size_t x = v.find('x');
      long long w = 0, h = 0;
      // The npos test must come first: x + 1 would wrap to 0 and take the whole text as the
      // height. For "540x960", x is 3 and the parts are "540" and "960".
      if (x == std::string_view::npos || !ParseNumber(v.substr(0, x), w) ||
          !ParseNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
        return CommandLineError("--size needs a size like 540x960, not " + Quoted(v));
      }
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (arg == "--url") {
      o.url = v;
    } else {
      // `rest` holds name and value as separate entries however they were written: --name=x
      // becomes "--name" and "x". Both are copied before g is moved.
      o.rest.push_back(g.name);
      if (g.value) o.rest.push_back(*g.value);
      o.given.push_back(std::move(g));
    }
  }
  if (o.help) return o;
  // Can be judged only after the loop, since --screenshot may come after --at.
  if (atGiven && o.screenshotPath.empty()) {
    return CommandLineError("--at needs --screenshot FILE");
  }
  return o;
}

}  // namespace engine
