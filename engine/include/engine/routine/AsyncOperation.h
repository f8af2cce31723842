#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

// Work that finishes in a later frame (a web request, a scene load). The producer reports
// progress and completion; routines can `co_await` it, other code can listen to `completed`.
// It derives from Object so that waiters can hold a Ref and notice when it is gone.
class AsyncOperation : public Object {
 public:
  AsyncOperation() = default;

  bool IsDone() const { return done_; }
  // 0 to 1; reads 1 once done.
  float Progress() const { return progress_; }

  // Progress only moves forward and stays below 1 until Complete.
  void SetProgress(float progress) {
    if (done_ || !(progress > progress_)) return;
    progress_ = progress < 1.0f ? progress : 1.0f;
  }
  // Marks the operation done and raises `completed`; later calls do nothing.
  void Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    completed.Invoke(*this);
  }

  // Raised once, when the operation completes. A handler added after that is not called:
  // check IsDone first.
  Event<AsyncOperation&> completed;

 private:
  bool done_ = false;
  float progress_ = 0.0f;
};

}  // namespace engine
