#pragma once

#include "content/Configs.h"
#include "engine/Engine.h"
#include "field/TouchZoneDatabase.h"
#include "scenes/PlayField.h"

namespace salvo {

// Builds the play field of the game scene from FieldGeometry: camera, the scene limits (walls
// and top), the drawn frame, the bottom panel with its two lines and the two warning zones and
// its mover, the ball spawner with the ball template and the touch zone controller with its
// template.
class PlayFieldBuilder {
 public:
  // Sorting orders of the field's own drawing.
  static constexpr int BACKDROP_ORDER = -10;
  static constexpr int PANEL_ORDER = 2;
  static constexpr int FRAME_ORDER = 3;

  // Tags of the bottom panel's lines, as the bricks and balls compare them.
  static constexpr const char* SCENE_END_TAG = "sceneEnd";
  static constexpr const char* SCENE_END_COMMON_TAG = "sceneEndCommon";

  // Balls never touch each other, the touch zone or the zones; the touch zone touches nothing.
  static void ConfigurePhysics(engine::Physics2D& physics);
  // Sends presses on the field to the collider under them (the touch zone takes the drags).
  static void InstallWorldPicker(engine::Engine& engine, engine::Camera& camera);

  // `configs` and `touchZoneDatabase` must outlive the scene; the database receives the
  // touch zone template.
  static PlayField Build(engine::Scene& scene, const Configs& configs,
                         TouchZoneDatabase& touchZoneDatabase);
};

}  // namespace salvo
