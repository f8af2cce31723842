/*
 * Builds UI elements as scene objects, each factory adding a child to the given parent and
 * returning the object or the component that callers go on to adjust. Box, Stretched and Band only
 * place a rect; the visible factories put images or labels on top of them, and the buttons, switch
 * and bar are composed from those in turn. Parts are created back to front, and decorative ones
 * refuse raycasts so that input reaches the control's own image. The tween helpers at the end are
 * static and need no kit.
 */
#include "scenes/UiKit.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/Graphics.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/IconArt.h"
#include "screens/FillCanvas.h"
#include "screens/ToggleView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// The switch's parts, placed so that its knob's two resting places are ToggleView's constants:
// the knob is anchored to the right middle of the switch.
constexpr Vec2 kSwitchSize{210.0f, 100.0f};
constexpr Vec2 kSwitchTrackSize{181.0f, 88.0f};
// Measured from the switch's right edge, the track runs from -191 to -10, leaving 19 units free on
// the left and 10 on the right.
constexpr Vec2 kSwitchTrackPos{-100.5f, -8.0f};
constexpr float kSwitchKnob = 72.0f;
// The atlas' circle fills this share of its square.
constexpr float kCircleFill = 0.975f;

}  // namespace

UiKit::UiKit(engine::Scene& scene, engine::Graphics& graphics)
    : scene_(scene), graphics_(graphics) {
  // Done in the constructor so that it precedes every factory call, since the factories look their
  // sprites up by name in these same graphics.
  IconArt::Install(graphics);
}

// Undoes the sRGB curve for each channel, then weighs the channels into a relative luminance.
// Green comes to about 0.48 and gets Ink; SurfaceRaised comes to about 0.04 and gets Text. Alpha
// plays no part, so a translucent fill is judged as if it were opaque.
Color UiKit::OnFill(Color fill) {
  auto linear = [](float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
  };
  const float luminance =
      0.2126f * linear(fill.r) + 0.7152f * linear(fill.g) + 0.0722f * linear(fill.b);
  return luminance > 0.2f ? Colors::Ink : Colors::Text;
}

// Adds up one width per character, then scales by the font size. "Hi 5" is 0.78 + 0.36 + 0.35 +
// 0.70 = 2.19 ems, so about 70 units at size 32 in bold and 63 in regular. Empty text gives 0.
float UiKit::EstimateTextWidth(std::string_view text, float fontSize, bool bold) {
  // Advances in ems of DejaVu Sans Bold, by kind of character; the regular face is narrower.
  float ems = 0.0f;
  for (unsigned char ch : text) {
    if ((ch & 0xC0) == 0x80) continue;  // the rest of a multi-byte character
    // The default also covers the lead byte of a multi-byte character, which therefore counts
    // once. The narrow and wide letters have to be tested before the a-z and A-Z ranges, which
    // would otherwise claim them.
    float w = 0.72f;
    if (ch == ' ')
      w = 0.35f;
    else if (std::string_view("iljI!.,:;'|").find(static_cast<char>(ch)) != std::string_view::npos)
      w = 0.36f;
    else if (std::string_view("frtJ()").find(static_cast<char>(ch)) != std::string_view::npos)
      w = 0.48f;
    else if (std::string_view("mwMW").find(static_cast<char>(ch)) != std::string_view::npos)
      w = 1.02f;
    else if (ch >= 'a' && ch <= 'z')
      w = 0.66f;
    else if (ch >= 'A' && ch <= 'Z')
      w = 0.78f;
    else if (ch >= '0' && ch <= '9')
      w = 0.70f;
    else if (ch == '+' || ch == '%')
      w = 0.84f;
    ems += w;
  }
  return ems * fontSize * (bold ? 1.0f : 0.9f);
}

GameObject& UiKit::Stretched(GameObject& parent, std::string name, float inset) {
  GameObject& go = scene_.CreateObject(std::move(name), &parent.transform());
  go.AddComponent<engine::RectTransform>().Stretch(inset, inset, inset, inset);
  return go;
}

GameObject& UiKit::Box(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size) {
  GameObject& go = scene_.CreateObject(std::move(name), &parent.transform());
  engine::RectTransform& rt = go.AddComponent<engine::RectTransform>();
  // With both anchors on one point the size delta is the full size, so the element keeps its size
  // when the parent is resized. The central pivot makes `pos` the offset of the element's centre.
  rt.SetAnchors(anchor, anchor);
  rt.SetPivot({0.5f, 0.5f});
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(pos);
  return go;
}

GameObject& UiKit::Band(GameObject& parent, std::string name, float along, float offset,
                        float height, float inset) {
  GameObject& go = scene_.CreateObject(std::move(name), &parent.transform());
  engine::RectTransform& rt = go.AddComponent<engine::RectTransform>();
  // The anchors span the parent's width, so the x of the size delta is added to that width: a
  // parent 720 wide with an inset of 20 gives a strip of 680. Using `along` as the pivot too lines
  // up the matching edge, top for 1 and bottom for 0, with the anchor line.
  rt.SetAnchors({0.0f, along}, {1.0f, along});
  rt.SetPivot({0.5f, along});
  rt.SetSizeDelta({-2.0f * inset, height});
  rt.SetAnchoredPosition({0.0f, offset});
  return go;
}

engine::Image& UiKit::Backdrop(GameObject& parent, std::string name, Color color) {
  GameObject& go = Stretched(parent, std::move(name));
  go.AddComponent<FillCanvas>();
  engine::Image& image = go.AddComponent<engine::Image>();
  image.SetColor(color);
  return image;
}

engine::Image& UiKit::Card(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                           Color color) {
  // The shadow is made first so that it lies behind the card, and while `name` is still whole,
  // because the next call moves it away. It sticks out 10 units below the card, where it must not
  // catch taps.
  Rounded(parent, name + " Shadow", anchor, pos + Vec2{0.0f, -10.0f}, size, Colors::Shadow)
      .SetRaycastTarget(false);
  return Rounded(parent, std::move(name), anchor, pos, size, color);
}

engine::Image& UiKit::Rounded(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos,
                              Vec2 size, Color color) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, size);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.SetSprite(graphics_.GetSprite("card"));
  // Slicing keeps the corners of the sprite undistorted while the middle stretches to the
  // requested size.
  image.SetType(engine::Image::Type::Sliced);
  image.SetColor(color);
  return image;
}

// Adds its image to `go` itself and leaves the rect alone, so it suits elements made by Band or
// Stretched, whose size follows the parent.
engine::Image& UiKit::RoundedFill(GameObject& go, Color color) {
  engine::Image& image = go.AddComponent<engine::Image>();
  image.SetSprite(graphics_.GetSprite("card"));
  image.SetType(engine::Image::Type::Sliced);
  image.SetColor(color);
  return image;
}

// Joins two circles and a plain rectangle under an object that has no image of its own, so a later
// change of colour has to reach all three children. The width should be at least the height, or
// the cap centres would cross and leave the middle a negative width.
GameObject& UiKit::Pill(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                        Color color) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, size);
  float r = size.y * 0.5f;
  const engine::Sprite* circle = graphics_.GetSprite("circle");
  auto part = [&](const char* partName, Vec2 at, Vec2 partSize, const engine::Sprite* sprite) {
    GameObject& p = Box(go, partName, at, {}, partSize);
    engine::Image& image = p.AddComponent<engine::Image>();
    image.SetSprite(sprite);
    image.SetColor(color);
    image.SetRaycastTarget(false);
  };
  // The order of these three calls matters: the lines below find the parts again by child index 0,
  // 1 and 2.
  part("Left", {0.0f, 0.5f}, {size.y, size.y}, circle);
  part("Right", {1.0f, 0.5f}, {size.y, size.y}, circle);
  part("Middle", {0.5f, 0.5f}, size, nullptr);
  // The caps sit a radius in from the ends; the middle spans between their centres (as tall
  // as the drawn circle) and stretches with the pill.
  go.Children()[0]->GetComponent<engine::RectTransform>()->SetAnchoredPosition({r, 0.0f});
  go.Children()[1]->GetComponent<engine::RectTransform>()->SetAnchoredPosition({-r, 0.0f});
  // For a pill of 181 x 88 the radius is 44 and the trim 1.1, so the middle becomes 93 wide and
  // 85.8 tall, level with the drawn edge of the caps.
  float trim = size.y * (1.0f - kCircleFill) * 0.5f;
  go.Children()[2]->GetComponent<engine::RectTransform>()->Stretch(r, trim, r, trim);
  return go;
}

engine::Image& UiKit::Icon(GameObject& parent, std::string name, std::string_view sprite,
                           Vec2 anchor, Vec2 pos, float size, Color color) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, {size, size});
  engine::Image& image = go.AddComponent<engine::Image>();
  image.SetSprite(graphics_.GetSprite(sprite));
  image.SetPreserveAspect(true);
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

engine::Image& UiKit::Circle(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                             Color color) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, size);
  engine::Image& image = go.AddComponent<engine::Image>();
  image.SetSprite(graphics_.GetSprite("circle"));
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

engine::Label& UiKit::Text(GameObject& parent, std::string name, std::string text, float fontSize,
                           Vec2 anchor, Vec2 pos, Vec2 size, Color color, bool bold,
                           engine::TextAlign align) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, size);
  engine::Label& label = go.AddComponent<engine::Label>();
  label.SetText(std::move(text));
  label.SetFontSize(fontSize);
  label.SetColor(color);
  label.SetBold(bold);
  label.SetAlignment(align);
  // Lets a tap on a caption go through to the button behind it.
  label.SetRaycastTarget(false);
  return label;
}

engine::Button& UiKit::IconButton(GameObject& parent, std::string name, std::string_view icon,
                                  Vec2 anchor, Vec2 pos, float diameter, Color color,
                                  std::optional<Color> iconColor) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, {diameter, diameter});
  engine::Image& back = go.AddComponent<engine::Image>();
  back.SetSprite(graphics_.GetSprite("circle"));
  back.SetColor(color);
  Icon(go, "Icon", icon, Anchor::Center, {}, diameter * 0.5f, iconColor.value_or(OnFill(color)));
  engine::Button& button = go.AddComponent<engine::Button>();
  // The disc is the button's graphic and the one part here that may take the tap, as Icon turns
  // raycasts off for its own image.
  button.SetTargetGraphic(&back);
  button.SetPressedScale(kPressedScale);
  return button;
}

engine::Button& UiKit::TextButton(GameObject& parent, std::string name, std::string caption,
                                  std::string_view icon, Vec2 anchor, Vec2 pos, Vec2 size,
                                  Color color, std::optional<Color> textColor) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, size);
  engine::Image& back = go.AddComponent<engine::Image>();
  back.SetSprite(graphics_.GetSprite("card"));
  back.SetType(engine::Image::Type::Sliced);
  back.SetColor(color);
  const Color ink = textColor.value_or(OnFill(color));
  // The caption shrinks with low buttons: a height of 80 gives 33.6, while 100 would give 42 and
  // is held at 38.
  float fontSize = std::min(Fonts::Button, size.y * 0.42f);
  if (icon.empty()) {
    Text(go, "Caption", std::move(caption), fontSize, Anchor::Center, {}, size, ink);
  } else {
    // Icon and caption centred together as one group.
    float iconSize = size.y * 0.46f;
    // Measured before `caption` is moved into the label below.
    float textWidth = EstimateTextWidth(caption, fontSize);
    float gap = size.y * 0.16f;
    // The group's left edge from the button's centre. With height 100 and caption "OK", icon 46,
    // gap 16 and text 59.28 make 121.28, so left is -60.64, the icon's centre -37.64 and the
    // caption's centre 31.
    float left = -(iconSize + gap + textWidth) * 0.5f;
    Icon(go, "Icon", icon, Anchor::Center, {left + iconSize * 0.5f, 0.0f}, iconSize, ink);
    // The extra 40 units are slack for an estimate that falls short; the text is centred in its
    // box, so they do not shift it.
    Text(go, "Caption", std::move(caption), fontSize, Anchor::Center,
         {left + iconSize + gap + textWidth * 0.5f, 0.0f}, {textWidth + 40.0f, size.y}, ink);
  }
  engine::Button& button = go.AddComponent<engine::Button>();
  button.SetTargetGraphic(&back);
  button.SetPressedScale(kPressedScale);
  return button;
}

ToggleView& UiKit::Switch(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos) {
  GameObject& go = Box(parent, std::move(name), anchor, pos, kSwitchSize);
  // An invisible hit area over the whole switch.
  engine::Image& hit = go.AddComponent<engine::Image>();
  // The parts added below all refuse raycasts, which leaves this image to receive the taps for the
  // button on the same object.
  hit.SetColor(Color::Clear());
  GameObject& track =
      Pill(go, "Track", Anchor::Right, kSwitchTrackPos, kSwitchTrackSize, Colors::Track);
  // Each word sits at the knob's opposite resting place, so ON is uncovered when the knob is at
  // ON_POSITION. The knob is created after both words in order to cover the other one.
  engine::Label& on = Text(go, "On", "ON", Fonts::Caption, Anchor::Right, ToggleView::OFF_POSITION,
                           {90.0f, 60.0f}, OnFill(Colors::Green));
  engine::Label& off = Text(go, "Off", "OFF", Fonts::Caption, Anchor::Right,
                            ToggleView::ON_POSITION, {90.0f, 60.0f}, Colors::TextSoft);
  GameObject& knob =
      Box(go, "Knob", Anchor::Right, ToggleView::OFF_POSITION, {kSwitchKnob, kSwitchKnob});
  engine::Image& knobImage = knob.AddComponent<engine::Image>();
  knobImage.SetSprite(graphics_.GetSprite("circle"));
  knobImage.SetColor(Color::White());
  knobImage.SetRaycastTarget(false);
  engine::Button& button = go.AddComponent<engine::Button>();
  // A milder press than kPressedScale.
  button.SetPressedScale(0.97f);
  ToggleView& view = go.AddComponent<ToggleView>();
  view.Setup(knob.GetComponent<engine::RectTransform>(), &button, &on, &off);
  // Receives the pill's root along with both colours, since the colour is held by the images of
  // its children.
  view.SetTrack(track, Colors::Green, Colors::Track);
  return view;
}

// Nests the fill as track, area, fill, capsule. The slider resizes the fill rect with the value,
// and the capsule follows because it is stretched over that rect.
engine::Slider& UiKit::Bar(GameObject& parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size,
                           Color fill, Color track) {
  GameObject& go = Pill(parent, std::move(name), anchor, pos, size, track);
  GameObject& area = Stretched(go, "Fill Area");
  GameObject& fillObject = Stretched(area, "Fill");
  // The fill is a capsule too; its caps keep their round shape down to a sliver.
  GameObject& capsule = Pill(fillObject, "Capsule", Anchor::Center, {}, size, fill);
  // Replaces the fixed size given to Pill, which would keep the capsule at full width for every
  // value. The caps keep the diameter taken from the bar's height.
  capsule.GetComponent<engine::RectTransform>()->Stretch();
  engine::Slider& slider = go.AddComponent<engine::Slider>();
  slider.SetFillRect(fillObject.GetComponent<engine::RectTransform>());
  slider.SetInteractable(false);
  return slider;
}

engine::TweenHandle UiKit::Pulse(engine::Tweens& tweens, engine::Transform& target, float amount,
                                 float period) {
  engine::TweenSequence seq = tweens.Sequence();
  seq.Append(tweens.Scale(target, 1.0f + amount, period * 0.5f).SetEase(engine::Ease::InOutSine));
  seq.Append(tweens.Scale(target, 1.0f, period * 0.5f).SetEase(engine::Ease::InOutSine));
  // The loop has no end of its own, so it is linked to the target's object.
  seq.SetLoops(-1).SetLink(target.gameObject());
  return seq;
}

engine::TweenHandle UiKit::PopIn(engine::Tweens& tweens, engine::Transform& target,
                                 float duration) {
  // Set at once, so the target does not show at its old size before the tween's first step.
  target.SetLocalScale({0.0f, 0.0f});
  return tweens.Scale(target, 1.0f, duration).SetEase(engine::Ease::OutBack);
}

engine::TweenHandle UiKit::FadeGroup(engine::Tweens& tweens, engine::CanvasGroup& group, float from,
                                     float to, float duration) {
  // Applied right away, so the fade starts at `from` whatever alpha the group had.
  group.SetAlpha(from);
  // The callbacks hold this plain pointer, so the group must exist for as long as the tween calls
  // them.
  engine::CanvasGroup* g = &group;
  return tweens.Fade(
      group, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
}

}  // namespace salvo
