// One physics step of a full field: 100 balls in flight, 80 bricks, 4 turning obstacles and
// walls, through the engine (objects, components, pose sync, contact delivery, the balls on
// the world's swept step as the game's are) and through bare Box2D stepping the same bodies
// with continuous collision (bullets, the same ball mass). The argument is the balls' speed.
// The obstacles are kinematic mills turned by a rotation set each step, or hinged bars that
// the balls push round (physic spinners). Also the cost of one circle cast (the aim preview).
// Counters: `inside_after_step`, balls found inside a shape after a step (over the timed steps
// and a checked run after them), must be 0 for the engine (bare Box2D rests its balls within its
// slop of a shape, so it counts there; `inside_beyond_slop` counts the deeper ones);
// `blade_crossings`, balls that went from one side of a spinner's blade to the other within one
// step, through it.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/ShapeCast.h"

namespace {

using namespace engine;

constexpr int kBalls = 100;
// The game's ball and brick sizes: the settings' defaults.
const float kBallRadius = salvo::Configs().BallRadius();
const float kBrick = salvo::Configs().BlockSize();
constexpr int kBrickColumns = 10;
constexpr int kBrickRows = 8;
constexpr int kObstacles = 4;
constexpr float kTurnRate = 90.0f;  // degrees per second
constexpr float kHalfWidth = 2.8f;
constexpr float kHalfHeight = 4.9f;
constexpr int kBallLayer = 8;
constexpr float kDt = Time::kFixedDeltaTime;
constexpr float kSpinnerMass = 0.6f;
constexpr float kSpinnerAngularDrag = 0.6f;

constexpr Vec2 kBladeSize{0.8f, 0.1f};
constexpr int kCheckedSteps = 300;

struct FieldOptions {
  float speed = 15.0f;
  bool hinged = false;
  bool obstacles = true;
  bool swept = true;  // the engine's balls: the world's swept step, else Box2D bullets
};

// Plain positions and sizes from which both fields are built, so the two benchmarks simulate the
// same arrangement. ballPositions and ballDirections belong together by index.
struct Layout {
  std::vector<Vec2> bricks;
  std::vector<Vec2> obstacles;
  std::vector<Vec2> ballPositions;
  std::vector<Vec2> ballDirections;
  struct Wall {
    Vec2 centre, size;
  };
  std::vector<Wall> walls;
};

Layout MakeLayout() {
  Layout l;
  // Brick centres run from -2.25 to 2.25 across and from 0.8 to 4.3 upward, half a unit apart,
  // which keeps the block inside the walls.
  for (int r = 0; r < kBrickRows; ++r)
    for (int c = 0; c < kBrickColumns; ++c)
      l.bricks.push_back(
          {-2.25f + 0.5f * static_cast<float>(c), 0.8f + 0.5f * static_cast<float>(r)});
  for (int i = 0; i < kObstacles; ++i)
    l.obstacles.push_back({-2.1f + 1.4f * static_cast<float>(i), -1.0f});
  // The fixed seed gives each call the same balls, so the engine and the bare field start alike.
  // Adding or reordering draws changes every later ball. The balls start below the obstacles and
  // head upward, between 20 and 160 degrees.
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> x(-2.5f, 2.5f), y(-4.5f, -2.0f), angle(20.0f, 160.0f);
  for (int i = 0; i < kBalls; ++i) {
    l.ballPositions.push_back({x(rng), y(rng)});
    l.ballDirections.push_back(Vec2{1.0f, 0.0f}.Rotated(angle(rng)));
  }
  // The walls are 0.2 thick and centred on the half extents, so their inner faces lie at 2.7
  // across and 4.8 up and down.
  l.walls = {{{-kHalfWidth, 0.0f}, {0.2f, 2.0f * kHalfHeight}},
             {{kHalfWidth, 0.0f}, {0.2f, 2.0f * kHalfHeight}},
             {{0.0f, kHalfHeight}, {2.0f * kHalfWidth, 0.2f}},
             {{0.0f, -kHalfHeight}, {2.0f * kHalfWidth, 0.2f}}};
  return l;
}

// --- through the engine ----------------------------------------------------------------

class BenchBall : public Component {
 public:
  explicit BenchBall(float speed) : speed_(speed) {}
  void Awake() override { rb_ = gameObject().GetComponent<Rigidbody2D>(); }
  void FixedUpdate() override { rb_->SetVelocity(rb_->Velocity().Normalized() * speed_); }
  void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
  int hits = 0;

 private:
  float speed_;
  Rigidbody2D* rb_ = nullptr;
};

class BenchBrick : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D& c) override {
    if (c.gameObject().CompareTag("ball")) ++hits;
  }
  int hits = 0;
};

class BenchMill : public Component {
 public:
  // The mill is turned through its transform, so the engine has to carry the new pose over to the
  // body in each step. A step of 0.02 s, for instance, adds 1.8 degrees.
  void FixedUpdate() override {
    angle_ += kTurnRate * kDt;
    transform().SetRotation(angle_);
  }

 private:
  float angle_ = 0.0f;
};

struct EngineField {
  Engine engine;
  // Initialised from engine, so it must stay declared after it.
  Scene& scene = engine.CreateScene("bench");

  explicit EngineField(FieldOptions options) : speed(options.speed) {
    Layout l = MakeLayout();
    PhysicsMaterial2D bouncy{0.0f, 1.0f};
    engine.physics.IgnoreLayerCollision(kBallLayer, kBallLayer);
    auto box = [&](const char* name, Vec2 at, Vec2 size) -> GameObject& {
      GameObject& go = scene.CreateObject(name);
      go.transform().SetPosition(at);
      auto& c = go.AddComponent<BoxCollider2D>();
      c.SetSize(size);
      c.SetMaterial(bouncy);
      return go;
    };
    for (const auto& w : l.walls)
      box("wall", w.centre, w.size);
    for (Vec2 p : l.bricks)
      box("brick", p, {kBrick, kBrick}).AddComponent<BenchBrick>();
    for (Vec2 p : options.obstacles ? l.obstacles : std::vector<Vec2>{}) {
      GameObject& go = box("mill", p, kBladeSize);
      blades.push_back(&go.transform());
      auto& rb = go.AddComponent<Rigidbody2D>();
      if (options.hinged) {
        rb.SetGravityScale(0.0f);
        rb.SetMass(kSpinnerMass);
        rb.SetAngularDrag(kSpinnerAngularDrag);
        go.AddComponent<HingeJoint2D>().SetAutoConfigureConnectedAnchor(true);
      } else {
        rb.SetBodyType(RigidbodyType2D::Kinematic);
        go.AddComponent<BenchMill>();
      }
    }
    for (int i = 0; i < kBalls; ++i) {
      GameObject& go = scene.CreateObject("ball");
      go.SetTag("ball");
      go.SetLayer(kBallLayer);
      go.transform().SetPosition(l.ballPositions[static_cast<size_t>(i)]);
      auto& rb = go.AddComponent<Rigidbody2D>();
      rb.SetGravityScale(0.0f);
      rb.SetVelocity(l.ballDirections[static_cast<size_t>(i)] * options.speed);
      rb.SetFreezeRotation(true);
      if (options.swept)
        rb.SetSweptMotion(true);
      else
        rb.SetBullet(true);
      auto& c = go.AddComponent<CircleCollider2D>();
      c.SetRadius(kBallRadius);
      c.SetMaterial(bouncy);
      go.AddComponent<BenchBall>(options.speed);
      balls.push_back(&go.transform());
    }
    scene.RunStarts();
  }

  // Fixed updates come first, so the corrected ball speeds and the new mill angles enter the same
  // physics step. Calling these two directly leaves the rest of a frame out of the time.
  void Step() {
    scene.RunFixedUpdate();
    engine.physics.Step(kDt);
  }

  // Balls inside a shape now.
  // Balls overlapping a shape by more than `depth` (0: any overlap beyond float noise).
  int Inside(float depth = 0.0f) {
    const std::uint32_t mask = engine.physics.GetLayerCollisionMask(kBallLayer);
    int inside = 0;
    for (Transform* b : balls)
      if (engine.physics.OverlapCircle(b->Position(), kBallRadius - depth, mask)) ++inside;
    return inside;
  }
  std::vector<Vec2> BallPositions() const {
    std::vector<Vec2> out;
    for (Transform* b : balls)
      out.push_back(b->Position());
    return out;
  }
  std::vector<std::pair<Vec2, float>> BladePoses() const {
    std::vector<std::pair<Vec2, float>> out;
    for (Transform* b : blades)
      out.emplace_back(b->Position(), b->Rotation() * kDeg2Rad);
    return out;
  }

  // Mean turn rate of the obstacles, degrees per second.
  double BladeTurnRate() const {
    double sum = 0.0;
    for (Transform* b : blades)
      if (auto* rb = b->gameObject().GetComponent<Rigidbody2D>())
        sum += std::fabs(rb->AngularVelocity());
    return blades.empty() ? 0.0 : sum / static_cast<double>(blades.size());
  }

  float Speed() const { return speed; }

  std::vector<Transform*> balls;
  std::vector<Transform*> blades;
  float speed;
};

// --- bare Box2D --------------------------------------------------------------------------

struct BareField {
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<b2Body*> balls;
  std::vector<b2Body*> blades;
  float speed;

  explicit BareField(FieldOptions options) : speed(options.speed) {
    Layout l = MakeLayout();
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    auto box = [&](Vec2 at, Vec2 size, b2BodyType type) {
      b2BodyDef bd;
      bd.type = type;
      bd.position.Set(at.x, at.y);
      if (type == b2_kinematicBody) bd.angularVelocity = kTurnRate * kDeg2Rad;
      if (type == b2_dynamicBody) {
        bd.gravityScale = 0.0f;
        bd.angularDamping = kSpinnerAngularDrag;
      }
      b2Body* body = world.CreateBody(&bd);
      if (type != b2_staticBody) blades.push_back(body);
      b2PolygonShape shape;
      shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = type == b2_dynamicBody ? kSpinnerMass / (size.x * size.y) : 0.0f;
      fd.friction = 0.0f;
      fd.restitution = 1.0f;
      fd.restitutionThreshold = 0.01f;
      body->CreateFixture(&fd);
      if (type == b2_dynamicBody) {
        b2RevoluteJointDef jd;
        jd.Initialize(ground, body, body->GetPosition());
        world.CreateJoint(&jd);
      }
    };
    for (const auto& w : l.walls)
      box(w.centre, w.size, b2_staticBody);
    for (Vec2 p : l.bricks)
      box(p, {kBrick, kBrick}, b2_staticBody);
    for (Vec2 p : options.obstacles ? l.obstacles : std::vector<Vec2>{})
      box(p, kBladeSize, options.hinged ? b2_dynamicBody : b2_kinematicBody);
    for (int i = 0; i < kBalls; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      Vec2 p = l.ballPositions[static_cast<size_t>(i)];
      Vec2 v = l.ballDirections[static_cast<size_t>(i)] * options.speed;
      bd.position.Set(p.x, p.y);
      bd.linearVelocity.Set(v.x, v.y);
      bd.gravityScale = 0.0f;
      bd.fixedRotation = true;
      bd.bullet = true;
      b2Body* body = world.CreateBody(&bd);
      b2CircleShape shape;
      shape.m_radius = kBallRadius;
      b2FixtureDef fd;
      fd.shape = &shape;
      // The engine's balls weigh 1: the same here, so pushed spinners turn alike.
      fd.density = 1.0f / (b2_pi * kBallRadius * kBallRadius);
      fd.friction = 0.0f;
      fd.restitution = 1.0f;
      fd.restitutionThreshold = 0.01f;
      fd.filter.categoryBits = 0x2;
      fd.filter.maskBits = 0xffff & ~0x2;  // balls pass through each other
      body->CreateFixture(&fd);
      balls.push_back(body);
    }
  }

  void Step() {
    for (b2Body* b : balls) {
      b2Vec2 v = b->GetLinearVelocity();
      v.Normalize();
      b->SetLinearVelocity(speed * v);
    }
    world.Step(kDt, 8, 3);
  }

  int Inside(float depth = 0.0f) {
    int inside = 0;
    for (b2Body* ball : balls) {
      b2Fixture* mine = ball->GetFixtureList();
      for (b2Body* other = world.GetBodyList(); other; other = other->GetNext()) {
        if (other->GetFixtureList() == nullptr || other == ball ||
            other->GetFixtureList()->GetShape()->GetType() == b2Shape::e_circle)
          continue;
        if (TrueSeparation(*mine->GetShape(), ball->GetTransform(),
                           *other->GetFixtureList()->GetShape(),
                           other->GetTransform()) < -1e-5f - depth) {
          ++inside;
          break;
        }
      }
    }
    return inside;
  }
  float Speed() const { return speed; }
  double BladeTurnRate() const {
    double sum = 0.0;
    for (b2Body* b : blades)
      sum += std::fabs(b->GetAngularVelocity()) * kRad2Deg;
    return blades.empty() ? 0.0 : sum / static_cast<double>(blades.size());
  }
  std::vector<Vec2> BallPositions() const {
    std::vector<Vec2> out;
    for (b2Body* b : balls)
      out.push_back({b->GetPosition().x, b->GetPosition().y});
    return out;
  }
  std::vector<std::pair<Vec2, float>> BladePoses() const {
    std::vector<std::pair<Vec2, float>> out;
    for (b2Body* b : blades)
      out.emplace_back(Vec2{b->GetPosition().x, b->GetPosition().y}, b->GetAngle());
    return out;
  }
};

// Balls that went from one side of a blade to the other within its reach of the pivot on an
// unbroken straight step (a full step's travel, so no bounce on the way): in the blade's frame
// such a path stays inside the disc it sweeps, so it crossed the blade's line, through it.
// Paths that bounced (off a wall, round a tip) are not counted.
int Crossings(const std::vector<Vec2>& before, const std::vector<Vec2>& after,
              const std::vector<std::pair<Vec2, float>>& bladesBefore,
              const std::vector<std::pair<Vec2, float>>& bladesAfter, float speed) {
  int crossings = 0;
  auto local = [](Vec2 p, const std::pair<Vec2, float>& pose) {
    return (p - pose.first).Rotated(-pose.second * kRad2Deg);
  };
  const float reach = kBladeSize.x * 0.5f;
  for (size_t i = 0; i < before.size(); ++i) {
    if (Vec2::Distance(before[i], after[i]) < 0.99f * speed * kDt) continue;
    for (size_t k = 0; k < bladesBefore.size(); ++k) {
      Vec2 a = local(before[i], bladesBefore[k]);
      Vec2 b = local(after[i], bladesAfter[k]);
      if (a.Length() < reach && b.Length() < reach && a.y * b.y < 0.0f) ++crossings;
    }
  }
  return crossings;
}

// Both fields are stepped for a second first so the balls are spread and bouncing.
template <class Field>
std::unique_ptr<Field> WarmField(FieldOptions options = {}) {
  // Works for any Field that can be made from FieldOptions and has a Step(). Without options the
  // balls are no bullets and the obstacles are kinematic.
  auto f = std::make_unique<Field>(options);
  for (int i = 0; i < 50; ++i)
    f->Step();
  return f;
}

// Times `field`'s steps, then checks a run of further steps: balls inside a shape after a
// step, and balls through a spinner's blade.
template <class Field>
void RunSteps(benchmark::State& state, Field& field) {
  int inside = 0, deep = 0;
  for (auto _ : state)
    field.Step();
  inside += field.Inside();
  deep += field.Inside(b2_linearSlop);
  int crossings = 0;
  for (int i = 0; i < kCheckedSteps; ++i) {
    std::vector<Vec2> balls = field.BallPositions();
    auto blades = field.BladePoses();
    field.Step();
    inside += field.Inside();
    deep += field.Inside(b2_linearSlop);
    crossings += Crossings(balls, field.BallPositions(), blades, field.BladePoses(), field.Speed());
  }
  state.counters["inside_after_step"] = inside;
  // Deeper than Box2D's own allowance (its linear slop, 0.005): where its solver lets balls sit.
  state.counters["inside_beyond_slop"] = deep;
  state.counters["blade_crossings"] = crossings;
  state.counters["blade_deg_per_s"] = field.BladeTurnRate();
}

void BM_FieldStepEngine(benchmark::State& state) {
  auto field = WarmField<EngineField>({static_cast<float>(state.range(0))});
  RunSteps(state, *field);
}
BENCHMARK(BM_FieldStepEngine)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_FieldStepBox2dCcd(benchmark::State& state) {
  auto field = WarmField<BareField>({static_cast<float>(state.range(0))});
  RunSteps(state, *field);
  state.counters["toi_ms"] = field->world.GetProfile().solveTOI;
}
BENCHMARK(BM_FieldStepBox2dCcd)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_FieldStepEngineSpinners(benchmark::State& state) {
  FieldOptions options{static_cast<float>(state.range(0))};
  options.hinged = true;
  auto field = WarmField<EngineField>(options);
  RunSteps(state, *field);
}
BENCHMARK(BM_FieldStepEngineSpinners)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

void BM_FieldStepBox2dCcdSpinners(benchmark::State& state) {
  FieldOptions options{static_cast<float>(state.range(0))};
  options.hinged = true;
  auto field = WarmField<BareField>(options);
  RunSteps(state, *field);
}
BENCHMARK(BM_FieldStepBox2dCcdSpinners)->Arg(15)->Arg(30)->Unit(benchmark::kMicrosecond);

// The world's swept step alone: 100 balls at 15 u/s among the bricks and walls, no obstacle
// and no component (the velocity is kept by the step itself, the bounces are elastic).
void BM_SweptCircleStep100Balls(benchmark::State& state) {
  FieldOptions options;
  options.obstacles = false;
  auto field = WarmField<EngineField>(options);
  for (auto _ : state)
    field->engine.physics.Step(kDt);
  int inside = field->Inside();
  for (int i = 0; i < kCheckedSteps; ++i) {
    field->engine.physics.Step(kDt);
    inside += field->Inside();
  }
  state.counters["inside_after_step"] = inside;
}
BENCHMARK(BM_SweptCircleStep100Balls)->Unit(benchmark::kMicrosecond);

// The field is not stepped inside the loop, so the casts all meet the same frozen arrangement.
void BM_PhysicsCircleCast(benchmark::State& state) {
  auto field = WarmField<EngineField>();
  // Every layer but the balls' own, so flying balls do not stop the cast.
  std::uint32_t mask = ~(1u << kBallLayer);
  float angle = 30.0f;
  for (auto _ : state) {
    // Sweeps upward in whole degrees, 31 to 150 and then from 30 again, so the time averages short
    // and long paths. The farthest inner corner is about 9.7 away, within the cast length of 12.
    angle = angle >= 150.0f ? 30.0f : angle + 1.0f;
    RaycastHit2D hit = field->engine.physics.CircleCast(
        {0.0f, -4.5f}, kBallRadius, Vec2{1.0f, 0.0f}.Rotated(angle), 12.0f, mask);
    benchmark::DoNotOptimize(hit);
  }
}
BENCHMARK(BM_PhysicsCircleCast)->Unit(benchmark::kNanosecond);

}  // namespace
