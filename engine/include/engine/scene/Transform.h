#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

class GameObject;

// Position, rotation (degrees about z) and scale of a game object relative to its parent.
// World values are derived by walking up the parents; trees are shallow in this game.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }

  Vec2 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);

  Vec2 Position() const;
  void SetPosition(Vec2 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 LossyScale() const;

  // Unit vectors of the local axes in world space.
  Vec2 Right() const;
  Vec2 Up() const;

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;

  Transform* Parent() const;
  // Moves this object under `parent` (null: the scene root). With `worldPositionStays` the
  // world position, rotation and scale are kept; otherwise the local values are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const;
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  // Direct child by name, or a path "a/b/c"; null when missing.
  Transform* Find(const char* path) const;

 private:
  friend class GameObject;

  GameObject& owner_;
  Vec2 localPosition_{};
  float localRotation_ = 0.0f;
  Vec2 localScale_{1.0f, 1.0f};
};

}  // namespace engine
