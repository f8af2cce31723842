#pragma once

#include <string>
#include <utility>
#include <vector>

namespace salvo {

// One call the game made into a service that has no backend on this platform: kept so that
// the game's own tools and tests can see what was asked for, in order.
struct ServiceCall {
  std::string name;
  std::vector<std::string> args;

  ServiceCall() = default;
  ServiceCall(std::string callName, std::vector<std::string> callArgs)
      : name(std::move(callName)), args(std::move(callArgs)) {}

  bool operator==(const ServiceCall&) const = default;
  // "name(arg, arg)" for the log.
  std::string ToString() const {
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
      text += (i ? ", " : "") + args[i];
    return text + ")";
  }
};

}  // namespace salvo
