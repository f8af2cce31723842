/*
 * Builds one complete object of remote values per group from the defaults file and the optional
 * groups file. All checking happens while loading: after a success there is at least one group,
 * and each holds exactly the defaults' keys, with an integer or a boolean under each. The first
 * problem ends the load with an error, so a half-read set of groups is never returned.
 */
#include "backend/RemoteGroups.h"

#include "content/JsonText.h"

namespace salvo::backend {

namespace {

using Json = nlohmann::ordered_json;

engine::Result<Json> ReadJson(const std::filesystem::path& file) {
  engine::Result<std::string> text = ReadTextFile(file);
  if (!text.Ok()) return text.Error();
  engine::Result<Json> json = ParseJsonText<Json>(*text, false);
  if (!json.Ok())
    return engine::Error{file.string(), json.Error().place,
                         "not valid JSON: " + json.Error().message};
  return json;
}

// A default of true refuses an override of 1, and a default of 5 refuses false or 5.5.
bool SameKind(const Json& a, const Json& b) {
  if (a.is_boolean() || b.is_boolean()) return a.is_boolean() && b.is_boolean();
  return a.is_number_integer() && b.is_number_integer();
}

}  // namespace

std::uint32_t RemoteGroups::Fnv1a32(std::string_view bytes) {
  std::uint32_t h = 2166136261u;
  for (char c : bytes) {
    // Where char is signed, a byte such as 0xC3 would widen to 0xFFFFFFC3 and disturb the upper
    // bits of the hash; the cast keeps it at 0xC3.
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

engine::Result<RemoteGroups> RemoteGroups::Load(const std::filesystem::path& defaultsFile) {
  return Load(defaultsFile, {});
}

engine::Result<RemoteGroups> RemoteGroups::Load(const std::filesystem::path& defaultsFile,
                                                const std::filesystem::path& groupsFile) {
  engine::Result<Json> defaults = ReadJson(defaultsFile);
  if (!defaults.Ok()) return defaults.Error();
  if (!defaults->is_object() || defaults->empty())
    return engine::Error{defaultsFile.string(), "", "expected an object of remote values"};
  for (const auto& [key, value] : defaults->items()) {
    if (!value.is_boolean() && !value.is_number_integer())
      return engine::Error{defaultsFile.string(), "/" + key, "expected an integer or a boolean"};
  }
  RemoteGroups groups;
  if (groupsFile.empty()) {
    // GroupOf divides by the number of groups, so the defaults must stand as a group of their own
    // here.
    groups.groups_.push_back(*defaults);
    return groups;
  }
  engine::Result<Json> list = ReadJson(groupsFile);
  if (!list.Ok()) return list.Error();
  if (!list->is_array() || list->empty())
    return engine::Error{groupsFile.string(), "", "expected a non-empty array of groups"};
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& group = (*list)[i];
    const std::string at = "/" + std::to_string(i);
    if (!group.is_object())
      return engine::Error{groupsFile.string(), at, "expected an object of remote values"};
    // Starting from a full copy lets a group name only what it changes. Assigning to a key that
    // exists keeps its position, which preserves the defaults' order.
    Json values = *defaults;
    for (const auto& [key, value] : group.items()) {
      if (!defaults->contains(key))
        return engine::Error{groupsFile.string(), at + "/" + key, "not a remote key"};
      if (!SameKind(value, (*defaults)[key]))
        return engine::Error{
            groupsFile.string(), at + "/" + key,
            (*defaults)[key].is_boolean() ? "expected a boolean" : "expected an integer"};
      values[key] = value;
    }
    groups.groups_.push_back(std::move(values));
  }
  return groups;
}

}  // namespace salvo::backend
