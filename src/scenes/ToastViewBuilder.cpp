/*
 * Lays a capsule out from left to right around the estimated width of its one note. The root
 * stretches over the safe area and carries the ToastView, while the panel inside it holds the
 * graphics and the canvas group. Setup takes pointers to the panel, its group, its rect and the
 * label, so it comes last.
 */
#include "scenes/ToastViewBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/UiKit.h"
#include "screens/ToastView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

constexpr float kCheck = 52.0f;
constexpr float kGap = 18.0f;
constexpr float kPadding = 30.0f;

}  // namespace

ToastView& ToastViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = kit.Stretched(safeArea, "Toast");
  // Sized for the longest note it shows.
  const float textWidth = UiKit::EstimateTextWidth(ToastView::LINK_COPIED, F::Body);
  // The parts besides the text come to 152: 30 + 52 + 18 + 30, and 22 from the last term, which
  // widens only the right end because the contents are placed from the left.
  const float width = kPadding + kCheck + kGap + textWidth + kPadding + HEIGHT * 0.25f;
  GameObject& panel = kit.Box(root, "Panel", A::Bottom, {0.0f, BOTTOM_OFFSET}, {width, HEIGHT});
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  group.SetBlocksRaycasts(false);
  group.SetInteractable(false);
  // A soft shadow under a raised capsule.
  kit.Pill(panel, "Shadow", A::Center, {0.0f, -6.0f}, {width, HEIGHT}, C::BackgroundDeep);
  kit.Pill(panel, "Back", A::Center, {}, {width, HEIGHT}, C::SurfaceRaised);
  // The check's left edge, measured from the panel's centre, where the parts are anchored: a panel
  // 400 wide gives -170.
  const float left = -width * 0.5f + kPadding;
  kit.Circle(panel, "Check Back", A::Center, {left + kCheck * 0.5f, 0.0f}, {kCheck, kCheck},
             C::Green);
  kit.Icon(panel, "Check", "check", A::Center, {left + kCheck * 0.5f, 0.0f}, kCheck * 0.56f,
           UiKit::OnFill(C::Green));
  engine::Label& text =
      kit.Text(panel, "Text", ToastView::LINK_COPIED, F::Body, A::Center,
               {left + kCheck + kGap + textWidth * 0.5f, 0.0f}, {textWidth + 20.0f, HEIGHT});

  ToastView& toast = root.AddComponent<ToastView>();
  toast.Setup({.container = &panel,
               .group = &group,
               .panel = panel.GetComponent<engine::RectTransform>(),
               .text = &text});
  return toast;
}

}  // namespace salvo
