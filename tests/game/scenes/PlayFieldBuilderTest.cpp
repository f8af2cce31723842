/*
 * Builds a play field from settings whose block size was changed and compares it with a
 * FieldGeometry worked out from the same size. The changed settings go through a real file and the
 * normal loading, then into the builder, which also fills the touch zone database used to make a
 * touch zone. After one frame the camera size, the bottom panel, the touch zone and the inner
 * faces of the walls must agree with that geometry.
 */
#include "scenes/PlayFieldBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "field/SceneLimitsView.h"
#include "field/TouchZoneDatabase.h"
#include "model/FieldGeometry.h"
#include "support/TempFolder.h"

namespace salvo::testing {
namespace {

// The shipped settings with another block size.
Configs SettingsWithBlockSize(const TempFolder& folder, double blockSize) {
  std::ifstream in(Configs::DefaultSettingsPath());
  nlohmann::json j = nlohmann::json::parse(in);
  j["_blockSize"] = blockSize;
  engine::Result<Configs> loaded = Configs::Load(folder.Write("settings.json", j.dump()));
  EXPECT_TRUE(loaded.Ok()) << loaded.Error().ToString();
  // EXPECT does not leave the helper, so a failed load goes on with default settings; the caller's
  // ASSERT on the block size guards against testing those.
  return loaded.Ok() ? *loaded : Configs{};
}

// The field is made from the block size of the settings it is given, not from the default:
// a smaller block makes a smaller field, framed by a camera that comes closer.
TEST(PlayFieldBuilderTest, TheFieldFollowsTheSettingsBlockSize) {
  TempFolder folder("salvo-field-block");
  const Configs configs = SettingsWithBlockSize(folder, 0.3);
  ASSERT_FLOAT_EQ(configs.BlockSize(), 0.3f);
  const FieldGeometry expected(configs.BlockSize());

  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("Field");
  TouchZoneDatabase touchZones;
  const PlayField field = PlayFieldBuilder::Build(scene, configs, touchZones);
  engine::GameObject* touchZone = nullptr;
  {
    engine::Scene::ConstructionScope scope(scene);
    touchZone = &touchZones.TouchZoneView().Instantiate(scene);
  }
  engine.Frame(0.02f);

  EXPECT_FLOAT_EQ(field.camera->OrthographicSize(), expected.CameraSize());
  EXPECT_FLOAT_EQ(field.bottomPanel->transform().Position().y, expected.SceneEndY());
  EXPECT_FLOAT_EQ(touchZone->transform().Position().y, expected.SceneEndY());

  std::vector<engine::BoxCollider2D*> walls;
  field.sceneLimits->SceneLimits()->GetComponentsInChildren(walls);
  ASSERT_EQ(walls.size(), 3u);
  float innerRight = 1e9f;
  float innerTop = 1e9f;
  for (auto* wall : walls) {
    const engine::Rect bounds = wall->Bounds();
    // A rect's x is its left edge, so for a wall right of the centre it is the inner face, and the
    // smallest one counts. Walls that start at or left of zero are passed over; y works the same
    // way for the top.
    if (bounds.x > 0.0f) innerRight = std::min(innerRight, bounds.x);
    if (bounds.y > 0.0f) innerTop = std::min(innerTop, bounds.y);
  }
  EXPECT_NEAR(innerRight, expected.WallInnerX(), 1e-4f);
  EXPECT_NEAR(innerTop, expected.TopInnerY(), 1e-4f);
}

}  // namespace
}  // namespace salvo::testing
