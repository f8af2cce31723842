#include "scenes/FieldLayoutPlacer.h"

#include "engine/core/GameObject.h"
#include "field/Brick.h"
#include "field/DynamicObject.h"
#include "field/Moving.h"

namespace salvo {

void FieldLayoutPlacer::PlaceBrick(engine::GameObject& layoutRoot, const LayoutBrick& piece) const {
  for (const BrickType& row : brickTypes_) {
    if (row.brickType != piece.kind || !row.brick) continue;
    engine::GameObject& object =
        row.brick.Instantiate(layoutRoot.scene(), {piece.position.x, piece.position.y},
                              piece.rotation, &layoutRoot.transform());
    Brick* brick = object.GetComponent<Brick>();
    if (!brick) return;
    brick->Toughness = piece.number;
    if (piece.kind == EBrickType::MOVING)
      if (Moving* moving = brick->Moving())
        moving->SetMovingValue(piece.path, piece.speed, piece.freezeX, piece.freezeY,
                               piece.freezeZ);
    return;
  }
}

void FieldLayoutPlacer::PlaceObstacle(engine::GameObject& layoutRoot,
                                      const LayoutObstacle& piece) const {
  for (const DynamicObjectType& row : dynamicObjectTypes_) {
    if (row.dynamicType != piece.kind || !row.dynamicObject) continue;
    engine::GameObject& object =
        row.dynamicObject.Instantiate(layoutRoot.scene(), {piece.position.x, piece.position.y},
                                      piece.rotation, &layoutRoot.transform());
    if (DynamicObject* obstacle = object.GetComponent<DynamicObject>()) {
      obstacle->SetSpeed(piece.speed);
      obstacle->SetRight(piece.right);
    }
    return;
  }
}

}  // namespace salvo
