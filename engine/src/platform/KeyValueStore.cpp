#include "engine/platform/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/Diagnostics.h"
#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

// A statement that finalises itself. Text always goes in through bound parameters.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  bool BindText(int index, std::string_view text) {
    return sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
  }
  // Runs a statement that returns no rows.
  bool Run() { return sqlite3_step(stmt_) == SQLITE_DONE; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

bool Exec(sqlite3* db, const char* sql) {
  Statement s(db, sql);
  if (!s) return false;
  int rc;
  while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
  }
  return rc == SQLITE_DONE;
}

std::string Reason(sqlite3* db) {
  return db ? sqlite3_errmsg(db) : "out of memory";
}

bool IsNotADatabase(sqlite3* db) {
  int code = db ? sqlite3_errcode(db) : SQLITE_OK;
  return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// SQLite's check of the file's structure (pages, b-trees, index order): a file cut short or
// partly overwritten can still answer a plain read. `damaged` is set when the check ran and
// found something; false with no `damaged` means the check could not run (see Reason).
bool IsSound(sqlite3* db, bool& damaged, std::string& reason) {
  damaged = false;
  Statement check(db, "PRAGMA quick_check(1)");
  int rc = check ? sqlite3_step(check.get()) : SQLITE_ERROR;
  if (rc != SQLITE_ROW) {
    reason = Reason(db);
    damaged = IsNotADatabase(db);
    return false;
  }
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
  if (text && std::strcmp(text, "ok") == 0) return true;
  damaged = true;
  reason = "database disk image is malformed";
  return false;
}

bool SyncFile(const std::filesystem::path& file, int flags) {
  int fd = ::open(file.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  return ::close(fd) == 0 && ok;
}

void RemoveWithSideFiles(const std::filesystem::path& file) {
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  std::filesystem::path journal = file;
  journal += "-journal";
  std::filesystem::remove(journal, ignored);
}

// A compact copy of `source` in `temp`, on disk when this returns true. VACUUM INTO writes
// only live rows (nothing deleted lingers in the copy) and leaves the syncing to us.
bool WriteCopy(sqlite3* source, const std::filesystem::path& temp, std::string& reason) {
  RemoveWithSideFiles(temp);  // VACUUM INTO refuses a file that is there
  std::error_code ec;
  std::filesystem::path target = std::filesystem::absolute(temp, ec);
  if (ec) target = temp;
  Statement vacuum(source, "VACUUM INTO ?1");
  if (!vacuum || !vacuum.BindText(1, target.string()) || !vacuum.Run()) {
    reason = Reason(source);
    RemoveWithSideFiles(temp);
    return false;
  }
  if (!SyncFile(temp, O_RDONLY)) {
    reason = std::string("cannot sync: ") + std::strerror(errno);
    RemoveWithSideFiles(temp);
    return false;
  }
  return true;
}

// Makes a rename in `folder` durable.
void SyncFolder(const std::filesystem::path& folder) {
  SyncFile(folder.empty() ? std::filesystem::path(".") : folder, O_RDONLY | O_DIRECTORY);
}

std::string LocalTime(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return "an unknown time";
  std::tm tm{};
  char text[32];
  if (!localtime_r(&st.st_mtime, &tm) ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm) == 0)
    return "an unknown time";
  return text;
}

}  // namespace

KeyValueStore::KeyValueStore() : memoryOnly_(true) {}

KeyValueStore::KeyValueStore(std::filesystem::path file, Warn warn, Access access)
    : file_(std::move(file)), warn_(std::move(warn)) {
  if (!file_.empty()) {
    backupFile_ = file_;
    backupFile_ += ".backup";
  }
  Open(access);
}

KeyValueStore::~KeyValueStore() {
  if (writer_.joinable()) {
    // Everything queued is written before the thread ends.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
      retryWanted_ = true;
    }
    wake_.notify_one();
    writer_.join();
    DeliverReports();
  } else if (db_ && HasWork()) {
    Flush();
  }
  Close();
}

void KeyValueStore::Open(Access access) {
  std::string reason;
  if (file_.empty()) {
    Fail("no file given");
    return;
  }
  if (access == Access::READ_WRITE && !DataFolder::Ensure(file_.parent_path(), reason)) {
    Fail(reason);
    return;
  }
  if (access == Access::READ_WRITE) {
    // A file that is gone or empty beside its last good copy lost its values; opened as it is,
    // it would be a new store whose first copy overwrites the last good one.
    std::error_code ec;
    const bool haveCopy = std::filesystem::exists(backupFile_, ec);
    const bool missing = haveCopy && !std::filesystem::exists(file_, ec) && !ec;
    const bool empty = haveCopy && !missing && std::filesystem::file_size(file_, ec) == 0 && !ec;
    if (missing || empty) {
      Recover(missing ? "the file is missing" : "the file is empty");
      return;
    }
  }
  bool damaged = false;
  if (OpenDatabase(access, reason) && IsSound(db_, damaged, reason) && Load(reason)) {
    readOnly_ = access != Access::READ_WRITE || sqlite3_db_readonly(db_, "main") == 1;
    if (!readOnly_ && access == Access::READ_WRITE) {
      // Without write access to the folder the journal cannot be made, so no write would
      // succeed either.
      std::filesystem::path folder = file_.parent_path();
      readOnly_ = ::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0;
    }
    if (readOnly_ && access != Access::READ_ONLY) {
      // Say so now: the player would otherwise learn of it only by losing progress.
      Fail("cannot write: the file or its folder is read-only");
      return;
    }
    std::error_code ec;
    // A store kept before copies were made gets its first one now.
    if (!readOnly_ && !values_.empty() && !std::filesystem::exists(backupFile_, ec)) Backup();
    return;
  }
  bool broken = damaged || IsNotADatabase(db_);
  Close();
  values_.clear();
  if (broken && access == Access::READ_WRITE) {
    Recover(reason);
    return;
  }
  if (access != Access::READ_ONLY) {
    // Not writable (a read-only file or folder): still give what it holds.
    std::string ignored;
    if (OpenDatabase(Access::READ_ONLY, ignored) && Load(ignored)) {
      readOnly_ = true;
      Fail(reason);
      return;
    }
    Close();
    values_.clear();
  }
  Fail(reason);
}

bool KeyValueStore::OpenDatabase(Access access, std::string& reason) {
  int flags = access == Access::READ_WRITE ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                           : SQLITE_OPEN_READONLY;
  flags |= SQLITE_OPEN_NOMUTEX;  // main thread only
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    reason = Reason(db_);
    return false;
  }
  sqlite3_extended_result_codes(db_, 0);
  // Another copy of the game may hold the file for a moment; never wait long on a frame.
  sqlite3_busy_timeout(db_, 200);
  if (access != Access::READ_ONLY) {
    // A rollback journal keeps the file valid through a crash mid-write and, unlike WAL,
    // needs no writable side files to be read; FULL makes each change durable.
    if (!Exec(db_, "PRAGMA journal_mode=DELETE") || !Exec(db_, "PRAGMA synchronous=FULL") ||
        !Exec(db_,
              "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL)")) {
      reason = Reason(db_);
      return false;
    }
  }
  return true;
}

bool KeyValueStore::Load(std::string& reason) {
  Statement select(db_, "SELECT key, value FROM kv");
  if (!select) {
    reason = Reason(db_);
    return false;
  }
  int rc;
  while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
    sqlite3_stmt* row = select.get();
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(row, 1);
        values_[key] = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        break;
      }
      case SQLITE_NULL:
        break;
      default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
        values_[key] =
            std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(row, 1)));
        break;
      }
    }
  }
  if (rc != SQLITE_DONE) {
    reason = Reason(db_);
    return false;
  }
  return true;
}

void KeyValueStore::Close() {
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

void KeyValueStore::Recover(const std::string& damage) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The last good copy is checked and copied beside the file before anything is moved.
  fs::path restore = file_;
  restore += ".restore";
  bool haveCopy = false;
  std::string copyProblem;
  if (fs::exists(backupFile_, ec)) {
    sqlite3* copy = nullptr;
    bool damagedCopy = false;
    if (sqlite3_open_v2(backupFile_.c_str(), &copy, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
      copyProblem = Reason(copy);
    } else if (IsSound(copy, damagedCopy, copyProblem)) {
      haveCopy = WriteCopy(copy, restore, copyProblem);
    }
    if (copy) sqlite3_close_v2(copy);
  }
  fs::path aside;
  const bool gone = !fs::exists(file_, ec) && !ec;  // nothing to keep aside
  for (int n = 1; n < 1000 && aside.empty() && !gone; ++n) {
    fs::path name = file_;
    name += ".corrupt." + std::to_string(n);
    if (!fs::exists(name, ec)) aside = name;
  }
  bool moved = false;
  if (gone) {
    if (haveCopy) fs::rename(restore, file_, ec);
    moved = !ec;
    if (moved) SyncFolder(file_.parent_path());
  } else if (!aside.empty()) {
    // Side files first: a journal of the damaged file must never be played into the copy.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      fs::path side = file_, sideAside = aside;
      side += suffix;
      sideAside += suffix;
      std::error_code ignored;
      if (fs::exists(side, ignored)) fs::rename(side, sideAside, ignored);
    }
    if (haveCopy) {
      // The damaged file gets a second name, then the copy is renamed over it: the store's
      // own name never points at nothing, even through a crash.
      fs::create_hard_link(file_, aside, ec);
      if (ec) {
        ec.clear();
        fs::rename(file_, aside, ec);
      }
      if (!ec) fs::rename(restore, file_, ec);
    } else {
      fs::rename(file_, aside, ec);
    }
    moved = !ec;
    if (moved) SyncFolder(file_.parent_path());
  }
  std::error_code ignored;
  fs::remove(restore, ignored);
  if (!moved) {
    Fail("damaged (" + damage + "), and it cannot be " +
         (gone ? "restored from its copy" : "moved aside"));
    return;
  }
  std::string reason;
  bool damagedAgain = false;
  if (!OpenDatabase(Access::READ_WRITE, reason) || !IsSound(db_, damagedAgain, reason) ||
      !Load(reason)) {
    Close();
    values_.clear();
    Fail(reason);
    return;
  }
  std::string line =
      "key-value store " + file_.string() + " was damaged or not a database (" + damage + ")";
  if (!gone) line += "; kept it as " + aside.string();
  const std::string then = gone ? "; " : " and ";
  if (haveCopy) {
    line += then + "restored its last good copy " + backupFile_.string() + " of " +
            LocalTime(backupFile_) + ": " + std::to_string(values_.size()) + " values";
    // Keys only: the values may be secrets.
    const size_t shown = 12;
    size_t i = 0;
    for (const auto& entry : values_) {
      if (i == shown) {
        line += ", and " + std::to_string(values_.size() - shown) + " more";
        break;
      }
      line += (i++ == 0 ? " (\"" : ", \"") + entry.first.substr(0, 64) + "\"";
    }
    if (i > 0) line += ")";
  } else if (!copyProblem.empty()) {
    line += "; its last good copy " + backupFile_.string() + " could not be read either (" +
            copyProblem + "), so a new one was started";
  } else {
    line += then + "started a new one";
  }
  Report(line);
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : fallback;
}

std::string KeyValueStore::GetString(std::string_view key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : fallback;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  ++revision_;
  values_.insert_or_assign(std::string(key), Value(value));
  {
    auto lock = QueueLock();
    pending_.insert_or_assign(std::string(key), std::optional<Value>(value));
  }
  Flush();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  ++revision_;
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  {
    auto lock = QueueLock();
    pending_.insert_or_assign(std::string(key), std::optional<Value>(std::string(value)));
  }
  Flush();
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

bool KeyValueStore::HasInt(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second);
}

bool KeyValueStore::HasString(std::string_view key) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second);
}

bool KeyValueStore::MoveKey(std::string_view from, std::string_view to) {
  auto it = values_.find(from);
  if (it == values_.end() || from == to || values_.find(to) != values_.end()) return false;
  ++revision_;
  Value value = std::move(it->second);
  values_.erase(it);
  values_.insert_or_assign(std::string(to), value);
  auto lock = QueueLock();
  // A row that is in the file as loaded is renamed there, so it keeps its stored form; one
  // with a change still to be written moves with that change.
  if (!memoryOnly_ && !clearPending_ && pending_.find(from) == pending_.end() &&
      pending_.find(to) == pending_.end()) {
    renames_.emplace_back(std::string(from), std::string(to));
  } else {
    pending_.insert_or_assign(std::string(to), std::optional<Value>(std::move(value)));
    pending_.insert_or_assign(std::string(from), std::nullopt);
  }
  if (lock.owns_lock()) lock.unlock();
  Flush();
  return true;
}

void KeyValueStore::DeleteKey(std::string_view key) {
  ++revision_;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  {
    auto lock = QueueLock();
    pending_.insert_or_assign(std::string(key), std::nullopt);
  }
  Flush();
}

bool KeyValueStore::DeleteAll() {
  ++revision_;
  values_.clear();
  if (writer_.joinable()) {
    // The copy goes before the rows, in the writer's order; clearing is rare, so this waits
    // to say whether both went.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      pending_.clear();
      renames_.clear();
      clearPending_ = true;
      backupWanted_ = false;
      removeBackupWanted_ = !backupFile_.empty();
      retryWanted_ = true;
      queuedRevision_ = revision_;
    }
    wake_.notify_one();
    return WaitWritten() && !backupRemoveFailed_;
  }
  pending_.clear();
  renames_.clear();
  clearPending_ = true;
  if (memoryOnly_ || backupFile_.empty()) return Flush();
  const bool copyGone = RemoveBackup();
  return Flush() && copyGone;
}

bool KeyValueStore::RemoveBackup() {
  // A cleared store must not come back from its copy: the copy goes first, so a crash between
  // the two leaves the values without a copy (which the next open makes again), never an empty
  // file beside the old values' copy.
  std::error_code ec;
  bool copyGone = true;
  for (const char* suffix : {"", ".tmp", ".tmp-journal"}) {
    std::filesystem::path copy = backupFile_;
    copy += suffix;
    if (std::filesystem::remove(copy, ec) || !ec) continue;
    copyGone = false;
    if (!backupReported_) {
      backupReported_ = true;
      Say("key-value store " + file_.string() + ": cannot remove its copy " + copy.string() + ": " +
          ec.message());
    }
  }
  return copyGone;
}

bool KeyValueStore::Backup() {
  if (memoryOnly_) return true;
  if (writer_.joinable()) {
    // Made by the writer once the changes before it are in the file.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      backupWanted_ = true;
      retryWanted_ = true;
      queuedRevision_ = revision_;
    }
    wake_.notify_one();
    DeliverReports();
    return !Failed();
  }
  if (!db_ || readOnly_ || !Flush()) return false;  // a copy holds every value or is not made
  return WriteBackup();
}

bool KeyValueStore::WriteBackup() {
  std::filesystem::path temp = backupFile_;
  temp += ".tmp";
  std::string reason;
  bool damaged = false;
  bool ok = IsSound(db_, damaged, reason) && WriteCopy(db_, temp, reason);
  if (ok) {
    std::error_code ec;
    std::filesystem::rename(temp, backupFile_, ec);
    ok = !ec;
    if (ok) {
      SyncFolder(backupFile_.parent_path());
    } else {
      reason = "cannot rename: " + ec.message();
      RemoveWithSideFiles(temp);
    }
  }
  if (!ok && !backupReported_) {
    backupReported_ = true;
    Say("key-value store " + file_.string() + ": cannot keep a copy in " + backupFile_.string() +
        " (" + reason + "); the last one stays");
  }
  return ok;
}

bool KeyValueStore::Save() {
  if (writer_.joinable()) return WaitWritten();
  return Flush();
}

void KeyValueStore::WriteInBackground() {
  if (memoryOnly_ || !db_ || readOnly_ || writer_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queuedRevision_ = revision_;
    writtenRevision_ = HasWork() ? 0 : revision_;
    retryWanted_ = HasWork();
  }
  writer_ = std::thread([this] { RunWriter(); });
}

bool KeyValueStore::WaitWritten() {
  if (!writer_.joinable()) return Save();
  std::unique_lock<std::mutex> lock(mutex_);
  retryWanted_ = true;  // what a failure left is tried again now
  wake_.notify_one();
  const unsigned long long wanted = queuedRevision_;
  // Done when the batch holding `wanted` is written, or nothing more can be (a failure).
  written_.wait(lock, [&] {
    return (writtenRevision_ >= wanted && !busy_ && !backupWanted_ && !removeBackupWanted_) ||
           (failed_ && !busy_ && !retryWanted_);
  });
  const bool ok = !failed_ && writtenRevision_ >= wanted;
  lock.unlock();
  DeliverReports();
  return ok;
}

unsigned long long KeyValueStore::WrittenRevision() const {
  if (!writer_.joinable()) return HasWork() || failed_ ? 0 : revision_;
  std::lock_guard<std::mutex> lock(mutex_);
  return writtenRevision_;
}

bool KeyValueStore::Failed() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return failed_;
}

std::string KeyValueStore::Error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void KeyValueStore::DeliverReports() {
  std::vector<std::string> lines;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    lines.swap(reports_);
  }
  for (const std::string& line : lines)
    Report(line);
}

void KeyValueStore::RunWriter() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] {
      const bool work = HasWork() || backupWanted_ || removeBackupWanted_;
      return (work && (retryWanted_ || !failed_)) || (stop_ && (!work || !retryWanted_));
    });
    const bool work = HasWork() || backupWanted_ || removeBackupWanted_;
    if (!work || (failed_ && !retryWanted_)) {
      if (stop_) break;
      continue;
    }
    // The batch: every change queued so far, in one transaction.
    bool clear = clearPending_;
    std::map<std::string, std::optional<Value>, std::less<>> changes;
    std::vector<std::pair<std::string, std::string>> renames;
    changes.swap(pending_);
    renames.swap(renames_);
    clearPending_ = false;
    const bool backup = backupWanted_, removeBackup = removeBackupWanted_;
    backupWanted_ = removeBackupWanted_ = false;
    const unsigned long long revision = queuedRevision_;
    busy_ = true;
    lock.unlock();

    bool copyGone = true;
    if (removeBackup) copyGone = RemoveBackup();
    std::string reason;
    bool ok = WriteChanges(clear, renames, changes, reason);
    bool copied = true;
    if (ok && backup) copied = WriteBackup();

    lock.lock();
    busy_ = false;
    backupRemoveFailed_ = removeBackup && !copyGone;
    if (ok) {
      writtenRevision_ = std::max(writtenRevision_, revision);
      if (!HasWork()) {
        failed_ = false;
        error_.clear();
      }
    } else {
      // Kept to be written again, under anything changed since.
      for (auto& [key, change] : changes)
        pending_.try_emplace(key, std::move(change));
      renames_.insert(renames_.begin(), renames.begin(), renames.end());
      clearPending_ = clearPending_ || clear;
      backupWanted_ = backupWanted_ || backup;
      failed_ = true;
      error_ = "cannot write: " + reason;
      retryWanted_ = false;
      if (!reported_) {
        reported_ = true;
        reports_.push_back("key-value store " + file_.string() + ": " + error_ +
                           "; values are kept in memory for this run");
      }
    }
    (void)copied;
    written_.notify_all();
  }
}

bool KeyValueStore::Flush() {
  if (memoryOnly_) {
    pending_.clear();
    renames_.clear();
    clearPending_ = false;
    return true;
  }
  if (writer_.joinable()) {
    // The writer takes the change from here; a change after a failure tries again, as a
    // write on this thread would.
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queuedRevision_ = revision_;
      retryWanted_ = true;
    }
    wake_.notify_one();
    DeliverReports();
    return !Failed();
  }
  if (!db_) return false;
  if (!HasWork()) return !failed_;
  std::string reason;
  if (!WriteChanges(clearPending_, renames_, pending_, reason)) {
    Fail("cannot write: " + reason);
    return false;
  }
  pending_.clear();
  renames_.clear();
  clearPending_ = false;
  failed_ = false;
  error_.clear();
  return true;
}

bool KeyValueStore::WriteChanges(
    bool clearAll, const std::vector<std::pair<std::string, std::string>>& renames,
    const std::map<std::string, std::optional<Value>, std::less<>>& changes, std::string& reason) {
  if (!db_) {
    reason = "the file is not open";
    return false;
  }
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  if (ok && clearAll) ok = Exec(db_, "DELETE FROM kv");
  if (ok && !renames.empty()) {
    Statement clear(db_, "DELETE FROM kv WHERE key = ?1");
    Statement rename(db_, "UPDATE kv SET key = ?2 WHERE key = ?1");
    ok = clear && rename;
    for (auto it = renames.begin(); ok && it != renames.end(); ++it) {
      // The new key is free in memory; a row the store never loaded (no value) gives way.
      sqlite3_reset(clear.get());
      sqlite3_reset(rename.get());
      ok = clear.BindText(1, it->second) && clear.Run() && rename.BindText(1, it->first) &&
           rename.BindText(2, it->second) && rename.Run();
    }
  }
  if (ok && !changes.empty()) {
    Statement upsert(db_,
                     "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement remove(db_, "DELETE FROM kv WHERE key = ?1");
    ok = upsert && remove;
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
      const std::optional<Value>& change = it->second;
      Statement& s = change ? upsert : remove;
      sqlite3_reset(s.get());
      sqlite3_clear_bindings(s.get());
      ok = s.BindText(1, it->first);
      if (ok && change) {
        if (const int* i = std::get_if<int>(&*change)) {
          ok = sqlite3_bind_int64(s.get(), 2, *i) == SQLITE_OK;
        } else {
          ok = s.BindText(2, std::get<std::string>(*change));
        }
      }
      ok = ok && s.Run();
    }
  }
  if (ok) ok = Exec(db_, "COMMIT");
  if (!ok) {
    reason = Reason(db_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    return false;
  }
  return true;
}

void KeyValueStore::Fail(const std::string& what) {
  failed_ = true;
  error_ = what;
  if (reported_) return;
  reported_ = true;
  Report("key-value store " + (file_.empty() ? std::string("(none)") : file_.string()) + ": " +
         what + "; values are kept in memory for this run");
}

void KeyValueStore::Say(const std::string& line) {
  if (writer_.joinable() && std::this_thread::get_id() == writer_.get_id()) {
    std::lock_guard<std::mutex> lock(mutex_);
    reports_.push_back(line);
    return;
  }
  Report(line);
}

void KeyValueStore::Report(const std::string& line) const {
  if (warn_) {
    warn_(line);
  } else {
    Diagnostics::Warn(line);
  }
}

}  // namespace engine
