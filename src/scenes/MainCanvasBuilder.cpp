#include "scenes/MainCanvasBuilder.h"

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/CanvasManager.h"
#include "screens/ViewManager.h"

namespace salvo {

namespace {

using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;

GameObject& BuildMainBackdrop(UiKit& kit, GameObject& canvas) {
  GameObject& backdrop = kit.Stretched(canvas, "Default Background");
  engine::Image& fill = backdrop.AddComponent<engine::Image>();
  fill.SetColor(C::Background);
  fill.SetRaycastTarget(false);
  // A soft cool glow high up and a warm one low down keep the flat navy from looking dead.
  kit.Icon(backdrop, "Glow Cool", "glow", A::Top, {-160.0f, -260.0f}, 900.0f,
           C::Blue.WithAlpha(0.10f));
  kit.Icon(backdrop, "Glow Warm", "glow", A::Bottom, {220.0f, 200.0f}, 900.0f,
           C::Coral.WithAlpha(0.07f));
  ScreenParts::Decorate(kit, backdrop, 3);
  backdrop.SetActive(false);
  return backdrop;
}

}  // namespace

MainCanvas MainCanvasBuilder::Build(UiKit& kit) {
  engine::Scene& scene = kit.scene();
  MainCanvas built;
  GameObject& canvas = scene.CreateObject("Main Canvas");
  built.canvas = &canvas;
  engine::RectTransform& canvasRect = canvas.AddComponent<engine::RectTransform>();
  canvas.AddComponent<engine::Canvas>();
  built.canvasManager = &canvas.AddComponent<CanvasManager>();
  built.viewManager = &canvas.AddComponent<ViewManager>();

  built.defaultBackground = &BuildMainBackdrop(kit, canvas);

  built.safeArea = &kit.Stretched(canvas, "Safe Area");
  engine::RectTransform& safeRect = *built.safeArea->GetComponent<engine::RectTransform>();
  built.canvasManager->SetCanvasRectTransform(&canvasRect);
  built.canvasManager->SetSafeAreaRect(&safeRect);
  // The mediator fits it again at scene load; until then the screen's own safe area holds.
  built.canvasManager->SetSafeArea(scene.engine().screen.SafeArea(), safeRect);
  return built;
}

}  // namespace salvo
