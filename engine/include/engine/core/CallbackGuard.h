#pragma once

#include <functional>
#include <string>

namespace engine {

class Component;
class GameObject;

// Where a callback runs: its kind ("Update", "click listener", "tween OnComplete") and the
// component or object it belongs to, either of which may be missing.
struct CallbackSite {
  const char* kind = "callback";
  const Component* component = nullptr;
  const GameObject* object = nullptr;
};

// What an exception that escaped a callback said, and where it came from.
struct CallbackFailure {
  // The failing site first, then the sites it ran inside, joined by " <- ".
  std::string where;
  std::string message;
};

// The engine calls the game back from many places: component hooks, routines, tweens, event
// handlers, widget listeners. An exception escaping one of them must not take the frame, or the
// rest of the program, down with it: it is caught at that callback, reported (a warning line
// through Diagnostics, then the reporter the program set, which writes its crash report), and
// the engine goes on with the next callback.
class CallbackGuard {
 public:
  using Reporter = std::function<void(const CallbackFailure&)>;

  // Marks a site for the failures of the callbacks run inside it; nest freely.
  class Scope {
   public:
    explicit Scope(const CallbackSite& site);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

  // Runs `callback` at `site`; returns false when it threw (the failure is reported).
  template <class F>
  static bool Run(const CallbackSite& site, F&& callback) noexcept {
    Scope scope(site);
    try {
      callback();
      return true;
    } catch (...) {
      ReportCurrent();
      return false;
    }
  }

  // Reports the exception being handled, at the innermost site. For a catch of the engine's
  // own (a routine's frame catches what its body throws).
  static void ReportCurrent() noexcept;

  // Heard after the warning line of each failure; returns the one it replaces.
  static Reporter SetReporter(Reporter reporter);
  // Failures reported since the program started.
  static unsigned long long Failures();
  // The sites in effect now, innermost first, as a failure would name them.
  static std::string DescribeSites();
};

}  // namespace engine
