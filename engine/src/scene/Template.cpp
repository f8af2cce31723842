#include "engine/scene/Template.h"

#include "engine/scene/Transform.h"

namespace engine {

GameObject& Template::Instantiate(Scene& scene, Transform* parent) const {
  Scene::ConstructionScope scope(scene);
  GameObject& root = scene.CreateObject(name_, parent);
  if (builder_) builder_(root);
  return root;
}

GameObject& Template::Instantiate(Scene& scene, Vec2 worldPosition, float worldRotation,
                                  Transform* parent) const {
  Scene::ConstructionScope scope(scene);
  GameObject& root = scene.CreateObject(name_, parent);
  if (builder_) builder_(root);
  root.transform().SetPosition(worldPosition);
  root.transform().SetRotation(worldRotation);
  return root;
}

}  // namespace engine
