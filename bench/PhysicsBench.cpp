// One physics step of a full field: 100 balls in flight, 80 bricks, 4 turning obstacles and
// walls, through the engine (objects, components, pose sync, contact delivery) and through
// bare Box2D stepping the same bodies. Also the cost of one circle cast (the aim preview).
// The step benchmarks take two arguments: whether the balls are bullets (continuous collision
// also against dynamic bodies, as the game's balls are) and whether the obstacles are hinged
// dynamic bars that the balls push round (physic spinners) instead of kinematic mills.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <random>
#include <vector>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

constexpr int kBalls = 100;
// The game's ball and brick sizes: the settings' defaults.
const float kBallRadius = salvo::Configs().BallRadius();
constexpr float kBallSpeed = 15.0f;
const float kBrick = salvo::Configs().BlockSize();
constexpr int kBrickColumns = 10;
constexpr int kBrickRows = 8;
constexpr int kObstacles = 4;
// Shared by both fields: BenchMill turns it into an angle per step, the bare kinematic bodies into
// an angular velocity in radians.
constexpr float kTurnRate = 90.0f;  // degrees per second
constexpr float kHalfWidth = 2.8f;
constexpr float kHalfHeight = 4.9f;
constexpr int kBallLayer = 8;
constexpr float kDt = Time::kFixedDeltaTime;
constexpr float kSpinnerMass = 0.6f;
constexpr float kSpinnerAngularDrag = 0.6f;

struct FieldOptions {
  bool bullets = false;
  bool hinged = false;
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
  // The body is looked up once and kept for FixedUpdate; EngineField therefore adds the
  // Rigidbody2D before this component.
  void Awake() override { rb_ = gameObject().GetComponent<Rigidbody2D>(); }
  // Keeps the direction the collisions gave and resets only the length, so the speed cannot drift
  // over thousands of steps. BareField::Step does the same.
  void FixedUpdate() override { rb_->SetVelocity(rb_->Velocity().Normalized() * kBallSpeed); }
  void OnCollisionEnter2D(const Collision2D&) override { ++hits; }
  int hits = 0;

 private:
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

  explicit EngineField(FieldOptions options) {
    Layout l = MakeLayout();
    PhysicsMaterial2D bouncy{0.0f, 1.0f};
    // Balls pass through one another; the filter bits in BareField do the same.
    engine.physics.IgnoreLayerCollision(kBallLayer, kBallLayer);
    // Walls and bricks are left with just this collider and no Rigidbody2D, as counterparts of the
    // static bodies in BareField. The object is returned so that callers can add what else they
    // need.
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
    for (Vec2 p : l.obstacles) {
      GameObject& go = box("mill", p, {0.8f, 0.1f});
      auto& rb = go.AddComponent<Rigidbody2D>();
      // A hinged bar is a dynamic body without gravity, pinned where it stands and turned only by
      // the balls that hit it. Otherwise the body is kinematic and BenchMill drives it.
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
      // This first velocity supplies the direction; FixedUpdate can only rescale what is already
      // there.
      rb.SetVelocity(l.ballDirections[static_cast<size_t>(i)] * kBallSpeed);
      rb.SetBullet(options.bullets);
      auto& c = go.AddComponent<CircleCollider2D>();
      c.SetRadius(kBallRadius);
      c.SetMaterial(bouncy);
      go.AddComponent<BenchBall>();
    }
    // Step runs nothing but fixed updates and physics, so the pending starts are run here, once,
    // before the first step.
    scene.RunStarts();
  }

  // Fixed updates come first, so the corrected ball speeds and the new mill angles enter the same
  // physics step. Calling these two directly leaves the rest of a frame out of the time.
  void Step() {
    scene.RunFixedUpdate();
    engine.physics.Step(kDt);
  }
};

// --- bare Box2D --------------------------------------------------------------------------

struct BareField {
  b2World world{b2Vec2(0.0f, -9.81f)};
  // Borrowed pointers: the world owns the bodies and frees them.
  std::vector<b2Body*> balls;

  explicit BareField(FieldOptions options) {
    Layout l = MakeLayout();
    // A default body is static and here has no shape, so nothing collides with it. It only serves
    // as the fixed end of the hinges.
    b2BodyDef groundDef;
    b2Body* ground = world.CreateBody(&groundDef);
    auto box = [&](Vec2 at, Vec2 size, b2BodyType type) {
      b2BodyDef bd;
      bd.type = type;
      bd.position.Set(at.x, at.y);
      // Box2D turns a kinematic body by itself from this velocity, 90 degrees being about 1.57
      // radians, so Step needs no code for the mills.
      if (type == b2_kinematicBody) bd.angularVelocity = kTurnRate * kDeg2Rad;
      if (type == b2_dynamicBody) {
        bd.gravityScale = 0.0f;
        bd.angularDamping = kSpinnerAngularDrag;
      }
      b2Body* body = world.CreateBody(&bd);
      b2PolygonShape shape;
      shape.SetAsBox(size.x * 0.5f, size.y * 0.5f);
      b2FixtureDef fd;
      fd.shape = &shape;
      // Box2D derives mass from density times area. For a 0.8 by 0.1 bar, 0.6 / 0.08 gives a
      // density of 7.5 and so the mass of 0.6 that the engine field sets directly.
      fd.density = type == b2_dynamicBody ? kSpinnerMass / (size.x * size.y) : 0.0f;
      fd.friction = 0.0f;
      fd.restitution = 1.0f;
      // Impacts slower than this do not bounce. A ball at 15 units per second meeting a wall at 3
      // degrees approaches it at only about 0.8, and has to rebound all the same.
      fd.restitutionThreshold = 0.01f;
      body->CreateFixture(&fd);
      if (type == b2_dynamicBody) {
        b2RevoluteJointDef jd;
        // The anchor is the bar's own centre, in world coordinates, so the joint leaves it free to
        // rotate but not to move away.
        jd.Initialize(ground, body, body->GetPosition());
        world.CreateJoint(&jd);
      }
    };
    for (const auto& w : l.walls)
      box(w.centre, w.size, b2_staticBody);
    for (Vec2 p : l.bricks)
      box(p, {kBrick, kBrick}, b2_staticBody);
    for (Vec2 p : l.obstacles)
      box(p, {0.8f, 0.1f}, options.hinged ? b2_dynamicBody : b2_kinematicBody);
    for (int i = 0; i < kBalls; ++i) {
      b2BodyDef bd;
      bd.type = b2_dynamicBody;
      Vec2 p = l.ballPositions[static_cast<size_t>(i)];
      Vec2 v = l.ballDirections[static_cast<size_t>(i)] * kBallSpeed;
      bd.position.Set(p.x, p.y);
      bd.linearVelocity.Set(v.x, v.y);
      bd.gravityScale = 0.0f;
      bd.bullet = options.bullets;
      b2Body* body = world.CreateBody(&bd);
      b2CircleShape shape;
      shape.m_radius = kBallRadius;
      b2FixtureDef fd;
      fd.shape = &shape;
      fd.density = 1.0f;  // a dynamic body without density gets no contact response
      fd.friction = 0.0f;
      fd.restitution = 1.0f;
      fd.restitutionThreshold = 0.01f;
      // The mask comes to 0xfffd. Walls, bricks and obstacles keep Box2D's default category 0x1
      // and pass it; another ball's 0x2 does not.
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
      b->SetLinearVelocity(kBallSpeed * v);
    }
    // 8 velocity and 3 position iterations; more of either would make the step dearer.
    world.Step(kDt, 8, 3);
  }
};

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

// Filled by position, so the order must match both FieldOptions and the ArgNames below: arguments
// 1 and 0 mean bullet balls among kinematic mills.
FieldOptions OptionsOf(const benchmark::State& state) {
  return {state.range(0) != 0, state.range(1) != 0};
}

void BM_PhysicsStepEngine(benchmark::State& state) {
  auto field = WarmField<EngineField>(OptionsOf(state));
  for (auto _ : state)
    field->Step();
  // Both counters are read after the loop and describe the last step alone; toi_ms is that step's
  // time in continuous collision, not an average.
  b2World& world = field->engine.physics.World();
  state.counters["contacts"] = static_cast<double>(world.GetContactCount());
  state.counters["toi_ms"] = world.GetProfile().solveTOI;
}
BENCHMARK(BM_PhysicsStepEngine)
    ->ArgNames({"bullets", "hinged"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

// Run with the same arguments as the engine benchmark, so the difference between the two is what
// the engine adds around Box2D.
void BM_PhysicsStepBareBox2D(benchmark::State& state) {
  auto field = WarmField<BareField>(OptionsOf(state));
  for (auto _ : state)
    field->Step();
  state.counters["contacts"] = static_cast<double>(field->world.GetContactCount());
  state.counters["toi_ms"] = field->world.GetProfile().solveTOI;
}
BENCHMARK(BM_PhysicsStepBareBox2D)
    ->ArgNames({"bullets", "hinged"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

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
