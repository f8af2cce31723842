// One whole frame of the real play field: 100 balls in flight among 80 numbered bricks, with the
// real field, ball, brick and touch-zone templates, the cannon wired as the game wires it. Headless
// (null backend: everything but the drawing), and with the drawing through the software capture
// backend at two sizes (BM_FrameDrawn/540 and /720). The bricks are too tough to break and the
// bottom line is made solid, so the balls keep flying and the frame stays the same frame after
// frame.
//
// Heap allocations during the measured frames are counted (tests/support/AllocationCounter).
#include <benchmark/benchmark.h>

#include <memory>
#include <new>
#include <vector>

#include "content/Configs.h"
#include "content/LevelLayout.h"
#include "content/LevelLayoutTemplate.h"
#include "content/PhysicsLayers.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/CaptureBackend.h"
#include "engine/render/NullBackend.h"
#include "field/Brick.h"
#include "field/SceneLimitsView.h"
#include "field/SpawnerBallController.h"
#include "field/TouchZoneController.h"
#include "field/TouchZoneDatabase.h"
#include "field/TouchZoneView.h"
#include "model/FieldGeometry.h"
#include "scenes/BrickTemplates.h"
#include "scenes/FieldLayoutPlacer.h"
#include "scenes/FieldStyle.h"
#include "scenes/ObstacleTemplates.h"
#include "scenes/PlayFieldBuilder.h"
#include "support/AllocationCounter.h"
#include "util/CoroutineManager.h"

namespace {

using namespace salvo;

constexpr int kBalls = 100;
constexpr int kBrickColumns = 10;
constexpr int kBrickRows = 8;
constexpr int kToughness = 1000000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kScreenWidth = 540;
constexpr int kScreenHeight = 960;
// Drawn frames before the measured ones: pictures scaled once per size, digits, pages.
constexpr int kDrawnWarmUpFrames = 600;
// Upward and off the vertical, so the balls spread over the whole field.
constexpr float kShotAngle = 70.0f;
constexpr double kWarmUpSeconds = 10.0;

// The field of `salvo --field` with 80 bricks in 8 rows of 10, and a shot of 100 balls all
// released and flying.
class FieldFrame {
 public:
  // `width` > 0: drawn through the capture backend at width x (width * 16 / 9).
  explicit FieldFrame(int width) {
    engine::Result<Configs> loaded = Configs::Load(Configs::DefaultSettingsPath());
    if (loaded.Ok()) configs_ = *loaded;
    const int screenWidth = width > 0 ? width : kScreenWidth;
    const int screenHeight = width > 0 ? width * 16 / 9 : kScreenHeight;
    engine_.screen.SetDesktop(screenWidth, screenHeight, 96.0f);
    engine_.graphics.SetBackend(std::make_unique<engine::NullBackend>(
        engine::Vec2{static_cast<float>(screenWidth), static_cast<float>(screenHeight)}));

    const FieldGeometry geometry(configs_.BlockSize());
    engine::Scene& scene = engine_.CreateScene("Field");
    PlayField field = PlayFieldBuilder::Build(scene, configs_, touchZones_);
    {
      engine::Scene::ConstructionScope scope(scene);
      scene.CreateObject("CoroutineManager").AddComponent<CoroutineManager>();
      bricks_ = std::make_unique<BrickTemplates>(engine_.graphics, configs_.BlockSize());
      obstacles_ = std::make_unique<ObstacleTemplates>(engine_.graphics, configs_.BlockSize());
      placer_ = std::make_unique<FieldLayoutPlacer>(*bricks_, *obstacles_);
      LevelLayoutTemplate::Make("Layout", Layout(geometry), *placer_)
          .Instantiate(scene, &field.bricks->transform());
      // The balls bounce off the bottom line instead of returning.
      field.sceneEnd->SetActive(false);
      engine::GameObject& floor = scene.CreateObject("Floor");
      floor.SetLayer(PhysicsLayers::WALL);
      floor.transform().SetPosition({0.0f, geometry.SceneEndY() - 0.25f});
      auto& box = floor.AddComponent<engine::BoxCollider2D>();
      box.SetSize({2.0f * geometry.WallInnerX(), 0.5f});
      box.SetMaterial({0.0f, 1.0f});
    }
    // The cannon, loaded and aimed; the bricks count hits from the start.
    spawner_ = field.ballSpawner;
    TouchZoneView* view = field.touchZoneController->SpawnView();
    spawner_->SetAim(view->Aim());
    spawner_->SetCannonTransform(view->CannonTransform());
    spawner_->SetBallType(EBall::DEFAULT);
    spawner_->SetTrailRenderer(true);
    spawner_->SetCannonCanShoot(true);
    field.touchZoneController->SetActive(true);
    field.sceneLimits->SetActive(true);
    std::vector<Brick*> bricks;
    field.bricks->GetComponentsInChildren(bricks, true);
    for (Brick* brick : bricks) {
      // As the brick spawner leaves them once they have appeared.
      brick->transform().SetLocalScale({FieldStyle::kBrickRestScale, FieldStyle::kBrickRestScale});
      brick->Setup(brick->Toughness);
      brick->SetIsBricksActive(true);
    }
    bricks_placed_ = static_cast<int>(bricks.size());
    engine_.Frame(kFrame);

    // Fired as the cannon fires, then left until every ball is out; the recall of a shot that
    // runs too long is kept out.
    spawner_->SetBurst(kBalls);
    spawner_->SetShotTimeLimit(false);
    view->CannonTransform()->SetRotation(kShotAngle);
    spawner_->InitShooting();
    for (int i = 0; i < 60 * 60 && spawner_->BallsToGenerate() > 0; ++i)
      engine_.Frame(kFrame);
    // Past the balls' long-flight timers, which end once in a ball's life.
    engine_.Advance(kWarmUpSeconds, kFrame);
    if (width > 0) {
      engine_.graphics.SetBackend(
          std::make_unique<engine::CaptureBackend>(screenWidth, screenHeight));
      for (int i = 0; i < kDrawnWarmUpFrames; ++i)
        engine_.Frame(kFrame);
    }
  }

  engine::Engine& Engine() { return engine_; }
  int BallsInFlight() const { return static_cast<int>(spawner_->Balls().size()); }
  int Bricks() const { return bricks_placed_; }

 private:
  static LevelLayout Layout(const FieldGeometry& geometry) {
    LevelLayout layout;
    for (int row = 0; row < kBrickRows; ++row)
      for (int column = 0; column < kBrickColumns; ++column) {
        LayoutBrick brick;
        // Every other row shifted by a column, so no straight channel runs through.
        brick.column = column + (row % 2);
        brick.row = row;
        brick.position = Vec3::FromXY(
            geometry.CellCentre(static_cast<float>(brick.column), static_cast<float>(row)));
        brick.number = kToughness;
        layout.bricks.push_back(brick);
      }
    return layout;
  }

  // The engine goes first: the scene's objects still reach the templates while they go.
  Configs configs_;
  TouchZoneDatabase touchZones_;
  std::unique_ptr<BrickTemplates> bricks_;
  std::unique_ptr<ObstacleTemplates> obstacles_;
  std::unique_ptr<FieldLayoutPlacer> placer_;
  engine::Engine engine_;
  int bricks_placed_ = 0;
  SpawnerBallController* spawner_ = nullptr;
};

void RunFrames(benchmark::State& state, int width) {
  FieldFrame field(width);
  engine::Engine& engine = field.Engine();
  const int ballsBefore = field.BallsInFlight();
  long frames = 0;
  salvo::testing::AllocationCounter::Start();
  for (auto _ : state) {
    engine.Frame(kFrame);
    ++frames;
  }
  const long allocations = salvo::testing::AllocationCounter::Stop();
  state.counters["balls"] = static_cast<double>(ballsBefore);
  state.counters["balls_after"] = static_cast<double>(field.BallsInFlight());
  state.counters["bricks"] = static_cast<double>(field.Bricks());
  state.counters["allocs_per_frame"] =
      frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
}

// Everything a frame does but the drawing: physics, balls, bricks, routines, tweens, trails.
void BM_FieldFrame100Balls80Bricks(benchmark::State& state) {
  RunFrames(state, 0);
}
BENCHMARK(BM_FieldFrame100Balls80Bricks)->Unit(benchmark::kMicrosecond);

// The same frame drawn in software (the capture backend) at 540 x 960 and 720 x 1280, once
// the drawing has warmed up.
void BM_FrameDrawn(benchmark::State& state) {
  RunFrames(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_FrameDrawn)->Arg(540)->Arg(720)->Unit(benchmark::kMicrosecond);

}  // namespace
