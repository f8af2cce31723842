#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Painter.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class Button;
class CanvasGroup;
class GameObject;
class Graphics;
class Image;
class Label;
class RectTransform;
class Scene;
class Slider;
class Transform;
class Tweens;
}  // namespace engine

namespace salvo {

class ToggleView;

// The one place for the look of the screens: colours, type sizes and the factories that make
// panels, buttons, switches and labels in the 720 x 1280 canvas. A position is the offset of
// the element's centre from an anchor point of its parent, in canvas units (y up); sizes are
// full widths and heights.
class UiKit {
 public:
  // Deep navy surfaces with the bricks' warm and cool accents.
  struct Colors {
    static constexpr engine::Color Background = engine::Color::Hex(0x141a33);
    static constexpr engine::Color BackgroundDeep = engine::Color::Hex(0x0d1124);
    static constexpr engine::Color Surface = engine::Color::Hex(0x1f2748);
    static constexpr engine::Color SurfaceRaised = engine::Color::Hex(0x2a3460);
    static constexpr engine::Color Track = engine::Color::Hex(0x384275);
    static constexpr engine::Color Shadow = engine::Color::Hex(0x05070f, 0.45f);
    static constexpr engine::Color Dim = engine::Color::Hex(0x0b0f22, 0.86f);
    static constexpr engine::Color Text = engine::Color::Hex(0xf2f4ff);
    static constexpr engine::Color TextSoft = engine::Color::Hex(0xa3abd1);
    static constexpr engine::Color TextMuted = engine::Color::Hex(0x6c7499);
    static constexpr engine::Color Green = engine::Color::Hex(0x3fcf98);
    static constexpr engine::Color Blue = engine::Color::Hex(0x4aa8ff);
    static constexpr engine::Color Coral = engine::Color::Hex(0xff5d73);
    static constexpr engine::Color Amber = engine::Color::Hex(0xffb547);
    static constexpr engine::Color Violet = engine::Color::Hex(0xb57bff);
    static constexpr engine::Color Gold = engine::Color::Hex(0xffd23f);
    // Labels and icons on the light accent fills (green, blue, amber, violet, coral).
    static constexpr engine::Color Ink = engine::Color::Hex(0x0f1530);
  };
  // Type sizes in canvas units.
  struct Fonts {
    static constexpr float Hero = 120.0f;
    static constexpr float Title = 60.0f;
    static constexpr float Number = 64.0f;
    static constexpr float Heading = 44.0f;
    static constexpr float Button = 38.0f;
    static constexpr float Body = 32.0f;
    static constexpr float Caption = 24.0f;
  };
  // Common anchors of a parent rect.
  struct Anchor {
    static constexpr engine::Vec2 Center{0.5f, 0.5f};
    static constexpr engine::Vec2 Top{0.5f, 1.0f};
    static constexpr engine::Vec2 Bottom{0.5f, 0.0f};
    static constexpr engine::Vec2 Left{0.0f, 0.5f};
    static constexpr engine::Vec2 Right{1.0f, 0.5f};
    static constexpr engine::Vec2 TopLeft{0.0f, 1.0f};
    static constexpr engine::Vec2 TopRight{1.0f, 1.0f};
    static constexpr engine::Vec2 BottomLeft{0.0f, 0.0f};
  };
  static constexpr float kPressedScale = 0.94f;

  UiKit(engine::Scene& scene, engine::Graphics& graphics);

  // The one rule for what goes on a filled button: dark ink on the light accent fills, where
  // white would read at under 3:1, and the light text on the dark surfaces.
  static engine::Color OnFill(engine::Color fill);
  // A caption's width in canvas units, from the advances of the game's bold (or regular)
  // face, for laying out icon and caption together before anything is drawn.
  static float EstimateTextWidth(std::string_view text, float fontSize, bool bold = true);

  engine::Scene& scene() const { return scene_; }
  engine::Graphics& graphics() const { return graphics_; }

  // An element that fills its parent (with insets), no graphic.
  engine::GameObject& Stretched(engine::GameObject& parent, std::string name, float inset = 0.0f);
  // A fixed-size element at `anchor` of its parent, no graphic.
  engine::GameObject& Box(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                          engine::Vec2 pos, engine::Vec2 size);
  // A strip across its parent (less `inset` at each side), `height` tall, that keeps to one
  // height of the parent whatever the parent's size: `along` 1 hangs its top edge from the
  // parent's top, 0 stands its bottom edge on the parent's bottom; `offset` moves it up from
  // there. No graphic.
  engine::GameObject& Band(engine::GameObject& parent, std::string name, float along, float offset,
                           float height, float inset = 0.0f);
  // A solid colour over the whole canvas, past the safe area (screen backdrops, dimmers).
  engine::Image& Backdrop(engine::GameObject& parent, std::string name, engine::Color color);
  // A rounded card with a soft shadow below it.
  engine::Image& Card(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                      engine::Vec2 pos, engine::Vec2 size, engine::Color color = Colors::Surface);
  // A rounded rectangle without shadow.
  engine::Image& Rounded(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                         engine::Vec2 pos, engine::Vec2 size, engine::Color color);
  // Paints an element that is already placed as a rounded rectangle without shadow.
  engine::Image& RoundedFill(engine::GameObject& go, engine::Color color);
  // A capsule: round ends whatever the width.
  engine::GameObject& Pill(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                           engine::Vec2 pos, engine::Vec2 size, engine::Color color);
  engine::Image& Icon(engine::GameObject& parent, std::string name, std::string_view sprite,
                      engine::Vec2 anchor, engine::Vec2 pos, float size,
                      engine::Color color = Colors::Text);
  // A plain circle (an ellipse where `size` is not square) that takes no input.
  engine::Image& Circle(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                        engine::Vec2 pos, engine::Vec2 size,
                        engine::Color color = engine::Color::White());
  engine::Label& Text(engine::GameObject& parent, std::string name, std::string text,
                      float fontSize, engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size,
                      engine::Color color = Colors::Text, bool bold = true,
                      engine::TextAlign align = engine::TextAlign::Center);
  // A round button with an icon, coloured OnFill(color) unless a colour is given.
  engine::Button& IconButton(engine::GameObject& parent, std::string name, std::string_view icon,
                             engine::Vec2 anchor, engine::Vec2 pos, float diameter,
                             engine::Color color,
                             std::optional<engine::Color> iconColor = std::nullopt);
  // A rounded button with a caption and, when `icon` is not empty, an icon before it, the two
  // centred together. The caption's colour is OnFill(color) unless one is given.
  engine::Button& TextButton(engine::GameObject& parent, std::string name, std::string caption,
                             std::string_view icon, engine::Vec2 anchor, engine::Vec2 pos,
                             engine::Vec2 size, engine::Color color,
                             std::optional<engine::Color> textColor = std::nullopt);
  // The on/off switch of the sound and music rows (210 x 100).
  ToggleView& Switch(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                     engine::Vec2 pos);
  // A horizontal bar (range 0..1) that shows a value and takes no input.
  engine::Slider& Bar(engine::GameObject& parent, std::string name, engine::Vec2 anchor,
                      engine::Vec2 pos, engine::Vec2 size, engine::Color fill,
                      engine::Color track = Colors::Track);

  // Motion shared by the screens' clips. Each returns the started tween.
  // A gentle endless breathing of the scale.
  static engine::TweenHandle Pulse(engine::Tweens& tweens, engine::Transform& target,
                                   float amount = 0.06f, float period = 1.2f);
  // From zero scale with a little overshoot.
  static engine::TweenHandle PopIn(engine::Tweens& tweens, engine::Transform& target,
                                   float duration = 0.35f);
  static engine::TweenHandle FadeGroup(engine::Tweens& tweens, engine::CanvasGroup& group,
                                       float from, float to, float duration);

 private:
  engine::Scene& scene_;
  engine::Graphics& graphics_;
};

}  // namespace salvo
