#include "engine/scene/Template.h"

#include "engine/scene/Transform.h"

namespace engine {

// A builder that throws (an allocation failed half-way) leaves no half-made copy behind: it
// goes at the end of the frame, as a destroyed object does, and the exception goes on.
void Template::Build(GameObject& root) const {
  if (!builder_) return;
  try {
    builder_(root);
  } catch (...) {
    root.scene().Destroy(&root);
    throw;
  }
}

GameObject& Template::Instantiate(Scene& scene, Transform* parent) const {
  Scene::ConstructionScope scope(scene);
  GameObject& root = scene.CreateObject(name_, parent);
  Build(root);
  return root;
}

GameObject& Template::Instantiate(Scene& scene, Vec2 worldPosition, float worldRotation,
                                  Transform* parent) const {
  Scene::ConstructionScope scope(scene);
  GameObject& root = scene.CreateObject(name_, parent);
  Build(root);
  root.transform().SetPosition(worldPosition);
  root.transform().SetRotation(worldRotation);
  return root;
}

}  // namespace engine
