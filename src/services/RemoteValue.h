#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace salvo {

// One remote value as the service received it. Remote consoles are loose about types (a switch
// may arrive as "true" or 1, a number as "25"), so the reads convert what is unambiguous and
// refuse the rest.
struct RemoteValue {
  enum class EKind { INTEGER, BOOLEAN, REAL, TEXT, OTHER };

  EKind kind = EKind::OTHER;
  std::int64_t integer = 0;
  bool boolean = false;
  double real = 0.0;
  std::string text;
  std::string source;  // the file or address it came from, for messages

  static RemoteValue Integer(std::int64_t v, std::string from = {});
  static RemoteValue Boolean(bool v, std::string from = {});
  static RemoteValue Real(double v, std::string from = {});
  static RemoteValue Text(std::string v, std::string from = {});
  static RemoteValue Other(std::string from = {});

  // Integers, whole reals within range and decimal texts ("-12").
  std::optional<std::int64_t> AsLong() const;
  // Booleans, the integers 0 and 1, and the texts true/false, 1/0, yes/no, on/off (any case).
  std::optional<bool> AsBoolean() const;
};

}  // namespace salvo
