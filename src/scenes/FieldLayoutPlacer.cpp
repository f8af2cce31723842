/*
 * Turns the brick and obstacle records of a layout into live objects. Both methods work alike:
 * make the template for the record's kind, instantiate it under the layout root, then copy the
 * record's own values onto the new object's component.
 */
#include "scenes/FieldLayoutPlacer.h"

#include "content/LayoutBrick.h"
#include "content/LayoutObstacle.h"
#include "field/Brick.h"
#include "field/DynamicObject.h"
#include "field/Moving.h"

namespace salvo {

void FieldLayoutPlacer::PlaceBrick(engine::GameObject& layoutRoot, const LayoutBrick& brick) const {
  engine::GameObject& object = _bricks.Make(brick.kind)
                                   .Instantiate(layoutRoot.scene(), brick.position.XY(),
                                                brick.rotation, &layoutRoot.transform());
  Brick* placed = object.GetComponent<Brick>();
  // An object without a Brick component stays in the scene as instantiated; only its number and
  // path are not set.
  if (!placed) return;
  placed->Toughness = brick.number;
  // A path in the record is used only for the MOVING kind, and only if the brick has its moving
  // part.
  if (brick.kind == EBrickType::MOVING && placed->Moving())
    placed->Moving()->SetPath(brick.path, brick.speed, brick.freezeX, brick.freezeY, brick.freezeZ);
}

void FieldLayoutPlacer::PlaceObstacle(engine::GameObject& layoutRoot,
                                      const LayoutObstacle& obstacle) const {
  engine::GameObject& object = _obstacles.Make(obstacle.kind)
                                   .Instantiate(layoutRoot.scene(), obstacle.position.XY(),
                                                obstacle.rotation, &layoutRoot.transform());
  if (DynamicObject* placed = object.GetComponent<DynamicObject>()) {
    placed->SetSpeed(obstacle.speed);
    placed->SetRight(obstacle.right);
  }
}

}  // namespace salvo
