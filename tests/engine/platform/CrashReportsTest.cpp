/*
 * Exceptions thrown inside CallbackGuard::Run become crash report files here, and the tests check
 * what those files hold. CrashReports::Install puts a reporter behind the guard; a failing
 * callback then gives a warning line and a file, which is read back from a temporary folder. The
 * reporter is set through static calls and would outlast its test, so each test that installs one
 * clears it with SetReporter({}) once its callbacks have run. The share of reports per run is
 * tested on a CrashReports object directly, without the guard.
 */
#include "engine/platform/CrashReports.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using engine::CallbackFailure;
using engine::CallbackGuard;
using engine::CrashReports;
using salvo::testing::TempFolder;

// The error_code form of the iterator gives an empty list for a folder that does not exist instead
// of throwing. The order is whatever the file system yields, so callers must not rely on which
// report comes first.
std::vector<fs::path> Reports(const fs::path& folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(folder, ec))
    if (entry.path().filename().string().rfind(CrashReports::kPrefix, 0) == 0)
      out.push_back(entry.path());
  return out;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(CrashReportsTest, AFailureOfACallbackLeavesAPrivateReportInTheDataFolder) {
  TempFolder dir("salvo-crash");
  const fs::path folder = dir / "data";
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  CrashReports::Install(CrashReports(folder, "1.2.3"));
  // The break in the message tells the two outputs apart: the warning keeps it, while the report
  // turns it into a space so that the message stays on one line.
  CallbackGuard::Run({"click listener"}, [] { throw std::runtime_error("broken\nline"); });
  CallbackGuard::Run({"Update"}, [] { throw std::runtime_error("second"); });
  CallbackGuard::SetReporter({});

  std::vector<fs::path> reports = Reports(folder);
  ASSERT_EQ(reports.size(), 2u) << "a second failure in the same second takes the next name";
  for (const fs::path& report : reports) {
    struct stat st {};
    ASSERT_EQ(::stat(report.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
  }
  std::string all = ReadFile(reports[0]) + ReadFile(reports[1]);
  EXPECT_NE(all.find("version: 1.2.3\n"), std::string::npos) << all;
  EXPECT_NE(all.find("where: click listener\nmessage: broken line\n"), std::string::npos) << all;
  EXPECT_NE(all.find("where: Update\nmessage: second\n"), std::string::npos) << all;
  // Each failure: its warning line, then where its report went.
  ASSERT_EQ(warnings.size(), 4u);
  EXPECT_EQ(warnings[0], "exception in click listener: broken\nline");
  EXPECT_EQ(warnings[1].rfind("crash report written to " + folder.string(), 0), 0u) << warnings[1];
}

// What the program adds: the platform, its command line, the level, the log's last lines;
// and the stack where the failure was caught, from glibc.
TEST(CrashReportsTest, AReportHoldsThePlatformTheLevelTheCommandLineTheStackAndTheLogTail) {
  TempFolder dir("salvo-crash-details");
  engine::ScopedDiagnosticsSink sink([](std::string_view) {});
  CrashReports::Details details;
  details.platform = "linux (Linux 6.1, x86_64)";
  details.commandLine = "salvo --headless\n--autoplay 3";
  details.place = [] { return std::string("level 4"); };
  details.logTail = [] { return std::vector<std::string>{"first line", "last line"}; };
  CrashReports::Install(CrashReports(dir.path(), "1.2.3", details));
  CallbackGuard::Run({"Update"}, [] { throw std::runtime_error("boom"); });
  details.logTail = [] { return std::vector<std::string>{}; };
  // A second Install takes the place of the first: the next failure reports into "off", and the
  // first folder still holds exactly one report.
  CrashReports::Install(CrashReports(dir / "off", "1.2.3", details));
  CallbackGuard::Run({"Update"}, [] { throw std::runtime_error("boom"); });
  CallbackGuard::SetReporter({});

  std::vector<fs::path> reports = Reports(dir.path());
  ASSERT_EQ(reports.size(), 1u);
  const std::string text = ReadFile(reports[0]);
  // Each part begins with a break, so it must start a line. The stack part ends in two spaces: an
  // indented line has to follow, but no function name is asked for.
  for (const char* part : {"\nplatform: linux (Linux 6.1, x86_64)\n",
                           "\ncommand line: salvo --headless --autoplay 3\n", "\nplace: level 4\n",
                           "\nwhere: Update\nmessage: boom\nstack (where it was caught):\n  ",
                           "\nlast log lines:\n  first line\n  last line\n"})
    EXPECT_NE(text.find(part), std::string::npos) << part << " in:\n" << text;
  std::vector<fs::path> off = Reports(dir / "off");
  ASSERT_EQ(off.size(), 1u);
  EXPECT_NE(ReadFile(off[0]).find("(none: the log is off"), std::string::npos);
}

TEST(CrashReportsTest, ARunWritesItsShareAndAFolderThatCannotBeWrittenIsSaidOnce) {
  TempFolder dir("salvo-crash-cap");
  CrashReports reports(dir.path(), "1");
  std::string error;
  for (int i = 0; i < CrashReports::kMaxPerRun; ++i)
    ASSERT_FALSE(reports.Write({"Update", "again"}, error).empty()) << error;
  // One write past the share returns an empty path and puts the reason in error; the count below
  // shows that it left no file.
  EXPECT_TRUE(reports.Write({"Update", "again"}, error).empty());
  EXPECT_NE(error.find("already"), std::string::npos);
  EXPECT_EQ(Reports(dir.path()).size(), static_cast<size_t>(CrashReports::kMaxPerRun));

  // A regular file stands where a folder is needed, so nothing can be made below it, whatever the
  // user's rights.
  std::ofstream(dir / "blocker") << "x";
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  CrashReports::Install(CrashReports(dir / "blocker" / "data", "1"));
  for (int i = 0; i < 3; ++i)
    CallbackGuard::Run({"Update"}, [] { throw std::runtime_error("x"); });
  CallbackGuard::SetReporter({});
  // Three failures, one line about the missing reports.
  ASSERT_EQ(warnings.size(), 4u);
  // The first failure warns at index 0 and its missing report at index 1; the two later failures
  // add only their own lines, so 1 + 1 + 2 = 4.
  EXPECT_EQ(warnings[1].rfind("no crash report: ", 0), 0u) << warnings[1];
}

}  // namespace
