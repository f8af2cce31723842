#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace salvo::backend {

// What the reference backend keeps, behind one small interface so that the store can change
// (SQLite for one process; a shared database for many, see docs/BACKEND.md) without the
// server's rules changing. Tokens reach the store only as their hashes. Calls may come from
// several threads; each store serialises its own access. A failure of the store throws
// std::runtime_error, which the server answers with a 500.
class BackendStore {
 public:
  struct Token {
    std::string userId;
    std::int64_t expiresAt = 0;  // seconds since the epoch
  };

  // A device registration or an event, with the user it belongs to ("" when the request
  // carried no access token) and its query values.
  struct Record {
    std::string kind;  // "device", "start_level", "end_level", "event_fails", ...
    std::string userId;
    std::map<std::string, std::string> values;
    std::int64_t at = 0;
  };

  struct LevelCounts {
    std::int64_t started = 0;
    std::map<std::string, std::int64_t> finished;  // by status: "won", "lose"
  };

  struct Summary {
    std::int64_t tokenRequests = 0;
    std::int64_t visits = 0;
    std::int64_t devices = 0;
    std::map<std::string, std::int64_t> events;  // by kind
    std::map<std::string, LevelCounts> levels;   // by level number as sent
    std::vector<std::string> campaigns;          // distinct, in first arrival order
  };

  virtual ~BackendStore() = default;

  virtual void CountTokenRequest() = 0;
  // The user of a device id, made on its first token.
  virtual std::string UserForDevice(const std::string& udid, std::int64_t now) = 0;
  virtual void AddTokens(const std::string& accessHash, const std::string& refreshHash,
                         const std::string& userId, std::int64_t expiresAt) = 0;
  virtual std::optional<Token> FindAccess(const std::string& accessHash) = 0;
  // Spends a refresh token: its user, or nothing when it is unknown or already spent.
  virtual std::optional<std::string> SpendRefresh(const std::string& refreshHash) = 0;
  virtual void AddVisit(const std::string& userId, const std::string& timeZone,
                        const std::string& lang, std::int64_t at) = 0;
  virtual void Add(const Record& record) = 0;
  virtual Summary ReadSummary() = 0;
};

}  // namespace salvo::backend
