// Counts heap allocations made while the aim preview redraws: this file replaces the global
// operator new for the whole test binary, counting only while `g_counting` is set.
#include <atomic>
#include <cstdlib>
#include <new>

#include "game/field/FieldTestKit.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void* Allocate(std::size_t size) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  if (size == 0) size = 1;
  if (void* p = std::malloc(size)) return p;
  throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
  if (g_counting.load(std::memory_order_relaxed)) g_allocations.fetch_add(1);
  std::size_t a = static_cast<std::size_t>(align);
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

namespace fieldtest {
namespace {

// Sweeps the aim across the field and back: long and short lines, walls, the open top, a
// brick, so the pool reaches its largest size and shrinks and grows in between.
class AimPreviewAllocationTest : public FieldSceneTest {
 protected:
  void Sweep(int events) {
    for (int i = 0; i < events; ++i) {
      float t = static_cast<float>(i % 120) / 119.0f;
      float degrees = 15.0f + 150.0f * (i / 120 % 2 == 0 ? t : 1.0f - t);
      engine::PointerEventData data = Toward(degrees);
      view->OnDrag(data);
    }
  }
};

TEST_F(AimPreviewAllocationTest, DragEventsAllocateNothingOnceWarmedUp) {
  Block(0.6f, 0.0f);
  engine.Frame(kFrame);
  engine::PointerEventData start = Toward(90.0f);
  view->OnBeginDrag(start);
  Sweep(480);  // warm-up: the pool grows to what the sweep needs
  const size_t pool = raycaster->AimParticlesPool().size();
  ASSERT_GT(pool, 20u);

  g_allocations = 0;
  g_counting = true;
  Sweep(2400);
  g_counting = false;

  EXPECT_EQ(g_allocations.load(), 0);
  EXPECT_EQ(raycaster->AimParticlesPool().size(), pool);
  // The preview really was redrawn: the cannon followed and dots are placed.
  EXPECT_GT(raycaster->UsedAimParticles(), 0);
  view->OnEndDrag(start);
}

TEST_F(AimPreviewAllocationTest, TheCounterSeesAllocations) {
  g_allocations = 0;
  g_counting = true;
  auto* p = new int(7);
  g_counting = false;
  delete p;
  EXPECT_EQ(g_allocations.load(), 1);
}

}  // namespace
}  // namespace fieldtest
