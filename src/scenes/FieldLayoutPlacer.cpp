#include "scenes/FieldLayoutPlacer.h"

#include "engine/core/GameObject.h"
#include "field/Brick.h"
#include "field/DynamicObject.h"
#include "field/Moving.h"
#include "scenes/FieldStyle.h"

namespace salvo {

void FieldLayoutPlacer::PlaceBrick(engine::GameObject& layoutRoot, const LayoutBrick& brick) const {
  engine::GameObject& object =
      _bricks.Make(brick.kind).Instantiate(layoutRoot.scene(), &layoutRoot.transform());
  engine::Transform& t = object.transform();
  t.SetLocalPosition({brick.position.x, brick.position.y});
  t.SetLocalRotation(brick.rotation);
  t.SetLocalScale({FieldStyle::kBrickRestScale, FieldStyle::kBrickRestScale});
  if (Brick* b = object.GetComponent<Brick>()) b->Toughness = brick.number;
  if (Moving* moving = object.GetComponent<Moving>())
    moving->SetMovingValue(brick.path, brick.speed, brick.freezeX, brick.freezeY, brick.freezeZ);
}

void FieldLayoutPlacer::PlaceObstacle(engine::GameObject& layoutRoot,
                                      const LayoutObstacle& obstacle) const {
  engine::GameObject& object =
      _obstacles.Make(obstacle.kind).Instantiate(layoutRoot.scene(), &layoutRoot.transform());
  engine::Transform& t = object.transform();
  t.SetLocalPosition({obstacle.position.x, obstacle.position.y});
  t.SetLocalRotation(obstacle.rotation);
  if (DynamicObject* dynamic = object.GetComponent<DynamicObject>()) {
    dynamic->SetSpeed(obstacle.speed);
    dynamic->SetRight(obstacle.right);
  }
}

}  // namespace salvo
