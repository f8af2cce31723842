/*
 * Simulates a burst of balls step by step and tallies what it does to the bricks. Run releases the
 * balls and moves them in turn through Advance, which asks FirstHit for the nearest surface,
 * bounces the ball and passes a brick contact to Count, and from there to Break when the number
 * runs out. The balls share one set of brick numbers, so a brick broken by one is gone for the
 * next, even within the same step. The caller's field is only read.
 */
#include "flow/ShotPredictor.h"

#include "engine/core/Math.h"
#include "engine/physics/SweptCircle.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace salvo {

namespace {

using engine::Vec2;

using engine::kPi;
constexpr float kStep = 0.02f;  // the game's fixed physics step
constexpr int kMaxContactsPerStep = 6;
// As the game's neighbour rules: a row or column within this of the centre, a round
// explosion reaching its radius and a little more.
constexpr float kRowTolerance = 0.1f;
constexpr float kOversight = 0.01f;

struct Ball {
  Vec2 p;
  Vec2 d;
  bool flying = false;
  bool back = false;
};

// Starts at infinity, so the first finite contact found replaces it.
struct Hit {
  float t = std::numeric_limits<float>::infinity();
  Vec2 normal;
  int brick = -1;  // -1: not a brick
};

// A ball from `p` along unit `d` against a box, corners rounded by the ball's radius as the
// game's physics has them: the first touch within `reach`.
bool RayBox(Vec2 p, Vec2 d, float reach, Vec2 centre, Vec2 half, float degrees, float r, float& t,
            Vec2& normal) {
  engine::swept::SweepHit hit = engine::swept::CastBox(p, d, reach, r, centre, half, degrees);
  if (!hit.hit) return false;
  t = hit.t;
  normal = hit.normal;
  return true;
}

class Shot {
 public:
  // The reach is the radius of a circle round the box, widened by the ball, and holds at any
  // angle: half sizes 0.3 and 0.4 with a ball of 0.056 give 0.556.
  Shot(const ShotField& field) : _f(field) {
    _numbers.reserve(field.bricks.size());
    for (const ShotField::Block& b : field.bricks) {
      _numbers.push_back(std::max(0, b.number));
      _reach.push_back(std::sqrt(b.half.x * b.half.x + b.half.y * b.half.y) + field.ballRadius);
      if (b.number > 0) ++_alive;
    }
    for (const ShotField::Blade& b : field.blades)
      _bladeReach.push_back(std::sqrt(b.half.x * b.half.x + b.half.y * b.half.y) +
                            field.ballRadius);
  }

  // Ends at the horizon, when the last ball is back or when no brick is left. With no balls or no
  // live brick the loop is never entered and the time stays 0.
  ShotOutcome Run(Vec2 muzzle, float degrees, float horizon) {
    const float a = degrees * kPi / 180.0f;
    const Vec2 dir{std::cos(a), std::sin(a)};
    std::vector<Ball> balls(static_cast<size_t>(std::max(0, _f.balls)));
    int released = 0, back = 0;
    float t = 0.0f;
    const int total = static_cast<int>(balls.size());
    while (t < horizon && back < total && _alive > 0) {
      // Balls leave the muzzle one period apart, as the burst releases them.
      while (released < total && released * _f.period <= t + 1e-6f) {
        balls[static_cast<size_t>(released)] = {muzzle, dir, true, false};
        ++released;
      }
      for (Ball& ball : balls) {
        if (!ball.flying) continue;
        Advance(ball, _f.ballSpeed * kStep, t);
        // The direction counts too: a ball still rising from below the line is in play.
        if (ball.p.y < _f.bottomY && ball.d.y < 0.0f) {
          ball.flying = false;
          ball.back = true;
          ++back;
        }
        if (_alive == 0) break;
      }
      t += kStep;
    }
    ShotOutcome out;
    out.numbers = _numbers;
    out.hits = _hits;
    out.broken = _broken;
    out.cleared = _alive == 0;
    out.seconds = t;
    out.touched = _touched;
    out.firstTouch = _firstTouch;
    out.firstBrick = _firstBrick;
    return out;
  }

 private:
  // Spends the step's distance, 15 * 0.02 = 0.3 by default, piece by piece between contacts. The
  // time stays the same throughout, so blades stand still within a step.
  void Advance(Ball& ball, float distance, float t) {
    for (int contact = 0; contact < kMaxContactsPerStep && distance > 1e-6f; ++contact) {
      Hit hit = FirstHit(ball, distance, t);
      // Planes are not limited to the reach, so a hit can lie beyond this step.
      if (hit.t > distance) {
        ball.p += ball.d * distance;
        return;
      }
      ball.p += ball.d * hit.t;
      distance -= hit.t;
      if (!_touched) {
        _touched = true;
        _firstTouch = ball.p;
        _firstBrick = hit.brick;
      }
      // Mirrors the direction about the face: (0.6, 0.8) against the top's normal (0, -1) becomes
      // (0.6, -0.8). Normalizing keeps rounding from changing the speed over many bounces.
      ball.d = (ball.d - hit.normal * (2.0f * Vec2::Dot(ball.d, hit.normal))).Normalized();
      // A hair off the face, so the next cast does not start inside it.
      ball.p += hit.normal * 5e-5f;
      // Counted after the bounce, so a ball also rebounds from the brick it breaks.
      if (hit.brick >= 0) Count(hit.brick);
    }
    // Reached with distance left when the contact limit is used up; the remainder is flown without
    // another cast.
    ball.p += ball.d * distance;
  }

  Hit FirstHit(const Ball& ball, float reach, float t) const {
    Hit best;
    const float r = _f.ballRadius;
    const Vec2 p = ball.p, d = ball.d;
    // The walls and the top: planes facing into the field.
    if (d.x > 0.0f) Plane((_f.wallX - r - p.x) / d.x, {-1.0f, 0.0f}, best);
    // The ball's centre turns one radius before the wall, by default at -2.376 + 0.056 = -2.32.
    // From x = -2.12 with d.x = -0.5 that is 0.4 away.
    if (d.x < 0.0f) Plane((-_f.wallX + r - p.x) / d.x, {1.0f, 0.0f}, best);
    if (d.y > 0.0f) Plane((_f.topY - r - p.y) / d.y, {0.0f, -1.0f}, best);
    // A cheap test before the exact cast: a box farther from the path's middle than its own reach
    // plus half the path, on either axis, cannot be touched.
    const Vec2 mid = p + d * (reach * 0.5f);
    const float half = reach * 0.5f;
    for (size_t i = 0; i < _f.bricks.size(); ++i) {
      if (_numbers[i] <= 0) continue;
      const ShotField::Block& b = _f.bricks[i];
      const Vec2 off = b.centre - mid;
      const float m = _reach[i] + half;
      if (off.x > m || off.x < -m || off.y > m || off.y < -m) continue;
      float th;
      Vec2 n;
      // On equal distances the earlier find stands: planes before bricks, bricks before blades.
      if (RayBox(p, d, reach, b.centre, b.half, b.angle, r, th, n) && th < best.t) {
        best.t = th;
        best.normal = n;
        best.brick = static_cast<int>(i);
      }
    }
    for (size_t i = 0; i < _f.blades.size(); ++i) {
      const ShotField::Blade& b = _f.blades[i];
      const Vec2 off = b.centre - mid;
      const float m = _bladeReach[i] + half;
      if (off.x > m || off.x < -m || off.y > m || off.y < -m) continue;
      float th;
      Vec2 n;
      // The blade's angle is worked out from the shot's time: at 90 degrees per second it has
      // turned 45 degrees after 0.5 s.
      if (RayBox(p, d, reach, b.centre, b.half, b.angle + b.turn * t, r, th, n) && th < best.t) {
        best.t = th;
        best.normal = n;
        best.brick = -1;
      }
    }
    return best;
  }

  static void Plane(float t, Vec2 normal, Hit& best) {
    // A centre already past the plane touches at once instead of being moved backwards.
    if (t < 0.0f) t = 0.0f;
    if (t < best.t) {
      best.t = t;
      best.normal = normal;
      best.brick = -1;
    }
  }

  void Count(int index) {
    ++_hits;
    if (--_numbers[static_cast<size_t>(index)] <= 0) Break(index);
  }

  // Works through a chain of explosions with a list instead of recursion. A caught brick breaks
  // whatever its number was, adds nothing to the hits, and sets off its own explosion when its
  // turn comes.
  void Break(int first) {
    std::vector<int> pending{first};
    _numbers[static_cast<size_t>(first)] = 0;
    while (!pending.empty()) {
      const int index = pending.back();
      pending.pop_back();
      ++_broken;
      --_alive;
      const ShotField::Block& b = _f.bricks[static_cast<size_t>(index)];
      const bool row = b.type == EBrickType::EXPLOSION_HORIZONTAL ||
                       b.type == EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL;
      const bool column = b.type == EBrickType::EXPLOSION_VERTICAL ||
                          b.type == EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL;
      const bool round = b.type == EBrickType::EXPLOSION_CIRCLE_R1;
      if (!row && !column && !round) continue;
      for (size_t j = 0; j < _f.bricks.size(); ++j) {
        if (_numbers[j] <= 0) continue;
        const Vec2 q = _f.bricks[j].centre;
        const bool caught = (row && std::fabs(q.y - b.centre.y) <= kRowTolerance) ||
                            (column && std::fabs(q.x - b.centre.x) <= kRowTolerance) ||
                            (round && Vec2::Distance(q, b.centre) <= _f.blockSize + kOversight);
        if (!caught) continue;
        // Zeroed when queued, not when taken out, so overlapping explosions cannot queue a brick
        // twice and _broken and _alive stay right.
        _numbers[j] = 0;
        pending.push_back(static_cast<int>(j));
      }
    }
  }

  // Held by reference: the field must outlive the Shot and keep its bricks in place, since
  // _numbers and _reach share their indices.
  const ShotField& _f;
  std::vector<int> _numbers;
  std::vector<float> _reach;
  std::vector<float> _bladeReach;
  int _alive = 0;
  bool _touched = false;
  Vec2 _firstTouch;
  int _firstBrick = -1;
  int _hits = 0;
  int _broken = 0;
};

}  // namespace

// A new Shot for each call, because the tallies are never reset.
ShotOutcome PredictShot(const ShotField& field, engine::Vec2 muzzle, float degrees, float horizon) {
  Shot shot(field);
  return shot.Run(muzzle, degrees, horizon);
}

}  // namespace salvo
