/*
 * Builds four screens in the same way: an inactive root under the safe area, a backdrop, the
 * controls, and last the view component that is wired to them. Each builder sets the view's EView
 * and calls Setup before AddView, so the view manager receives a view that is already complete.
 * The managers in the context are passed on to the views as plain pointers and are not used here.
 * The levels list also hands its view a template, so its tiles are made later and not during the
 * build.
 */
#include "scenes/StandInScreensBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Toggle.h"
#include "scenes/UiKit.h"
#include "screens/DebugView.h"
#include "screens/DevelopmentView.h"
#include "screens/LevelItem.h"
#include "screens/LevelsListView.h"
#include "screens/RateView.h"
#include "screens/ViewManager.h"

namespace salvo {

namespace {

using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

// With the spacing below, n columns need 174n - 24 units of width: four take 672. Changing either
// value can change how many columns fit.
constexpr Vec2 kTile{150.0f, 150.0f};
constexpr Vec2 kTileSpacing{24.0f, 24.0f};

// Switches the root off before anything is added to it, so the screen is assembled while closed
// and does not show until something activates it.
GameObject& ScreenRoot(const StandInScreensBuilder::Context& c, const char* name) {
  GameObject& root = c.kit.Stretched(c.safeArea, name);
  root.SetActive(false);
  return root;
}

}  // namespace

LevelsListView& StandInScreensBuilder::BuildLevelsList(const Context& c) {
  UiKit& kit = c.kit;
  GameObject& root = ScreenRoot(c, "Levels List View");
  kit.Backdrop(root, "Backdrop", C::Background);
  LevelsListView::Parts parts;
  // These pointers default to null in the context and are passed on unchecked, so the caller
  // decides what the view gets.
  parts.storageController = c.storageController;
  parts.coroutineManager = c.coroutineManager;
  parts.canvasManager = c.canvasManager;
  kit.Text(root, "Title", "LEVELS", F::Title, A::Top, {0.0f, -90.0f}, {440.0f, 80.0f});
  kit.Icon(root, "Star", "star", A::TopLeft, {70.0f, -90.0f}, 52.0f, C::Gold);
  parts.starsCount = &kit.Text(root, "Stars Count", "0", F::Heading, A::TopLeft, {150.0f, -90.0f},
                               {120.0f, 60.0f}, C::Gold, true, engine::TextAlign::Left);
  parts.closeButton = &kit.IconButton(root, "Close Button", "close", A::TopRight, {-70.0f, -90.0f},
                                      84.0f, C::SurfaceRaised, C::TextSoft);

  GameObject& viewport = kit.Stretched(root, "Viewport");
  // The 170 inset leaves room for the header row, whose close button reaches 90 + 42 = 132 units
  // down from the top.
  viewport.GetComponent<engine::RectTransform>()->Stretch(40.0f, 40.0f, 40.0f, 170.0f);
  // A transparent graphic over the whole viewport, so the gaps between tiles are covered as well.
  viewport.AddComponent<engine::Image>().SetColor(engine::Color::Clear());
  GameObject& content = viewport.scene().CreateObject("Content", &viewport.transform());
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  // Anchors and pivot both lie on the viewport's top edge, so a change of height extends the
  // content downwards and the first row stays in place.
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
  // The lambda holds a bare pointer, so the graphics must outlive the template and its copies. The
  // local tile kit lasts only for one call; what it creates belongs to the tile's scene.
  parts.levelItem = engine::Template("Level Item", [graphics](GameObject& tile) {
    UiKit tileKit(tile.scene(), *graphics);
    auto& rect = tile.AddComponent<engine::RectTransform>();
    rect.SetSize(kTile);
    auto& bg = tile.AddComponent<engine::Image>();
    bg.SetSprite(graphics->GetSprite("brick"));
    bg.SetColor(C::SurfaceRaised);
    auto& button = tile.AddComponent<engine::Button>();
    // The two labels share the 150-unit tile without overlapping: measured from its middle, the
    // number spans -23 to 47 and the stars line -67 to -31. Both start empty.
    engine::Label& number =
        tileKit.Text(tile, "Number", "", F::Heading, A::Center, {0.0f, 12.0f}, {140.0f, 70.0f});
    engine::Label& stars = tileKit.Text(tile, "Stars", "", F::Caption, A::Bottom, {0.0f, 26.0f},
                                        {140.0f, 36.0f}, C::Gold);
    tile.AddComponent<LevelItem>().Setup(&button, &bg, &number, &stars);
  });

  LevelsListView& view = root.AddComponent<LevelsListView>();
  view.SetView(EView::LEVELS);
  // The parts are moved, template included, so nothing may read them after this line.
  view.Setup(std::move(parts));
  c.views.AddView(view);
  return view;
}

RateView& StandInScreensBuilder::BuildRate(const Context& c) {
  UiKit& kit = c.kit;
  GameObject& root = ScreenRoot(c, "Rate View");
  kit.Backdrop(root, "Dim", C::Dim);
  GameObject& card = kit.Card(root, "Card", A::Center, {0.0f, 0.0f}, {620.0f, 560.0f}).gameObject();
  RateView::Parts parts;
  parts.coroutineManager = c.coroutineManager;
  parts.analyticsManager = c.analyticsManager;
  parts.title = &kit.Text(card, "Title", "Enjoying Salvo?", F::Heading, A::Top, {0.0f, -80.0f},
                          {560.0f, 70.0f});
  // Offsets run from the middle star: i = 0 gives -208, i = 2 gives 0 and i = 4 gives 208. A step
  // of 104 leaves 12 units between buttons 92 wide. Object names count from 1 while the array
  // counts from 0.
  for (int i = 0; i < 5; ++i) {
    engine::Button& star = kit.IconButton(
        card, "Star " + std::to_string(i + 1), "star_outline", A::Center,
        {(static_cast<float>(i) - 2.0f) * 104.0f, 30.0f}, 92.0f, C::SurfaceRaised, C::Gold);
    parts.stars[i] = &star;
  }
  // Two buttons 240 wide centred at -140 and 140 leave a gap of 40 between them.
  parts.rateLaterButton = &kit.TextButton(card, "Later Button", "LATER", "", A::Bottom,
                                          {-140.0f, 80.0f}, {240.0f, 96.0f}, C::SurfaceRaised);
  parts.continueButton = &kit.TextButton(card, "Continue Button", "CONTINUE", "", A::Bottom,
                                         {140.0f, 80.0f}, {240.0f, 96.0f}, C::Green);
  RateView& view = root.AddComponent<RateView>();
  view.SetView(EView::RATE);
  view.Setup(parts);
  c.views.AddView(view);
  return view;
}

DevelopmentView& StandInScreensBuilder::BuildDevelopment(const Context& c) {
  UiKit& kit = c.kit;
  GameObject& root = ScreenRoot(c, "Development View");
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
  // The input field shows its text through this label, which is why the label is made first, as a
  // child of the field's panel.
  input.SetTextComponent(&text);
  parts.currentLevel = &input;
  // The toggle is put together by hand from a box, a plain image and a caption. The caption
  // ignores touches, so they land on the image of the object that carries the toggle.
  GameObject& clear = kit.Box(root, "Clear Progress", A::Top, {0.0f, -370.0f}, {520.0f, 90.0f});
  clear.AddComponent<engine::Image>().SetColor(C::Surface);
  kit.Text(clear, "Caption", "CLEAR PROGRESS", F::Body, A::Center, {}, {480.0f, 80.0f});
  parts.clearProgress = &clear.AddComponent<engine::Toggle>();
  // Ties a button's name and caption to the address of the Parts pointer it must fill, so one loop
  // can build the whole column.
  struct Row {
    const char* name;
    const char* caption;
    engine::Button** button;
  };
  // These addresses point into the local parts record, which therefore has to stay in place until
  // the loop has run. A new row needs its own Parts pointer here.
  Row rows[] = {{"Confirm", "CONFIRM", &parts.confirmButton},
                {"Close Ads", "DISABLE ADS", &parts.closeAdsButton},
                {"Open Debug", "DEBUG", &parts.openDebugButton},
                {"Top Banner", "TOP BANNER", &parts.showTopBannerButton},
                {"Bottom Banner", "BOTTOM BANNER", &parts.showBottomBannerButton}};
  // Rows are centred at -500, -620, -740, -860 and -980. With buttons 96 tall, a step of 120
  // leaves 24 units between them.
  float y = -500.0f;
  for (const Row& row : rows) {
    *row.button = &kit.TextButton(root, std::string(row.name) + " Button", row.caption, "", A::Top,
                                  {0.0f, y}, {520.0f, 96.0f}, C::Blue);
    y -= 120.0f;
  }
  DevelopmentView& view = root.AddComponent<DevelopmentView>();
  view.SetView(EView::DEVELOPMENT);
  // Must come after the loop, which is what fills the five button pointers.
  view.Setup(parts);
  c.views.AddView(view);
  return view;
}

DebugView& StandInScreensBuilder::BuildDebug(const Context& c) {
  UiKit& kit = c.kit;
  GameObject& root = ScreenRoot(c, "Debug View");
  kit.Backdrop(root, "Backdrop", C::BackgroundDeep);
  engine::Label& text = kit.Text(root, "Text", "", F::Caption, A::Center, {0.0f, -40.0f},
                                 {640.0f, 1000.0f}, C::TextSoft, false, engine::TextAlign::Left);
  engine::Button& close = kit.IconButton(root, "Close Button", "close", A::TopRight,
                                         {-70.0f, -90.0f}, 84.0f, C::SurfaceRaised, C::TextSoft);
  DebugView& view = root.AddComponent<DebugView>();
  view.SetView(EView::DEBUG);
  // This view needs just two controls, so they are passed directly instead of through a Parts
  // record.
  view.Setup(&text, &close);
  c.views.AddView(view);
  return view;
}

}  // namespace salvo
