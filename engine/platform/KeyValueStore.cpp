/*
 * Keeps int and string values in memory and copies each change to an SQLite file. Reads look only
 * at values_. A change goes into values_ and pending_, and Flush writes pending_ in one
 * transaction; what cannot be written stays there and goes with the next Flush. An empty optional
 * in pending_ means delete the key, and clearPending_ means empty the table first. When the file
 * cannot be opened or written, the store goes on from memory with the reason in error_.
 */
#include "engine/platform/KeyValueStore.h"

#include <sqlite3.h>

#include <climits>
#include <cstdio>
#include <system_error>

#include "engine/platform/DataFolder.h"

namespace engine {

namespace {

// A statement that finalises itself. Text always goes in through bound parameters.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) {
    // A failed prepare leaves stmt_ null, which the bool test shows; finalising a null statement
    // does nothing.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  explicit operator bool() const { return stmt_ != nullptr; }
  sqlite3_stmt* get() const { return stmt_; }
  bool BindText(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the view need not outlive the call.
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

}  // namespace

// With memoryOnly_ set, Flush drops the pending changes and reports success.
KeyValueStore::KeyValueStore() : memoryOnly_(true) {}

KeyValueStore::KeyValueStore(std::filesystem::path file, Warn warn, Access access)
    : file_(std::move(file)), warn_(std::move(warn)) {
  Open(access);
}

KeyValueStore::~KeyValueStore() {
  // A last try for changes that earlier writes could not store.
  if (db_ && (clearPending_ || !pending_.empty())) Flush();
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
  if (OpenDatabase(access, reason) && Load(reason)) return;
  // Asked before Close, which sets db_ to null and so loses the error code.
  bool broken = IsNotADatabase(db_);
  Close();
  // Load may have read some rows before it failed.
  values_.clear();
  if (broken && access == Access::READ_WRITE) {
    MoveAside();
    if (!failed_ && OpenDatabase(access, reason) && Load(reason)) return;
    Close();
    values_.clear();
  } else if (access == Access::READ_WRITE) {
    // Not writable (a read-only file or folder): still give what it holds.
    std::string ignored;
    // The second attempt has its own string, so that reason still says why writing was not
    // possible.
    if (OpenDatabase(Access::READ_ONLY, ignored) && Load(ignored)) {
      Fail(reason);
      return;
    }
    Close();
    values_.clear();
  }
  // MoveAside may already have failed with a more exact reason.
  if (!failed_) Fail(reason);
}

bool KeyValueStore::OpenDatabase(Access access, std::string& reason) {
  int flags = access == Access::READ_ONLY ? SQLITE_OPEN_READONLY
                                          : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  flags |= SQLITE_OPEN_NOMUTEX;  // main thread only
  // SQLite usually hands back a handle even when opening fails; it holds the message, and the
  // caller must still Close it.
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    reason = Reason(db_);
    return false;
  }
  // Plain result codes, so that IsNotADatabase can compare them directly.
  sqlite3_extended_result_codes(db_, 0);
  // Another copy of the game may hold the file for a moment; never wait long on a frame.
  sqlite3_busy_timeout(db_, 200);
  if (access == Access::READ_WRITE) {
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
    // The byte count is passed, so a key with a zero byte inside is kept whole.
    std::string key(keyText ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(row, 0)));
    switch (sqlite3_column_type(row, 1)) {
      case SQLITE_INTEGER: {
        sqlite3_int64 v = sqlite3_column_int64(row, 1);
        // An integer beyond the range of int is clamped: 3000000000 is read as 2147483647.
        values_[key] = static_cast<int>(v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : v);
        break;
      }
      case SQLITE_NULL:
        break;
      // Real numbers and blobs are read as text too: 1.5 becomes the string "1.5".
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

void KeyValueStore::MoveAside() {
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path aside = file_;
    aside += ".corrupt." + std::to_string(n);
    // A rename would replace an existing file, so the first free number from 1 to 999 is taken.
    if (std::filesystem::exists(aside, ec)) continue;
    std::filesystem::rename(file_, aside, ec);
    if (ec) break;
    // A log of the broken file belongs to it, not to the fresh one.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      std::filesystem::path side = file_, sideAside = aside;
      side += suffix;
      sideAside += suffix;
      std::error_code ignored;
      if (std::filesystem::exists(side, ignored)) std::filesystem::rename(side, sideAside, ignored);
    }
    Report("key-value store " + file_.string() + " was not a database; kept it as " +
           aside.string() + " and started a new one");
    return;
  }
  Fail("not a database, and it cannot be moved aside");
}

int KeyValueStore::GetInt(std::string_view key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end()) return fallback;
  // A value of the other type gives the fallback; nothing is converted.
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
  pending_.insert_or_assign(std::string(key), std::optional<Value>(value));
  Flush();
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  ++revision_;
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  pending_.insert_or_assign(std::string(key), std::optional<Value>(std::string(value)));
  Flush();
}

bool KeyValueStore::HasKey(std::string_view key) const {
  return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  ++revision_;
  if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
  pending_.insert_or_assign(std::string(key), std::nullopt);
  Flush();
}

void KeyValueStore::DeleteAll() {
  ++revision_;
  values_.clear();
  // Older changes are void after a clear. If this Flush fails and SetInt adds b later, the next
  // Flush empties the table and then writes b alone.
  pending_.clear();
  clearPending_ = true;
  Flush();
}

bool KeyValueStore::Save() {
  return Flush();
}

bool KeyValueStore::Flush() {
  if (memoryOnly_) {
    pending_.clear();
    clearPending_ = false;
    return true;
  }
  if (!db_) return false;
  // With nothing to write, the result tells whether an earlier failure still stands.
  if (!clearPending_ && pending_.empty()) return !failed_;
  // Takes the write lock at once, so a file held by another process fails here, after the busy
  // timeout, before any change is made.
  bool ok = Exec(db_, "BEGIN IMMEDIATE");
  if (ok && clearPending_) ok = Exec(db_, "DELETE FROM kv");
  if (ok && !pending_.empty()) {
    Statement upsert(db_,
                     "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                     "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
    Statement remove(db_, "DELETE FROM kv WHERE key = ?1");
    ok = upsert && remove;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
      const std::optional<Value>& change = it->second;
      Statement& s = change ? upsert : remove;
      // Both statements are reused in the loop, and one that has run must be reset before it is
      // bound again.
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
    // Read before the ROLLBACK, which would replace the message. Some errors end the transaction
    // by themselves; autocommit is then on again and there is nothing to roll back.
    std::string reason = Reason(db_);
    if (!sqlite3_get_autocommit(db_)) Exec(db_, "ROLLBACK");
    Fail("cannot write: " + reason);
    return false;
  }
  pending_.clear();
  clearPending_ = false;
  failed_ = false;
  error_.clear();
  return true;
}

// The first failure is reported; later ones just replace error_. A Flush that commits clears
// failed_ and error_ but leaves reported_ set.
void KeyValueStore::Fail(const std::string& what) {
  failed_ = true;
  error_ = what;
  if (reported_) return;
  reported_ = true;
  Report("key-value store " + (file_.empty() ? std::string("(none)") : file_.string()) + ": " +
         what + "; values are kept in memory for this run");
}

void KeyValueStore::Report(const std::string& line) const {
  if (warn_) {
    warn_(line);
  } else {
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace engine
