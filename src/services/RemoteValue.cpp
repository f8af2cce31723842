/*
 * Builds typed remote values and converts them on demand to an integer or a switch. A factory
 * fills only the field of its kind, so the reads choose the field by `kind`. A value that does not
 * convert gives nullopt, which lets the caller tell a refusal from a real 0 or false.
 */
#include "services/RemoteValue.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <string_view>

namespace salvo {

namespace {

// Every factory starts from a value of its kind that remembers where it came from.
RemoteValue Made(RemoteValue::EKind kind, std::string from) {
  RemoteValue r;
  r.kind = kind;
  r.source = std::move(from);
  return r;
}

}  // namespace

RemoteValue RemoteValue::Integer(std::int64_t v, std::string from) {
  RemoteValue r = Made(EKind::INTEGER, std::move(from));
  r.integer = v;
  return r;
}
RemoteValue RemoteValue::Boolean(bool v, std::string from) {
  RemoteValue r = Made(EKind::BOOLEAN, std::move(from));
  r.boolean = v;
  return r;
}
RemoteValue RemoteValue::Real(double v, std::string from) {
  RemoteValue r = Made(EKind::REAL, std::move(from));
  r.real = v;
  return r;
}
RemoteValue RemoteValue::Text(std::string v, std::string from) {
  RemoteValue r = Made(EKind::TEXT, std::move(from));
  r.text = std::move(v);
  return r;
}
RemoteValue RemoteValue::Other(std::string from) {
  return Made(EKind::OTHER, std::move(from));
}

std::optional<std::int64_t> RemoteValue::AsLong() const {
  switch (kind) {
    case EKind::INTEGER:
      return integer;
    // 25.0 reads as 25, while 25.5, NaN and the infinities are refused. The upper bound is
    // exclusive because 2^63 is itself a double but one past the largest int64, and casting it
    // would be undefined.
    case EKind::REAL:
      // [-2^63, 2^63): the doubles that convert to int64 without overflow.
      if (std::isfinite(real) && real == std::trunc(real) && real >= -9223372036854775808.0 &&
          real < 9223372036854775808.0)
        return static_cast<std::int64_t>(real);
      return std::nullopt;
    case EKind::TEXT: {
      std::int64_t v = 0;
      const char* first = text.data();
      const char* last = text.data() + text.size();
      // std::from_chars takes a leading minus but no plus, so the plus is skipped by hand: "+25"
      // reads as 25. A lone "+" leaves nothing to parse and is refused.
      if (first != last && *first == '+') ++first;
      auto [ptr, ec] = std::from_chars(first, last, v);
      // The whole text must be used up: "25px" and "2.5" stop early and are refused, as are an
      // empty text, a leading space and a number too large for int64.
      if (ec == std::errc() && ptr == last && first != last) return v;
      return std::nullopt;
    }
    case EKind::BOOLEAN:
    case EKind::OTHER:
      return std::nullopt;
  }
  return std::nullopt;
}

std::optional<bool> RemoteValue::AsBoolean() const {
  switch (kind) {
    case EKind::BOOLEAN:
      return boolean;
    case EKind::INTEGER:
      // Other integers are refused, not taken as true: 2 gives nullopt.
      if (integer == 0 || integer == 1) return integer == 1;
      return std::nullopt;
    case EKind::TEXT: {
      std::string lower = text;
      // The cast to unsigned char matters: std::tolower is undefined for negative values, which
      // bytes above 127 can be in a plain char.
      std::transform(lower.begin(), lower.end(), lower.begin(),
                     [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
      if (lower == "true" || lower == "1" || lower == "yes" || lower == "on") return true;
      if (lower == "false" || lower == "0" || lower == "no" || lower == "off") return false;
      return std::nullopt;
    }
    // Even 1.0 is refused as a switch, though AsLong reads it as 1.
    case EKind::REAL:
    case EKind::OTHER:
      return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace salvo
