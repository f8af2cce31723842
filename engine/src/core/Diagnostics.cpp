#include "engine/core/Diagnostics.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {

namespace {

struct State {
  std::mutex mutex;  // a sink may be set while a background thread warns
  Diagnostics::Sink sink;
};

// Never destroyed: a warning from another object's destructor at exit still finds it.
State& TheState() {
  static State* state = new State;
  return *state;
}

}  // namespace

Diagnostics::Sink Diagnostics::SetSink(Sink sink) {
  State& s = TheState();
  std::lock_guard lock(s.mutex);
  std::swap(s.sink, sink);
  return sink;
}

void Diagnostics::Warn(std::string_view line) {
  Sink sink;
  {
    State& s = TheState();
    std::lock_guard lock(s.mutex);
    sink = s.sink;
  }
  // Called outside the lock: a sink may itself warn or set another sink.
  if (sink) {
    sink(line);
  } else {
    ToStandardError(line);
  }
}

void Diagnostics::ToStandardError(std::string_view line) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

}  // namespace engine
