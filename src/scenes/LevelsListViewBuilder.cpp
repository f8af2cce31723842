#include "scenes/LevelsListViewBuilder.h"

#include <filesystem>
#include <string>
#include <utility>

#include "content/LevelCatalogueLoader.h"
#include "content/LevelRanges.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "scenes/LevelTileArt.h"
#include "scenes/ScreenParts.h"
#include "scenes/UiKit.h"
#include "screens/LevelItem.h"
#include "screens/LevelsListView.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using A = UiKit::Anchor;
using C = UiKit::Colors;
using F = UiKit::Fonts;

// Four tiles a row in the 640 units between the screen's margins.
constexpr Vec2 kTile{148.0f, 236.0f};
constexpr Vec2 kTileSpacing{16.0f, 18.0f};
constexpr float kMargin = 40.0f;
constexpr float kHeader = 168.0f;
constexpr float kFadeHeight = 36.0f;
// Every tile has one design: a rounded well for the level's picture, a badge at the well's
// foot (the lock, the play button or the stars) and the number under it. The well is drawn at
// the size of a passed tile's picture frame (left, bottom, right, top); the frame of closed and
// current tiles is the list's 36 units smaller and grows into the well when the level is passed.
constexpr float kWellSide = 10.0f;
constexpr float kWellBottom = 50.0f;
constexpr float kWellTop = 10.0f;
static_assert(kTile.x == LevelTileArt::TILE_WIDTH && kTile.y == LevelTileArt::TILE_HEIGHT &&
                  kTile.x - 2.0f * kWellSide == LevelTileArt::WELL_WIDTH &&
                  kTile.y - kWellBottom - kWellTop == LevelTileArt::WELL_HEIGHT,
              "the well's sprite and the thumbnails' cut have the well's shape");
constexpr float kPassedGrowth = 18.0f;  // half the list's size offset of a passed tile's frame
constexpr float kFrameSide = kWellSide + kPassedGrowth;
constexpr float kFrameBottom = kWellBottom + kPassedGrowth;
constexpr float kFrameTop = kWellTop + kPassedGrowth;
// The thumbnails' field colour: a picture that does not fill its frame meets no seam.
constexpr Color kPictureBack = Color::Hex(0x141833);
constexpr float kBadgeY = kWellBottom + 18.0f;
constexpr float kStar = 30.0f;
constexpr float kStarStep = 32.0f;
constexpr float kLockBadge = 50.0f;
constexpr float kPlayBadge = 58.0f;

// The levels' pictures are the catalogue build's thumbnails, read when a tile first shows one.
// Names come from the catalogue, which allows only plain names; anything else is no picture.
const engine::Sprite* LevelPicture(engine::Graphics& graphics, const std::filesystem::path& folder,
                                   const std::string& name) {
  if (!LevelRanges::IsName(name)) return nullptr;
  return graphics.Atlas().LoadPicture(name, folder / (name + ".png"),
                                      LevelTileArt::FitThumbnailToWell);
}

engine::Image& WellFill(GameObject& go, engine::Graphics& graphics, Color color) {
  auto& image = go.AddComponent<engine::Image>();
  image.SetSprite(LevelTileArt::Well(graphics));
  image.SetColor(color);
  image.SetRaycastTarget(false);
  return image;
}

// `earned` gold stars of three, the rest as outlines, centred in a row.
GameObject& StarsRow(UiKit& kit, GameObject& tile, const char* name, int earned) {
  GameObject& row = kit.Box(tile, name, A::Bottom, {0.0f, kBadgeY}, {3.0f * kStarStep, kStar});
  for (int i = 0; i < 3; ++i) {
    bool gold = i < earned;
    kit.Icon(row, "Star", gold ? "star" : "star_outline", A::Center,
             {kStarStep * static_cast<float>(i - 1), i == 1 ? 4.0f : 0.0f}, kStar,
             gold ? C::Gold : C::Text.WithAlpha(0.55f));
  }
  row.SetActive(false);
  return row;
}

void BuildTile(GameObject& tile, engine::Graphics& graphics) {
  UiKit kit(tile.scene(), graphics);
  LevelItem::Parts parts;
  auto& rect = tile.AddComponent<engine::RectTransform>();
  rect.SetSize(kTile);
  auto& background = tile.AddComponent<engine::Image>();
  background.SetSprite(LevelTileArt::ClosedBackground(graphics));
  parts.backgroundImage = &background;
  auto& button = tile.AddComponent<engine::Button>();
  button.SetTargetGraphic(&background);
  // A closed tile shows no press; the list gives playable tiles their press.
  button.SetPressedScale(1.0f);
  parts.levelItemButton = &button;

  // The well: the same rounded window on every tile, whatever its state. Its corners scale with
  // the tile, as the thumbnails' own rounded corners do, so a picture that fills it fits it.
  GameObject& well = kit.Stretched(tile, "Well");
  well.GetComponent<engine::RectTransform>()->Stretch(kWellSide, kWellBottom, kWellSide, kWellTop);
  WellFill(well, graphics, kPictureBack);

  GameObject& frame = tile.scene().CreateObject("Level Image Mask", &tile.transform());
  // Held by its anchors with no size offset, so that the list's offset for a passed tile
  // grows it evenly from there, into the well.
  auto& frameRect = frame.AddComponent<engine::RectTransform>();
  frameRect.SetAnchors({kFrameSide / kTile.x, kFrameBottom / kTile.y},
                       {1.0f - kFrameSide / kTile.x, 1.0f - kFrameTop / kTile.y});
  frameRect.SetPivot({0.5f, 0.5f});
  frameRect.SetAnchoredPosition({0.0f, 0.0f});
  frameRect.SetSizeDelta({0.0f, 0.0f});
  // The mask only clips: the well is what shows, in every state.
  auto& mask = frame.AddComponent<engine::Image>();
  mask.SetColor(kPictureBack.WithAlpha(0.0f));
  mask.SetRaycastTarget(false);
  frame.AddComponent<engine::RectMask>();
  parts.levelImageMask = &mask;
  GameObject& picture = kit.Stretched(frame, "Level Image");
  auto& image = picture.AddComponent<engine::Image>();
  image.SetPreserveAspect(true);
  image.SetRaycastTarget(false);
  image.SetEnabled(false);
  parts.levelImage = &image;
  // Frosted glass over what is still ahead, over the whole well: the layout shows through,
  // dimmed and blue.
  GameObject& blur = kit.Stretched(tile, "Level Image Blur");
  blur.GetComponent<engine::RectTransform>()->Stretch(kWellSide, kWellBottom, kWellSide, kWellTop);
  engine::Image& frost = WellFill(blur, graphics, Color::Hex(0x2a3460, 0.78f));
  parts.levelImageBlur = &frost;

  // The badge at the well's foot: a lock ahead, the play button on the current level.
  engine::Image& lockBack = kit.Circle(tile, "Lock", A::Bottom, {0.0f, kBadgeY},
                                       {kLockBadge, kLockBadge}, C::BackgroundDeep);
  kit.Icon(lockBack.gameObject(), "Icon", "lock", A::Center, {0.0f, 1.0f}, kLockBadge * 0.56f,
           C::TextSoft);
  parts.lock = &lockBack;

  engine::Button& play =
      kit.IconButton(tile, "Play Button", "play", A::Bottom, {0.0f, kBadgeY}, kPlayBadge, C::Green);
  play.gameObject().SetActive(false);
  parts.playButton = &play;

  parts.oneStar = &StarsRow(kit, tile, "One Star", 1);
  parts.twoStars = &StarsRow(kit, tile, "Two Stars", 2);
  parts.threeStars = &StarsRow(kit, tile, "Three Stars", 3);

  parts.levelNumber = &kit.Text(tile, "Level Number", "", 32.0f, A::Bottom, {0.0f, 22.0f},
                                {kTile.x - 12.0f, 40.0f});
  tile.AddComponent<LevelItem>().Setup(parts);
}

}  // namespace

LevelsListView& LevelsListViewBuilder::Build(UiKit& kit, GameObject& safeArea,
                                             StorageController* storageController,
                                             CoroutineManager* coroutineManager,
                                             CanvasManager* canvasManager) {
  GameObject& root = ScreenParts::Root(kit, safeArea, "Levels List View");
  kit.Backdrop(root, "Backdrop", C::Background);
  engine::Graphics* graphics = &kit.graphics();
  LevelsListView::Parts parts;
  parts.storageController = storageController;
  parts.coroutineManager = coroutineManager;
  parts.canvasManager = canvasManager;
  parts.closeBg = LevelTileArt::ClosedBackground(*graphics);
  parts.currentBg = LevelTileArt::CurrentBackground(*graphics);
  std::filesystem::path thumbs = LevelCatalogueLoader::DefaultFolder() / "thumbs";
  parts.levelPicture = [graphics, thumbs](const std::string& name) {
    return LevelPicture(*graphics, thumbs, name);
  };

  // Header: the stars earned, the title, the close button.
  kit.Text(root, "Title", "LEVELS", F::Title, A::Top, {0.0f, -86.0f}, {360.0f, 80.0f});
  GameObject& total =
      kit.Pill(root, "Stars Total", A::TopLeft, {120.0f, -86.0f}, {172.0f, 72.0f}, C::Surface);
  kit.Icon(total, "Star", "star", A::Left, {40.0f, 2.0f}, 44.0f, C::Gold);
  parts.starsCount = &kit.Text(total, "Stars Count", "0", F::Heading * 0.85f, A::Left,
                               {112.0f, 0.0f}, {100.0f, 60.0f}, C::Gold, true);
  parts.closeButton = &kit.IconButton(root, "Close Button", "close", A::TopRight, {-78.0f, -86.0f},
                                      84.0f, C::SurfaceRaised, C::TextSoft);

  GameObject& viewport = kit.Stretched(root, "Viewport");
  viewport.GetComponent<engine::RectTransform>()->Stretch(kMargin, 0.0f, kMargin, kHeader);
  // Clear, but hit: a drag between tiles scrolls as well as one on a tile.
  viewport.AddComponent<engine::Image>().SetColor(Color::Clear());
  // Only the rows in sight are drawn: a tile draws inside its own rect.
  viewport.AddComponent<engine::RectMask>().SetCullOutside(true);
  GameObject& content = viewport.scene().CreateObject("Content", &viewport.transform());
  auto& contentRect = content.AddComponent<engine::RectTransform>();
  // Level 1 at the top, the list growing downwards: the view opens on the top end, where the
  // first tiles and the fill begin, and nothing in sight moves while the fill goes on.
  contentRect.SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  contentRect.SetPivot({0.5f, 1.0f});
  contentRect.SetAnchoredPosition({0.0f, 0.0f});
  contentRect.SetSizeDelta({0.0f, 0.0f});
  auto& grid = content.AddComponent<engine::GridLayoutGroup>();
  grid.SetCellSize(kTile);
  grid.SetSpacing(kTileSpacing);
  grid.SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
  grid.SetConstraintCount(4);
  grid.SetChildAlignment(engine::LayoutGroup::Alignment::UpperCenter);
  grid.SetPadding({0.0f, 0.0f, 12.0f, 40.0f});
  grid.SetFitContent(true);
  auto& scroll = viewport.AddComponent<engine::ScrollView>();
  scroll.SetContent(&contentRect);
  scroll.SetHorizontal(false);
  parts.scrollContent = &contentRect;
  parts.scrollView = &scroll;

  // Soft ends: tiles fade into the header and into the bottom of the screen.
  engine::Image& topFade =
      kit.Rounded(root, "Top Fade", A::Top, {0.0f, -kHeader - kFadeHeight * 0.5f + 1.0f},
                  {720.0f, kFadeHeight}, C::Background);
  topFade.SetSprite(LevelTileArt::Fade(*graphics, true));
  topFade.SetType(engine::Image::Type::Simple);
  topFade.SetRaycastTarget(false);
  engine::Image& bottomFade =
      kit.Rounded(root, "Bottom Fade", A::Bottom, {0.0f, kFadeHeight * 0.5f}, {720.0f, kFadeHeight},
                  C::Background);
  bottomFade.SetSprite(LevelTileArt::Fade(*graphics, false));
  bottomFade.SetType(engine::Image::Type::Simple);
  bottomFade.SetRaycastTarget(false);

  // Tiles are made long after the builders are gone: the template keeps only the engine's
  // graphics and makes a kit of its own for each tile.
  parts.levelItem =
      engine::Template("Level Item", [graphics](GameObject& tile) { BuildTile(tile, *graphics); });

  LevelsListView& view = root.AddComponent<LevelsListView>();
  view.SetView(EView::LEVELS);
  view.Setup(std::move(parts));
  return view;
}

}  // namespace salvo
