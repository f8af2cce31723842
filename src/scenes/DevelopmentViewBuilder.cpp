#include "scenes/DevelopmentViewBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/DevelopmentView.h"

namespace salvo {

namespace {

using engine::GameObject;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

}  // namespace

DevelopmentView& DevelopmentViewBuilder::Build(UiKit& kit, GameObject& safeArea) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Development View");
  kit.Backdrop(root, "Backdrop", C::BackgroundDeep);
  DevelopmentView::Parts parts;
  kit.Text(root, "Title", "DEVELOPER", F::Title, A::Top, {0.0f, -90.0f}, {500.0f, 80.0f});
  parts.closeButton = &kit.IconButton(root, "Close Button", "close", A::TopRight, {-70.0f, -90.0f},
                                      84.0f, C::SurfaceRaised, C::TextSoft);
  GameObject& field =
      kit.Rounded(root, "Level Field", A::Top, {0.0f, -240.0f}, {520.0f, 100.0f}, C::SurfaceRaised)
          .gameObject();
  engine::Label& text = kit.Text(field, "Text", "", F::Body, A::Center, {}, {480.0f, 80.0f});
  auto& input = field.AddComponent<engine::InputField>();
  input.SetTextComponent(&text);
  parts.currentLevel = &input;
  GameObject& clear = kit.Box(root, "Clear Progress", A::Top, {0.0f, -370.0f}, {520.0f, 90.0f});
  clear.AddComponent<engine::Image>().SetColor(C::Surface);
  kit.Text(clear, "Caption", "CLEAR PROGRESS", F::Body, A::Center, {}, {480.0f, 80.0f});
  parts.clearProgress = &clear.AddComponent<engine::Toggle>();
  struct Row {
    const char* name;
    const char* caption;
    engine::Button** button;
  };
  Row rows[] = {{"Confirm", "CONFIRM", &parts.confirmButton},
                {"Close Ads", "DISABLE ADS", &parts.closeAdsButton},
                {"Open Debug", "DEBUG", &parts.openDebugButton},
                {"Top Banner", "TOP BANNER", &parts.showTopBannerButton},
                {"Bottom Banner", "BOTTOM BANNER", &parts.showBottomBannerButton}};
  float y = -500.0f;
  for (const Row& row : rows) {
    *row.button = &kit.TextButton(root, std::string(row.name) + " Button", row.caption, "", A::Top,
                                  {0.0f, y}, {520.0f, 96.0f}, C::Blue);
    y -= 120.0f;
  }
  DevelopmentView& view = root.AddComponent<DevelopmentView>();
  view.SetView(EView::DEVELOPMENT);
  view.Setup(parts);
  return view;
}

}  // namespace salvo
