#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Result.h"

namespace salvo::backend {

// The remote values the backend serves: the shipped defaults, and variant groups that each
// change some of them. A player's group is FNV-1a (32 bits) of their device id modulo the
// number of groups, so it is the same on every fetch and a test can work it out.
class RemoteGroups {
 public:
  // Only the defaults: one group.
  static engine::Result<RemoteGroups> Load(const std::filesystem::path& defaultsFile);
  // `groupsFile`: a JSON array of objects, each overriding some keys of the defaults with
  // values of the defaults' types. Errors name the file and the place, never the value.
  static engine::Result<RemoteGroups> Load(const std::filesystem::path& defaultsFile,
                                           const std::filesystem::path& groupsFile);

  static std::uint32_t Fnv1a32(std::string_view bytes);

  std::size_t Count() const { return groups_.size(); }
  std::size_t GroupOf(std::string_view deviceId) const {
    return Fnv1a32(deviceId) % groups_.size();
  }
  // Every key, in the defaults' order, with the group's values.
  const nlohmann::ordered_json& Values(std::size_t group) const { return groups_[group]; }

 private:
  std::vector<nlohmann::ordered_json> groups_;
};

}  // namespace salvo::backend
