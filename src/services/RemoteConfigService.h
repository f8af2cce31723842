#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Result.h"
#include "services/IRemoteConfigService.h"
#include "services/RemoteValue.h"

namespace salvo {

// The remote configuration of this platform: defaults from the assets, optionally values
// fetched from the game's backend (the last ones kept in a cache file in the player's data
// folder, for when a later fetch fails), and a local override file for trying variants
// (`--remote FILE`). Active values are defaults, then fetched, then override (which holds
// from the start). The service can
// start only when it has a backend address. Problems with a file or a value are reported as one
// line each and read as 0 / false; a fetched or cached object whose values do not have the
// defaults' types is refused whole, as a failed fetch.
class RemoteConfigService final : public IRemoteConfigService {
 public:
  // Completes one request of `url`: the body when `ok`, otherwise a reason.
  using FetchDone = std::function<void(bool ok, std::string bodyOrReason)>;
  using Fetcher = std::function<void(const std::string& url, FetchDone done)>;
  using Warn = std::function<void(std::string_view line)>;

  // The last fetched values, in the player's data folder.
  static constexpr const char* CACHE_FILE = "remote_values.json";

  struct Options {
    std::filesystem::path defaultsFile = DefaultDefaultsPath();
    std::filesystem::path overrideFile;  // empty: none
    std::string domain;                  // the backend's base address; empty: cannot start
    std::string fetchUrl;                // empty: nothing is fetched (see FetchUrl)
    std::filesystem::path cacheFile;     // empty: fetched values are not kept
    Fetcher fetcher;                     // how `fetchUrl` is requested
    Warn warn;                           // empty: engine::Diagnostics
  };

  // <assets>/config/remote_defaults.json.
  static std::filesystem::path DefaultDefaultsPath();
  // Where the backend at `domain` (ending with "/") answers a device's values:
  // <domain>remote-config?device_id=<the id, percent-encoded>.
  static std::string FetchUrl(std::string_view domain, std::string_view deviceId);
  // Whether the host of `address` is a name reserved for examples and tests (".example",
  // ".invalid", ".test", ".localhost" but for "localhost" itself), which no backend can have:
  // an address the shipped settings hold only as a placeholder.
  static bool IsReservedAddress(std::string_view address);

  explicit RemoteConfigService(Options options);

  void CheckAndFixDependencies(std::function<void(EDependencyStatus)> done) override;
  void DefaultAppInstance() override {}
  void Fetch(double cacheExpirationSeconds, std::function<void(bool fetched)> done) override;
  void Activate(std::function<void()> done) override;
  std::int64_t GetLongValue(std::string_view key) const override;
  bool GetBooleanValue(std::string_view key) const override;
  void DispatchCompletions() override;

 private:
  using Values = std::map<std::string, RemoteValue, std::less<>>;

  void Post(std::function<void()> fn) { pending_.push_back(std::move(fn)); }
  void Report(std::string_view line) const;
  // Reads `file` into `out`, or reports why not with what happens instead (`onFailure`): a
  // missing file when `required`, a broken one always.
  bool LoadFile(const std::filesystem::path& file, bool required, std::string_view onFailure,
                Values& out) const;
  static engine::Result<Values> ReadValues(const std::filesystem::path& file);
  // The values of a JSON object; `source` names where the text came from.
  static engine::Result<Values> ParseValues(std::string_view text, const std::string& source);
  // Fine when every value of a key the defaults hold reads as the default's type.
  engine::Result<void> CheckTypes(const Values& values, const std::string& source) const;
  void WriteCache(const std::string& body) const;
  void WarnOnce(std::string_view key, const std::string& line) const;

  Options options_;
  std::string fetchSource_;  // the fetch address without its query, for messages
  Values defaults_;
  Values fetched_;
  Values overrides_;
  Values active_;
  std::vector<std::function<void()>> pending_;
  mutable std::set<std::string, std::less<>> warnedKeys_;
  std::shared_ptr<int> life_ =
      std::make_shared<int>(0);  // lets late fetch replies tell we are gone
};

}  // namespace salvo
