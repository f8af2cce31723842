/*
 * Layers typed values from JSON sources and answers reads from the merged result. The constructor
 * loads the defaults, the cache and the override; Fetch replaces the fetched layer, but reads see
 * it only after Activate rebuilds the active map. Callbacks are queued and run only in
 * DispatchCompletions, so the owner has to keep calling it. A source that fails is reported and
 * leaves its layer as it was.
 */
#include "services/RemoteConfigService.h"

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "content/AtomicFile.h"
#include "content/JsonText.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/AssetFolder.h"
#include "engine/platform/HttpUrl.h"
#include "util/Quoted.h"

namespace salvo {

using Json = nlohmann::json;

namespace {

RemoteValue FromJson(const Json& j, const std::string& source) {
  if (j.is_boolean()) return RemoteValue::Boolean(j.get<bool>(), source);
  // Has to come before the integer test, because the library counts unsigned numbers as integers
  // too. For example, 18446744073709551615 becomes -1 here.
  if (j.is_number_unsigned()) {
    // Above INT64_MAX the service's 64-bit integer wraps (two's complement), as it would on
    // a platform that hands out signed longs.
    return RemoteValue::Integer(static_cast<std::int64_t>(j.get<std::uint64_t>()), source);
  }
  if (j.is_number_integer()) return RemoteValue::Integer(j.get<std::int64_t>(), source);
  if (j.is_number_float()) return RemoteValue::Real(j.get<double>(), source);
  if (j.is_string()) return RemoteValue::Text(j.get<std::string>(), source);
  // Null, arrays and objects are kept as Other rather than dropped, so a type check or a read can
  // still name their source.
  return RemoteValue::Other(source);
}

}  // namespace

std::filesystem::path RemoteConfigService::DefaultDefaultsPath() {
  return engine::AssetFolder::Path() / "config" / "remote_defaults.json";
}

std::string RemoteConfigService::FetchUrl(std::string_view domain, std::string_view deviceId) {
  std::string url(domain);
  url += "remote-config?device_id=";
  // Only the id is escaped, so an & or = inside it cannot begin another parameter.
  url += engine::HttpQueryEscape(deviceId);
  return url;
}

// An address that does not parse counts as not reserved, and the parser's reason is dropped.
bool RemoteConfigService::IsReservedAddress(std::string_view address) {
  std::string why;
  std::optional<engine::HttpUrlParts> parts = engine::ParseHttpUrl(address, why);
  return parts && engine::IsReservedHostName(parts->host);
}

// The cut at the question mark keeps the device id out of the log lines; without one, find gives
// npos and substr keeps the whole address. It reads options_, which must therefore stay declared
// before fetchSource_.
RemoteConfigService::RemoteConfigService(Options options)
    : options_(std::move(options)),
      fetchSource_(options_.fetchUrl.substr(0, options_.fetchUrl.find('?'))) {
  // The defaults have to be loaded before the cache, because CheckTypes compares the cached values
  // with them.
  LoadFile(options_.defaultsFile, true, "remote values fall back to 0 and false", defaults_);
  if (!options_.cacheFile.empty()) {
    // Loaded aside, so that a cache refused by the type check leaves the fetched layer empty.
    Values cached;
    if (LoadFile(options_.cacheFile, false, "earlier fetched values ignored", cached)) {
      if (engine::Result<void> typed = CheckTypes(cached, options_.cacheFile.string()); typed.Ok())
        fetched_ = std::move(cached);
      else
        Report(typed.Error().ToString() + "; earlier fetched values ignored");
    }
  }
  // A developer's override holds from the start: also when the game opens without an
  // answer from the backend.
  if (!options_.overrideFile.empty())
    LoadFile(options_.overrideFile, true, "override ignored", overrides_);
  // Until the first activation the reads answer with what was active last time we ran.
  active_ = defaults_;
  // Later layers overwrite key by key: a key with 5 in the defaults, 7 in the cache and 9 in the
  // override reads as 9. A key that only one layer has is kept.
  for (const auto& [key, value] : fetched_)
    active_[key] = value;
  for (const auto& [key, value] : overrides_)
    active_[key] = value;
}

void RemoteConfigService::Report(std::string_view line) const {
  if (options_.warn) {
    options_.warn(line);
  } else {
    engine::Diagnostics::Warn(line);
  }
}

bool RemoteConfigService::LoadFile(const std::filesystem::path& file, bool required,
                                   std::string_view onFailure, Values& out) const {
  std::error_code ec;
  // The error_code overload does not throw; it returns false on an error, so an optional file
  // whose state cannot be read counts as absent.
  if (!required && !std::filesystem::exists(file, ec)) return false;
  engine::Result<Values> read = ReadValues(file);
  if (!read.Ok()) {
    Report(read.Error().ToString() + "; " + std::string(onFailure));
    return false;
  }
  // Written only on success, so after a failure the caller's map is as it was.
  out = std::move(read).Value();
  return true;
}

engine::Result<RemoteConfigService::Values> RemoteConfigService::ReadValues(
    const std::filesystem::path& file) {
  engine::Result<std::string> text = ReadTextFile(file);
  if (!text.Ok()) return text.Error();
  return ParseValues(text.Value(), file.string());
}

engine::Result<RemoteConfigService::Values> RemoteConfigService::ParseValues(
    std::string_view text, const std::string& source) {
  engine::Result<Json> doc = ParseJsonText<Json>(text, /*ignoreComments=*/false);
  if (!doc.Ok())
    return engine::Error{source, "", "not valid JSON (" + NotJsonDetail(doc.Error()) + ")"};
  if (!doc->is_object())
    return engine::Error{source, "", "expected a JSON object of remote values"};
  Values values;
  for (const auto& [key, value] : doc->items())
    values[key] = FromJson(value, source);
  return values;
}

// Only integer and boolean defaults put a demand on a value; keys unknown to the defaults pass.
// What counts is whether the value converts, not whether its kind is equal. The first mismatch
// refuses the whole set.
engine::Result<void> RemoteConfigService::CheckTypes(const Values& values,
                                                     const std::string& source) const {
  for (const auto& [key, value] : values) {
    auto def = defaults_.find(key);
    if (def == defaults_.end()) continue;
    if (def->second.kind == RemoteValue::EKind::INTEGER && !value.AsLong())
      return engine::Error{source, "key " + Quote(key), "expected an integer"};
    if (def->second.kind == RemoteValue::EKind::BOOLEAN && !value.AsBoolean())
      return engine::Error{source, "key " + Quote(key), "expected a boolean"};
  }
  return {};
}

void RemoteConfigService::WriteCache(const std::string& body) const {
  if (options_.cacheFile.empty()) return;
  std::error_code ec;
  // The error code is not looked at; the result of the write below decides what is reported.
  std::filesystem::create_directories(options_.cacheFile.parent_path(), ec);
  // The old cache or the whole new one, never half of it, whatever stops the program.
  if (engine::Result<void> written = AtomicFile::Write(options_.cacheFile, body); !written.Ok())
    Report(written.Error().ToString() + "; the fetched values are not kept for the next start");
}

void RemoteConfigService::CheckAndFixDependencies(std::function<void(EDependencyStatus)> done) {
  // The one thing the service needs is a backend to ask.
  const EDependencyStatus status = options_.domain.empty() ? EDependencyStatus::UNAVAILABLE_MISSING
                                                           : EDependencyStatus::AVAILABLE;
  // The status is already known, but it is posted so that the callback never runs inside this
  // call.
  Post([done = std::move(done), status] {
    if (done) done(status);
  });
}

void RemoteConfigService::Fetch(double /*cacheExpirationSeconds*/,
                                std::function<void(bool fetched)> done) {
  // Every fetch asks afresh (the cache only covers a failed fetch), so the expiration has
  // nothing to decide here.
  auto finish = [this, done = std::move(done)](bool fetched) mutable {
    // Moves the callback into the queue, so finish is good for one call; each path below calls it
    // at most once.
    Post([done = std::move(done), fetched] {
      if (done) done(fetched);
    });
  };

  if (options_.fetchUrl.empty()) {
    // With no address there is nothing to ask: this counts as success, and the fetched layer stays
    // as it is.
    finish(true);
    return;
  }
  if (!options_.fetcher) {
    Report("remote config: no way to fetch " + fetchSource_ + "; keeping earlier values");
    finish(false);
    return;
  }
  // The request may complete after this service is gone; then nothing is touched.
  std::weak_ptr<int> alive = life_;
  options_.fetcher(options_.fetchUrl, [this, alive, finish = std::move(finish)](
                                          bool ok, std::string bodyOrReason) mutable {
    // The service holds the owning pointer, so the weak one expires with it. This test must stay
    // ahead of any use of a member, including finish, which posts to the queue.
    if (alive.expired()) return;
    bool fetched = false;
    if (!ok) {
      Report("remote config: fetch from " + fetchSource_ + " failed (" + bodyOrReason +
             "); keeping earlier values");
    } else if (engine::Result<Values> parsed = ParseValues(bodyOrReason, fetchSource_);
               !parsed.Ok()) {
      Report(parsed.Error().ToString() + "; keeping earlier values");
    } else if (engine::Result<void> typed = CheckTypes(parsed.Value(), fetchSource_); !typed.Ok()) {
      Report(typed.Error().ToString() + "; keeping earlier values");
    } else {
      // Reached only when the body parsed and passed the type check. The raw body is what gets
      // cached, so the next start puts it through the same two steps.
      fetched_ = std::move(parsed).Value();
      WriteCache(bodyOrReason);
      fetched = true;
    }
    finish(fetched);
  });
}

void RemoteConfigService::Activate(std::function<void()> done) {
  // Rebuilt from the defaults instead of patched, so a key missing from the latest fetch goes back
  // to its default and does not keep an older fetched value.
  Values active = defaults_;
  for (const auto& [key, value] : fetched_)
    active[key] = value;
  for (const auto& [key, value] : overrides_)
    active[key] = value;
  active_ = std::move(active);
  Post([done = std::move(done)] {
    if (done) done();
  });
}

void RemoteConfigService::WarnOnce(std::string_view key, const std::string& line) const {
  // Both getters share this set and nothing clears it, so a key is reported once in the service's
  // life, even if it is later read as the other type.
  if (warnedKeys_.count(key)) return;
  warnedKeys_.insert(std::string(key));
  Report(line);
}

std::int64_t RemoteConfigService::GetLongValue(std::string_view key) const {
  // The map's transparent comparison finds a string_view key without building a string.
  auto it = active_.find(key);
  if (it == active_.end()) {
    WarnOnce(key, "remote config: no value for " + Quote(key) + "; using 0");
    return 0;
  }
  if (std::optional<std::int64_t> v = it->second.AsLong()) return *v;
  WarnOnce(key, it->second.source + ": key " + Quote(key) + ": expected an integer; using 0");
  return 0;
}

bool RemoteConfigService::GetBooleanValue(std::string_view key) const {
  auto it = active_.find(key);
  if (it == active_.end()) {
    WarnOnce(key, "remote config: no value for " + Quote(key) + "; using false");
    return false;
  }
  if (std::optional<bool> v = it->second.AsBoolean()) return *v;
  WarnOnce(key, it->second.source + ": key " + Quote(key) + ": expected a boolean; using false");
  return false;
}

void RemoteConfigService::DispatchCompletions() {
  std::vector<std::function<void()>> ready;
  // Swapped out first, since a callback may call Fetch or Activate, which post again. Those
  // completions run at the next dispatch, and the loop's vector does not change under it.
  ready.swap(pending_);
  for (auto& fn : ready)
    fn();
}

}  // namespace salvo
