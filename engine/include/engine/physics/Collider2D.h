#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/scene/Component.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class Physics2D;
class Rigidbody2D;

// Base of the shapes. A collider joins the Rigidbody2D on its object or nearest parent, or,
// without one, makes a static body of its own. The transform's scale applies to the shape.
// Disabling the component (or its object) takes it out of the world.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  const PhysicsMaterial2D& Material() const { return material_; }
  void SetMaterial(const PhysicsMaterial2D& material);

  // The body this collider moves with, null when it is static on its own.
  Rigidbody2D* AttachedRigidbody() const { return attached_; }
  // Whether the collider is in the world now.
  bool InWorld() const { return !fixtures_.empty(); }
  bool OverlapPoint(Vec2 worldPoint) const;
  // World bounds; empty (zero size at the transform) while not in the world.
  Rect Bounds() const;
  // Rank among all colliders by when they were made, older first; trigger contacts between
  // two colliders reach the older one's object first.
  std::uint64_t CreationOrder() const { return creationOrder_; }

  void OnEnable() override;
  void OnDisable() override;

  // Receives the shapes a collider is made of.
  struct ShapeSink {
    virtual ~ShapeSink() = default;
    virtual void Add(const b2Shape& shape) = 0;
  };

 protected:
  Collider2D();

  // Shapes in the frame of the object, scaled by `scale` (the object's world scale), offset
  // included. Degenerate sizes are clamped, so Box2D always gets valid shapes.
  virtual void BuildShapes(Vec2 scale, ShapeSink& sink) const = 0;
  // Call after a shape setting changed.
  void Rebuild();

 private:
  friend class Physics2D;
  friend class Rigidbody2D;
  friend class SweptMotion;

  void Attach();
  void Detach();
  void CreateFixtures();
  void DestroyFixtures();
  // Before a step: follow moves and scale changes done by code.
  void Sync();

  Physics2D* physics_ = nullptr;
  int index_ = -1;  // slot in the world's collider list
  Rigidbody2D* attached_ = nullptr;
  b2Body* body_ = nullptr;  // the body the fixtures are on
  bool ownsBody_ = false;
  std::vector<b2Fixture*> fixtures_;
  std::uint64_t worldOrder_ = 0;  // when it entered the world, for OverlapPoint
  std::uint64_t creationOrder_;

  Vec2 offset_;
  bool isTrigger_ = false;
  PhysicsMaterial2D material_;

  // What the fixtures were built from, to notice changes made by code.
  Vec2 builtScale_;
  Vec2 builtPosition_;  // relative to the body's object when attached, else world
  float builtRotation_ = 0.0f;
};

}  // namespace engine
