#include "engine/routine/Routines.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/Engine.h"
#include "engine/core/CallbackGuard.h"

namespace engine {

namespace {
// Float frame deltas add up to a hair under the intended sum; this much counts as reached.
constexpr double kTimeTolerance = 1e-6;

float NonNegative(float seconds) {
  return seconds > 0.0f ? seconds : 0.0f;
}  // also NaN
}  // namespace

// --- promise ----------------------------------------------------------------------------------

void Routine::promise_type::unhandled_exception() {
  // A failing routine ends; the game goes on.
  CallbackGuard::ReportCurrent();
}

Routine::Step Routine::promise_type::await_transform(const WaitForSeconds& wait) {
  return owner->WaitSeconds(slot, wait.seconds, false);
}
Routine::Step Routine::promise_type::await_transform(const WaitForSecondsRealtime& wait) {
  return owner->WaitSeconds(slot, wait.seconds, true);
}
Routine::Step Routine::promise_type::await_transform(const WaitForNextFrame&) {
  return owner->BeginWait(slot, Routines::Wait::NextFrame);
}
Routine::Step Routine::promise_type::await_transform(const WaitForEndOfFrame&) {
  return owner->BeginWait(slot, Routines::Wait::EndOfFrame);
}
Routine::Step Routine::promise_type::await_transform(const WaitUntil& wait) {
  return owner->WaitCondition(slot, wait.condition, true);
}
Routine::Step Routine::promise_type::await_transform(const WaitWhile& wait) {
  return owner->WaitCondition(slot, wait.condition, false);
}
Routine::Step Routine::promise_type::await_transform(const WaitForRoutine& wait) {
  return owner->WaitRoutine(slot, wait.routine);
}
Routine::Step Routine::promise_type::await_transform(AsyncOperation& operation) {
  return owner->WaitOperation(slot, operation);
}
Routine::Step Routine::promise_type::await_transform(Routine&& child) {
  return owner->StartChild(slot, std::move(child));
}

// --- scheduler --------------------------------------------------------------------------------

Routines::Routines(Engine& engine) : engine_(engine) {}

Routines::~Routines() {
  for (uint32_t i = 0; i < slots_.size(); ++i)
    Kill(i);
}

// If the start is refused, `routine` still owns the frame and destroys it without running it.
// Otherwise Release hands the frame to the slot.
RoutineHandle Routines::Start(Component& host, Routine routine) {
  if (!routine) return {};
  if (!host.IsAlive() || !host.gameObject().ActiveInHierarchy()) return {};
  return Launch(Ref<Component>(host), routine.Release(), {});
}

RoutineHandle Routines::Launch(Ref<Component> host, Routine::Frame frame, RoutineHandle waiter) {
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  Slot& s = slots_[index];
  s.frame = frame;
  s.id = nextId_++;
  s.host = std::move(host);
  s.waiter = waiter;
  // The promise needs both fields before the first resume, because await_transform reaches the
  // scheduler through them.
  frame.promise().owner = this;
  frame.promise().slot = index;
  ++live_;
  // Queued before the first resume, so a routine comes ahead of those it starts itself.
  order_.push_back(Entry{index, s.id});
  // Built before resuming: the routine may end at once, which zeroes the slot's id, or start
  // others, which can leave `s` dangling.
  RoutineHandle handle(index, s.id);
  ResumeSlot(index);
  return handle;
}

// The id must match as well as the slot. If slot 3 held id 7 and was relaunched with id 12, a
// handle of slot 3 and id 7 finds nothing.
const Routines::Slot* Routines::Find(RoutineHandle handle) const {
  if (handle.IsNone() || handle.slot_ >= slots_.size()) return nullptr;
  const Slot& s = slots_[handle.slot_];
  return s.id == handle.id_ ? &s : nullptr;
}

bool Routines::IsRunning(RoutineHandle handle) const {
  // One stopped while it runs is over, though its frame ends only at its next wait.
  const Slot* s = Find(handle);
  return s != nullptr && !s->stopRequested;
}

void Routines::Stop(RoutineHandle handle) {
  if (Find(handle)) Kill(handle.slot_);
}

void Routines::StopAllOn(const Component& host) {
  if (live_ == 0) return;
  for (uint32_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].id != 0 && slots_[i].host == &host) Kill(i);
}

void Routines::Kill(uint32_t index) {
  Slot& s = slots_[index];
  if (s.id == 0) return;
  // Read before the fields are cleared. Only a child started by co_await is stopped along with its
  // parent; a routine awaited through WaitForRoutine runs on.
  RoutineHandle child = s.ownsAwaited ? s.awaited : RoutineHandle{};
  if (s.running) {
    // Its frame is on the stack: it ends when it next suspends.
    s.stopRequested = true;
    Stop(child);
    return;
  }
  Routine::Frame frame = s.frame;
  // Keeps the count equal to the slots in this wait, since ResumeEndOfFrame skips its pass at
  // zero.
  if (s.wait == Wait::EndOfFrame) --endOfFrameWaiters_;
  s.wait = Wait::None;
  s.condition = nullptr;
  s.operation.Reset();
  s.awaited = {};
  s.ownsAwaited = false;
  s.id = 0;
  s.frame = {};
  s.host.Reset();
  s.stopRequested = false;
  s.waiter = {};
  free_.push_back(index);
  --live_;
  // Destroying the frame runs its locals' destructors, which may call back into us: the slot is
  // already free by now.
  frame.destroy();
  Stop(child);
}

void Routines::ResumeSlot(uint32_t index) {
  Routine::Frame frame = slots_[index].frame;
  {
    Slot& s = slots_[index];
    if (s.wait == Wait::EndOfFrame) --endOfFrameWaiters_;
    // The old wait is cleared before resuming because the routine records its next wait in these
    // same fields.
    s.wait = Wait::None;
    s.condition = nullptr;
    s.operation.Reset();
    s.ownsAwaited = false;
    s.awaited = {};
    s.running = true;
  }
  {
    CallbackGuard::Scope site({"routine", slots_[index].host.Get()});
    frame.resume();
  }
  // The routine may have started others: `slots_` may have moved.
  Slot& s = slots_[index];
  s.running = false;
  // Suspended with no stop pending: the wait it has just recorded stands.
  if (!frame.done() && !s.stopRequested) return;
  // Taken before Kill zeroes the id; the parent's `awaited` is compared with it below.
  RoutineHandle self(index, s.id);
  // Only a child that ran to its end wakes its parent here. After a stop the parent becomes due in
  // a later frame, when Ready no longer finds the child.
  RoutineHandle waiter = frame.done() && !s.stopRequested ? s.waiter : RoutineHandle{};
  Kill(index);
  // A parent waiting on this child goes on at once, in the same pass.
  if (const Slot* parent = Find(waiter);
      parent && !parent->running && parent->wait == Wait::Routine && parent->awaited == self)
    ResumeSlot(waiter.slot_);
}

Routine::Step Routines::BeginWait(uint32_t index, Wait wait) {
  Slot& s = slots_[index];
  // A routine stopped while running suspends here and is never resumed.
  if (s.stopRequested) return Routine::Step{false};
  s.wait = wait;
  // Ready asks for a higher frame count than this: a wait begun in frame 10 is due in frame 11 at
  // the earliest, even for zero seconds.
  s.waitFrame = engine_.time.FrameCount();
  s.waitEndPhase = endPhase_;
  if (wait == Wait::EndOfFrame) ++endOfFrameWaiters_;
  return Routine::Step{false};
}

Routine::Step Routines::WaitSeconds(uint32_t index, float seconds, bool realtime) {
  double now = realtime ? engine_.time.UnscaledTime() : engine_.time.GameTime();
  // An absolute time on the chosen clock: 0.5 seconds requested at 10.0 gives 10.5. Negative input
  // counts as zero.
  slots_[index].deadline = now + NonNegative(seconds);
  return BeginWait(index, realtime ? Wait::Realtime : Wait::Seconds);
}

Routine::Step Routines::WaitCondition(uint32_t index, std::function<bool()> condition, bool until) {
  // No condition: nothing to wait for but the frame.
  if (!condition) return BeginWait(index, Wait::NextFrame);
  slots_[index].condition = std::move(condition);
  return BeginWait(index, until ? Wait::Until : Wait::While);
}

Routine::Step Routines::WaitOperation(uint32_t index, AsyncOperation& operation) {
  // A finished operation lets the routine go on without suspending. With a stop pending it must
  // suspend instead, so that control returns to ResumeSlot, which ends it.
  if (operation.IsDone() && !slots_[index].stopRequested) return Routine::Step{true};
  slots_[index].operation = Ref<AsyncOperation>(operation);
  return BeginWait(index, Wait::Operation);
}

Routine::Step Routines::WaitRoutine(uint32_t index, RoutineHandle other) {
  // A none or ended handle counts as already over, with the same exception for a pending stop.
  if (!Find(other) && !slots_[index].stopRequested) return Routine::Step{true};
  slots_[index].awaited = other;
  return BeginWait(index, Wait::Routine);
}

Routine::Step Routines::StartChild(uint32_t index, Routine child) {
  // An empty child is over at once, while a pending stop yields a step that is not ready and so
  // suspends the parent.
  if (!child || slots_[index].stopRequested) return Routine::Step{!slots_[index].stopRequested};
  RoutineHandle self(index, slots_[index].id);
  RoutineHandle started = Launch(slots_[index].host, child.Release(), self);
  // Launch ran the child to its first wait, so it may have ended already. The parent was still
  // running then and ResumeSlot did not resume it; the ready step lets it go on here.
  if (!Find(started)) return Routine::Step{!slots_[index].stopRequested};
  Routine::Step step = WaitRoutine(index, started);
  // Makes Kill stop the child with its parent, also when the parent was told to stop while the
  // child was starting.
  slots_[index].ownsAwaited = true;
  return step;
}

bool Routines::Ready(uint32_t index) {
  Slot& s = slots_[index];
  if (s.wait == Wait::None || s.wait == Wait::EndOfFrame || s.running) return false;
  const Time& time = engine_.time;
  if (time.FrameCount() <= s.waitFrame) return false;
  switch (s.wait) {
    case Wait::Seconds:
      return time.GameTime() + kTimeTolerance >= s.deadline;
    case Wait::Realtime:
      return time.UnscaledTime() + kTimeTolerance >= s.deadline;
    case Wait::NextFrame:
      return true;
    case Wait::Until:
    case Wait::While: {
      // The condition may stop or start routines (moving `slots_`): hold it aside while it
      // runs. Moved, not copied, so that a waiting routine costs no allocation per frame.
      uint64_t id = s.id;
      bool until = s.wait == Wait::Until;
      std::function<bool()> condition = std::move(s.condition);
      bool value = condition();
      Slot& after = slots_[index];
      // The condition ended this very routine, and the slot may be free or hold another one, so
      // the condition must not be put back.
      if (after.id != id) return false;
      after.condition = std::move(condition);
      // Until is due when the condition gives true, While when it gives false.
      return value == until;
    }
    case Wait::Operation:
      // An operation dropped before completing never completes.
      return s.operation && s.operation->IsDone();
    case Wait::Routine:
      // True however the awaited routine ended, so a parent whose child was stopped is released
      // too.
      return !Find(s.awaited);
    case Wait::None:
    case Wait::EndOfFrame:
      break;
  }
  return false;
}

template <class Pred>
void Routines::Pass(Pred&& due) {
  // Fixed at the start, so routines started during the pass are not tested in it.
  size_t n = order_.size();
  size_t keep = 0;
  for (size_t r = 0; r < n; ++r) {
    // A copy, because code run below may append to order_ and move its storage.
    Entry e = order_[r];
    if (!Live(e)) continue;
    Slot& s = slots_[e.slot];
    if (!s.host) {
      // The host went away without telling us (it started a routine from OnDestroy).
      Kill(e.slot);
      continue;
    }
    // Testing a condition may stop the routine, so it is checked for life again before it is
    // resumed.
    if (due(e.slot) && Live(e)) ResumeSlot(e.slot);
    // Compacts in place, keeping start order: A, B, C with B ended becomes A, C. `keep` never
    // passes `r`, so no unread entry is overwritten.
    if (Live(e)) order_[keep++] = e;
  }
  // Routines started during the pass were appended behind it.
  for (size_t r = n; r < order_.size(); ++r)
    if (Live(order_[r])) order_[keep++] = order_[r];
  order_.resize(keep);
}

void Routines::ResumeFrame() {
  if (live_ == 0) {
    // With no live routine, every entry left is stale.
    order_.clear();
    return;
  }
  Pass([this](uint32_t slot) { return Ready(slot); });
}

void Routines::ResumeEndOfFrame() {
  // Raised before the pass so that earlier waits compare lower. A wait recorded at phase 4 is due
  // once this makes 5; one begun during the pass records 5 and stays until 6.
  ++endPhase_;
  if (endOfFrameWaiters_ == 0) return;
  Pass([this](uint32_t slot) {
    const Slot& s = slots_[slot];
    return s.wait == Wait::EndOfFrame && !s.running && s.waitEndPhase < endPhase_;
  });
}

RoutineHandle StartRoutine(Component& host, Routine routine) {
  return host.engine().routines.Start(host, std::move(routine));
}

void StopRoutine(Component& host, RoutineHandle handle) {
  host.engine().routines.Stop(handle);
}

}  // namespace engine
