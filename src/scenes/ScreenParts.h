#pragma once

#include "engine/core/Math.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace salvo {

class ToggleView;
class UiKit;

// Pieces that several screens share: the closed root every screen starts from, the faint
// tiles behind the title screens, and the heading and switch rows of the pause and settings
// cards.
class ScreenParts {
 public:
  // The switch rows of a card: their size, where the first sits and how far apart they are.
  static constexpr engine::Vec2 kRow{520.0f, 112.0f};
  static constexpr float kFirstRowY = -230.0f;
  static constexpr float kRowStep = 134.0f;

  // A screen's root over the whole safe area, closed.
  static engine::GameObject& Root(UiKit& kit, engine::GameObject& safeArea, const char* name);
  // Faint tiles in the bricks' colours behind the title screens.
  static void Decorate(UiKit& kit, engine::GameObject& parent, unsigned seed);
  // A card's heading and its close button.
  static engine::Button& CardHeader(UiKit& kit, engine::GameObject& card, const char* title);
  // The sound or music line of the pause and settings cards.
  static ToggleView& SwitchRow(UiKit& kit, engine::GameObject& card, const char* name,
                               const char* icon, const char* caption, float y);
};

}  // namespace salvo
