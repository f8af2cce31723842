/*
 * Runs made-up command lines through RunOptions and checks what comes out: the runner's own
 * settings, the program's flags left over in rest, or an error text. Parse puts a program name in
 * front of the arguments, adds the kProgram table and turns the engine's Result into an optional
 * plus an error string. The parameterised suites, one for lines that must parse and one for lines
 * that must fail, run on that helper. The usage text is checked against the same flag tables, and
 * one last test calls the parser directly, without the program's table.
 */
#include "engine/platform/RunOptions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::Flag;
using engine::RunOptions;
using Takes = engine::Flag::Takes;

// A program's own flags, as a game hands them to the runner.
constexpr Flag kProgram[] = {
    {"--autoplay", Takes::VALUE, "N", "play N levels", "a number of levels"},
    {"--data-dir", Takes::VALUE, "DIR", "keep the data in DIR", ""},
    {"--field", Takes::OPTIONAL_VALUE, "LAYOUT", "the field alone", "a layout file"},
    {"--demo", Takes::NOTHING, "", "the drawing demo", ""},
};

// On failure the result is empty and error holds the message; on success error is left as it was,
// so tests look at the optional first.
std::optional<RunOptions> Parse(const std::vector<const char*>& args, std::string& error) {
  // The parser gets a full argv with the program name at index 0, so the first entry of args is
  // argument 1. The error cases below count on that numbering.
  std::vector<const char*> argv{"salvo"};
  argv.insert(argv.end(), args.begin(), args.end());
  engine::Result<RunOptions> parsed =
      RunOptions::Parse(static_cast<int>(argv.size()), argv.data(), kProgram);
  if (!parsed.Ok()) {
    error = parsed.Error().ToString();
    return std::nullopt;
  }
  return std::move(parsed).Value();
}

TEST(RunOptions, ReadsTheRunnerFlagsAndLeavesTheRestInOrder) {
  std::string error;
  // Runner flags and program flags are mixed on purpose, and --at uses the joined form while the
  // others take their value from the next argument.
  auto o = Parse({"--headless", "--autoplay", "3", "--screenshot", "shot.png", "--at=2.5",
                  "--device", "notch", "--frames", "100", "--fps", "30", "--url",
                  "salvo://open?campaignid=7", "--data-dir", "/tmp/x", "--size", "600x1000"},
                 error);
  // ASSERT leaves the test here when parsing failed; the lines below would otherwise dereference
  // an empty optional.
  ASSERT_TRUE(o) << error;
  EXPECT_TRUE(o->headless);
  EXPECT_FALSE(o->help);
  EXPECT_EQ(o->screenshotPath, "shot.png");
  EXPECT_DOUBLE_EQ(o->screenshotAt, 2.5);
  EXPECT_EQ(o->device, "notch");
  EXPECT_EQ(o->frames, 100);
  EXPECT_EQ(o->fps, 30);
  EXPECT_EQ(o->url, "salvo://open?campaignid=7");
  EXPECT_EQ(o->windowWidth, 600);
  EXPECT_EQ(o->windowHeight, 1000);
  // The program's flags stay in rest with their values as separate entries, and none of the
  // runner's flags or values slip in between.
  EXPECT_EQ(o->rest, (std::vector<std::string>{"--autoplay", "3", "--data-dir", "/tmp/x"}));
}

TEST(RunOptions, Defaults) {
  std::string error;
  auto o = Parse({}, error);
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_FALSE(o->help);
  EXPECT_FALSE(o->Limited());
  EXPECT_TRUE(o->screenshotPath.empty());
  // A negative count such as -3 is refused on the command line, so -1 can stand for a count that
  // was not given.
  EXPECT_EQ(o->frames, -1);
  EXPECT_EQ(o->fps, 60);
  EXPECT_EQ(o->windowWidth, 540);
  EXPECT_EQ(o->windowHeight, 960);
}

// Gives each case a readable form in test output. The space is added only once the line holds
// something, so the result has none in front, and an empty list gives an empty string.
std::string Joined(const std::vector<const char*>& args) {
  std::string line;
  for (const char* a : args)
    line += std::string(line.empty() ? "" : " ") + a;
  return line;
}

// A case without a screenshot path expects the parsed path to stay empty.
struct GoodCase {
  std::vector<const char*> args;
  std::vector<std::string> rest;  // the program's flags as the program reads them
  const char* screenshot = "";
  // googletest finds PrintTo through the type of its argument, which also works for a friend
  // defined inside the struct. Without it a failing case would be printed as raw bytes.
  friend void PrintTo(const GoodCase& c, std::ostream* os) { *os << Joined(c.args); }
};

class RunOptionsForms : public testing::TestWithParam<GoodCase> {};

TEST_P(RunOptionsForms, ReadTheSameWhicheverWayTheyAreWritten) {
  const GoodCase& c = GetParam();
  std::string error;
  auto o = Parse(c.args, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->rest, c.rest);
  EXPECT_EQ(o->screenshotPath, c.screenshot);
}

// Whichever form was typed, rest holds flag and value as two entries: --autoplay=3 becomes
// --autoplay, 3. Repeated flags are not merged, so --autoplay 1 --autoplay=2 gives four entries in
// the order typed. The screenshot cases show the opposite side: the runner's flags are taken out,
// leaving only --demo or nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsForms,
    testing::Values(GoodCase{{"--autoplay", "3"}, {"--autoplay", "3"}},
                    GoodCase{{"--autoplay=3"}, {"--autoplay", "3"}},
                    // Only the first '=' splits; a value may hold more.
                    GoodCase{{"--data-dir=/a=b"}, {"--data-dir", "/a=b"}},
                    // A value that looks like a short option is still a value.
                    GoodCase{{"--autoplay", "-3"}, {"--autoplay", "-3"}},
                    GoodCase{{"--field", "a.json", "--demo"}, {"--field", "a.json", "--demo"}},
                    GoodCase{{"--field=a.json"}, {"--field", "a.json"}},
                    // An optional value is left out when a flag follows, or at the end.
                    GoodCase{{"--field", "--demo"}, {"--field", "--demo"}},
                    GoodCase{{"--demo", "--field"}, {"--demo", "--field"}},
                    GoodCase{{"--screenshot=a.png", "--at", "1", "--demo"}, {"--demo"}, "a.png"},
                    GoodCase{{"--screenshot", "a.png", "--at=1"}, {}, "a.png"},
                    GoodCase{{"--autoplay", "1", "--autoplay=2"},
                             {"--autoplay", "1", "--autoplay", "2"}}));

TEST(RunOptions, TheLastValueOfAFlagCountsAndAnOptionalOneMayBeMissing) {
  std::string error;
  // --field stands directly before another flag and so gets no value. Has then tells that it was
  // given, while Value gives nullopt.
  auto o = Parse({"--autoplay", "1", "--field", "--autoplay=2"}, error);
  ASSERT_TRUE(o) << error;
  EXPECT_EQ(o->Value("--autoplay"), "2");
  EXPECT_TRUE(o->Has("--field"));
  EXPECT_EQ(o->Value("--field"), std::nullopt);
  EXPECT_FALSE(o->Has("--demo"));
  EXPECT_FALSE(o->Has("--headless"));  // the runner's own flags are not the program's
}

// Most of these lines would be errors without the help flag: an unknown flag, a missing file name,
// a stray argument. The parser must therefore not report the first error it meets before it knows
// that no help was asked for.
TEST(RunOptions, HelpWinsOverAnythingElseOnTheLine) {
  // The first vector is spelled out because the list takes its element type from it; the bare
  // braces after it have no type of their own.
  for (std::vector<const char*> args : {std::vector<const char*>{"--help"},
                                        {"-h"},
                                        {"--headless", "--bogus", "--help"},
                                        {"--screenshot", "--help"},
                                        {"stray", "-h", "--frames"}}) {
    SCOPED_TRACE(args.back());
    std::string error;
    auto o = Parse(args, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->help);
  }
}

TEST(RunOptions, TheUsageHasOneLinePerFlagWithItsHelp) {
  std::string usage = RunOptions::Usage("usage: salvo [FLAGS]\n", kProgram);
  // rfind with position 0 can match only at the very start, which makes it a test for a prefix.
  EXPECT_EQ(usage.rfind("usage: salvo [FLAGS]\n", 0), 0u);
  // Both tables are joined, so a new flag in either one is checked here without changing the test.
  std::vector<Flag> all(std::begin(kProgram), std::end(kProgram));
  all.insert(all.end(), RunOptions::Flags().begin(), RunOptions::Flags().end());
  for (const Flag& f : all) {
    SCOPED_TRACE(std::string(f.name));
    std::istringstream lines(usage);
    std::string line;
    int found = 0;
    while (std::getline(lines, line)) {
      // The space after the name keeps a flag from matching the line of a longer flag that begins
      // with the same letters.
      std::string start = "  " + std::string(f.name) + " ";
      if (line.rfind(start, 0) != 0) continue;
      ++found;
      EXPECT_NE(line.find(f.help), std::string::npos) << line;
      // An empty value name would be found in any line, so the check says something only for flags
      // that take a value.
      if (f.takes != Takes::NOTHING) {
        EXPECT_NE(line.find(f.valueName), std::string::npos) << line;
      }
    }
    // Zero means the flag is missing from the usage, two that it is listed twice.
    EXPECT_EQ(found, 1) << usage;
  }
}

// The default for hidden is a control character that no message should hold, so the check passes
// unless a case names a value. An empty string would not do, since find reports it at position 0
// of every text.
struct BadCase {
  std::vector<const char*> args;
  const char* message;          // part of the error the user sees
  const char* hidden = "\x01";  // a value the error must not repeat
  friend void PrintTo(const BadCase& c, std::ostream* os) { *os << Joined(c.args); }
};

// Separate from RunOptionsForms because a parameterised suite has a single parameter type.
class RunOptionsErrors : public testing::TestWithParam<BadCase> {};

TEST_P(RunOptionsErrors, AreReportedClearly) {
  const BadCase& c = GetParam();
  std::string error;
  auto o = Parse(c.args, error);
  EXPECT_FALSE(o);
  EXPECT_NE(error.find(c.message), std::string::npos) << error;
  EXPECT_EQ(error.find(c.hidden), std::string::npos) << error;
}

// A required value is not filled by a following flag: --screenshot --headless is a missing file
// name. A single dash and a number does count as a value, so --at -1 gets as far as the range
// check and is told it must not be negative. An optional value may be left out, but not after a
// written '=', as --field= shows. The wording comes from the flag table: --autoplay has a text for
// what it needs, while --data-dir has none and falls back to its value name, DIR.
INSTANTIATE_TEST_SUITE_P(
    Cases, RunOptionsErrors,
    testing::Values(BadCase{{"--screenshot"}, "--screenshot needs a file name"},
                    BadCase{{"--screenshot", "--headless"}, "--screenshot needs a file name"},
                    BadCase{{"--screenshot="}, "--screenshot needs a file name"},
                    BadCase{{"--screenshot", "a.png", "--at"}, "--at needs a time in seconds"},
                    BadCase{{"--screenshot", "a.png", "--at", "-1"}, "--at must not be negative"},
                    BadCase{{"--screenshot", "a.png", "--at=-0.5"}, "--at must not be negative"},
                    BadCase{{"--screenshot", "a.png", "--at", "soon"}, "not 'soon'"},
                    BadCase{{"--screenshot", "a.png", "--at", "nan"}, "not 'nan'"},
                    BadCase{{"--at", "2"}, "--at needs --screenshot FILE"},
                    BadCase{{"--device", "toaster"}, "unknown device 'toaster'; known: phone"},
                    BadCase{{"--frames", "-3"}, "--frames needs a whole number"},
                    BadCase{{"--frames", "1.5"}, "--frames needs a whole number"},
                    BadCase{{"--seconds", "-1"}, "--seconds needs a time"},
                    BadCase{{"--fps", "0"}, "--fps needs a frame rate from 1 to 1000"},
                    BadCase{{"--size", "540"}, "--size needs a size like 540x960"},
                    // Unknown flags, with a hint for a slip of the finger.
                    BadCase{{"--bogus"}, "unknown flag --bogus"},
                    BadCase{{"--headles"}, "unknown flag --headles (did you mean --headless?)"},
                    BadCase{{"--autoplya", "2"}, "(did you mean --autoplay?)"},
                    BadCase{{"--token=s3cret"}, "unknown flag --token", "s3cret"},
                    BadCase{{"-headless"}, "unknown flag -headless"},
                    // Missing values of the program's flags, in both forms.
                    BadCase{{"--autoplay"}, "--autoplay needs a number of levels"},
                    BadCase{{"--autoplay", "--demo"}, "--autoplay needs a number of levels"},
                    BadCase{{"--autoplay="}, "--autoplay needs a number of levels"},
                    BadCase{{"--data-dir"}, "--data-dir needs DIR"},
                    BadCase{{"--field="}, "--field needs a layout file"},
                    BadCase{{"--demo=yes"}, "--demo takes no value", "yes"},
                    BadCase{{"--headless=1"}, "--headless takes no value"},
                    // Stray arguments are named by place, not repeated.
                    BadCase{{"s3cret"}, "argument 1 is not a flag", "s3cret"},
                    BadCase{{"--demo", "s3cret"}, "argument 2 is not a flag", "s3cret"},
                    BadCase{{"--"}, "argument 1 is not a flag"},
                    BadCase{{"-"}, "argument 1 is not a flag"}));

TEST(RunOptions, WithoutTheProgramsTableItsFlagsAreUnknown) {
  std::vector<const char*> argv{"salvo", "--autoplay", "3"};
  // The table argument is left out, so only the runner's flags are known. The error must name
  // --autoplay, not the 3 behind it, which would be a stray argument.
  engine::Result<RunOptions> parsed = RunOptions::Parse(static_cast<int>(argv.size()), argv.data());
  ASSERT_FALSE(parsed.Ok());
  const std::string error = parsed.Error().ToString();
  EXPECT_NE(error.find("unknown flag --autoplay"), std::string::npos) << error;
}

}  // namespace
