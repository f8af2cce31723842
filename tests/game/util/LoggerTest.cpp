#include "util/Logger.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <optional>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "support/TempFolder.h"
#include "util/WarningSink.h"

namespace {

using salvo::Logger;
using salvo::testing::TempFolder;

// Returns the lines without their newlines. A file that cannot be opened gives an empty list, so
// callers check the size before indexing.
std::vector<std::string> LinesOf(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

// Counts how often it is printed: formatting that should not happen shows up here.
struct Costly {
  int* printed;
};
std::ostream& operator<<(std::ostream& out, const Costly& c) {
  // The object is const but the counter it points to is not, so printing can still be counted.
  ++*c.printed;
  return out << "costly";
}

// Each test starts with the log off and leaves it off; the environment is left as it was.
class LoggerTest : public ::testing::Test {
 protected:
  void SetUp() override { Logger::Close(); }
  void TearDown() override { Logger::Close(); }

  TempFolder folder{"salvo-logger"};
  // Only a path: nothing exists there until Logger::Open creates it. It is built from folder,
  // which therefore has to be declared first.
  std::filesystem::path file = folder / "game.log";
};

TEST_F(LoggerTest, OffWritesNothingAndFormatsNothing) {
  int printed = 0;
  int made = 0;
  EXPECT_FALSE(Logger::Enabled());
  Logger::Log("plain");
  Logger::Info("tick ", Costly{&printed});
  Logger::Error(Costly{&printed});
  // This overload takes a function that builds the message. While the log is off the function must
  // not even be called, which made verifies.
  Logger::Log(Logger::Level::Warn, [&] {
    ++made;
    return std::string("made");
  });
  EXPECT_EQ(printed, 0);
  EXPECT_EQ(made, 0);
  // An empty folder shows that a disabled logger does not create a file either.
  EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(LoggerTest, OnWritesOneTimedLineALevelPerCallFlushedAtOnce) {
  ASSERT_TRUE(Logger::Open(file.string()));
  EXPECT_TRUE(Logger::Enabled());
  int printed = 0;
  int made = 0;
  Logger::Log("Remote config: initialised");
  Logger::Info("Game tick: ", 3, ", speed ", 1.5);
  Logger::Warn("short ", Costly{&printed});
  Logger::Error("failed");
  Logger::Log(Logger::Level::Error, [&] {
    ++made;
    return std::string("made once");
  });
  Logger::Log("two\nlines");
  // Read while the log is still open: every line is on disk already.
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 6u);
  // Captures the level and the text separately. The time part must have exactly three decimals and
  // end in Z.
  const std::regex shape(R"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z (INFO|WARN|ERROR) (.*)$)");
  struct Expected {
    const char* level;
    const char* text;
  };
  // Log without a level counts as INFO. The line break in the last message is written as a
  // backslash and an n, so one call can never spread over two lines and the count of six holds.
  const Expected expected[] = {{"INFO", "Remote config: initialised"},
                               {"INFO", "Game tick: 3, speed 1.5"},
                               {"WARN", "short costly"},
                               {"ERROR", "failed"},
                               {"ERROR", "made once"},
                               {"INFO", "two\\nlines"}};
  for (size_t i = 0; i < lines.size(); ++i) {
    std::smatch m;
    ASSERT_TRUE(std::regex_match(lines[i], m, shape)) << lines[i];
    EXPECT_EQ(m[1], expected[i].level) << lines[i];
    EXPECT_EQ(m[2], expected[i].text) << lines[i];
  }
  // While the log is on, each argument is printed once and each message function called once.
  EXPECT_EQ(printed, 1);
  EXPECT_EQ(made, 1);
  // The word struct is needed because stat is also the name of the function called below.
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);  // only the user reads the log
}

TEST_F(LoggerTest, TimesAreUtcWhateverTheLocalZone) {
  const char* before = std::getenv("TZ");
  // Copied into a string because the pointer from getenv may no longer be valid once setenv
  // changes the variable. After that, before serves only to tell whether TZ was set at all.
  std::string saved = before ? before : "";
  ::setenv("TZ", "XST-7", 1);  // seven hours east of UTC, no zone database needed
  ::tzset();
  ASSERT_TRUE(Logger::Open(file.string()));
  std::time_t now = std::time(nullptr);
  Logger::Log("when");
  if (before) {
    ::setenv("TZ", saved.c_str(), 1);
  } else {
    ::unsetenv("TZ");
  }
  ::tzset();
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 1u);
  std::tm stamp{};
  // The first 19 characters are the date, the T and the time to the second, without the decimals
  // and the Z.
  std::istringstream(lines[0].substr(0, 19)) >> std::get_time(&stamp, "%Y-%m-%dT%H:%M:%S");
  // timegm reads the fields as UTC, whatever the local zone; mktime would apply the zone and spoil
  // the comparison.
  std::time_t logged = ::timegm(&stamp);
  // A stamp in the zone set above would be 25200 seconds off, so 120 leaves room for a slow
  // machine and still catches it.
  EXPECT_LE(std::llabs(static_cast<long long>(logged - now)), 120) << lines[0];
}

// If the shorter secret were replaced first, the longer one would come out as
// [redacted]-77c1-refresh and leak its tail. The second message also shows that masking applies to
// every argument and to several secrets in one line.
TEST_F(LoggerTest, SecretsNamedToItAreMaskedEvenInsideLongerOnes) {
  ASSERT_TRUE(Logger::Open(file.string()));
  Logger::AddSecret("push-3f9a");
  Logger::AddSecret("push-3f9a-77c1-refresh");  // contains the first one
  Logger::AddSecret("");                        // ignored, masks nothing
  Logger::Log("API: SendDeviceInfo(push-3f9a)");
  Logger::Info("refresh=", "push-3f9a-77c1-refresh", " again push-3f9a");
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], ::testing::EndsWith("INFO API: SendDeviceInfo([redacted])"));
  EXPECT_THAT(lines[1], ::testing::EndsWith("INFO refresh=[redacted] again [redacted]"));
}

// Links from outside name their campaign ids as secrets, one per link: the list stays bounded,
// the first secrets named stay masked, and an id too short to mean anything masks nothing.
TEST_F(LoggerTest, TheSecretListIsBoundedAndIgnoresVeryShortValues) {
  ASSERT_TRUE(Logger::Open(file.string()));
  const bool pinned = Logger::SecretCount() < 32;  // a whole-program run may have named some
  Logger::AddSecret("client-secret-first");
  Logger::AddSecret("42");
  Logger::AddSecret("abcde");
  Logger::Log("level 42 abcde");
  for (int i = 1000; i < 2000; ++i)
    Logger::AddSecret("campaign-" + std::to_string(i));
  EXPECT_LE(Logger::SecretCount(), 256u);
  Logger::Log("level 42 abcde campaign-1999 campaign-1500 client-secret-first");
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], ::testing::EndsWith("INFO level 42 abcde"));
  // The newest are kept; one from the middle of the flood made room for them.
  const std::string expected = std::string("INFO level 42 abcde [redacted] campaign-1500 ") +
                               (pinned ? "[redacted]" : "client-secret-first");
  EXPECT_THAT(lines[1], ::testing::EndsWith(expected));
}

TEST_F(LoggerTest, FileThatCannotBeOpenedIsReportedOnceAndLoggingStaysOff) {
  // The parent folder does not exist, so the open fails. The last check makes sure that the logger
  // did not create the folder.
  std::filesystem::path bad = folder / "missing" / "game.log";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Logger::Open(bad.string()));
  Logger::Log("lost");
  Logger::Error("lost too");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Logger::Enabled());
  EXPECT_THAT(err, ::testing::HasSubstr(bad.string()));
  EXPECT_THAT(err, ::testing::HasSubstr("logging stays off"));
  // Counting newlines proves that the two later calls add no complaint of their own.
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_FALSE(std::filesystem::exists(bad.parent_path()));
}

// The programs' sink writes every warning to standard error and to this log; the log's own
// troubles reach it too, once, without the log waiting on itself.
TEST_F(LoggerTest, WarningsReachTheLogAndItsOwnFailuresReachTheTerminalOnce) {
  // InstallWarningSink replaces the sink for the whole process, so this guard is set up first,
  // with the sink in force at that moment.
  engine::ScopedDiagnosticsSink restore{engine::Diagnostics::Sink()};
  salvo::InstallWarningSink();
  ASSERT_TRUE(Logger::Open(file.string()));
  ::testing::internal::CaptureStderr();
  engine::Diagnostics::Warn("salvo: a store is kept in memory");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "salvo: a store is kept in memory\n");
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::EndsWith(" WARN salvo: a store is kept in memory"));

  // A full disk: the first line that cannot be written stops the log and says so once.
  ASSERT_TRUE(Logger::Open("/dev/full"));
  ::testing::internal::CaptureStderr();
  // /dev/full opens normally and refuses every write, so the failure appears at this first line
  // and not at Open. It switches the log off, which is why the second call prints nothing.
  Logger::Log("lost");
  Logger::Log("lost too");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_FALSE(Logger::Enabled());
  EXPECT_THAT(err, ::testing::HasSubstr("cannot write the log file \"/dev/full\""));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;

  // The same open failure as in the earlier test, now with the sink installed: the report must
  // still appear once, not once from the logger and again through the sink.
  std::filesystem::path bad = folder / "missing" / "game.log";
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Logger::Open(bad.string()));
  err = ::testing::internal::GetCapturedStderr();
  EXPECT_THAT(err, ::testing::HasSubstr("logging stays off"));
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
}

// Opening a file that already has content keeps it, so the first run's line survives. The message
// logged between Close and Open is lost and is not held back for later.
TEST_F(LoggerTest, ReopeningAppendsAndCloseStops) {
  ASSERT_TRUE(Logger::Open(file.string()));
  Logger::Log("first run");
  Logger::Close();
  Logger::Log("while closed");
  ASSERT_TRUE(Logger::Open(file.string()));
  Logger::Log("second run");
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_THAT(lines[0], ::testing::EndsWith(" first run"));
  EXPECT_THAT(lines[1], ::testing::EndsWith(" second run"));
}

// The environment is read at the first use of the logger in a process, so these run in a
// fresh copy of the test program (gtest's "threadsafe" death-test style re-executes it and runs
// the test again up to the statement). The copy finds the parent's folder in the environment.
class LoggerEnvironmentTest : public ::testing::Test {
 protected:
  static constexpr const char* kFolderVariable = "SALVO_LOGGER_TEST_FOLDER";

  // Runs in the parent and again in the child. It calls no Logger function, unlike the SetUp of
  // LoggerTest, because that could count as the first use and read SALVO_LOG before the test has
  // set it.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child takes over the parent's folder. If it made one of its own, the parent would look
    // for the log file in the wrong place.
    if (::testing::internal::InDeathTestChild()) {
      const char* parent = std::getenv(kFolderVariable);
      ASSERT_NE(parent, nullptr);
      dir = parent;
    } else {
      folder.emplace("salvo-logger-env");
      dir = folder->path();
      ::setenv(kFolderVariable, dir.c_str(), 1);
    }
  }
  void TearDown() override {
    ::unsetenv("SALVO_LOG");
    ::unsetenv(kFolderVariable);
  }

  // Holds a value only in the parent, which creates the folder. The tests use dir, which is set in
  // both processes.
  std::optional<TempFolder> folder;
  std::filesystem::path dir;
};

// One line on stderr, naming where the path came from.
bool ReportedOnceFromTheEnvironment(const std::string& err) {
  // Used as a predicate on the child's whole error output. The single newline rules out a second
  // report, and the two texts must both be present in that one line.
  return std::count(err.begin(), err.end(), '\n') == 1 &&
         err.find("(from SALVO_LOG)") != std::string::npos &&
         err.find("logging stays off") != std::string::npos;
}

TEST_F(LoggerEnvironmentTest, SalvoLogTurnsItOnAtTheFirstUse) {
  std::filesystem::path file = dir / "from-env.log";
  ::setenv("SALVO_LOG", file.c_str(), 1);
  // The block runs in the child, which has set SALVO_LOG to the same path on its way here. Its
  // exit code carries the result of Enabled back to the parent, and IsEmpty requires that it
  // printed nothing to stderr.
  EXPECT_EXIT(
      {
        Logger::Log("from the environment");
        std::exit(Logger::Enabled() ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
  // Read by the parent after the child has exited. The single line shows that the message which
  // triggered the opening was itself written.
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_THAT(lines[0], ::testing::EndsWith(" INFO from the environment"));
}

// Here Open is the first use. It must take precedence so fully that the file named in the
// environment is not even created.
TEST_F(LoggerEnvironmentTest, OpenWinsOverTheEnvironment) {
  std::filesystem::path envFile = dir / "from-env.log";
  std::filesystem::path openFile = dir / "from-open.log";
  ::setenv("SALVO_LOG", envFile.c_str(), 1);
  EXPECT_EXIT(
      {
        bool opened = Logger::Open(openFile.string());
        Logger::Log("from open");
        std::exit(opened ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
  EXPECT_FALSE(std::filesystem::exists(envFile));
  EXPECT_EQ(LinesOf(openFile).size(), 1u);
}

// With no variable and no Open, the logger stays off silently. The empty folder and the empty
// error output are both checked, and exit code 0 means that it was off.
TEST_F(LoggerEnvironmentTest, WithoutItNothingIsWrittenOrSaid) {
  ::unsetenv("SALVO_LOG");
  EXPECT_EXIT(
      {
        Logger::Log("nowhere");
        Logger::Error("nowhere either");
        std::exit(Logger::Enabled() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), ::testing::IsEmpty());
  EXPECT_TRUE(std::filesystem::is_empty(dir));
}

TEST_F(LoggerEnvironmentTest, AnUnopenableFileFromItIsReportedOnceWithItsSource) {
  std::filesystem::path bad = dir / "missing" / "game.log";
  ::setenv("SALVO_LOG", bad.c_str(), 1);
  // The first call tries the path and reports the failure. The second must neither retry nor
  // report again, or the predicate would count two lines.
  EXPECT_EXIT(
      {
        Logger::Log("lost");
        Logger::Log("lost again");
        std::exit(Logger::Enabled() ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), ::testing::Truly(ReportedOnceFromTheEnvironment));
  EXPECT_FALSE(std::filesystem::exists(bad.parent_path()));
}

}  // namespace

namespace {

// Debug lines stay out of the default log; the last lines written are kept for a crash report.
TEST_F(LoggerTest, DebugLinesOnlyWhenAskedAndTheLastLinesAreKept) {
  ASSERT_TRUE(Logger::Open(file.string()));
  Logger::SetDebug(false);
  int printed = 0;
  Logger::Debug("Game tick: ", Costly{&printed});
  Logger::Info("shot");
  EXPECT_EQ(printed, 0) << "a debug line that is not written is not formatted";
  Logger::SetDebug(true);
  Logger::Debug("Game tick: ", 3);
  Logger::SetDebug(false);
  std::vector<std::string> lines = LinesOf(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find(" INFO shot"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find(" DEBUG Game tick: 3"), std::string::npos) << lines[1];

  for (int i = 0; i < 100; ++i)
    Logger::Info("line ", i);
  std::vector<std::string> last = Logger::LastLines(3);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_NE(last[0].find("line 97"), std::string::npos) << last[0];
  EXPECT_NE(last[2].find("line 99"), std::string::npos) << last[2];
}

}  // namespace
