#include <gtest/gtest.h>

#include <memory>

#include "RecordingPainter.h"
#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/TrailRenderer.h"

namespace {

using engine::Engine;
using engine::TrailRenderer;
using engine::Vec2;

class TrailRendererTest : public testing::Test {
 protected:
  TrailRendererTest() {
    engine.graphics.SetBackend(std::make_unique<enginetest::RecordingBackend>(painter));
    scene.CreateObject("cam").AddComponent<engine::Camera>();
    trail.SetTime(0.5f);
  }
  // One frame with the object at x.
  void StepTo(float x) {
    trail.transform().SetPosition({x, 0});
    engine.Frame(0.1f);
  }
  enginetest::RecordingPainter painter;
  Engine engine;
  engine::Scene& scene = engine.CreateScene("s");
  TrailRenderer& trail = scene.CreateObject("ball").AddComponent<TrailRenderer>(8);
};

TEST_F(TrailRendererTest, RecordsPointsAsTheObjectMovesAndExpiresOldOnes) {
  for (int i = 1; i <= 4; ++i)
    StepTo(static_cast<float>(i));
  EXPECT_EQ(trail.PointCount(), 4);
  EXPECT_EQ(trail.PointPosition(0), Vec2(4, 0));  // newest first
  EXPECT_EQ(trail.PointPosition(3), Vec2(1, 0));
  EXPECT_EQ(painter.triangles, 2 * 4);  // head + 4 points: 4 segments of 2 triangles

  // Standing still adds nothing new; after the trail's time the moving part has expired and
  // only a fresh point where the object stands is left.
  StepTo(4.0f);
  EXPECT_EQ(trail.PointCount(), 4);
  for (int i = 0; i < 6; ++i)
    StepTo(4.0f);
  EXPECT_EQ(trail.PointCount(), 1);
  EXPECT_EQ(trail.PointPosition(0), Vec2(4, 0));
}

TEST_F(TrailRendererTest, IgnoresMovesShorterThanTheMinimumDistance) {
  trail.SetMinVertexDistance(0.5f);
  StepTo(0.0f);
  StepTo(0.2f);
  StepTo(0.4f);
  EXPECT_EQ(trail.PointCount(), 1);
  StepTo(0.6f);
  EXPECT_EQ(trail.PointCount(), 2);
}

TEST_F(TrailRendererTest, KeepsAtMostItsCapacityWithoutGrowing) {
  trail.SetTime(100.0f);
  for (int i = 1; i <= 20; ++i)
    StepTo(static_cast<float>(i));
  EXPECT_EQ(trail.PointCount(), 8);
  EXPECT_EQ(trail.PointPosition(7), Vec2(13, 0));
}

TEST_F(TrailRendererTest, ClearAndEmittingOff) {
  StepTo(1);
  StepTo(2);
  trail.Clear();
  EXPECT_EQ(trail.PointCount(), 0);
  trail.SetEmitting(false);
  StepTo(3);
  StepTo(4);
  EXPECT_EQ(trail.PointCount(), 0);
  EXPECT_EQ(painter.triangles, 0);
  // Re-enabling starts afresh: no line from where the object was before.
  trail.SetEmitting(true);
  StepTo(5);
  trail.SetEnabled(false);
  trail.SetEnabled(true);
  EXPECT_EQ(trail.PointCount(), 0);
}

}  // namespace
