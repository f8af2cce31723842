/*
 * Turns a failure caught in a callback into a plain text report on disk. Install moves a
 * configured CrashReports into shared ownership and hands CallbackGuard a lambda, which calls
 * Write for a failure and logs the outcome through Diagnostics. Write gathers the whole text in
 * memory first, from the failure, the stored details and the current stack, then claims an unused
 * file name and writes it out. An empty path means no report, with the cause in error.
 */
#include "engine/platform/CrashReports.h"

#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <utility>

#include "engine/core/Diagnostics.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

std::tm UtcNow() {
  std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  // gmtime_r fills the caller's struct, where gmtime would hand out a static one that other
  // threads can overwrite.
  gmtime_r(&now, &utc);
  return utc;
}

// 20250131T123456Z, for a file name.
std::string FileStamp(const std::tm& utc) {
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// 2025-01-31T12:34:56Z, for the report.
std::string ReadableStamp(const std::tm& utc) {
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// A line break inside a message would let it pose as another field of the report.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  return text;
}

// The frames of the stack here, one a line, as glibc names them.
std::string StackTrace() {
  void* frames[48];
  const int count = ::backtrace(frames, 48);
  // One malloc block holds the array and its strings, so the single free below covers both. It is
  // null on failure; the frames then show as "?".
  char** names = ::backtrace_symbols(frames, count);
  std::string text;
  for (int i = 0; i < count; ++i)
    text += "  " + (names ? OneLine(names[i]) : std::string("?")) + "\n";
  std::free(names);
  return text;
}

}  // namespace

CrashReports::CrashReports(std::filesystem::path folder, std::string version, Details details)
    : folder_(std::move(folder)), version_(std::move(version)), details_(std::move(details)) {}

std::filesystem::path CrashReports::Write(const CallbackFailure& failure, std::string& error) {
  // written_ rises once a file is complete, so failed attempts do not use up the limit.
  if (written_ >= kMaxPerRun) {
    error = "this run has written " + std::to_string(kMaxPerRun) + " crash reports already";
    return {};
  }
  if (!DataFolder::Ensure(folder_, error)) return {};
  // One clock reading feeds both stamps, so file name and report agree.
  const std::tm now = UtcNow();
  const std::string stamp = FileStamp(now);
  std::string text =
      "Salvo crash report\ntime: " + ReadableStamp(now) + "\nversion: " + OneLine(version_);
  if (!details_.platform.empty()) text += "\nplatform: " + OneLine(details_.platform);
  if (!details_.commandLine.empty()) text += "\ncommand line: " + OneLine(details_.commandLine);
  if (details_.place) text += "\nplace: " + OneLine(details_.place());
  text += "\nwhere: " + OneLine(failure.where) + "\nmessage: " + OneLine(failure.message) +
          "\nstack (where it was caught):\n" + StackTrace();
  if (details_.logTail) {
    text += "last log lines:\n";
    std::vector<std::string> lines = details_.logTail();
    if (lines.empty()) text += "  (none: the log is off; --log FILE turns it on)\n";
    for (const std::string& line : lines)
      text += "  " + OneLine(line) + "\n";
  }
  // O_EXCL: a name already taken (two failures in one second, another run) takes the next n.
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path file =
        folder_ / (std::string(kPrefix) + stamp + "-" + std::to_string(n) + ".txt");
    // Mode 0600 because the text can carry the command line and log lines.
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = "cannot create " + file.string() + ": " + std::strerror(errno);
      return {};
    }
    size_t done = 0;
    while (done < text.size()) {
      // write may take part of the text: if 3000 of 5000 bytes go out, the next turn starts at
      // byte 3000.
      ssize_t put = ::write(fd, text.data() + done, text.size() - done);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        ::close(fd);
        return {};
      }
      done += static_cast<size_t>(put);
    }
    // close can report a write error that was held back, so success is decided after it.
    if (::close(fd) != 0) {
      error = "cannot write " + file.string() + ": " + std::strerror(errno);
      return {};
    }
    ++written_;
    return file;
  }
  error = "no free crash report name in " + folder_.string();
  return {};
}

void CrashReports::Install(CrashReports reports) {
  // Copies of the lambda share one CrashReports and one flag, so the written_ count and the single
  // failure warning hold across them.
  auto shared = std::make_shared<CrashReports>(std::move(reports));
  auto reported = std::make_shared<bool>(false);
  CallbackGuard::SetReporter([shared, reported](const CallbackFailure& failure) {
    std::string error;
    std::filesystem::path file = shared->Write(failure, error);
    if (!file.empty()) {
      Diagnostics::Warn("crash report written to " + file.string());
    } else if (!*reported) {
      *reported = true;
      Diagnostics::Warn("no crash report: " + error);
    }
  });
}

}  // namespace engine
