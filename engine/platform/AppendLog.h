#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine {

// A file that only grows by whole lines, written by a thread of its own: Append() queues the
// line and returns, so the caller (the frame) never waits for the disk. The writer takes every
// line queued so far, writes them at the end of the file in one go and syncs them.
//
// Past `Limits::fileBytes` the file is rotated before the next line: FILE becomes FILE.1,
// FILE.1 becomes FILE.2 and so on up to `Limits::keptFiles`, the oldest is removed, and the
// lines go on in a new FILE. A line never straddles two files. Files() lists them oldest first,
// for a reader.
//
// A kill can leave the last line cut short; the next writer to open the file cuts that piece
// off before it appends, so every line but the last of a file is whole.
//
// A file that cannot be written (its folder cannot be made or written, the disk is full) drops
// the lines it was given, cutting off anything half written, and says so once through `warn`
// on the caller's thread, with its next call; a later write that succeeds ends the silence, so
// a new failure is told again. Lines past `Limits::queuedLines` waiting for the writer are
// dropped the same way. Nothing is ever retried: the lines are a record, not the game's state.
class AppendLog {
 public:
  using Warn = std::function<void(std::string_view line)>;

  struct Limits {
    std::uintmax_t fileBytes = 1u << 20;
    int keptFiles = 2;
    std::size_t queuedLines = 10000;
  };

  // Starts the writer; the file and its folder are made with the first line. `warn` empty:
  // engine::Diagnostics.
  explicit AppendLog(std::filesystem::path file, Warn warn = {});
  AppendLog(std::filesystem::path file, Warn warn, Limits limits);
  // Writes what is queued, then stops the writer.
  ~AppendLog();
  AppendLog(const AppendLog&) = delete;
  AppendLog& operator=(const AppendLog&) = delete;

  // Queues one line; a line break inside it is written as a space, so one call is one line.
  void Append(std::string line);
  // Waits until every line appended so far is in the file or dropped. True when none of them
  // was dropped since the last Flush.
  bool Flush();
  // Lines dropped since the log began.
  std::uint64_t Dropped() const;

  const std::filesystem::path& File() const { return file_; }
  // FILE.keptFiles .. FILE.1, FILE: the files of a log, oldest first (whether they exist or not).
  static std::vector<std::filesystem::path> Files(const std::filesystem::path& file, int keptFiles);

 private:
  void RunWriter();
  // Writes one batch; false with `reason` when it had to be dropped.
  bool WriteBatch(const std::vector<std::string>& lines, std::string& reason);
  bool OpenFile(std::string& reason);
  void CloseFile();
  bool Rotate(std::string& reason);
  void Fail(std::size_t lines, const std::string& reason);
  void DeliverReports();

  const std::filesystem::path file_;
  const Warn warn_;
  const Limits limits_;

  // The writer's own: the open file and its size.
  int fd_ = -1;
  std::uintmax_t size_ = 0;
  bool opened_ = false;  // the file was opened once (its cut-off tail mended)

  // Shared with the writer under `mutex_`.
  mutable std::mutex mutex_;
  std::condition_variable wake_;     // lines for the writer, or stop
  std::condition_variable written_;  // a batch done
  std::vector<std::string> queue_;
  bool busy_ = false;
  bool stop_ = false;
  bool silent_ = false;  // a failure was told; quiet until a write succeeds
  bool droppedSinceFlush_ = false;
  std::uint64_t dropped_ = 0;
  std::vector<std::string> reports_;
  std::thread writer_;
};

}  // namespace engine
