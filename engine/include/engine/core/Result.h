#pragma once

#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace engine {

// Why something could not be done, for a person to read: the file (empty when none), the place
// in it (a JSON pointer such as "/levels/3/bricks/0/toughness", "line 4, column 7", a field;
// empty when the whole file is meant) and what is wrong. Never the value that was found: files
// may hold secrets.
struct Error {
  std::string file;
  std::string place;
  std::string message;

  // "file: place: message", leaving out the parts that are empty.
  std::string ToString() const {
    std::string text;
    for (const std::string* part : {&file, &place, &message}) {
      if (part->empty()) continue;
      if (!text.empty()) text += ": ";
      text += *part;
    }
    return text;
  }
};

// A value, or the Error that kept it from being made: what every recoverable failure returns.
// There is no conversion to bool on purpose: `if (!result.Ok())` reads one way only.
template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(engine::Error error) : state_(std::in_place_index<1>, std::move(error)) {}

  bool Ok() const { return state_.index() == 0; }

  // Only when Ok().
  T& Value() & { return std::get<0>(state_); }
  const T& Value() const& { return std::get<0>(state_); }
  T&& Value() && { return std::get<0>(std::move(state_)); }
  T& operator*() & { return Value(); }
  const T& operator*() const& { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  // Only when !Ok().
  const engine::Error& Error() const& { return std::get<1>(state_); }
  engine::Error&& Error() && { return std::get<1>(std::move(state_)); }

 private:
  std::variant<T, engine::Error> state_;
};

// Done, or the Error that stopped it.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(engine::Error error) : error_(std::move(error)) {}

  bool Ok() const { return !error_.has_value(); }

  // Only when !Ok() (otherwise it throws std::bad_optional_access, as Result<T> throws
  // std::bad_variant_access).
  const engine::Error& Error() const& { return error_.value(); }
  engine::Error&& Error() && { return std::move(error_.value()); }

 private:
  std::optional<engine::Error> error_;
};

}  // namespace engine
