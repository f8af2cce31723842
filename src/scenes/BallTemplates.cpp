/*
 * Describes the flying ball and the two aim dots as templates, each holding a function that
 * furnishes a given root object. BallLooks and DotLooks make the table of appearances per ball
 * type; the templates capture that table and the sizes by value, so the settings are read when a
 * template is made and later changes to them do not reach it. Inside each function the parts are
 * created first, then handed to the ball component, and SetBall picks the default look last.
 */
#include "scenes/BallTemplates.h"

#include "content/PhysicsLayers.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/GameObject.h"
#include "field/Ball.h"
#include "model/FieldGeometry.h"

namespace salvo {

namespace {

using engine::Color;

// The palette of the balls: every kind is a filled ball with a lighter rim, so it reads as a
// solid ball over the dark field and over any brick.
constexpr Color kWhiteBall = Color::Hex(0xdde4ff);
constexpr Color kWhiteRim = Color::Hex(0xffffff);
// The fill for EBall::BLACK, a green in spite of the name; its rim is a much paler green.
constexpr Color kBlackBall = Color::Hex(0x3fcf98);
constexpr Color kBlackRim = Color::Hex(0xd4fff0);
constexpr Color kBombBall = Color::Hex(0xff6a2b);
constexpr Color kBombRim = Color::Hex(0xffd04a);
constexpr Color kTrailColor = Color::Hex(0xe8fff6);

// The trail: a short fading streak, about five ball widths at full speed.
constexpr float kTrailTime = 0.045f;
// A share of the ball's diameter, not a width in world units.
constexpr float kTrailWidthInBalls = 0.85f;
constexpr float kTrailAlpha = 0.45f;
constexpr int kTrailPoints = 24;

// The aim dots in world units.
constexpr float kDotDiameter = 0.07f;
constexpr float kCenterDotDiameter = 0.11f;
constexpr float kDotAlpha = 0.85f;

// Shared by both aim dots, which differ in name and size. `rim` is kept as a bare pointer, so the
// sprite must live as long as the template is in use.
engine::Template MakeDot(const char* name, std::vector<BallData> looks, float diameter,
                         const engine::Sprite* rim) {
  return engine::Template(name,
                          [looks = std::move(looks), diameter, rim](engine::GameObject& root) {
                            auto& sprite = root.AddComponent<engine::SpriteRenderer>();
                            sprite.SetSize({diameter, diameter});
                            sprite.SetSortingOrder(BallTemplates::DOT_ORDER);
                            auto& rimObject = root.scene().CreateObject("Rim", &root.transform());
                            auto& rimSprite = rimObject.AddComponent<engine::SpriteRenderer>();
                            rimSprite.SetSprite(rim);
                            rimSprite.SetSize({diameter, diameter});
                            rimSprite.SetSortingOrder(BallTemplates::DOT_ORDER);
                            rimSprite.SetEnabled(false);
                            auto& dot = root.AddComponent<BaseBall>();
                            dot.SetBallSpriteRenderer(&sprite);
                            dot.SetRimSpriteRenderer(&rimSprite);
                            // Captured values are const in this lambda, so the table stays whole
                            // for the next dot.
                            dot.SetBallTypes(looks);
                            dot.SetBall(EBall::DEFAULT);
                          });
}

}  // namespace

std::vector<BallData> BallTemplates::BallLooks(engine::Graphics& graphics, const Configs& configs) {
  const engine::Sprite* circle = graphics.GetSprite("circle");
  const float radius = configs.BallRadius();
  return {
      {EBall::DEFAULT, circle, radius, kWhiteBall, kWhiteRim},
      {EBall::BLACK, circle, radius, kBlackBall, kBlackRim},
      {EBall::BOMB, circle, radius, kBombBall, kBombRim},
  };
}

// The fill is the rim colour of the matching ball at 0.85 alpha, and the rim colour is clear. The
// radius is 0 because the dots get no collider and take their size from MakeDot's `diameter`.
std::vector<BallData> BallTemplates::DotLooks(engine::Graphics& graphics) {
  const engine::Sprite* circle = graphics.GetSprite("circle");
  return {
      {EBall::DEFAULT, circle, 0.0f, kWhiteRim.WithAlpha(kDotAlpha), Color::Clear()},
      {EBall::BLACK, circle, 0.0f, kBlackRim.WithAlpha(kDotAlpha), Color::Clear()},
      {EBall::BOMB, circle, 0.0f, kBombRim.WithAlpha(kDotAlpha), Color::Clear()},
  };
}

engine::Template BallTemplates::Ball(engine::Graphics& graphics, const Configs& configs) {
  std::vector<BallData> looks = BallLooks(graphics, configs);
  const engine::Sprite* rim = graphics.GetSprite("ring");
  const float radius = configs.BallRadius();
  // Worked out once from the block size and captured by value, so the balls do not depend on the
  // temporary FieldGeometry.
  const engine::Rect bounds = FieldGeometry(configs.BlockSize()).BallBounds();
  return engine::Template(
      "Ball", [looks = std::move(looks), rim, radius, bounds](engine::GameObject& root) {
        // Inside this member function a plain Ball means BallTemplates::Ball, so the component
        // class needs the salvo:: prefix.
        root.SetTag(salvo::Ball::BALL_TAG);
        root.SetLayer(PhysicsLayers::BALL);

        auto& rb = root.AddComponent<engine::Rigidbody2D>();
        rb.SetBodyType(engine::RigidbodyType2D::Dynamic);
        rb.SetGravityScale(0.0f);
        rb.SetFreezeRotation(true);
        // Moved by the world's exact swept step: no ball steps over a thin blade, a brick
        // corner or a turning spinner, at any speed.
        rb.SetSweptMotion(true);
        auto& collider = root.AddComponent<engine::CircleCollider2D>();
        collider.SetRadius(radius);
        // No friction and full bounce, so a hit on a resting surface turns the ball without
        // slowing it.
        collider.SetMaterial({0.0f, 1.0f});

        auto& trail = root.AddComponent<engine::TrailRenderer>(kTrailPoints);
        trail.SetTime(kTrailTime);
        // For a radius of 0.1 this gives 2 * 0.1 * 0.85 = 0.17 at the ball, slightly narrower than
        // the ball itself.
        trail.SetStartWidth(2.0f * radius * kTrailWidthInBalls);
        trail.SetEndWidth(0.0f);
        trail.SetStartColor(kTrailColor.WithAlpha(kTrailAlpha));
        // The same colour at zero alpha, so the tail fades without a shift in hue.
        trail.SetEndColor(kTrailColor.WithAlpha(0.0f));
        trail.SetMinVertexDistance(0.03f);
        trail.SetSortingOrder(TRAIL_ORDER);

        auto& sprite = root.AddComponent<engine::SpriteRenderer>();
        sprite.SetSize({2.0f * radius, 2.0f * radius});
        sprite.SetSortingOrder(BALL_ORDER);
        auto& rimObject = root.scene().CreateObject("Rim", &root.transform());
        auto& rimSprite = rimObject.AddComponent<engine::SpriteRenderer>();
        rimSprite.SetSprite(rim);
        rimSprite.SetSize({2.0f * radius, 2.0f * radius});
        rimSprite.SetSortingOrder(BALL_ORDER);
        rimSprite.SetEnabled(false);

        auto& ball = root.AddComponent<salvo::Ball>();
        ball.SetRigidbody(&rb);
        ball.SetCircleCollider(&collider);
        ball.SetTrail(&trail);
        ball.SetBallSpriteRenderer(&sprite);
        ball.SetRimSpriteRenderer(&rimSprite);
        ball.SetBallTypes(looks);
        ball.SetFieldBounds(bounds);
        ball.SetBall(EBall::DEFAULT);
      });
}

engine::Template BallTemplates::PathDot(engine::Graphics& graphics) {
  return MakeDot("AimDot", DotLooks(graphics), kDotDiameter, graphics.GetSprite("ring"));
}

// Differs from PathDot in its name and its diameter, 0.11 against 0.07 world units; looks and
// sorting are the same.
engine::Template BallTemplates::CenterPathDot(engine::Graphics& graphics) {
  return MakeDot("AimReflectionDot", DotLooks(graphics), kCenterDotDiameter,
                 graphics.GetSprite("ring"));
}

}  // namespace salvo
