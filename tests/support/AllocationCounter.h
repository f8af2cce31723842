#pragma once

namespace salvo::testing {

// Counts heap allocations made between Start and Stop, for checks that a hot path allocates
// nothing once warmed up. AllocationCounter.cpp replaces the global operator new of the binary
// it is linked into; outside Start/Stop it only forwards to malloc.
class AllocationCounter {
 public:
  static void Start();
  // Stops counting and returns the allocations since Start.
  static long Stop();
  // Hands `p` to a volatile store the optimiser must keep. A new/delete pair whose pointer
  // goes nowhere may be removed in an optimised build (allowed since C++14), so a check that
  // an allocation is seen makes its pointer escape through here.
  static void Keep(const void* p);
  // The `n`-th allocation from now on the calling thread throws std::bad_alloc, once (0: none).
  // Other threads never fail. Returns how many allocations were still to come when it was
  // changed (0: the failure was thrown, or none was asked for).
  static long FailAt(long n);
};

}  // namespace salvo::testing
