// The engine's drawing on its own: bouncing balls, bricks, particles and the icon set.
#include "dev/DemoScene.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Painter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "scenes/IconArt.h"

namespace salvo {

namespace {

using engine::Color;
using engine::Vec2;

// Bounces inside the demo's walls.
class Bouncer : public engine::Component {
 public:
  explicit Bouncer(Vec2 velocity) : velocity_(velocity) {}
  void Update() override {
    Vec2 p = transform().Position() + velocity_ * engine().time.DeltaTime();
    // The test uses the unclamped position and flips only the axis that crossed. The clamp below
    // then puts the ball exactly on the wall, and since the comparisons are strict, the next
    // inward step does not flip it again. From x = 3.35 at speed 1.5, a step of 0.1 s reaches 3.5:
    // the speed becomes -1.5, x is stored as 3.4, and the next such step gives 3.25.
    if (p.x < -3.4f || p.x > 3.4f) velocity_.x = -velocity_.x;
    if (p.y < -5.0f || p.y > 4.2f) velocity_.y = -velocity_.y;
    transform().SetPosition({std::clamp(p.x, -3.4f, 3.4f), std::clamp(p.y, -5.0f, 4.2f)});
  }

 private:
  Vec2 velocity_;
};

// Bursts its particle system every second.
class DemoDirector : public engine::Component {
 public:
  explicit DemoDirector(engine::ParticleSystem* burst) : burst_(burst) {}
  void Update() override {
    next_ -= engine().time.DeltaTime();
    // A null system is accepted and simply never plays.
    if (next_ <= 0.0f && burst_) {
      burst_->Play();
      // The countdown restarts from a full second instead of carrying the overshoot over, so a
      // long frame gives one burst and no catch-up.
      next_ = 1.0f;
    }
  }

 private:
  // Not owned; the system has to outlive this component's updates.
  engine::ParticleSystem* burst_;
  // Starting at zero makes the first Update burst at once.
  float next_ = 0.0f;
};

}  // namespace

// Sets everything up once and ignores the run options. Later motion comes from the Bouncer and
// DemoDirector updates, and the title bar from the overlay callback.
void DemoScene::Build(engine::Engine& engine, const engine::RunOptions& /*options*/) {
  engine::Scene& scene = engine.CreateScene("Demo");
  // Held until Build returns, so it spans the creation of every object below.
  engine::Scene::ConstructionScope scope(scene);
  engine::Graphics& g = engine.graphics;
  salvo::IconArt::Install(g);  // the game's icons sit in the atlas beside the engine's

  auto& camera = scene.CreateObject("Main Camera").AddComponent<engine::Camera>();
  camera.SetOrthographicSize(6.4f);
  camera.SetBackgroundColor(Color::Hex(0x1b1f3a));

  const Color palette[] = {Color::Hex(0xff5d73), Color::Hex(0xffb547), Color::Hex(0x4cd4a0),
                           Color::Hex(0x4aa8ff), Color::Hex(0xb57bff)};
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 5; ++col) {
      auto& brick = scene.CreateObject("Brick");
      // Centres are 1.3 apart and bricks 1.15 wide, which leaves gaps of 0.15 between untilted
      // neighbours.
      brick.transform().SetPosition({-2.6f + col * 1.3f, 3.4f - row * 1.3f});
      if ((row + col) % 4 == 1) brick.transform().SetRotation(15.0f);
      auto& sprite = brick.AddComponent<engine::SpriteRenderer>();
      sprite.SetSprite(g.GetSprite("brick"));
      sprite.SetDrawMode(engine::SpriteRenderer::DrawMode::Sliced);
      sprite.SetSize({1.15f, 1.15f});
      // The row term is a multiple of 5, so the index equals col and each column keeps one colour.
      sprite.SetColor(palette[(row * 5 + col) % 5]);
      auto& label = scene.CreateObject("Number", &brick.transform());
      auto& text = label.AddComponent<engine::TextRenderer>();
      // Runs from 7 at the top left to 40 at the bottom right.
      text.SetText(std::to_string((row + 1) * 7 + col * 3));
      text.SetFontSize(0.5f);
      text.SetSortingOrder(1);
    }
  }

  for (int i = 0; i < 6; ++i) {
    auto& ball = scene.CreateObject("Ball");
    ball.transform().SetPosition({-2.0f + i * 0.8f, -3.5f});
    // Later balls go faster sideways and slower upwards, from (1.5, 3.0) for the first to (3.5,
    // 1.5) for the sixth.
    ball.AddComponent<Bouncer>(Vec2{1.5f + i * 0.4f, 3.0f - i * 0.3f});
    auto& trail = ball.AddComponent<engine::TrailRenderer>();
    trail.SetTime(0.35f);
    trail.SetStartWidth(0.22f);
    trail.SetStartColor(Color::Hex(0xffffff, 0.6f));
    trail.SetEndColor(Color::Hex(0x4aa8ff, 0.0f));
    auto& sprite = ball.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(g.GetSprite("circle"));
    sprite.SetSize({0.28f, 0.28f});
    sprite.SetSortingOrder(2);
  }

  auto& burstObject = scene.CreateObject("Burst");
  burstObject.transform().SetPosition({0.0f, -1.2f});
  auto& burst = burstObject.AddComponent<engine::ParticleSystem>(96);
  burst.SetSprite(g.GetSprite("glow"));
  burst.SetBurstCount(40);
  burst.SetSpeed(1.5f, 4.5f);
  burst.SetLifetime(0.5f, 1.0f);
  burst.SetStartSize(0.15f, 0.35f);
  burst.SetStartColor(Color::Hex(0xffe27a));
  burst.SetEndColor(Color::Hex(0xff5d73, 0.0f));
  burst.SetSortingOrder(3);

  const char* icons[] = {"pause",    "play",         "home",  "restart", "close", "settings",
                         "sound_on", "sound_off",    "music", "share",   "bomb",  "arrow_down",
                         "divide",   "plus",         "stop",  "recall",  "lock",  "hand",
                         "star",     "star_outline", "ring"};
  int n = 0;
  for (const char* name : icons) {
    auto& icon = scene.CreateObject(name);
    // Seven icons to a row: n = 9 lands in column 2 of the second row, at (-1.0, -4.85).
    icon.transform().SetPosition({-3.0f + (n % 7) * 1.0f, -4.0f - (n / 7) * 0.85f});
    auto& sprite = icon.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(g.GetSprite(name));
    sprite.SetSize({0.62f, 0.62f});
    // Depends on the array's order: indices 18 to 20, the two stars and the ring, get the gold
    // tint.
    sprite.SetColor(n >= 18 ? Color::Hex(0xffd23f) : Color::Hex(0xe8ecff));
    ++n;
  }

  scene.CreateObject("Director").AddComponent<DemoDirector>(&burst);

  // A stand-in for the UI canvas: a bar in design pixels (720 x 1280) above the world.
  g.AddOverlay([](engine::Painter& painter, const engine::Viewport& v) {
    // Scales design pixels to the viewport's width: at 540 wide k is 0.75, so the bar is 82.5 high
    // and the text size 40.5.
    float k = v.rect.width / 720.0f;
    engine::Rect bar{v.rect.x, v.rect.y, v.rect.width, 110.0f * k};
    const Vec2 c[4] = {
        {bar.x, bar.y}, {bar.XMax(), bar.y}, {bar.XMax(), bar.YMax()}, {bar.x, bar.YMax()}};
    painter.DrawQuad(nullptr, c, Color::Hex(0x000000, 0.35f));
    painter.DrawText("SALVO", bar, 54.0f * k, Color::White(), engine::TextAlign::Center,
                     engine::TextVAlign::Middle, true);
  });
}

}  // namespace salvo
