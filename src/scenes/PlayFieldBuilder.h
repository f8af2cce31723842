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

  // The camera fit's blend between keeping the design width (0) and its height (1): the
  // smallest that still shows sixteen rows, the top bar and the floor on a 3:4 tablet, which
  // keeps the walls in view on a 19.5:9 phone.
  static constexpr float CAMERA_WIDTH_OR_HEIGHT = 0.8f;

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
