/*
 * Queues lines on the caller's thread and writes them to a file on a second one. Append pushes
 * into queue_ under mutex_; RunWriter swaps the whole queue out, lets WriteBatch open, rotate,
 * write and sync without the lock, and then wakes Flush. fd_, size_ and opened_ belong to the
 * writer until the destructor has joined it. Failures go through Fail into reports_, which Append,
 * Flush and the destructor hand on through DeliverReports, so warn_ runs on a caller's thread.
 */
#include "engine/platform/AppendLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/core/Diagnostics.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Writes all of `bytes`, through short writes and signals.
bool WriteAll(int fd, const char* bytes, std::size_t size, int& error) {
  while (size > 0) {
    const ssize_t n = ::write(fd, bytes, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

AppendLog::AppendLog(std::filesystem::path file, Warn warn)
    : AppendLog(std::move(file), std::move(warn), Limits{}) {}

AppendLog::AppendLog(std::filesystem::path file, Warn warn, Limits limits)
    : file_(std::move(file)), warn_(std::move(warn)), limits_(limits) {
  // Started in the body, once the mutex, the conditions and the queue it uses are built.
  writer_ = std::thread([this] { RunWriter(); });
}

AppendLog::~AppendLog() {
  {
    // Set under the lock, so the writer cannot test its condition, miss the change and then sleep
    // through the wake-up.
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  writer_.join();
  CloseFile();
  DeliverReports();
}

std::vector<std::filesystem::path> AppendLog::Files(const std::filesystem::path& file,
                                                    int keptFiles) {
  std::vector<std::filesystem::path> files;
  for (int n = keptFiles; n >= 1; --n)
    files.emplace_back(file.string() + "." + std::to_string(n));
  files.push_back(file);
  return files;
}

void AppendLog::Append(std::string line) {
  std::replace(line.begin(), line.end(), '\n', ' ');
  std::replace(line.begin(), line.end(), '\r', ' ');
  bool full = false;
  bool first = false;
  bool reports = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A batch the writer has already taken is not counted, so more than queuedLines lines can be
    // in memory at once.
    full = queue_.size() >= limits_.queuedLines;
    // The writer sleeps only on an empty queue: a line behind others needs no wake-up.
    first = queue_.empty();
    if (!full) queue_.push_back(std::move(line));
    reports = !reports_.empty();
  }
  if (full)
    Fail(1, "more lines than the writer keeps up with");
  else if (first)
    wake_.notify_one();
  if (full || reports) DeliverReports();
}

bool AppendLog::Flush() {
  std::unique_lock<std::mutex> lock(mutex_);
  // An empty queue is not enough: the writer empties it before it writes, and busy_ covers that
  // time.
  written_.wait(lock, [&] { return queue_.empty() && !busy_; });
  const bool ok = !droppedSinceFlush_;
  droppedSinceFlush_ = false;
  lock.unlock();
  DeliverReports();
  return ok;
}

std::uint64_t AppendLog::Dropped() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return dropped_;
}

void AppendLog::RunWriter() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (queue_.empty()) break;  // stopped, and everything written
    std::vector<std::string> batch;
    batch.swap(queue_);
    busy_ = true;
    lock.unlock();
    std::string reason;
    const bool ok = WriteBatch(batch, reason);
    if (!ok) Fail(batch.size(), reason);
    lock.lock();
    if (ok) silent_ = false;
    busy_ = false;
    written_.notify_all();
  }
}

bool AppendLog::WriteBatch(const std::vector<std::string>& lines, std::string& reason) {
  if (fd_ < 0 && !OpenFile(reason)) return false;
  std::string chunk;
  // The lines that fit in the file before it is rotated, then the rest in the next one.
  auto writeChunk = [&]() {
    if (chunk.empty()) return true;
    int error = 0;
    if (!WriteAll(fd_, chunk.data(), chunk.size(), error)) {
      // Half a batch would leave a cut line in the middle of the file: take it all back, and
      // where that fails too, the next opening cuts the piece off.
      if (::ftruncate(fd_, static_cast<off_t>(size_)) != 0) {
        CloseFile();
        opened_ = false;
      }
      reason = ErrnoText(error);
      return false;
    }
    size_ += chunk.size();
    chunk.clear();
    return true;
  };
  for (const std::string& line : lines) {
    const std::uintmax_t bytes = line.size() + 1;
    // Each line counts its line break. With a limit of 100, 60 bytes in the file and 30 in chunk,
    // a line of 9 still fits (100) and one of 10 rotates first (101). A line longer than the limit
    // goes whole into an empty file.
    if (size_ + chunk.size() > 0 && size_ + chunk.size() + bytes > limits_.fileBytes) {
      if (!writeChunk()) return false;
      if (size_ > 0 && !Rotate(reason)) return false;
    }
    chunk += line;
    chunk += '\n';
  }
  if (!writeChunk()) return false;
  // EINVAL means the target, such as a pipe, cannot be synced.
  if (::fdatasync(fd_) != 0 && errno != EINVAL) {
    reason = ErrnoText(errno);
    return false;
  }
  return true;
}

bool AppendLog::OpenFile(std::string& reason) {
  std::string error;
  if (!DataFolder::Ensure(file_.parent_path(), error)) {
    reason = "cannot make its folder: " + error;
    return false;
  }
  // Read access is for the tail check below. There is no O_TRUNC, so the lines of earlier runs
  // stay.
  const int fd = ::open(file_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) {
    reason = ErrnoText(errno);
    return false;
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    reason = ErrnoText(errno);
    ::close(fd);
    return false;
  }
  std::uintmax_t size = S_ISREG(info.st_mode) ? static_cast<std::uintmax_t>(info.st_size) : 0;
  if (!opened_ && size > 0) {
    // A run killed in the middle of a line left a piece of it: cut back to the last line break.
    char last = '\n';
    if (::pread(fd, &last, 1, static_cast<off_t>(size - 1)) == 1 && last != '\n') {
      // Take a file of 10 bytes: "abc", a line break, "defghi". The search finds the break at
      // index 3 and end becomes 4. A longer tail is searched backwards in blocks of up to 4096
      // bytes.
      std::uintmax_t end = size - 1;
      char block[4096];
      bool found = false;
      while (end > 0 && !found) {
        const std::uintmax_t from = end > sizeof block ? end - sizeof block : 0;
        const ssize_t n = ::pread(fd, block, end - from, static_cast<off_t>(from));
        if (n <= 0) break;
        for (ssize_t i = n; i-- > 0;) {
          if (block[i] == '\n') {
            end = from + static_cast<std::uintmax_t>(i) + 1;
            found = true;
            break;
          }
        }
        if (!found) end = from;
      }
      if (::ftruncate(fd, static_cast<off_t>(end)) == 0) size = end;
    }
  }
  // A new descriptor starts at offset 0, where writes would cover the oldest lines. A failed seek
  // matters only for a regular file.
  if (::lseek(fd, 0, SEEK_END) < 0 && S_ISREG(info.st_mode)) {
    reason = ErrnoText(errno);
    ::close(fd);
    return false;
  }
  opened_ = true;
  fd_ = fd;
  size_ = size;
  return true;
}

void AppendLog::CloseFile() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  size_ = 0;
}

bool AppendLog::Rotate(std::string& reason) {
  CloseFile();
  const std::vector<std::filesystem::path> files = Files(file_, limits_.keptFiles);
  std::error_code ec;
  // Oldest first: FILE.N goes, FILE.N-1 takes its place, ..., FILE becomes FILE.1.
  if (!files.empty()) std::filesystem::remove(files.front(), ec);
  // With keptFiles 2 the list is FILE.2, FILE.1, FILE: FILE.1 is renamed to FILE.2, then FILE to
  // FILE.1. Only a failure of that last rename stops the rotation; older files may well be
  // missing.
  for (std::size_t i = 1; i < files.size(); ++i) {
    ec.clear();
    std::filesystem::rename(files[i], files[i - 1], ec);
    if (ec && ec != std::errc::no_such_file_or_directory && i + 1 == files.size()) {
      reason = "cannot rotate: " + ec.message();
      return false;
    }
  }
  if (limits_.keptFiles <= 0) std::filesystem::remove(file_, ec);
  return OpenFile(reason);
}

void AppendLog::Fail(std::size_t lines, const std::string& reason) {
  std::lock_guard<std::mutex> lock(mutex_);
  dropped_ += lines;
  droppedSinceFlush_ = true;
  // Dropped lines are counted even while silent_ holds back the message.
  if (silent_) return;
  silent_ = true;
  reports_.push_back(file_.string() + ": cannot write (" + reason +
                     "); its lines are dropped until it can");
}

void AppendLog::DeliverReports() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Taken out under the lock and told without it, so warn_ may itself call Append on this log.
    lines.swap(reports_);
  }
  for (const std::string& line : lines) {
    if (warn_)
      warn_(line);
    else
      Diagnostics::Warn(line);
  }
}

}  // namespace engine
