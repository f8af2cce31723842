/*
 * Copies a brick's values from a captured object into a plain record, and from a record into a
 * view for placing, without keeping any state. Both directions fill the common values through the
 * constructor and add the motion values afterwards.
 */
#include "content/BrickMapper.h"

namespace salvo {

BrickInStorage BrickMapper::MapToStorage(const BrickSource& brick) {
  const engine::Transform& transform = brick.CapturedTransform();
  BrickInStorage record(brick.BrickType(), Vec3::FromXY(transform.Position()),
                        Quat::FromZDegrees(transform.Rotation()), brick.CapturedToughness());
  if (record.brickType == EBrickType::MOVING) {
    // A MOVING brick without a motion part is still recorded, with no waypoints and the default
    // speed.
    if (const MovingSource* moving = brick.CapturedMoving())
      record.SetMovingValue(moving->Waypoints(), moving->MoveSpeed(), moving->FreezeX(),
                            moving->FreezeY(), moving->FreezeZ());
  }
  return record;
}

BrickView BrickMapper::MapToView(const engine::Template& brick,
                                 const BrickInStorage& brickInStorage) {
  // The view stores the template's address, so the template must outlive it.
  BrickView view(&brick, brickInStorage.position, brickInStorage.rotation,
                 brickInStorage.toughness);
  view.brickType = brickInStorage.brickType;
  if (brickInStorage.brickType == EBrickType::MOVING) {
    view.waypoints = brickInStorage.waypoints;
    view.moveSpeed = brickInStorage.moveSpeed;
    view.freezeX = brickInStorage.freezeX;
    view.freezeY = brickInStorage.freezeY;
    view.freezeZ = brickInStorage.freezeZ;
  }
  return view;
}

}  // namespace salvo
