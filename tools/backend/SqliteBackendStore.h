#pragma once

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "backend/BackendStore.h"
#include "engine/core/Result.h"

struct sqlite3;

namespace salvo::backend {

// The store in one SQLite file: one connection, every call under one lock (the HTTP server's
// handlers run on worker threads), every statement prepared with bound parameters.
class SqliteBackendStore final : public BackendStore {
 public:
  // Opens (or creates) `file` with its tables; the error names the file.
  static engine::Result<std::unique_ptr<SqliteBackendStore>> Open(
      const std::filesystem::path& file);
  ~SqliteBackendStore() override;

  void CountTokenRequest() override;
  std::string UserForDevice(const std::string& udid, std::int64_t now) override;
  void AddTokens(const std::string& accessHash, const std::string& refreshHash,
                 const std::string& userId, std::int64_t expiresAt) override;
  std::optional<Token> FindAccess(const std::string& accessHash) override;
  std::optional<std::string> SpendRefresh(const std::string& refreshHash) override;
  void AddVisit(const std::string& userId, const std::string& timeZone, const std::string& lang,
                std::int64_t at) override;
  void Add(const Record& record) override;
  Summary ReadSummary() override;

 private:
  explicit SqliteBackendStore(sqlite3* db) : db_(db) {}

  std::mutex mutex_;
  sqlite3* db_;
};

}  // namespace salvo::backend
