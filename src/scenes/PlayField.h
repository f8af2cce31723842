#pragma once

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "field/MoveObjectsController.h"
#include "field/SceneLimitsView.h"
#include "field/SpawnerBallController.h"
#include "field/TouchZoneController.h"
#include "field/WarningZoneController.h"
#include "screens/CameraConstantWidth.h"

namespace salvo {

// The objects of the play field that the scene's controllers are wired to.
struct PlayField {
  engine::Camera* camera = nullptr;
  CameraConstantWidth* cameraFit = nullptr;   // on the camera
  engine::GameObject* topPanel = nullptr;     // the field's top with the grid; fitted to the screen
  SceneLimitsView* sceneLimits = nullptr;     // side walls and top, solid
  engine::GameObject* frame = nullptr;        // the drawn edge of the field
  engine::GameObject* bottomPanel = nullptr;  // moves up after every shot
  engine::GameObject* sceneEnd = nullptr;     // "sceneEnd": where balls return
  engine::GameObject* sceneEndCommon = nullptr;
  WarningZoneController* warningZones = nullptr;  // "warningBlock" and "distanceZone"
  MoveObjectsController* moveObjects = nullptr;   // has the bottom panel
  engine::GameObject* bricks = nullptr;           // parent of the level's bricks and obstacles
  SpawnerBallController* ballSpawner = nullptr;
  TouchZoneController* touchZoneController = nullptr;
};

}  // namespace salvo
