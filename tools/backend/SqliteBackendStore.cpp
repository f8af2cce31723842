/*
 * Keeps users, token hashes, visits and reported records in SQLite tables and counts them up again
 * for the summary. Open makes the connection and the tables; after that each public call takes the
 * mutex, prepares its statements, binds, steps and lets them finalise on leaving. An SQLite error
 * inside a call surfaces as a std::runtime_error thrown by Statement, whereas Open returns its
 * errors as a Result. Records are stored as JSON text, so new kinds and fields need no change to
 * the tables.
 */
#include "backend/SqliteBackendStore.h"

#include <sqlite3.h>

#include <random>
#include <stdexcept>
#include <utility>

#include <nlohmann/json.hpp>

namespace salvo::backend {

namespace {

using Json = nlohmann::json;

// Runs at each opening, so each table is made only if absent and existing rows stay. The UNIQUE
// columns hold one user per device id and one row per refresh hash. The integer ids of records
// rise in the order of insertion, which ReadSummary relies on.
constexpr const char* kSchema = R"(
PRAGMA journal_mode = WAL;
CREATE TABLE IF NOT EXISTS counters (name TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS users (
  id TEXT PRIMARY KEY, udid TEXT NOT NULL UNIQUE, created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS tokens (
  access_hash TEXT PRIMARY KEY, refresh_hash TEXT NOT NULL UNIQUE,
  user_id TEXT NOT NULL, expires_at INTEGER NOT NULL, refresh_spent INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS visits (
  id INTEGER PRIMARY KEY, user_id TEXT NOT NULL, time_zone TEXT, lang TEXT, at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS records (
  id INTEGER PRIMARY KEY, kind TEXT NOT NULL, user_id TEXT NOT NULL, fields TEXT NOT NULL,
  at INTEGER NOT NULL);
)";

// One prepared statement, finalised on every path.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) : db_(db) {
    // Throwing from the constructor skips the destructor, but nothing leaks: SQLite leaves stmt_
    // null when preparing fails.
    if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) Fail();
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  // A copy would finalise the same statement twice.
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // SQLITE_TRANSIENT makes SQLite take its own copy, so a temporary string may be bound, as
  // Increment does. Bind indexes count from 1, while the columns of Text and Int count from 0.
  Statement& Bind(int index, const std::string& text) {
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
      Fail();
    return *this;
  }
  Statement& Bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail();
    return *this;
  }
  // True while there is a row.
  bool Step() {
    // Anything but a row or a normal end throws, including a database still locked when the busy
    // timeout runs out.
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  std::string Text(int column) const {
    // A NULL column reads as an empty string. The byte count is asked for after the text, so that
    // it is the length of the UTF-8 form, and it keeps any zero bytes inside the value.
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(stmt_, column)))
                : std::string();
  }
  std::int64_t Int(int column) const { return sqlite3_column_int64(stmt_, column); }

 private:
  [[noreturn]] void Fail() const {
    throw std::runtime_error(std::string("the store: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_;
  sqlite3_stmt* stmt_ = nullptr;
};

// Gives "u" and 32 hex digits: four draws, eight digits from each, lowest four bits first. A draw
// of 0x0000001a adds "a1000000".
std::string NewUserId() {
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id = "u";
  for (int i = 0; i < 4; ++i) {
    unsigned int bits = random();
    for (int n = 0; n < 8; ++n, bits >>= 4)
      id += kHex[bits & 0xf];
  }
  return id;
}

// One statement covers both cases: the first call inserts the row with 1, later ones raise it. The
// temporary Statement is finalised at the end of the expression.
void Increment(sqlite3* db, const char* name) {
  Statement(db,
            "INSERT INTO counters (name, value) VALUES (?1, 1) "
            "ON CONFLICT(name) DO UPDATE SET value = value + 1")
      .Bind(1, std::string(name))
      .Step();
}

}  // namespace

engine::Result<std::unique_ptr<SqliteBackendStore>> SqliteBackendStore::Open(
    const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  // NOMUTEX turns off SQLite's own lock on the connection, so two threads must not use it at once;
  // mutex_ sees to that.
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. The message belongs to it, so it
    // is copied before the close.
    std::string why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return engine::Error{file.string(), "", "cannot open the database: " + why};
  }
  // Waits up to two seconds for a lock held by another connection, such as a summary run beside a
  // live server, before giving up.
  sqlite3_busy_timeout(db, 2000);
  char* message = nullptr;
  // SQLite reads the file's content lazily, so a file that is no database is found out here rather
  // than at the opening.
  if (sqlite3_exec(db, kSchema, nullptr, nullptr, &message) != SQLITE_OK) {
    std::string why = message ? message : "unknown error";
    sqlite3_free(message);
    sqlite3_close(db);
    return engine::Error{file.string(), "", "not a backend database: " + why};
  }
  return std::unique_ptr<SqliteBackendStore>(new SqliteBackendStore(db));
}

SqliteBackendStore::~SqliteBackendStore() {
  sqlite3_close(db_);
}

void SqliteBackendStore::CountTokenRequest() {
  std::lock_guard lock(mutex_);
  Increment(db_, "token_requests");
}

std::string SqliteBackendStore::UserForDevice(const std::string& udid, std::int64_t now) {
  // The lock spans the lookup and the insert. Otherwise two threads asking for the same new device
  // could both find nothing, and the second insert would break the UNIQUE rule on udid.
  std::lock_guard lock(mutex_);
  {
    Statement find(db_, "SELECT id FROM users WHERE udid = ?1");
    find.Bind(1, udid);
    if (find.Step()) return find.Text(0);
  }
  const std::string id = NewUserId();
  Statement(db_, "INSERT INTO users (id, udid, created_at) VALUES (?1, ?2, ?3)")
      .Bind(1, id)
      .Bind(2, udid)
      .Bind(3, now)
      .Step();
  return id;
}

void SqliteBackendStore::AddTokens(const std::string& accessHash, const std::string& refreshHash,
                                   const std::string& userId, std::int64_t expiresAt) {
  std::lock_guard lock(mutex_);
  Statement(db_,
            "INSERT INTO tokens (access_hash, refresh_hash, user_id, expires_at) "
            "VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, accessHash)
      .Bind(2, refreshHash)
      .Bind(3, userId)
      .Bind(4, expiresAt)
      .Step();
}

std::optional<BackendStore::Token> SqliteBackendStore::FindAccess(const std::string& accessHash) {
  std::lock_guard lock(mutex_);
  Statement find(db_, "SELECT user_id, expires_at FROM tokens WHERE access_hash = ?1");
  find.Bind(1, accessHash);
  // Expiry is not judged here: a token past its time still comes back, with the time for the
  // caller to compare.
  if (!find.Step()) return std::nullopt;
  return Token{find.Text(0), find.Int(1)};
}

std::optional<std::string> SqliteBackendStore::SpendRefresh(const std::string& refreshHash) {
  std::lock_guard lock(mutex_);
  // The test and the mark are one statement, so a refresh hash yields its user once. A second call
  // finds refresh_spent already 1, updates nothing and gets no row.
  Statement spend(db_,
                  "UPDATE tokens SET refresh_spent = 1 "
                  "WHERE refresh_hash = ?1 AND refresh_spent = 0 RETURNING user_id");
  spend.Bind(1, refreshHash);
  if (!spend.Step()) return std::nullopt;
  std::string user = spend.Text(0);
  // The user is copied out first, because stepping on invalidates the column text. Running the
  // statement to its end lets a late error throw instead of being lost when it is finalised.
  while (spend.Step()) {
  }
  return user;
}

void SqliteBackendStore::AddVisit(const std::string& userId, const std::string& timeZone,
                                  const std::string& lang, std::int64_t at) {
  std::lock_guard lock(mutex_);
  Statement(db_, "INSERT INTO visits (user_id, time_zone, lang, at) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, userId)
      .Bind(2, timeZone)
      .Bind(3, lang)
      .Bind(4, at)
      .Step();
}

void SqliteBackendStore::Add(const Record& record) {
  Json fields = Json::object();
  for (const auto& [name, value] : record.values)
    fields[name] = value;
  // A value from a link may hold any bytes: they are kept as U+FFFD rather than refused.
  const std::string text = fields.dump(-1, ' ', false, Json::error_handler_t::replace);
  // The JSON is made before the lock is taken, so other threads do not wait for it.
  std::lock_guard lock(mutex_);
  Statement(db_, "INSERT INTO records (kind, user_id, fields, at) VALUES (?1, ?2, ?3, ?4)")
      .Bind(1, record.kind)
      .Bind(2, record.userId)
      .Bind(3, text)
      .Bind(4, record.at)
      .Step();
}

BackendStore::Summary SqliteBackendStore::ReadSummary() {
  std::lock_guard lock(mutex_);
  Summary summary;
  {
    Statement counters(db_, "SELECT value FROM counters WHERE name = 'token_requests'");
    // The row appears with the first counted request; until then the total stays 0.
    if (counters.Step()) summary.tokenRequests = counters.Int(0);
  }
  {
    Statement visits(db_, "SELECT COUNT(*) FROM visits");
    if (visits.Step()) summary.visits = visits.Int(0);
  }
  Statement records(db_, "SELECT kind, fields FROM records ORDER BY id");
  while (records.Step()) {
    const std::string kind = records.Text(0);
    // With exceptions off, unreadable text gives a discarded value, which is not an object, so
    // field then returns "" for each name.
    Json fields = Json::parse(records.Text(1), nullptr, false);
    auto field = [&](const char* name) {
      if (!fields.is_object()) return std::string();
      auto it = fields.find(name);
      return it != fields.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    // Devices have a total of their own and stay out of the events by kind.
    if (kind == "device") {
      ++summary.devices;
      continue;
    }
    ++summary.events[kind];
    if (kind == "start_level") ++summary.levels[field("num")].started;
    // A record without a level number is counted under level "", and one without a status under
    // status "".
    if (kind == "end_level") ++summary.levels[field("num")].finished[field("status")];
    if (kind == "add_track") {
      // A linear search keeps the order of first arrival: a, b, a gives a, b.
      const std::string campaign = field("campaign_id");
      bool known = false;
      for (const std::string& c : summary.campaigns)
        known = known || c == campaign;
      if (!known) summary.campaigns.push_back(campaign);
    }
  }
  return summary;
}

}  // namespace salvo::backend
