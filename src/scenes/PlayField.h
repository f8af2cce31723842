#pragma once

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "field/SpawnerBallController.h"
#include "field/TouchZoneController.h"

namespace salvo {

// The objects of the play field that the scene's controllers are wired to.
struct PlayField {
  engine::Camera* camera = nullptr;
  engine::GameObject* walls = nullptr;        // side walls and top, solid
  engine::GameObject* sceneLimits = nullptr;  // the field's drawn frame
  engine::GameObject* bottomPanel = nullptr;  // moves up after every shot
  engine::GameObject* sceneEnd = nullptr;     // "sceneEnd": where balls return
  engine::GameObject* sceneEndCommon = nullptr;
  engine::GameObject* warningBlock = nullptr;  // "warningBlock"
  engine::GameObject* distanceZone = nullptr;  // "distanceZone"
  engine::GameObject* bricks = nullptr;        // parent of the level's bricks and obstacles
  SpawnerBallController* ballSpawner = nullptr;
  TouchZoneController* touchZoneController = nullptr;
};

}  // namespace salvo
