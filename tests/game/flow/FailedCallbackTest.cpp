// An allocation that fails in the middle of a shot, wherever it falls: the callback guard
// catches it, and the level must still end (here by its steps running out), or the run stop
// with its one line. A level that can never end again is the fault.
#include <functional>
#include <new>

#include "engine/core/CallbackGuard.h"
#include "field/Ball.h"
#include "game/flow/GameSceneFixture.h"
#include "support/AllocationCounter.h"

namespace salvo::testing {
namespace {

class FailedCallbackTest : public GameSceneFixture, public ::testing::WithParamInterface<long> {
 protected:
  // Runs `f` (frames of the game); false when an exception escaped a frame (the window loop
  // would stop there with its line).
  // Balls in the scene, made by the spawner or left half made.
  int LiveBalls() const {
    int n = 0;
    std::function<void(const engine::GameObject&)> walk = [&](const engine::GameObject& o) {
      if (o.GetComponent<Ball>()) ++n;
      for (const auto& child : o.Children())
        walk(*child);
    };
    for (const auto& root : game.scene->Roots())
      walk(*root);
    return n;
  }
  template <class F>
  static bool Escapes(F&& f) {
    try {
      f();
      return false;
    } catch (const std::bad_alloc&) {
      return true;
    }
  }
};

TEST_P(FailedCallbackTest, AShotWithAFailedAllocationStillLetsTheLevelEnd) {
  SetSettings({{"_steps", 3}});
  AddLevel({{5, 2, 100000}});
  Start();
  PlayFromMain();
  const unsigned long long failuresBefore = engine::CallbackGuard::Failures();
  ::testing::internal::CaptureStderr();
  AllocationCounter::FailAt(GetParam());
  bool escaped = Escapes([&] { Drag({2.0f, 3.0f}); });
  bool ended = false;
  // Four minutes of game time for three shots (the longest shots take half a minute).
  for (float t = 0.0f; t < 240.0f && !escaped && !ended; t += DT) {
    escaped = Escapes([&] { engine->Frame(DT); });
    ended = IsOpen(EView::FAIL) || IsOpen(EView::WIN);
    if (!escaped && !ended && IsOpen(EView::GAME) && !IsOpen(EView::LOADING) &&
        !TouchZone().BlockDragging() && Balls().CannonCanShoot() && Balls().Balls().empty())
      escaped = Escapes([&] { Drag({2.0f, 3.0f}); });
  }
  const bool thrown = AllocationCounter::FailAt(0) == 0;
  const std::string err = ::testing::internal::GetCapturedStderr();
  // Builds differ in how many allocations a shot makes; past the last there is nothing to fail.
  if (!thrown) return;
  EXPECT_TRUE(ended || escaped) << "the level cannot end; guarded failures: "
                                << engine::CallbackGuard::Failures() - failuresBefore << "\n"
                                << err << " balls " << Balls().Balls().size() << " canShoot "
                                << Balls().CannonCanShoot() << " block "
                                << TouchZone().BlockDragging() << " game " << IsOpen(EView::GAME)
                                << " loading " << IsOpen(EView::LOADING) << " steps "
                                << Context().UsedSteps();
  // A ball that failed half-way through being made goes with the failure: none is left on a
  // field whose shots are all over.
  if (ended) {
    EXPECT_EQ(LiveBalls(), 0) << "a ball left behind on the field\n" << err;
  }
}

// Dense at first (the drag and the burst's start), then spread over the rest of the shot (some
// 6700 allocations), with the places that once left the level stuck or aborted: the burst's routine
// ending at a ball it could not make, a ball that looked destroyed but never went, a listener
// list that could not be copied in a destructor. A sweep of every 7th allocation found them.
INSTANTIATE_TEST_SUITE_P(Allocations, FailedCallbackTest,
                         ::testing::Values(1, 2, 3, 4, 5, 6, 8, 10, 13, 16, 20, 25, 32, 40, 50, 64,
                                           80, 100, 128, 160, 200, 256, 320, 400, 512, 640, 800,
                                           1024, 1280, 1600, 2048, 2297, 2560, 2794, 3200, 4096,
                                           4796, 5120, 6014, 6400, 6679, 6805));

}  // namespace
}  // namespace salvo::testing
