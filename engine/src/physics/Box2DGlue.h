#pragma once

// The few conversions every part of the physics world needs between engine and Box2D types,
// kept in one place so the files of Physics2D do not each grow their own copy. Internal to
// engine/physics: it pulls in Box2D, which the game's headers never see.

#include <box2d/box2d.h>

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;

namespace box2d_glue {

// Every fixture the engine makes carries its collider; Box2D's own (none so far) carry null.
inline Collider2D* ColliderOf(const b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

inline Vec2 FromB2(b2Vec2 v) {
  return {v.x, v.y};
}
inline b2Vec2 ToB2(Vec2 v) {
  return {v.x, v.y};
}

// Collects what a broad-phase query reports into a list the caller reuses, so a query
// allocates nothing once the list has grown.
class Gather final : public b2QueryCallback {
 public:
  explicit Gather(std::vector<b2Fixture*>& out) : out_(out) {}
  bool ReportFixture(b2Fixture* fixture) override {
    out_.push_back(fixture);
    return true;
  }

 private:
  std::vector<b2Fixture*>& out_;
};

}  // namespace box2d_glue
}  // namespace engine
