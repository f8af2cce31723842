#pragma once

#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace salvo {

// Moves the bottom panel's objects (panel, loss lines, zones, touch zone) up and down together
// and puts them back at their start for a new level.
class MoveObjectsController : public engine::Component {
 public:
  // Seconds of every up or down move.
  const float MOVE_UP_BOTTOM_PANEL_SPEED = 0.3f;

  // The objects set up with the scene; their start positions are taken when the component
  // starts.
  void SetMovableObjects(const std::vector<engine::Transform*>& objects);

  void AddObject(engine::Transform& movableObject);
  // The panel was fitted to the screen: every start position moves by `y` with it.
  void ShiftStartPositions(float y);
  void ResetPositions();
  // Each object's tween calls `OnComplete` when it ends, so it runs once per object.
  void MoveUpGameObjects(float moveUpValue, std::function<void()> OnComplete);
  void MoveDownGameObjects(float moveUpValue, int moveDownAmount, std::function<void()> OnComplete);

  int MoveDownTimes() const { return _moveDownTimes; }
  size_t MovableObjectsCount() const { return _movableObjects.size(); }

  void Start() override;

 private:
  void MoveTo(engine::GameObject& object, float localY, const std::function<void()>& OnComplete);

  std::vector<engine::Ref<engine::GameObject>> _movableObjects;
  std::vector<engine::Vec2> _movableObjectsStartPositions;
  size_t _editorObjects = 0;  // objects set with the scene, recorded at Start
  bool _started = false;
  int _moveDownTimes = 0;
};

}  // namespace salvo
