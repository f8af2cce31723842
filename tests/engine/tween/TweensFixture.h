/*
 * Fixture for tween tests: FloatTo starts a tween on value through a getter and a setter, and Run
 * advances the engine in steps of dt so the tween moves.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/Tweens.h"

namespace tween_test {

using engine::Ease;
using engine::Engine;
using engine::GameObject;
using engine::LoopType;
using engine::RotateMode;
using engine::Scene;
using engine::Transform;
using engine::TweenHandle;
using engine::TweenSequence;
using engine::Vec2;

constexpr float kDt = 0.05f;

// An engine with one object to move and one float to tween, stepped by hand.
class TweensTest : public ::testing::Test {
 protected:
  Engine engine;
  // Members initialise in declaration order, so engine must stay above the references taken from
  // it.
  Scene& scene = engine.CreateScene("test");
  GameObject& object = scene.CreateObject("target");
  Transform& t = object.transform();
  float value = 0.0f;

  TweenHandle FloatTo(float to, float duration) {
    return engine.tweens.To([this] { return value; }, [this](float v) { value = v; }, to, duration);
  }
  void Run(double seconds, float dt = kDt) { engine.Advance(seconds, dt); }
};

}  // namespace tween_test
