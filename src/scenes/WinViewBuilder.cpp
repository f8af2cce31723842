/*
 * Builds the win screen as a tree of UI objects, gives the view pointers to the parts it will
 * change, and registers the clips that reveal them. Everything is laid out in its resting place;
 * the star and bottom button clips set their own start poses each time they start, so they can be
 * replayed. The clips are stored functions holding raw pointers to the built objects, so those
 * objects must live for as long as a clip can be started.
 */
#include "scenes/WinViewBuilder.h"

#include <vector>

#include "engine/Engine.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/UiKit.h"
#include "screens/AnimationClips.h"
#include "screens/WinView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Colors = UiKit::Colors;
using Anchor = UiKit::Anchor;

// Star slots: the middle one larger and higher, the sides tilted outwards.
struct StarSlot {
  Vec2 pos;
  float size;
  float tilt;
};
// Row order is reveal order: the StarsOne clip pops the left star, StarsTwo adds the middle one
// and StarsThree the right one. Build indexes three stars, so the table needs at least three rows.
constexpr StarSlot kStarSlots[] = {
    {{-205.0f, 175.0f}, 180.0f, 14.0f},
    {{0.0f, 225.0f}, 250.0f, 0.0f},
    {{205.0f, 175.0f}, 180.0f, -14.0f},
};
// Shorter than a pop, so the stars overlap: three start at 0, 0.18 and 0.36 s, and the last
// settles at 0.78 s.
constexpr float kStarStagger = 0.18f;
constexpr float kStarPop = 0.42f;
constexpr float kFadeTime = 0.4f;
// The width leaves (600 - 520) / 2 = 40 on each side of the card, in line with the caption and the
// figure.
constexpr Vec2 kBarSize{520.0f, 34.0f};
constexpr float kButtonsRise = 40.0f;
// The column's rows, from the middle of the screen.
constexpr float kTitleY = 420.0f;
// Rows are placed by their centres, so a change of height also changes the gaps: the 170 high
// panel spans 55 to -115 and the 140 high button row -165 to -305, leaving 50 between them.
constexpr float kProgressY = -30.0f;
constexpr float kButtonsY = -235.0f;
constexpr float kVideoShadeAlpha = 0.78f;

// Fades from the alpha the graphic already has, read through the getter, so one that is already at
// `to` shows no change. The closures outlive this call and therefore copy a pointer.
engine::TweenHandle FadeGraphic(engine::Tweens& tweens, engine::Graphic& graphic, float to,
                                float duration) {
  engine::Graphic* g = &graphic;
  return tweens.Fade(
      graphic, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, to, duration);
}

// A rounded track with a rounded fill that the slider stretches from its left end to the value.
engine::Slider& MakeBar(UiKit& kit, GameObject& parent, Vec2 pos) {
  engine::Image& track =
      kit.Rounded(parent, "Slider", Anchor::Center, pos, kBarSize, Colors::Track);
  track.SetRaycastTarget(false);
  GameObject& area = kit.Stretched(track.gameObject(), "Fill Area");
  GameObject& fill = kit.Stretched(area, "Fill");
  // The slider changes the rect of Fill, and this image follows because it is stretched over it;
  // kBarSize holds only until Stretch.
  engine::Image& fillImage =
      kit.Rounded(fill, "Fill Image", Anchor::Center, {}, kBarSize, Colors::Gold);
  fillImage.rectTransform().Stretch();
  fillImage.SetRaycastTarget(false);
  engine::Slider& slider = track.gameObject().AddComponent<engine::Slider>();
  slider.SetFillRect(fill.GetComponent<engine::RectTransform>());
  slider.SetInteractable(false);
  return slider;
}

}  // namespace

WinView& WinViewBuilder::Build(UiKit& kit, GameObject& canvas) {
  engine::Scene& scene = kit.scene();
  engine::Scene::ConstructionScope scope(scene);
  GameObject& screen = kit.Stretched(canvas, "WinView");
  WinView& view = screen.AddComponent<WinView>();
  view.SetView(EView::WIN);
  AnimationClips& clips = screen.AddComponent<AnimationClips>();
  view.SetAnimation(&clips);

  // Over the win video the screen darkens it, enough that the field's frame, zones and floor
  // line drawn over the video fall back behind the stars; otherwise it has a backdrop of its
  // own.
  engine::Image& videoShade =
      kit.Backdrop(screen, "Video Shade", Colors::Dim.WithAlpha(kVideoShadeAlpha));
  engine::Image& backdrop = kit.Backdrop(screen, "Background", Colors::Background);
  view.SetBackgroundVideoPlayer(&videoShade);
  view.SetBackgroundImage(&backdrop);
  // A soft glow behind the stars.
  engine::Image& glow = kit.Icon(screen, "Glow", "glow", Anchor::Center, {0.0f, 200.0f}, 680.0f,
                                 Colors::Gold.WithAlpha(0.16f));
  glow.SetPreserveAspect(false);

  // Title, stars, progress and buttons stand as one column in the middle of the screen, so a
  // tall screen gives the air above and below it, not between its parts.
  engine::Label& levelNumber = kit.Text(screen, "Level Number", "Level 1", UiKit::Fonts::Title,
                                        Anchor::Center, {0.0f, kTitleY}, {600.0f, 90.0f});
  view.SetLevelNumberLabel(&levelNumber);

  std::vector<GameObject*> stars;
  for (const StarSlot& slot : kStarSlots) {
    engine::Image& outline = kit.Icon(screen, "Star Slot", "star", Anchor::Center, slot.pos,
                                      slot.size, Colors::SurfaceRaised);
    outline.transform().SetLocalRotation(slot.tilt);
    // As a child of its slot the star takes on the tilt, and scaling it from zero leaves the empty
    // slot visible behind it.
    engine::Image& star =
        kit.Icon(outline.gameObject(), "Star", "star", Anchor::Center, {}, slot.size, Colors::Gold);
    stars.push_back(&star.gameObject());
  }
  view.SetStars(stars);

  // The catalogue bar. Positions are of the elements' centres: the caption and the figure sit
  // 40 in from the card's sides, on one line 56 below its top.
  GameObject& panel =
      kit.Box(screen, "Progress Panel", Anchor::Center, {0.0f, kProgressY}, {600.0f, 170.0f});
  engine::CanvasGroup& panelGroup = panel.AddComponent<engine::CanvasGroup>();
  kit.Rounded(panel, "Card", Anchor::Center, {}, {600.0f, 170.0f}, Colors::Surface)
      .SetRaycastTarget(false);
  // With centred positions, the caption's left edge is at 190 - 300 / 2 = 40 and the figure's
  // right edge at 150 - 220 / 2 = 40 from the other side.
  kit.Text(panel, "Caption", "Game progress", UiKit::Fonts::Caption, Anchor::TopLeft,
           {190.0f, -56.0f}, {300.0f, 44.0f}, Colors::TextSoft, true, engine::TextAlign::Left);
  engine::Label& progressValue =
      kit.Text(panel, "Progress Value", "0%", UiKit::Fonts::Heading, Anchor::TopRight,
               {-150.0f, -56.0f}, {220.0f, 60.0f}, Colors::Gold, true, engine::TextAlign::Right);
  engine::Slider& slider = MakeBar(kit, panel, {0.0f, -36.0f});
  slider.SetMaxValue(100.0f);
  slider.SetWholeNumbers(true);
  view.SetProgressPanel(&panelGroup);
  view.SetSlider(&slider);
  view.SetProgressValueLabel(&progressValue);

  // Restart and next level, 10 in from the row's ends.
  GameObject& bottom =
      kit.Box(screen, "Bottom Buttons", Anchor::Center, {0.0f, kButtonsY}, {600.0f, 140.0f});
  engine::CanvasGroup& bottomGroup = bottom.AddComponent<engine::CanvasGroup>();
  bottomGroup.SetInteractable(false);  // no taps on buttons that have not faded in yet
  // The edges come out at 74 - 128 / 2 = 10 and 225 - 430 / 2 = 10, with a gap of 22 between the
  // buttons (138 to 160).
  engine::Button& restart = kit.IconButton(bottom, "Restart Button", "restart", Anchor::Left,
                                           {74.0f, 0.0f}, 128.0f, Colors::SurfaceRaised);
  engine::Button& next =
      kit.TextButton(bottom, "Next Level Button", "Next level", "play", Anchor::Right,
                     {-225.0f, 0.0f}, {430.0f, 128.0f}, Colors::Green);
  view.SetBottomButtons(&bottomGroup);

  // One button, two looks: close or home, chosen once per scene.
  engine::Button& close = kit.IconButton(screen, "Close Button", "close", Anchor::TopRight,
                                         {-80.0f, -90.0f}, 96.0f, Color::Clear());
  // This graphic is fully transparent but must still catch taps over the whole button, not just on
  // the icon.
  close.TargetGraphic()->SetRaycastTarget(true);
  // Relies on IconButton having made its icon the button's first child.
  GameObject& closeLook = *close.gameObject().Children().front();
  engine::Image& closeImage = *closeLook.GetComponent<engine::Image>();
  engine::Image& homeImage =
      kit.Icon(close.gameObject(), "Home Icon", "home", Anchor::Center, {}, 52.0f, Colors::Text);
  homeImage.gameObject().SetActive(false);
  view.SetButtons(&close, &restart, &next);
  view.SetCloseLooks(&closeImage, &homeImage, &closeLook, &homeImage.gameObject());

  // The reveal's clips.
  engine::Transform* starTransforms[3] = {&stars[0]->transform(), &stars[1]->transform(),
                                          &stars[2]->transform()};
  // Takes the number of stars and returns the clip for it. The array is local to Build, so both
  // lambdas hold it by value.
  auto starsClip = [starTransforms](int count) {
    return [starTransforms, count](engine::Tweens& tweens) {
      engine::TweenSequence seq = tweens.Sequence();
      for (int i = 0; i < count; ++i) {
        engine::Transform& t = *starTransforms[i];
        // Done for every star of the clip before any tween runs; otherwise a later star would
        // stand at its old size until its turn came.
        t.SetLocalScale({0.0f, 0.0f});
        seq.Insert(kStarStagger * static_cast<float>(i),
                   tweens.Scale(t, 1.0f, kStarPop).SetEase(engine::Ease::OutBack));
      }
      return engine::TweenHandle(seq);
    };
  };
  // Pointers, because the clips outlive Build and `[=]` on a reference would copy the object
  // itself.
  engine::Label* levelLabel = &levelNumber;
  engine::CanvasGroup* panelPtr = &panelGroup;
  engine::Image* closePtr = &closeImage;
  engine::Image* homePtr = &homeImage;
  auto mainFade = [levelLabel, panelPtr, closePtr, homePtr](bool withClose) {
    return [=](engine::Tweens& tweens) {
      engine::TweenSequence seq = tweens.Sequence();
      seq.Append(FadeGraphic(tweens, *levelLabel, 1.0f, kFadeTime));
      seq.Join(UiKit::FadeGroup(tweens, *panelPtr, 0.0f, 1.0f, kFadeTime));
      // Both looks are faded, so the clip need not know which of them is active.
      if (withClose) {
        seq.Join(FadeGraphic(tweens, *closePtr, 1.0f, kFadeTime));
        seq.Join(FadeGraphic(tweens, *homePtr, 1.0f, kFadeTime));
      }
      return engine::TweenHandle(seq);
    };
  };
  clips.Add("MainFade", mainFade(true));
  clips.Add("MainFade2", mainFade(false));
  clips.Add("StarsOne", starsClip(1));
  clips.Add("StarsTwo", starsClip(2));
  clips.Add("StarsThree", starsClip(3));
  engine::CanvasGroup* bottomPtr = &bottomGroup;
  engine::RectTransform* bottomRect = bottom.GetComponent<engine::RectTransform>();
  // The resting place is saved once and both the start and the reset work from it, so a clip cut
  // short and replayed never creeps: each run goes from -275 up to -235.
  const Vec2 bottomPos = bottomRect->AnchoredPosition();
  clips.Add(
      "FadeBottomButton",
      [bottomPtr, bottomRect, bottomPos](engine::Tweens& tweens) {
        engine::TweenSequence seq = tweens.Sequence();
        bottomRect->SetAnchoredPosition(bottomPos - Vec2{0.0f, kButtonsRise});
        // Taps are accepted from the start of the fade, not from its end.
        bottomPtr->SetInteractable(true);
        seq.Append(UiKit::FadeGroup(tweens, *bottomPtr, 0.0f, 1.0f, kFadeTime));
        // The target is read after the drop above, so adding kButtonsRise leads back to the
        // resting height; reading it earlier would overshoot by 40.
        seq.Join(tweens.MoveLocalY(bottomRect->transform(),
                                   bottomRect->transform().LocalPosition().y + kButtonsRise,
                                   kFadeTime));
        return engine::TweenHandle(seq);
      },
      [bottomPtr, bottomRect, bottomPos] {
        bottomRect->SetAnchoredPosition(bottomPos);
        bottomPtr->SetInteractable(false);
      });
  clips.Add("CloseButtonFade", [closePtr, homePtr](engine::Tweens& tweens) {
    engine::TweenSequence seq = tweens.Sequence();
    seq.Append(FadeGraphic(tweens, *closePtr, 1.0f, kFadeTime));
    seq.Join(FadeGraphic(tweens, *homePtr, 1.0f, kFadeTime));
    return engine::TweenHandle(seq);
  });
  engine::Transform* nextTransform = &next.transform();
  clips.Add(
      "PulseButton",
      [nextTransform](engine::Tweens& tweens) { return UiKit::Pulse(tweens, *nextTransform); },
      [nextTransform] {
        // A pulse can be stopped at any point of its beat, which would leave the button at an odd
        // size.
        nextTransform->SetLocalScale({1.0f, 1.0f});
      });

  screen.SetActive(false);
  return view;
}

}  // namespace salvo
