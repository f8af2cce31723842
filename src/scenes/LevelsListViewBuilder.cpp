#include "scenes/LevelsListViewBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/LevelItem.h"
#include "screens/LevelsListView.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

constexpr Vec2 kTile{150.0f, 150.0f};
constexpr Vec2 kTileSpacing{24.0f, 24.0f};

}  // namespace

LevelsListView& LevelsListViewBuilder::Build(UiKit& kit, GameObject& safeArea,
                                             StorageController* storageController,
                                             CoroutineManager* coroutineManager,
                                             CanvasManager* canvasManager) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Levels List View");
  kit.Backdrop(root, "Backdrop", C::Background);
  LevelsListView::Parts parts;
  parts.storageController = storageController;
  parts.coroutineManager = coroutineManager;
  parts.canvasManager = canvasManager;
  kit.Text(root, "Title", "LEVELS", F::Title, A::Top, {0.0f, -90.0f}, {440.0f, 80.0f});
  kit.Icon(root, "Star", "star", A::TopLeft, {70.0f, -90.0f}, 52.0f, C::Gold);
  parts.starsCount = &kit.Text(root, "Stars Count", "0", F::Heading, A::TopLeft, {150.0f, -90.0f},
                               {120.0f, 60.0f}, C::Gold, true, engine::TextAlign::Left);
  parts.closeButton = &kit.IconButton(root, "Close Button", "close", A::TopRight, {-70.0f, -90.0f},
                                      84.0f, C::SurfaceRaised, C::TextSoft);

  GameObject& viewport = kit.Stretched(root, "Viewport");
  viewport.GetComponent<engine::RectTransform>()->Stretch(40.0f, 40.0f, 40.0f, 170.0f);
  viewport.AddComponent<engine::Image>().SetColor(engine::Color::Clear());
  GameObject& content = viewport.scene().CreateObject("Content", &viewport.transform());
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  contentRect.SetPivot({0.5f, 1.0f});
  contentRect.SetAnchoredPosition({0.0f, 0.0f});
  // Exactly the viewport's width, so the grid fits as many columns as the viewport shows.
  contentRect.SetSizeDelta({0.0f, 0.0f});
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(kTile);
  grid.SetSpacing(kTileSpacing);
  grid.SetChildAlignment(engine::LayoutGroup::Alignment::UpperCenter);
  auto& scroll = viewport.AddComponent<engine::ScrollView>();
  scroll.SetContent(&contentRect);
  scroll.SetHorizontal(false);
  parts.scrollContent = &contentRect;
  parts.scrollView = &scroll;

  // Tiles are made long after the builders are gone: the template keeps only the engine's
  // graphics and makes a kit of its own for each tile.
  engine::Graphics* graphics = &kit.graphics();
  parts.levelItem = engine::Template("Level Item", [graphics](GameObject& tile) {
    UiKit tileKit(tile.scene(), *graphics);
    auto& rect = tile.AddComponent<engine::RectTransform>();
    rect.SetSize(kTile);
    auto& bg = tile.AddComponent<engine::Image>();
    bg.SetSprite(graphics->GetSprite("brick"));
    bg.SetColor(C::SurfaceRaised);
    auto& button = tile.AddComponent<engine::Button>();
    engine::Label& number =
        tileKit.Text(tile, "Number", "", F::Heading, A::Center, {0.0f, 12.0f}, {140.0f, 70.0f});
    engine::Label& stars = tileKit.Text(tile, "Stars", "", F::Caption, A::Bottom, {0.0f, 26.0f},
                                        {140.0f, 36.0f}, C::Gold);
    tile.AddComponent<LevelItem>().Setup(&button, &bg, &number, &stars);
  });

  LevelsListView& view = root.AddComponent<LevelsListView>();
  view.SetView(EView::LEVELS);
  view.Setup(std::move(parts));
  return view;
}

}  // namespace salvo
