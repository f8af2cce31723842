/*
 * Creates the canvas and fills it with screens, keeping pointers to the canvas, the safe area, the
 * backdrop and the two managers as the state all the build steps share. BuildCanvas sets those
 * pointers and has to run before any screen is built. Each screen then follows one path: a closed
 * root under the safe area, widgets from the kit, a view component that receives pointers to the
 * widgets it drives, and registration with the view manager. The pause, settings, main and game
 * screens are defined in sibling sources of the same class.
 */
#include "scenes/ScreensBuilder.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "scenes/FailViewBuilder.h"
#include "scenes/WinViewBuilder.h"
#include "screens/AnimationClips.h"
#include "screens/CanvasManager.h"
#include "screens/FailView.h"
#include "screens/LoadingView.h"
#include "screens/StartProgressBar.h"
#include "screens/StartView.h"
#include "screens/VideoView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

// Ten dots on a radius of 64 sit about 40 units apart, so dots of at most 28 never touch. The ring
// is at most 2 * 64 + 28 = 156 units across and fits the spinner's box of 160.
constexpr int kSpinnerDots = 10;
constexpr float kSpinnerRadius = 64.0f;
constexpr float kSpinnerDot = 28.0f;

}  // namespace

// The context holds the scene by reference, so the scene has to outlive the builder.
ScreensBuilder::ScreensBuilder(const Context& context)
    : context_(context), kit_(context.scene, context.scene.engine().graphics) {}

GameObject& ScreensBuilder::BuildCanvas() {
  engine::Scene& scene = context_.scene;
  canvas_ = &scene.CreateObject("Main Canvas");
  engine::RectTransform& canvasRect = canvas_->AddComponent<engine::RectTransform>();
  canvas_->AddComponent<engine::Canvas>();
  canvasManager_ = &canvas_->AddComponent<CanvasManager>();
  viewManager_ = &canvas_->AddComponent<ViewManager>();

  // Made before the safe area so that it comes earlier among the canvas' children and is drawn
  // beneath every screen.
  BuildMainBackdrop();

  safeArea_ = &kit_.Stretched(*canvas_, "Safe Area");
  engine::RectTransform& safeRect = *safeArea_->GetComponent<engine::RectTransform>();
  // The video and loading screens later ask this manager for the canvas size to find their parking
  // places, so it is wired up here, before any screen exists.
  canvasManager_->SetCanvasRectTransform(&canvasRect);
  canvasManager_->SetSafeAreaRect(&safeRect);
  // The mediator fits it again at scene load; until then the screen's own safe area holds.
  canvasManager_->SetSafeArea(scene.engine().screen.SafeArea(), safeRect);
  return *canvas_;
}

// The order of these calls is the drawing order, so moving one changes what covers what; loading
// comes last to lie over everything else. The win and fail screens come from their own builders
// and are registered here, while the others register themselves. The start screen is not among
// them and is built by a separate call.
void ScreensBuilder::BuildGameScreens() {
  BuildMain();
  BuildGame();
  BuildPause();
  BuildSettings();
  viewManager_->AddView(WinViewBuilder::Build(kit_, *safeArea_));
  viewManager_->AddView(FailViewBuilder::Build(kit_, *safeArea_));
  BuildVideo();
  BuildLoading();
}

GameObject& ScreensBuilder::ScreenRoot(const char* name) {
  GameObject& root = kit_.Stretched(*safeArea_, name);
  // Closed before any child or view is added, so a screen is never open while it is half built.
  root.SetActive(false);
  return root;
}

// Hangs from the canvas and not from the safe area, so the fill also reaches the screen's edges
// outside it. BuildMain passes this object to the main view, and it stays hidden until then.
void ScreensBuilder::BuildMainBackdrop() {
  mainBackdrop_ = &kit_.Stretched(*canvas_, "Default Background");
  engine::Image& fill = mainBackdrop_->AddComponent<engine::Image>();
  fill.SetColor(C::Background);
  fill.SetRaycastTarget(false);
  // A soft cool glow high up and a warm one low down keep the flat navy from looking dead.
  kit_.Icon(*mainBackdrop_, "Glow Cool", "glow", A::Top, {-160.0f, -260.0f}, 900.0f,
            C::Blue.WithAlpha(0.10f));
  kit_.Icon(*mainBackdrop_, "Glow Warm", "glow", A::Bottom, {220.0f, 200.0f}, 900.0f,
            C::Coral.WithAlpha(0.07f));
  Decorate(*mainBackdrop_, 3);
  mainBackdrop_->SetActive(false);
}

void ScreensBuilder::Decorate(GameObject& parent, unsigned seed) {
  const Color palette[] = {C::Coral, C::Amber, C::Green, C::Blue, C::Violet};
  struct Tile {
    Vec2 anchor;
    Vec2 pos;
    float size;
    float angle;
  };
  const Tile tiles[] = {
      {A::TopLeft, {70.0f, -120.0f}, 90.0f, 14.0f},
      {A::TopLeft, {150.0f, -300.0f}, 54.0f, -8.0f},
      {A::TopRight, {-90.0f, -190.0f}, 70.0f, 22.0f},
      {A::TopRight, {-40.0f, -400.0f}, 48.0f, -18.0f},
      {A::Left, {30.0f, -60.0f}, 64.0f, 30.0f},
      {A::Right, {-50.0f, 80.0f}, 80.0f, -12.0f},
      {{0.0f, 0.0f}, {90.0f, 130.0f}, 72.0f, -24.0f},
      {{1.0f, 0.0f}, {-120.0f, 90.0f}, 58.0f, 10.0f},
  };
  // Callers pass different seeds to start the colour cycle at another place: the backdrop's 3
  // starts at blue, the start screen's 1 at amber. The modulo has to match the palette's five
  // entries.
  unsigned i = seed;
  for (const Tile& t : tiles) {
    engine::Image& tile = kit_.Rounded(parent, "Tile", t.anchor, t.pos, {t.size, t.size},
                                       palette[i++ % 5].WithAlpha(0.16f));
    tile.SetSprite(kit_.graphics().GetSprite("brick"));
    tile.SetType(engine::Image::Type::Simple);  // square tiles need no slicing, and show no seam
    tile.SetRaycastTarget(false);
    tile.transform().SetLocalRotation(t.angle);
  }
}

StartView& ScreensBuilder::BuildStart() {
  GameObject& root = ScreenRoot("Start View");
  kit_.Backdrop(root, "Backdrop", C::Background);
  Decorate(root, 1);
  kit_.Text(root, "Title", "SALVO", F::Hero, A::Center, {0.0f, 140.0f}, {640.0f, 150.0f});
  const Color palette[] = {C::Coral, C::Amber, C::Green, C::Blue, C::Violet};
  // The centres run from -80 to 80 in steps of 40, which keeps the row centred and leaves gaps of
  // 14 between squares of 26. The loop count has to match the palette.
  for (int i = 0; i < 5; ++i)
    kit_.Rounded(root, "Accent", A::Center, {-80.0f + 40.0f * static_cast<float>(i), 40.0f},
                 {26.0f, 26.0f}, palette[i]);
  engine::Slider& slider =
      kit_.Bar(root, "Progress", A::Bottom, {0.0f, 220.0f}, {460.0f, 28.0f}, C::Amber);
  engine::Label& value = kit_.Text(root, "Progress Value", "0%", F::Heading, A::Bottom,
                                   {0.0f, 290.0f}, {300.0f, 60.0f});
  // The progress component sits on the slider's own object and gets both the slider and the label,
  // so the bar and its percentage are driven from one place.
  StartProgressBar& bar = slider.gameObject().AddComponent<StartProgressBar>();
  bar.Setup(&slider, &value);
  StartView& view = root.AddComponent<StartView>();
  view.SetView(EView::START);
  view.SetStartProgressBar(&bar);
  viewManager_->AddView(view);
  return view;
}

screens::VideoView& ScreensBuilder::BuildVideo() {
  GameObject& root = ScreenRoot("Video View");
  // A shade low on the screen so the button reads over any video.
  engine::Image& shade = kit_.Rounded(root, "Shade", A::Bottom, {0.0f, 120.0f}, {760.0f, 420.0f},
                                      C::BackgroundDeep.WithAlpha(0.55f));
  shade.SetRaycastTarget(false);
  engine::Button& button = kit_.TextButton(root, "Continue Button", "CONTINUE", "play", A::Bottom,
                                           {0.0f, 200.0f}, {460.0f, 130.0f}, C::Green);
  AnimationClips& clips = root.AddComponent<AnimationClips>();
  // The clip's callbacks run long after this function returns, so they hold the button through a
  // Ref and test it on each call. If the button is gone, the start callback returns an empty
  // handle and the reset does nothing.
  engine::Ref<engine::GameObject> target = &button.gameObject();
  clips.Add(
      screens::VideoView::CONTINUE_CLIP,
      [target](engine::Tweens& tweens) {
        return target ? UiKit::Pulse(tweens, target->transform(), 0.07f, 1.0f)
                      : engine::TweenHandle{};
      },
      [target] {
        // A pulse can be stopped at any point of its swing, so the scale is put back to 1
        // explicitly.
        if (target) target->transform().SetLocalScale({1.0f, 1.0f});
      });
  screens::VideoView& view = root.AddComponent<screens::VideoView>();
  view.SetView(EView::VIDEO);
  view.Setup(canvasManager_, context_.coroutineManager, &clips, &button);
  // Parked off screen to the left until it slides in.
  root.transform().SetLocalPosition({-(canvasManager_->MainCanvasWidth() + 100.0f), 0.0f});
  // The parking place is worked out from the canvas width at build time: a width of 1080 puts the
  // root at x = -1180, a full width and 100 units to the left.
  viewManager_->AddView(view);
  return view;
}

LoadingView& ScreensBuilder::BuildLoading() {
  GameObject& root = ScreenRoot("Loading View");
  kit_.Backdrop(root, "Backdrop", C::Background);
  GameObject& spinner = kit_.Box(root, "Spinner", A::Center, {0.0f, 0.0f}, {160.0f, 160.0f});
  // A ring of dots that fade towards the tail, so the turn reads as motion.
  for (int i = 0; i < kSpinnerDots; ++i) {
    // Dividing by the count, not by the count less one, keeps `t` below 1, so the last dot stops a
    // step of 36 degrees short of the first instead of landing on it.
    float t = static_cast<float>(i) / static_cast<float>(kSpinnerDots);
    float angle = 6.2831853f * t;
    Vec2 at{std::cos(angle) * kSpinnerRadius, std::sin(angle) * kSpinnerRadius};
    // Dot 0 is the tail, 15.4 units wide at an alpha of 0.15; dot 9 is the head, about 26.7 wide
    // at 0.915.
    float size = kSpinnerDot * (0.55f + 0.45f * t);
    kit_.Icon(spinner, "Dot", "circle", A::Center, at, size,
              Color::Lerp(C::Violet, C::Blue, t).WithAlpha(0.15f + 0.85f * t));
  }
  LoadingView& view = root.AddComponent<LoadingView>();
  view.SetView(EView::LOADING);
  // The view gets the spinner apart from the root, so the ring can turn while the backdrop stays
  // still.
  view.Setup(canvasManager_, &spinner);
  // Parked one canvas height up until it slides down.
  root.transform().SetLocalPosition({0.0f, canvasManager_->MainCanvasHeight()});
  viewManager_->AddView(view);
  return view;
}

}  // namespace salvo
