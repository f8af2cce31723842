/*
 * Replaces the program's global new and delete so that tests can count heap allocations or make a
 * chosen one fail. The forms of new go through two helpers, which first apply the planted failure,
 * then count if counting is on, then allocate. The count is shared by all threads, while the
 * planted failure belongs to the thread that asked for it.
 */
#include "support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};
const void* volatile g_kept = nullptr;
thread_local long t_failIn = 0;  // allocations until the planted failure; 0: none

void MaybeFail() {
  // Reaching zero disarms the failure before the throw, so handlers can allocate. From 2, the
  // first allocation passes and the second throws.
  if (t_failIn > 0 && --t_failIn == 0) throw std::bad_alloc();
}

void* Allocate(std::size_t size) {
  MaybeFail();
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  // malloc(0) may return null, which would be mistaken for running out of memory.
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  MaybeFail();
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  std::size_t a = static_cast<std::size_t>(align);
  // aligned_alloc wants a multiple of the alignment: 40 bytes at 32 become 71 / 32 * 32 = 64.
  std::size_t rounded = (size + a - 1) / a * a;
  if (void* p = std::aligned_alloc(a, rounded == 0 ? a : rounded)) return p;
  throw std::bad_alloc();
}

}  // namespace

void* operator new(std::size_t size) {
  return Allocate(size);
}
void* operator new[](std::size_t size) {
  return Allocate(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    // A planted failure also ends here as null; escaping a noexcept function would terminate the
    // program.
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new(std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
void* operator new[](std::size_t size, std::align_val_t align) {
  return AllocateAligned(size, align);
}
// Memory from malloc and aligned_alloc is both released by free, so the delete forms need no
// distinction.
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
  std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  std::free(p);
}

namespace salvo::testing {

void AllocationCounter::Start() {
  // Reset before counting starts, or another thread's allocation in between would be lost.
  g_allocations = 0;
  g_counting = true;
}

long AllocationCounter::Stop() {
  g_counting = false;
  return g_allocations.load();
}

void AllocationCounter::Keep(const void* p) {
  g_kept = p;
}

long AllocationCounter::FailAt(long n) {
  long left = t_failIn;
  // Replaces any failure still pending. After FailAt(5) and two allocations, FailAt(0) returns 3
  // and disarms it.
  t_failIn = n < 0 ? 0 : n;
  return left;
}

}  // namespace salvo::testing
