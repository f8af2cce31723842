#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/routine/AsyncOperation.h"
#include "engine/routine/Routine.h"

namespace engine {

class Component;
class Engine;

// Runs the routines of every component. Each routine belongs to a host component: when the
// host's object is deactivated or destroyed its routines stop. The frame loop resumes waiting
// routines in ResumeFrame (after Update) and ResumeEndOfFrame (after rendering), in the order
// they were started.
//
// Stopping never runs a routine's remaining code. A routine that is stopped while it is running
// (by itself, or by code it calls) ends at its next wait.
class Routines {
 public:
  explicit Routines(Engine& engine);
  ~Routines();
  Routines(const Routines&) = delete;
  Routines& operator=(const Routines&) = delete;

  // Runs `routine` on `host` to its first wait. Returns none, and runs nothing, when the routine
  // is none or the host's object is not active. A routine that ends before its first wait still
  // gets a handle (of an ended routine).
  RoutineHandle Start(Component& host, Routine routine);
  // Stops the routine; none and ended handles are ignored. Stopping a routine also stops the
  // routine it is waiting on with `co_await Child()`.
  void Stop(RoutineHandle handle);
  void StopAllOn(const Component& host);
  // False from the moment it is stopped, also while it is still on the stack.
  bool IsRunning(RoutineHandle handle) const;
  // Routines started and not yet ended.
  size_t Count() const { return live_; }

  void ResumeFrame();
  void ResumeEndOfFrame();

 private:
  friend struct Routine::promise_type;

  enum class Wait : uint8_t {
    None,
    Seconds,
    Realtime,
    NextFrame,
    EndOfFrame,
    Until,
    While,
    Operation,
    Routine
  };

  struct Slot {
    Routine::Frame frame;
    uint64_t id = 0;  // 0: free
    Ref<Component> host;
    Wait wait = Wait::None;
    bool running = false;
    bool stopRequested = false;
    bool ownsAwaited = false;   // the awaited routine is a child started by `co_await Child()`
    long long waitFrame = 0;    // frame count when the wait began
    uint64_t waitEndPhase = 0;  // end-of-frame phase count when the wait began
    double deadline = 0.0;
    std::function<bool()> condition;
    Ref<AsyncOperation> operation;
    RoutineHandle awaited;
    RoutineHandle waiter;  // the parent waiting for this child
  };

  struct Entry {
    uint32_t slot;
    uint64_t id;
  };

  RoutineHandle Launch(Ref<Component> host, Routine::Frame frame, RoutineHandle waiter);
  void ResumeSlot(uint32_t slot);
  void Kill(uint32_t slot);
  bool Live(const Entry& e) const { return slots_[e.slot].id == e.id; }
  const Slot* Find(RoutineHandle handle) const;
  bool Ready(uint32_t slot);
  template <class Pred>
  void Pass(Pred&& due);

  // Called from the promise while its routine runs.
  Routine::Step BeginWait(uint32_t slot, Wait wait);
  Routine::Step WaitSeconds(uint32_t slot, float seconds, bool realtime);
  Routine::Step WaitCondition(uint32_t slot, std::function<bool()> condition, bool until);
  Routine::Step WaitOperation(uint32_t slot, AsyncOperation& operation);
  Routine::Step WaitRoutine(uint32_t slot, RoutineHandle other);
  Routine::Step StartChild(uint32_t slot, Routine child);

  Engine& engine_;
  std::vector<Slot> slots_;
  std::vector<uint32_t> free_;
  std::vector<Entry> order_;  // start order; entries of ended routines are dropped lazily
  uint64_t nextId_ = 1;
  uint64_t endPhase_ = 0;
  size_t live_ = 0;
  size_t endOfFrameWaiters_ = 0;
};

// Shorthands for starting and stopping routines on a component.
RoutineHandle StartRoutine(Component& host, Routine routine);
void StopRoutine(Component& host, RoutineHandle handle);

}  // namespace engine
