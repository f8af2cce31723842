#include "scenes/DebugViewBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/DebugView.h"

namespace salvo {

namespace {

using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

}  // namespace

DebugView& DebugViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Debug View");
  kit.Backdrop(root, "Backdrop", C::BackgroundDeep);
  engine::Label& text = kit.Text(root, "Text", "", F::Caption, A::Center, {0.0f, -40.0f},
                                 {640.0f, 1000.0f}, C::TextSoft, false, engine::TextAlign::Left);
  engine::Button& close = kit.IconButton(root, "Close Button", "close", A::TopRight,
                                         {-70.0f, -90.0f}, 84.0f, C::SurfaceRaised, C::TextSoft);
  DebugView& view = root.AddComponent<DebugView>();
  view.SetView(EView::DEBUG);
  view.Setup(&text, &close);
  return view;
}

}  // namespace salvo
