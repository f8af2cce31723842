// Counts heap allocations made while the aim preview redraws.
#include <vector>

#include "game/field/FieldTestKit.h"
#include "support/AllocationCounter.h"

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

  salvo::testing::AllocationCounter::Start();
  Sweep(2400);
  EXPECT_EQ(salvo::testing::AllocationCounter::Stop(), 0);
  EXPECT_EQ(raycaster->AimParticlesPool().size(), pool);
  // The preview really was redrawn: the cannon followed and dots are placed.
  EXPECT_GT(raycaster->UsedAimParticles(), 0);
  view->OnEndDrag(start);
}

// Each kind of allocation the hot paths could make. The pointers escape through Keep: a
// new/delete pair the optimiser can see whole may be removed in a Release build, and then the
// counter would look blind when it is not.
struct alignas(64) Wide {
  char bytes[64];
};

struct AllocationCase {
  const char* what;
  void* (*make)();
  void (*release)(void*);
  long allocations;
};

const AllocationCase kAllocationCases[] = {
    {"a new-expression",
     [] {
       void* p = new int(7);
       salvo::testing::AllocationCounter::Keep(p);
       return p;
     },
     [](void* p) { delete static_cast<int*>(p); }, 1},
    {"an array",
     [] {
       void* p = new int[16]();
       salvo::testing::AllocationCounter::Keep(p);
       return p;
     },
     [](void* p) { delete[] static_cast<int*>(p); }, 1},
    {"an over-aligned object",
     [] {
       void* p = new Wide();
       salvo::testing::AllocationCounter::Keep(p);
       return p;
     },
     [](void* p) { delete static_cast<Wide*>(p); }, 1},
    {"a vector and its storage",
     [] {
       auto* v = new std::vector<int>();
       v->reserve(64);
       salvo::testing::AllocationCounter::Keep(v->data());
       return static_cast<void*>(v);
     },
     [](void* p) { delete static_cast<std::vector<int>*>(p); }, 2},
};

TEST_F(AimPreviewAllocationTest, TheCounterSeesAllocations) {
  for (const AllocationCase& c : kAllocationCases) {
    SCOPED_TRACE(c.what);
    salvo::testing::AllocationCounter::Start();
    void* p = c.make();
    long counted = salvo::testing::AllocationCounter::Stop();
    c.release(p);
    EXPECT_EQ(counted, c.allocations);
  }
}

}  // namespace
}  // namespace fieldtest
