#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

class Transform;

// Instantiates a fresh object tree each time. The builder sets up the root (and may create
// children); it runs inside a construction scope, so Awake sees the fields it set. A builder
// that throws leaves no half-made tree: it is destroyed and the exception goes on.
class Template {
 public:
  using Builder = std::function<void(GameObject& root)>;

  Template() = default;
  Template(std::string name, Builder builder)
      : name_(std::move(name)), builder_(std::move(builder)) {}

  explicit operator bool() const { return static_cast<bool>(builder_); }
  const std::string& Name() const { return name_; }

  GameObject& Instantiate(Scene& scene, Transform* parent = nullptr) const;
  GameObject& Instantiate(Scene& scene, Vec2 worldPosition, float worldRotation,
                          Transform* parent = nullptr) const;
  // Instantiates and returns the root's component of type T (which the builder must add).
  template <class T>
  T& InstantiateAs(Scene& scene, Transform* parent = nullptr) const {
    return *Instantiate(scene, parent).GetComponent<T>();
  }

 private:
  void Build(GameObject& root) const;

  std::string name_;
  Builder builder_;
};

}  // namespace engine
