#pragma once

namespace engine {
class GameObject;
class Graphics;
class Scene;
}  // namespace engine

namespace salvo {

class AbilitiesButtonsView;

// The row of ability buttons under the bottom panel and the stop-balls button with its hint,
// as world objects with colliders (they take presses through the world picker). The view
// follows the bottom panel up once told to (AbilitiesButtonsView::SetFollowPanel).
class AbilitiesButtonsBuilder {
 public:
  static AbilitiesButtonsView& Build(engine::Scene& scene, engine::Graphics& graphics,
                                     engine::GameObject* parent = nullptr);
};

}  // namespace salvo
