/*
 * Reads the ad inventory JSON into an AdInventory and turns creative names into file paths. Load
 * checks the top-level members itself and passes each ad kind's object to ReadKind, whose checks
 * throw R::Failure at the first fault. Load catches that failure per kind, so only that kind stays
 * off. When R::Load itself reports an error, the whole result is dropped for a default inventory
 * with no kind enabled.
 */
#include "services/AdInventory.h"

#include <string_view>

#include "content/JsonReader.h"
#include "engine/core/Diagnostics.h"
#include "engine/platform/AssetFolder.h"

namespace salvo {

namespace {

constexpr size_t MAX_CREATIVES = 16;
constexpr size_t MAX_NAME = 64;

// Takes 1 to 64 ASCII letters, digits, '_' and '-'. With no dot or slash let through, a name from
// the JSON cannot step out of the ads folder: "../x" fails at its first character.
bool IsName(const std::string& name) {
  if (name.empty() || name.size() > MAX_NAME) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-'))
      return false;
  return true;
}

AdInventory::Kind ReadKind(const JsonReader::Json& j, const std::string& place, bool clip) {
  using R = JsonReader;
  R::Object(j, place);
  R::OnlyKnown(j, {"loadSeconds", "fill", "seconds", "creatives"}, place);
  AdInventory::Kind kind;
  kind.loadSeconds =
      R::FloatIn(R::Member(j, "loadSeconds", place), R::Child(place, "loadSeconds"), {0.0f, 60.0f});
  kind.fill = R::FloatIn(R::Member(j, "fill", place), R::Child(place, "fill"), {0.0f, 1.0f});
  // An absent "seconds" keeps the default of 5.
  if (const R::Json* seconds = R::Optional(j, "seconds"))
    kind.seconds = R::FloatIn(*seconds, R::Child(place, "seconds"), {0.5f, 60.0f});
  const std::string listPlace = R::Child(place, "creatives");
  const R::Json& list = R::ArrayOf(R::Member(j, "creatives", place), listPlace, MAX_CREATIVES);
  // An empty list must fail here: HouseAdNetwork picks a rewarded clip by index modulo the number
  // of creatives and relies on there being at least one.
  if (list.empty()) R::Fail(listPlace, "names no creative");
  for (size_t i = 0; i < list.size(); ++i) {
    std::string name = R::String(list[i], R::Child(listPlace, i));
    if (!IsName(name)) R::Fail(R::Child(listPlace, i), "not a creative name");
    std::error_code error;
    // The error_code overload does not throw. A path that cannot be examined counts as no regular
    // file, so it ends in the same failure, which names the list index.
    if (!std::filesystem::is_regular_file(AdInventory::CreativePath(name, clip), error))
      R::Fail(R::Child(listPlace, i), "no such creative in assets/ads");
    kind.creatives.push_back(std::move(name));
  }
  // Set last, once every check above has passed.
  kind.enabled = true;
  return kind;
}

}  // namespace

std::filesystem::path AdInventory::DefaultPath() {
  return engine::AssetFolder::Path() / "ads" / "inventory.json";
}

std::filesystem::path AdInventory::CreativePath(const std::string& name, bool clip) {
  if (!IsName(name)) return {};
  return engine::AssetFolder::Path() / "ads" / (name + (clip ? ".mp4" : ".png"));
}

AdInventory AdInventory::Load(const std::filesystem::path& file) {
  using R = JsonReader;
  AdInventory inventory;
  const std::string fileName = file.filename().string();
  engine::Result<void> read = R::Load(file, [&](const R::Json& j) {
    R::Object(j, "");
    R::OnlyKnown(j, {"seed", "interstitial", "rewarded", "banner", "reward"}, "");
    inventory.seed = static_cast<std::uint32_t>(
        R::IntIn(R::Member(j, "seed", ""), "/seed", {0.0f, 2147483647.0f}));
    if (const R::Json* reward = R::Optional(j, "reward")) {
      R::Object(*reward, "/reward");
      R::OnlyKnown(*reward, {"name", "amount"}, "/reward");
      inventory.rewardName = R::String(R::Member(*reward, "name", "/reward"), "/reward/name");
      inventory.rewardAmount =
          R::IntIn(R::Member(*reward, "amount", "/reward"), "/reward/amount", {1.0f, 1000.0f});
    }
    // Each kind on its own: a fault in one leaves the others running.
    struct Entry {
      std::string_view key;
      // A pointer to member lets one loop fill the three fields; `clip` picks .mp4 over .png when
      // the creatives are looked up.
      Kind AdInventory::*kind;
      bool clip;
    };
    for (const Entry& e : {Entry{"interstitial", &AdInventory::interstitial, false},
                           Entry{"rewarded", &AdInventory::rewarded, true},
                           Entry{"banner", &AdInventory::banner, false}}) {
      const std::string place = "/" + std::string(e.key);
      const R::Json* kind = R::Optional(j, e.key);
      if (!kind) {
        engine::Diagnostics::Warn("ads: " + fileName + ": " + place + ": missing; no " +
                                  std::string(e.key) + " ads");
        continue;
      }
      try {
        // ReadKind builds its own Kind, so when it throws nothing is assigned and the field keeps
        // its disabled default.
        inventory.*e.kind = ReadKind(*kind, place, e.clip);
      } catch (const R::Failure& failure) {
        engine::Diagnostics::Warn("ads: " + fileName + ": " + failure.place + ": " +
                                  failure.message + "; no " + std::string(e.key) + " ads");
      }
    }
  });
  if (!read.Ok()) {
    engine::Diagnostics::Warn("ads: " + read.Error().ToString() + "; no ads");
    // A fresh object, so that values read before the error, such as the seed, are dropped too.
    return AdInventory{};
  }
  return inventory;
}

// Builds an inventory without reading or checking any file. A fill of 1 passes every time, because
// HouseAdNetwork::Draw compares it with a value below 1.
AdInventory AdInventory::Filling(float loadSeconds) {
  AdInventory inventory;
  for (Kind* kind : {&inventory.interstitial, &inventory.rewarded, &inventory.banner}) {
    kind->enabled = true;
    kind->fill = 1.0f;
    kind->loadSeconds = loadSeconds;
  }
  inventory.interstitial.seconds = 3.0f;
  inventory.rewarded.seconds = 5.0f;
  inventory.interstitial.creatives = {"interstitial_orbit_garden"};
  inventory.rewarded.creatives = {"rewarded_orbit_garden"};
  inventory.banner.creatives = {"banner_orbit_garden"};
  return inventory;
}

}  // namespace salvo
