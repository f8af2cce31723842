/*
 * Assembles the continue overlay on a new root under the safe area: shade, button and pulse clip,
 * then the view component, which receives pointers to the clips and the button. The finished root
 * is then moved left out of sight.
 */
#include "scenes/VideoViewBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/AnimationClips.h"
#include "screens/CanvasManager.h"
#include "screens/VideoView.h"

namespace salvo {

namespace {

using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;

}  // namespace

// `canvasManager` must not be null, as its canvas width is read to park the root: a width of 720
// puts it at x = -820.
screens::VideoView& VideoViewBuilder::Build(UiKit& kit, GameObject& safeArea,
                                            CanvasManager* canvasManager,
                                            CoroutineManager* coroutineManager) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Video View");
  // A shade low on the screen so the button reads over any video.
  engine::Image& shade = kit.Rounded(root, "Shade", A::Bottom, {0.0f, 120.0f}, {760.0f, 420.0f},
                                     C::BackgroundDeep.WithAlpha(0.55f));
  shade.SetRaycastTarget(false);
  engine::Button& button = kit.TextButton(root, "Continue Button", "CONTINUE", "play", A::Bottom,
                                          {0.0f, 200.0f}, {460.0f, 130.0f}, C::Green);
  AnimationClips& clips = root.AddComponent<AnimationClips>();
  // The clip's functions outlive this call, so they hold a Ref they can test before touching the
  // button.
  engine::Ref<engine::GameObject> target = &button.gameObject();
  clips.Add(
      screens::VideoView::CONTINUE_CLIP,
      [target](engine::Tweens& tweens) {
        return target ? UiKit::Pulse(tweens, target->transform(), 0.07f, 1.0f)
                      : engine::TweenHandle{};
      },
      [target] {
        // The pulse can stop at any scale, so this puts the button back to full size.
        if (target) target->transform().SetLocalScale({1.0f, 1.0f});
      });
  screens::VideoView& view = root.AddComponent<screens::VideoView>();
  view.SetView(EView::VIDEO);
  view.Setup(canvasManager, coroutineManager, &clips, &button);
  // Parked off screen to the left until it slides in.
  root.transform().SetLocalPosition({-(canvasManager->MainCanvasWidth() + 100.0f), 0.0f});
  return view;
}

}  // namespace salvo
