// Counts heap allocations made while the aim preview redraws.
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

TEST_F(AimPreviewAllocationTest, TheCounterSeesAllocations) {
  // Kept in a volatile pointer: the optimiser may drop a new/delete pair it can see through.
  static int* volatile kept = nullptr;
  salvo::testing::AllocationCounter::Start();
  kept = new int(7);
  long counted = salvo::testing::AllocationCounter::Stop();
  delete kept;
  EXPECT_EQ(counted, 1);
}

}  // namespace
}  // namespace fieldtest
