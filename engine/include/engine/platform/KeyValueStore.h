#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;

namespace engine {

// String keys to int or string values, kept in one SQLite file. Every change is written at
// once in its own transaction (all or nothing, the file stays valid through a crash); reads
// come from memory, loaded when the store opens.
//
// A store that cannot be opened or written (a file that can only be read still gives its
// values) keeps working on the values in memory: it records the failure (Failed(), Error())
// and reports it once through `warn`, as soon as it is known (at open for a read-only file or
// folder), and keeps the unwritten changes to retry with the next write or Save().
//
// Backup() keeps a last good copy beside the file ("<file>.backup"). A file that is damaged
// or not a database is moved aside to "<file>.corrupt.<n>", so nothing is overwritten, and the
// last good copy takes its place (a fresh store when there is none); the report says which
// keys came back. DeleteAll() removes the copy too.
//
// WriteInBackground() hands the file to a writing thread of the store's own: from then on no
// change waits for the disk. Changes reach the file in the order made, in transactions that
// each hold every change queued so far (all or nothing, synced), and a last good copy asked
// for is made after the changes before it are in the file, so it holds them. A kill can lose
// only the changes not yet committed: those made since the writer's last commit began (a sync
// takes some 20 ms here). WaitWritten() says when everything made so far is on disk; what
// must be on disk before it is told (a finished level) waits for it, or for WrittenRevision().
// Reports of failures come through `warn` on the thread that uses the store, with its next
// call.
class KeyValueStore {
 public:
  using Warn = std::function<void(std::string_view line)>;

  enum class Access {
    READ_WRITE,
    // Reads the file and never changes it: every write fails and stays in memory. For
    // looking at a file without touching it, and for trying the unwritable case.
    READ_ONLY,
    // Opens as READ_WRITE would on a file system that refuses every write: SQLite's
    // read-only mode is forced and nothing is created. Root ignores file modes, so this is
    // how tests reach the read-only file and folder cases whoever runs them.
    UNWRITABLE,
  };

  // In memory only: nothing is read or written, and that is not a failure.
  KeyValueStore();
  // Opens `file`, creating it and its folder when missing. `warn` empty: engine::Diagnostics.
  explicit KeyValueStore(std::filesystem::path file, Warn warn = {},
                         Access access = Access::READ_WRITE);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  // `fallback` when the key is absent or holds the other kind of value.
  int GetInt(std::string_view key, int fallback = 0) const;
  std::string GetString(std::string_view key, const std::string& fallback = {}) const;
  void SetInt(std::string_view key, int value);
  void SetString(std::string_view key, std::string_view value);
  bool HasKey(std::string_view key) const;
  // The key holds a value of that kind (a value stored as anything but an integer reads as
  // a string).
  bool HasInt(std::string_view key) const;
  bool HasString(std::string_view key) const;
  void DeleteKey(std::string_view key);
  // Moves the value of `from` to the free key `to` as it is stored, kind included, in one
  // change: for keeping a value aside. False when `from` is absent or `to` is taken.
  bool MoveKey(std::string_view from, std::string_view to);
  // Removes every value, and the last good copy with them. True when the file and the copy
  // are gone from the disk too (a store in memory: always).
  bool DeleteAll();

  // Counts every change of a value; lets a reader keep what it parsed from a value until the
  // value changes.
  unsigned long long Revision() const { return revision_; }

  // Writes what an earlier failure left unwritten. True when the file holds every value.
  // With the writer: waits for it.
  bool Save();

  // Starts the writing thread (see above). Does nothing for a store in memory, one that
  // cannot be written, or one whose writer runs.
  void WriteInBackground();
  bool WritesInBackground() const { return writer_.joinable(); }
  // Waits until every change made so far is in the file, or its write failed. True when the
  // file holds every value. Without the writer: Save().
  bool WaitWritten();
  // The Revision() whose changes are all in the file (every one without the writer, once
  // written).
  unsigned long long WrittenRevision() const;

  // Replaces the last good copy with the file as it is now, when the file is sound and holds
  // every value: written beside it and renamed over the old copy, so a crash leaves one of
  // the two whole. A failure is reported once and leaves the old copy. True when the copy
  // was written (and for a store in memory, which needs none).
  bool Backup();
  const std::filesystem::path& BackupFile() const { return backupFile_; }

  // Made with the default constructor: no file by choice.
  bool InMemory() const { return memoryOnly_; }
  // The last open or write failed; cleared when a later write gets everything into the file.
  bool Failed() const;
  std::string Error() const;
  const std::filesystem::path& File() const { return file_; }

 private:
  using Value = std::variant<int, std::string>;

  void Open(Access access);
  bool OpenDatabase(Access access, std::string& reason);
  bool Load(std::string& reason);
  void Close();
  void Recover(const std::string& damage);
  bool Flush();
  // One transaction of changes (the rows cleared first when `clear`), committed and synced.
  bool WriteChanges(bool clear, const std::vector<std::pair<std::string, std::string>>& renames,
                    const std::map<std::string, std::optional<Value>, std::less<>>& changes,
                    std::string& reason);
  void Fail(const std::string& what);
  void Report(const std::string& line) const;
  // Report, or from the writer, left for the store's own thread.
  void Say(const std::string& line);
  // Held while the queue of changes is touched, once the writer runs.
  std::unique_lock<std::mutex> QueueLock() {
    return writer_.joinable() ? std::unique_lock<std::mutex>(mutex_)
                              : std::unique_lock<std::mutex>();
  }
  bool HasWork() const { return clearPending_ || !pending_.empty() || !renames_.empty(); }
  // The last good copy of the file as it is (changes written first by the caller).
  bool WriteBackup();
  // Removes the last good copy (DeleteAll).
  bool RemoveBackup();
  // The writing thread's loop, and the reports it left for the store's own thread.
  void RunWriter();
  void DeliverReports();

  std::filesystem::path file_;
  std::filesystem::path backupFile_;
  Warn warn_;
  sqlite3* db_ = nullptr;
  std::map<std::string, Value, std::less<>> values_;
  // Changes not yet in the file: a value, or none for a deleted key; `clearPending_` means
  // every row goes first.
  std::map<std::string, std::optional<Value>, std::less<>> pending_;
  // Keys renamed in the file (from, to), applied before `pending_`; a rename keeps a value
  // exactly as stored, which the values in memory may not (an integer beyond int range).
  std::vector<std::pair<std::string, std::string>> renames_;
  bool clearPending_ = false;
  unsigned long long revision_ = 0;
  bool memoryOnly_ = false;
  bool readOnly_ = false;  // the file can be read but not written
  bool failed_ = false;
  bool reported_ = false;
  bool backupReported_ = false;
  std::string error_;

  // The writer. Everything below the mutex, and `pending_`, `renames_`, `clearPending_`,
  // `failed_`, `error_` and `reported_` above, are shared with it under `mutex_` once it runs;
  // `values_` and `revision_` stay the store's own thread's, and `db_` the writer's.
  std::thread writer_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;     // work for the writer
  std::condition_variable written_;  // a batch done
  bool stop_ = false;
  bool backupWanted_ = false;
  bool removeBackupWanted_ = false;
  bool retryWanted_ = false;  // after a failure: write again only when asked
  bool backupRemoveFailed_ = false;
  bool busy_ = false;  // a batch is being written
  unsigned long long queuedRevision_ = 0;
  unsigned long long writtenRevision_ = 0;
  std::vector<std::string> reports_;
};

}  // namespace engine
