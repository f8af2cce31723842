/*
 * Keeps moved objects and their start positions in two parallel lists, and tweens the objects by a
 * shared distance or puts them back. Index i means the same object in both lists, so entries are
 * added in pairs and a vanished object keeps its slot. The scene's objects sit at the front, where
 * Start reads their positions again; AddObject appends behind them.
 */
#include "field/MoveObjectsController.h"

#include "engine/Engine.h"

namespace salvo {

void MoveObjectsController::SetMovableObjects(const std::vector<engine::Transform*>& objects) {
  std::vector<engine::Ref<engine::GameObject>> editor;
  std::vector<engine::Vec2> positions;
  for (engine::Transform* object : objects) {
    if (!object) continue;
    editor.emplace_back(object->gameObject());
    positions.push_back(object->Position());
  }
  // Counted before the merge and without nulls: three pointers with one null give 2. Start relies
  // on this to leave the added objects' recorded positions alone.
  _editorObjects = editor.size();
  // Objects added by code stay after the scene's own, in the order they came.
  editor.insert(editor.end(), _movableObjects.begin(), _movableObjects.end());
  positions.insert(positions.end(), _movableObjectsStartPositions.begin(),
                   _movableObjectsStartPositions.end());
  _movableObjects = std::move(editor);
  _movableObjectsStartPositions = std::move(positions);
}

void MoveObjectsController::Start() {
  for (size_t i = 0; i < _editorObjects && i < _movableObjects.size(); ++i)
    if (_movableObjects[i])
      _movableObjectsStartPositions[i] = _movableObjects[i]->transform().Position();
}

void MoveObjectsController::AddObject(engine::Transform& movableObject) {
  _movableObjects.emplace_back(movableObject.gameObject());
  _movableObjectsStartPositions.push_back(movableObject.Position());
}

void MoveObjectsController::ShiftStartPositions(float y) {
  for (engine::Vec2& start : _movableObjectsStartPositions)
    start.y += y;
}

void MoveObjectsController::ResetPositions() {
  for (size_t i = 0; i < _movableObjects.size(); ++i) {
    engine::GameObject* object = _movableObjects[i].Get();
    if (!object) continue;
    // Running tweens are killed first, or they would go on moving the object after it was put
    // back.
    engine().tweens.Kill(object->transform().gameObject());
    object->transform().SetPosition(_movableObjectsStartPositions[i]);
  }
  _moveDownTimes = 0;
}

void MoveObjectsController::MoveTo(engine::GameObject& object, float localY,
                                   const std::function<void()>& OnComplete) {
  engine::TweenHandle tween =
      engine().tweens.MoveLocalY(object.transform(), localY, MOVE_UP_BOTTOM_PANEL_SPEED);
  if (OnComplete) tween.OnComplete(OnComplete);
}

void MoveObjectsController::MoveUpGameObjects(float moveUpValue, std::function<void()> OnComplete) {
  for (const auto& ref : _movableObjects)
    if (engine::GameObject* object = ref.Get())
      MoveTo(*object, object->transform().LocalPosition().y + moveUpValue, OnComplete);
  // The count rises by one per move up and changes at once, not when the tweens end.
  _moveDownTimes += 1;
}

void MoveObjectsController::MoveDownGameObjects(float moveUpValue, int moveDownAmount,
                                                std::function<void()> OnComplete) {
  // Undoes several moves up in one go: an amount of 3 at 0.5 each lowers by 1.5 and takes 3 off
  // the count.
  const float distance = static_cast<float>(moveDownAmount) * moveUpValue;
  for (const auto& ref : _movableObjects)
    if (engine::GameObject* object = ref.Get())
      MoveTo(*object, object->transform().LocalPosition().y - distance, OnComplete);
  _moveDownTimes -= moveDownAmount;
}

}  // namespace salvo
