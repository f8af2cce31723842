/*
 * Copies an obstacle's kind, speed, direction and pose from layout to stored record, and from
 * record to view. Only the planar position and the z angle are read from the transform.
 */
#include "content/DynamicMapper.h"

namespace salvo {

DynamicInStorage DynamicMapper::MapToStorage(const DynamicSource& dynamicObject) {
  const engine::Transform& transform = dynamicObject.CapturedTransform();
  return DynamicInStorage(dynamicObject.DynamicType(), dynamicObject.Speed(), dynamicObject.Right(),
                          Vec3::FromXY(transform.Position()),
                          Quat::FromZDegrees(transform.Rotation()));
}

DynamicView DynamicMapper::MapToView(const engine::Template& dynamicObject,
                                     const DynamicInStorage& dynamicInStorage) {
  // The view keeps the template's address, so the template must outlive it.
  return DynamicView(&dynamicObject, dynamicInStorage.speed, dynamicInStorage.right,
                     dynamicInStorage.position, dynamicInStorage.rotation);
}

}  // namespace salvo
