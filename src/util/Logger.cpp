#include "util/Logger.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/core/Result.h"

namespace salvo {

namespace {

constexpr const char* kEnvironment = "SALVO_LOG";
constexpr const char* kLevelEnvironment = "SALVO_LOG_LEVEL";
constexpr size_t kKeptLines = 40;
constexpr std::string_view kMask = "[redacted]";
// Shorter values are not masked: a two-digit campaign id would blank every "42" in the log,
// and a value that short guards nothing.
constexpr size_t kMinSecretLength = 6;
// Values from outside (campaign ids, message tokens) are named too, one per link, so the list
// is bounded: past kMaxSecrets a new value takes the place of the oldest, except for the
// first kPinnedSecrets named (the client secret, the tokens, the ids of the start-up).
constexpr size_t kMaxSecrets = 256;
constexpr size_t kPinnedSecrets = 32;

struct Sink {
  std::once_flag environmentRead;
  std::atomic<bool> on{false};
  std::mutex mutex;  // guards what follows
  std::FILE* file = nullptr;
  std::string path;
  std::vector<std::string> secrets;  // longest first, so a secret inside another is not half-masked
  std::vector<std::string> named;    // the same, in the order they were named
  std::vector<std::string> last;     // the last lines written, a ring of kKeptLines
  size_t nextLast = 0;
};

std::atomic<int>& DebugFlag() {
  // -1: not read yet from the environment.
  static std::atomic<int> flag{-1};
  return flag;
}

// Never destroyed: a line logged from another object's destructor at exit still finds it.
Sink& TheSink() {
  static Sink* sink = new Sink;
  return *sink;
}

void CloseLocked(Sink& s) {
  s.on.store(false, std::memory_order_release);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
  s.path.clear();
}

// Why the file cannot be opened goes back to the caller, which tells engine::Diagnostics once
// the lock is let go: the programs' sink writes to this log too.
engine::Result<void> OpenLocked(Sink& s, const std::string& path, const char* source,
                                std::string* reason = nullptr) {
  CloseLocked(s);
  // Appended to, so an earlier run's lines are kept; only the user may read them.
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  std::FILE* file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
  if (!file) {
    int error = errno;
    if (fd >= 0) ::close(fd);
    if (reason) *reason = "\"" + path + "\": " + std::strerror(error);
    return engine::Error{"", "",
                         "salvo: cannot open the log file \"" + path + "\"" +
                             (source ? std::string(" (from ") + source + ")" : std::string()) +
                             ": " + std::strerror(error) + "; logging stays off"};
  }
  s.file = file;
  s.path = path;
  s.on.store(true, std::memory_order_release);
  return {};
}

void Tell(const engine::Result<void>& opened) {
  if (!opened.Ok()) engine::Diagnostics::Warn(opened.Error().message);
}

engine::Result<void> ReadEnvironment() {
  const char* path = std::getenv(kEnvironment);
  if (!path || !*path) return {};
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  return OpenLocked(s, path, kEnvironment);
}

// An explicit Open or Close decides; the environment is not read after it.
void SkipEnvironment(Sink& s) {
  std::call_once(s.environmentRead, [] {});
}

const char* LevelName(Logger::Level level) {
  switch (level) {
    case Logger::Level::Warn:
      return "WARN";
    case Logger::Level::Error:
      return "ERROR";
    case Logger::Level::Debug:
      return "DEBUG";
    case Logger::Level::Info:
      break;
  }
  return "INFO";
}

// ISO-8601 in UTC with milliseconds: 2025-01-31T12:34:56.789Z.
void AppendTimestamp(std::string& line) {
  auto now = std::chrono::system_clock::now();
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
  std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm utc{};
  ::gmtime_r(&seconds, &utc);
  char text[64];  // room for any int the compiler cannot rule out
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                static_cast<int>(ms.count() % 1000));
  line += text;
}

std::string Masked(std::string_view message, const std::vector<std::string>& secrets) {
  std::string text(message);
  for (const std::string& secret : secrets) {
    for (size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + kMask.size()))
      text.replace(at, secret.size(), kMask);
  }
  return text;
}

// Control characters would break the one-call-one-line shape (or fake a line of their own).
void AppendEscaped(std::string& line, std::string_view text) {
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (u < 0x20 || u == 0x7f) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", u);
      line += hex;
    } else {
      line += c;
    }
  }
}

}  // namespace

bool Logger::Enabled() {
  Sink& s = TheSink();
  engine::Result<void> opened;
  std::call_once(s.environmentRead, [&opened] { opened = ReadEnvironment(); });
  Tell(opened);  // outside call_once: the sink calls back into Enabled
  return s.on.load(std::memory_order_acquire);
}

bool Logger::Open(const std::string& path) {
  Sink& s = TheSink();
  SkipEnvironment(s);
  engine::Result<void> opened;
  {
    std::lock_guard lock(s.mutex);
    opened = OpenLocked(s, path, nullptr);
  }
  Tell(opened);
  return opened.Ok();
}

bool Logger::Open(const std::string& path, std::string& error) {
  Sink& s = TheSink();
  SkipEnvironment(s);
  std::lock_guard lock(s.mutex);
  return OpenLocked(s, path, nullptr, &error).Ok();
}

bool Logger::DebugEnabled() {
  int flag = DebugFlag().load(std::memory_order_relaxed);
  if (flag < 0) {
    const char* level = std::getenv(kLevelEnvironment);
    flag = level && std::string_view(level) == "debug" ? 1 : 0;
    DebugFlag().store(flag, std::memory_order_relaxed);
  }
  return flag == 1;
}

void Logger::SetDebug(bool on) {
  DebugFlag().store(on ? 1 : 0, std::memory_order_relaxed);
}

std::vector<std::string> Logger::LastLines(size_t count) {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  std::vector<std::string> lines;
  const size_t kept = s.last.size();
  const size_t take = std::min(count, kept);
  for (size_t i = kept - take; i < kept; ++i)
    lines.push_back(s.last[(s.nextLast + i) % kept]);
  return lines;
}

void Logger::Close() {
  Sink& s = TheSink();
  SkipEnvironment(s);
  std::lock_guard lock(s.mutex);
  CloseLocked(s);
}

void Logger::AddSecret(std::string_view value) {
  if (value.size() < kMinSecretLength) return;
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  if (std::find(s.secrets.begin(), s.secrets.end(), value) != s.secrets.end()) return;
  if (s.named.size() >= kMaxSecrets) {
    auto oldest = s.named.begin() + static_cast<std::ptrdiff_t>(kPinnedSecrets);
    s.secrets.erase(std::find(s.secrets.begin(), s.secrets.end(), *oldest));
    s.named.erase(oldest);
  }
  s.named.emplace_back(value);
  auto at = std::find_if(s.secrets.begin(), s.secrets.end(),
                         [&](const std::string& other) { return other.size() < value.size(); });
  s.secrets.emplace(at, value);
}

size_t Logger::SecretCount() {
  Sink& s = TheSink();
  std::lock_guard lock(s.mutex);
  return s.secrets.size();
}

void Logger::Write(Level level, std::string_view message) {
  Sink& s = TheSink();
  std::unique_lock lock(s.mutex);
  if (!s.file) return;
  std::string line;
  line.reserve(message.size() + 40);
  AppendTimestamp(line);
  line += ' ';
  line += LevelName(level);
  line += ' ';
  AppendEscaped(line, Masked(message, s.secrets));
  if (s.last.size() < kKeptLines) {
    s.last.push_back(line);
  } else {
    s.last[s.nextLast] = line;
    s.nextLast = (s.nextLast + 1) % kKeptLines;
  }
  line += '\n';
  if (std::fwrite(line.data(), 1, line.size(), s.file) != line.size() || std::fflush(s.file) != 0) {
    int error = errno;
    const std::string warning = "salvo: cannot write the log file \"" + s.path +
                                "\": " + std::strerror(error) + "; logging stops";
    CloseLocked(s);
    lock.unlock();  // the programs' sink writes to this log too; it is closed by now
    engine::Diagnostics::Warn(warning);
  }
}

}  // namespace salvo
