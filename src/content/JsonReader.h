#pragma once

// Checked reading of content files. Included by the content loaders only: it brings in
// nlohmann-json, which stays out of headers that the rest of the game includes.

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "content/LevelRanges.h"
#include "engine/core/Result.h"

namespace salvo {

// Walks a parsed document with its place (a JSON pointer) in hand; every check that fails
// throws a JsonReader::Failure that Load turns into an engine::Error, as it does with anything
// the JSON library throws. Nothing escapes Load: the throws are how a check deep in a document
// walk gets back to it, never how a failure reaches the caller.
class JsonReader {
 public:
  using Json = nlohmann::ordered_json;

  struct Failure {
    std::string place;
    std::string message;
  };

  // Reads and parses `file` (comments allowed), then hands the document to `read`. Any
  // failure becomes the returned error.
  template <class F>
  static engine::Result<void> Load(const std::filesystem::path& file, F&& read);

  [[noreturn]] static void Fail(const std::string& place, std::string message) {
    throw Failure{place.empty() ? "/" : place, std::move(message)};
  }
  static std::string Child(const std::string& place, std::string_view key) {
    return place + "/" + std::string(key);
  }
  static std::string Child(const std::string& place, size_t index) {
    return place + "/" + std::to_string(index);
  }

  static const Json& Object(const Json& j, const std::string& place) {
    if (!j.is_object()) Fail(place, "expected an object, found " + TypeOf(j));
    return j;
  }
  static const Json& Array(const Json& j, const std::string& place) {
    if (!j.is_array()) Fail(place, "expected a list, found " + TypeOf(j));
    return j;
  }
  // A required member of an object.
  static const Json& Member(const Json& obj, std::string_view key, const std::string& place) {
    auto it = obj.find(key);
    if (it == obj.end()) Fail(place, "missing \"" + std::string(key) + "\"");
    return *it;
  }
  static const Json* Optional(const Json& obj, std::string_view key) {
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
  }
  // Rejects members not in `known`: hand-written files catch their typos this way.
  static void OnlyKnown(const Json& obj, std::initializer_list<std::string_view> known,
                        const std::string& place) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
      bool ok = false;
      for (std::string_view k : known)
        ok = ok || it.key() == k;
      if (!ok) Fail(Child(place, it.key()), "unknown member \"" + it.key() + "\"");
    }
  }

  static int Int(const Json& j, const std::string& place) {
    if (!j.is_number_integer()) Fail(place, "expected a whole number, found " + TypeOf(j));
    if (j.is_number_unsigned()) {
      if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX))
        Fail(place, "number too large");
    } else {
      auto v = j.get<std::int64_t>();
      if (v > INT32_MAX || v < INT32_MIN) Fail(place, "number too large");
    }
    return static_cast<int>(j.get<std::int64_t>());
  }
  static float Float(const Json& j, const std::string& place) {
    if (!j.is_number()) Fail(place, "expected a number, found " + TypeOf(j));
    double v = j.get<double>();
    if (!(v > -3.0e38 && v < 3.0e38)) Fail(place, "number out of range");
    return static_cast<float>(v);
  }
  // A number within `range`; the message names the bounds, not what was found.
  static int IntIn(const Json& j, const std::string& place, const LevelRange& range) {
    const int v = Int(j, place);
    if (!range.Holds(v)) Fail(place, LevelRanges::Text(range));
    return v;
  }
  static float FloatIn(const Json& j, const std::string& place, const LevelRange& range) {
    const float v = Float(j, place);
    if (!range.Holds(v)) Fail(place, LevelRanges::Text(range));
    return v;
  }
  // A list of at most `most` entries.
  static const Json& ArrayOf(const Json& j, const std::string& place, size_t most) {
    Array(j, place);
    if (j.size() > most) Fail(place, "at most " + std::to_string(most) + " entries");
    return j;
  }
  static bool Bool(const Json& j, const std::string& place) {
    if (!j.is_boolean()) Fail(place, "expected true or false, found " + TypeOf(j));
    return j.get<bool>();
  }
  static std::string String(const Json& j, const std::string& place) {
    if (!j.is_string()) Fail(place, "expected a text, found " + TypeOf(j));
    return j.get<std::string>();
  }

  // A float written so that it reads back as the same float with the fewest digits
  // (0.432f is written 0.432, not 0.43200001120567322).
  static double Clean(float value);

  static std::string TypeOf(const Json& j) {
    if (j.is_null()) return "null";
    if (j.is_boolean()) return "true/false";
    if (j.is_number()) return "a number";
    if (j.is_string()) return "a text";
    if (j.is_array()) return "a list";
    return "an object";
  }

 private:
  static engine::Result<Json> Parse(const std::filesystem::path& file);
};

template <class F>
engine::Result<void> JsonReader::Load(const std::filesystem::path& file, F&& read) {
  engine::Result<Json> document = Parse(file);
  if (!document.Ok()) return std::move(document).Error();
  try {
    read(document.Value());
  } catch (const Failure& failure) {
    return engine::Error{file.string(), failure.place, failure.message};
  } catch (const nlohmann::json::exception& e) {
    // The checks above keep the library from throwing; should one slip past them, the file
    // is still named and the game still stops with a message rather than a crash.
    return engine::Error{file.string(), "", std::string("cannot be read (") + e.what() + ")"};
  }
  return {};
}

}  // namespace salvo
