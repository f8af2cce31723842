#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Template.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "field/CannonView.h"
#include "field/PathRaycaster.h"

namespace salvo {

// The touch zone: takes the drags, redraws the preview on each, and tells the listeners.
// Drags are ignored while blocked; an end without an accepted begin is dropped.
class TouchZoneView : public engine::Component,
                      public engine::IBeginDragHandler,
                      public engine::IDragHandler,
                      public engine::IEndDragHandler {
 public:
  engine::Event<const engine::PointerEventData&> OnBeginDragE;
  engine::Event<const engine::PointerEventData&> OnDragE;
  engine::Event<const engine::PointerEventData&> OnEndDragE;

  void OnBeginDrag(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnEndDrag(engine::PointerEventData& data) override;

  // Drops the drag in progress and releases the block.
  void Reset();

  CannonView* Cannon() const { return _cannonView; }
  salvo::PathRaycaster* PathRaycaster() const { return _pathRaycaster; }
  engine::Transform* Aim() const { return _aim; }
  engine::Transform* CannonTransform() const { return _cannonTransform; }
  bool BlockDragging() const { return _blockDragging; }
  void SetBlockDragging(bool value) { _blockDragging = value; }
  bool DragBegun() const { return _dragBegun; }
  void SetDragBegun(bool value) { _dragBegun = value; }

  // Template set-up.
  void SetCannon(CannonView* cannon) { _cannonView = cannon; }
  void SetPathRaycaster(salvo::PathRaycaster* raycaster) { _pathRaycaster = raycaster; }
  void SetAim(engine::Transform* aim) { _aim = aim; }
  void SetCannonTransform(engine::Transform* cannonTransform) {
    _cannonTransform = cannonTransform;
  }

 private:
  CannonView* _cannonView = nullptr;
  salvo::PathRaycaster* _pathRaycaster = nullptr;
  engine::Transform* _aim = nullptr;
  engine::Transform* _cannonTransform = nullptr;
  bool _blockDragging = true;
  bool _dragBegun = false;
};

}  // namespace salvo
