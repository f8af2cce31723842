// The levels list opened from the main screen the player's way: a click on LEVELS, the tiles
// filling in over the following frames, clicks on tiles, drags that scroll the list.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Diagnostics.h"
#include "engine/render/Graphics.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Slider.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/LevelsListView.h"
#include "screens/LoadingView.h"

namespace salvo::testing {
namespace {

constexpr int kLevels = 12;

class LevelsListTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    for (int i = 0; i < kLevels; ++i)
      AddLevel({{5, 4, 1}});
  }
  // Starts with `current` as the stored level and `stars` won on the levels before it.
  void StartAt(int current, std::vector<int> stars) {
    Start(false, [this, current, stars] {
      Storage().SetCurrentLevel(current);
      for (size_t i = 0; i < stars.size(); ++i) {
        Level level(static_cast<int>(i) + 1);
        level.Stars = stars[i];
        Storage().UpdateLevelInLevelList(level);
      }
    });
  }
  LevelsListView& List() const { return *game.views->GetView<LevelsListView>(EView::LEVELS); }
  engine::ScrollView& Scroll() const {
    return *List().gameObject().GetComponentInChildren<engine::ScrollView>();
  }
  int Tiles() const {
    const auto& items = List().LevelItems();
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const auto& tile) { return tile.IsAlive(); }));
  }
  LevelItem& Tile(int level) const {
    return *List().LevelItems().at(static_cast<size_t>(level - 1));
  }
  engine::Button* TileButton(int level) const { return Tile(level).LevelItemButton(); }
  // The tile's number band: the tile itself, away from its play button.
  void TapTileBand(int level) {
    auto* number = Tile(level).LevelNumber();
    auto* canvas = number->gameObject().GetComponentInParent<engine::Canvas>();
    engine::Rect r = number->gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
    TapScreen(canvas->CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f}));
  }
  void OpenFromMain() {
    ASSERT_TRUE(IsOpen(EView::MAIN));
    Tap(ButtonOf(EView::MAIN, "Levels Button"));
    ASSERT_TRUE(IsOpen(EView::LEVELS));
  }
  // Open, every tile made, the overlay gone and the slide over.
  void OpenAndWait() {
    OpenFromMain();
    ASSERT_TRUE(RunUntil([&] { return Tiles() == kLevels && !IsOpen(EView::LOADING); }, 5.0f));
    Run(0.5f);
  }
  // The window's loop on a phone drawing `dt` a frame.
  void PumpFrameAt(float dt) {
    for (const SDL_Event& e : sdlQueue)
      sdl->Handle(e, WINDOW);
    sdlQueue.clear();
    engine->Frame(dt);
  }
  void QueueTap(engine::Vec2 at) {
    QueueMouse(engine::PointerEvent::Type::Down, at);
    QueueMouse(engine::PointerEvent::Type::Up, at);
  }
  std::string StarsTotal() const {
    engine::GameObject* total = FindChild(List().gameObject(), "Stars Count");
    return total ? total->GetComponent<engine::Label>()->Text() : "(none)";
  }
  void CountAsks() {
    List().OnLevel.Add(engine::HandlerId::Key(this, 1),
                       [this](int level) { asked.push_back(level); });
  }

  enum class State { CLOSED, CURRENT, PASSED };
  // What a player sees of a tile in each state, and the stars shown (0: none).
  void ExpectTile(int level, State state, int stars, const engine::Sprite* background) {
    SCOPED_TRACE("tile " + std::to_string(level));
    LevelItem& tile = Tile(level);
    EXPECT_EQ(tile.LevelNumber()->Text(), std::to_string(level));
    EXPECT_EQ(tile.BackgroundImage()->GetSprite(), background);
    EXPECT_EQ(tile.PlayButton()->gameObject().ActiveSelf(), state == State::CURRENT);
    EXPECT_EQ(tile.LevelImageBlur()->gameObject().ActiveSelf(), state == State::CLOSED);
    EXPECT_EQ(tile.Lock()->gameObject().ActiveSelf(), state == State::CLOSED);
    engine::Vec2 mask =
        tile.LevelImageMask()->gameObject().GetComponent<engine::RectTransform>()->SizeDelta();
    EXPECT_EQ(mask, state == State::PASSED ? engine::Vec2(36.0f, 36.0f) : engine::Vec2());
    EXPECT_EQ(tile.OneStar()->ActiveSelf(), stars == 1);
    EXPECT_EQ(tile.TwoStars()->ActiveSelf(), stars == 2);
    EXPECT_EQ(tile.ThreeStars()->ActiveSelf(), stars == 3);
    size_t listeners = state == State::CLOSED ? 0u : 1u;
    EXPECT_EQ(tile.LevelItemButton()->onClick.ListenerCount(), listeners);
    EXPECT_EQ(tile.PlayButton()->onClick.ListenerCount(), state == State::CURRENT ? 1u : 0u);
  }
  // Wins the level on screen (one brick of 1) and goes back to the main screen.
  void WinAndGoHome() {
    Shoot({0.0f, 1.5f});
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
    ASSERT_TRUE(
        RunUntil([&] { return !game.views->GetView<WinView>(EView::WIN)->IsRevealing(); }, 20.0f));
    Run(0.5f);
    Tap(ButtonOf(EView::WIN, "Close Button"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::MAIN) && !IsOpen(EView::WIN); }, 3.0f));
    Run(0.5f);
  }

  std::vector<int> asked;
};

TEST_F(LevelsListTest, AClickOnLevelsOpensTheListAndItsTilesFillInOverTheFollowingFrames) {
  Start();
  OpenFromMain();
  // One tile every 0.015 s: never the whole list in the frame that opened it.
  int first = Tiles();
  EXPECT_GE(first, 1);
  EXPECT_LT(first, kLevels);
  std::vector<int> counts{first};
  ASSERT_TRUE(RunUntil(
      [&] {
        counts.push_back(Tiles());
        return Tiles() == kLevels;
      },
      2.0f));
  EXPECT_TRUE(std::is_sorted(counts.begin(), counts.end()));
  EXPECT_GT(
      std::count_if(counts.begin(), counts.end(), [&](int n) { return n > first && n < kLevels; }),
      0);
  EXPECT_EQ(Tile(1).LevelNumber()->Text(), "1");
  EXPECT_EQ(Tile(kLevels).LevelNumber()->Text(), std::to_string(kLevels));
}

TEST_F(LevelsListTest, FirstOpeningOnLevelOneShowsItCurrentAtTheTopAndEveryOtherTileClosed) {
  Start();
  OpenAndWait();
  ExpectTile(1, State::CURRENT, 0, List().CurrentBg());
  for (int level = 2; level <= kLevels; ++level)
    ExpectTile(level, State::CLOSED, 0, List().CloseBg());
  EXPECT_EQ(StarsTotal(), "0");
  // Level 1 is where the player sees it, at the top under the header.
  engine::Rect view = Scroll().Viewport()->CanvasRect();
  engine::Rect tile =
      TileButton(1)->gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_GE(tile.y, view.y);
  EXPECT_LE(tile.YMax(), view.YMax());
}

TEST_F(LevelsListTest, FirstOpeningOnLevelFourShowsThePassedTilesWithTheirStars) {
  StartAt(4, {3, 1, 2});
  OpenAndWait();
  ExpectTile(1, State::PASSED, 3, List().CloseBg());
  ExpectTile(2, State::PASSED, 1, List().CloseBg());
  ExpectTile(3, State::PASSED, 2, List().CloseBg());
  ExpectTile(4, State::CURRENT, 0, List().CurrentBg());
  ExpectTile(5, State::CLOSED, 0, List().CloseBg());
  EXPECT_EQ(StarsTotal(), "6");
}

// Each tap on a fresh list: the tile, the level it asks for (0: none) and the screen after.
struct TapCase {
  const char* name;
  int tile;
  bool playButton;
  int asks;
};

void PrintTo(const TapCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelsListTapTest : public LevelsListTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(LevelsListTapTest, ATapOnATilePlaysItsLevelUnlessItIsClosed) {
  const TapCase& c = GetParam();
  StartAt(4, {3, 1, 2});
  OpenAndWait();
  CountAsks();
  if (c.playButton)
    Tap(Tile(c.tile).PlayButton());
  else
    TapTileBand(c.tile);
  Run(0.3f);
  if (c.asks == 0) {
    EXPECT_TRUE(asked.empty());
    EXPECT_TRUE(IsOpen(EView::LEVELS));
    EXPECT_FALSE(IsOpen(EView::LOADING));
    return;
  }
  EXPECT_EQ(asked, std::vector<int>{c.asks});
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), c.asks);
  EXPECT_FALSE(IsOpen(EView::LEVELS));
}

INSTANTIATE_TEST_SUITE_P(
    Tiles, LevelsListTapTest,
    ::testing::Values(TapCase{"ClosedTile", 6, false, 0}, TapCase{"NextClosedTile", 5, false, 0},
                      TapCase{"CurrentTile", 4, false, 4}, TapCase{"CurrentPlayButton", 4, true, 4},
                      TapCase{"PassedTile", 2, false, 2}),
    [](const ::testing::TestParamInfo<TapCase>& p) { return std::string(p.param.name); });

TEST_F(LevelsListTest, SecondOpeningAfterAWinMovesTheCurrentTileOnAndKeepsItsBackground) {
  StartAt(4, {3, 1, 2});
  OpenAndWait();
  TapTileBand(4);
  WaitForAiming();
  ASSERT_EQ(Context().CurrentLevel(), 4);
  WinAndGoHome();
  int won = Storage().GetLevelById(4).Stars;
  ASSERT_GE(won, 1);
  OpenAndWait();
  EXPECT_EQ(Tiles(), kLevels);  // made once
  EXPECT_EQ(List()
                .gameObject()
                .GetComponentInChildren<engine::GridLayoutGroup>()
                ->gameObject()
                .Children()
                .size(),
            static_cast<size_t>(kLevels));
  // Tile 4 was current at the fill: passed now, with its stars and the current background.
  ExpectTile(3, State::PASSED, 2, List().CloseBg());
  ExpectTile(4, State::PASSED, won, List().CurrentBg());
  ExpectTile(5, State::CURRENT, 0, List().CurrentBg());
  ExpectTile(6, State::CLOSED, 0, List().CloseBg());
  // Only the current tile's play button breathes; the one that was current is back at rest.
  auto scale = [&](int level) { return Tile(level).PlayButton()->transform().LocalScale().x; };
  float before = scale(5);
  Run(0.3f);
  EXPECT_NE(scale(5), before);
  EXPECT_FLOAT_EQ(scale(4), 1.0f);
  CountAsks();
  TapTileBand(4);
  EXPECT_EQ(asked, std::vector<int>{4});  // once: no listener was doubled
  WaitForAiming();
  EXPECT_EQ(Context().CurrentLevel(), 4);
}

// The overlay over the first opening lasts the fill's own time, levels x 0.015 s, and the fill
// keeps to that time on a slow phone and a fast monitor alike: when the overlay goes, the last
// tile is there (at 60 frames a second one tile a frame once took 10 % longer than the overlay).
// The list then closes and opens again with the tiles refreshed, none made twice.
TEST_F(LevelsListTest, TheFirstFillEndsWithItsOverlayAtAnyFrameRateAndAReopeningRefreshesIt) {
  for (int i = kLevels; i < 90; ++i)
    AddLevel({{5, 4, 1}});
  const int levels = 90;
  for (float fps : {30.0f, 60.0f, 144.0f}) {
    SCOPED_TRACE(fps);
    StartAt(4, {3, 1, 2});
    const float frame = 1.0f / fps;
    auto frameUntil = [&](auto done) {
      for (int i = 0; i < 2000 && !done(); ++i)
        PumpFrameAt(frame);
      return done();
    };
    ASSERT_TRUE(IsOpen(EView::MAIN));
    QueueTap(ScreenOf(ButtonOf(EView::MAIN, "Levels Button")));
    PumpFrameAt(frame);
    ASSERT_TRUE(IsOpen(EView::LOADING));
    ASSERT_LT(Tiles(), levels);
    float shown = 0.0f;
    ASSERT_TRUE(frameUntil([&] {
      shown += frame;
      return !IsOpen(EView::LOADING);
    }));
    // Counted in whole frames from the tap's, with the frame that finds it gone.
    EXPECT_NEAR(shown, levels * LevelsListView::TIME_BEFORE_SPAWN_LEVEL_ITEM, 3.0f * frame);
    EXPECT_EQ(Tiles(), levels) << "the overlay went before the list was full";
    // The overlay fades out, taking taps until it has gone.
    ASSERT_TRUE(frameUntil([&] {
      return !game.views->GetView<BaseView>(EView::LOADING)->gameObject().ActiveInHierarchy();
    }));
    QueueTap(ScreenOf(ButtonOf(EView::LEVELS, "Close Button")));
    PumpFrameAt(frame);
    ASSERT_TRUE(frameUntil([&] { return !List().gameObject().ActiveSelf(); }));
    QueueTap(ScreenOf(ButtonOf(EView::MAIN, "Levels Button")));
    PumpFrameAt(frame);
    ASSERT_TRUE(IsOpen(EView::LEVELS));
    ASSERT_TRUE(frameUntil([&] { return !IsOpen(EView::LOADING); }));
    EXPECT_EQ(List()
                  .gameObject()
                  .GetComponentInChildren<engine::GridLayoutGroup>()
                  ->gameObject()
                  .Children()
                  .size(),
              static_cast<size_t>(levels));
    ExpectTile(1, State::PASSED, 3, List().CloseBg());
    ExpectTile(2, State::PASSED, 1, List().CloseBg());
    ExpectTile(4, State::CURRENT, 0, List().CurrentBg());
    ExpectTile(levels, State::CLOSED, 0, List().CloseBg());
    for (int level = 1; level <= levels; ++level)
      ASSERT_EQ(Tile(level).LevelNumber()->Text(), std::to_string(level));
  }
}

TEST_F(LevelsListTest, TheOverlayCoversTheFirstFillAndOneSecondOfEveryLaterOpening) {
  for (int i = kLevels; i < 100; ++i)
    AddLevel({{5, 4, 1}});
  Start();
  auto overlayTime = [&] {
    float shown = 0.0f;
    OpenFromMain();
    EXPECT_TRUE(IsOpen(EView::LOADING));
    while (IsOpen(EView::LOADING) && shown < 5.0f) {
      engine->Frame(DT);
      shown += DT;
    }
    return shown;
  };
  EXPECT_NEAR(overlayTime(), 100 * LevelsListView::TIME_BEFORE_SPAWN_LEVEL_ITEM, 2.5f * DT);
  ASSERT_TRUE(RunUntil([&] { return Tiles() == 100; }, 3.0f));
  Run(0.5f);
  Tap(ButtonOf(EView::LEVELS, "Close Button"));
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::MAIN) && !List().gameObject().ActiveSelf(); }));
  EXPECT_NEAR(overlayTime(), 1.0f, 2.5f * DT);
}

// The overlay over the first fill says how far the tiles are, rising as they are made; a
// later opening (or a level's start) has nothing to count and shows no bar.
TEST_F(LevelsListTest, TheOverlayOverTheFirstFillShowsItsProgress) {
  for (int i = kLevels; i < 100; ++i)
    AddLevel({{5, 4, 1}});
  Start();
  auto* loading = game.views->GetView<LoadingView>(EView::LOADING);
  ASSERT_NE(loading, nullptr);
  engine::Slider* bar = loading->ProgressBar();
  engine::Label* caption = loading->ProgressCaption();
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(caption, nullptr);
  OpenFromMain();
  std::vector<float> seen;
  while (IsOpen(EView::LOADING) && seen.size() < 400) {
    engine->Frame(DT);
    if (bar->gameObject().ActiveInHierarchy()) seen.push_back(bar->Value());
  }
  ASSERT_GT(seen.size(), 10u);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.back(), seen.front());
  EXPECT_NEAR(bar->Value(), static_cast<float>(Tiles()) / 100.0f, 0.011f);
  EXPECT_EQ(caption->Text(),
            "Preparing levels " + std::to_string(std::lround(bar->Value() * 100.0f)) + "%");
  ASSERT_TRUE(RunUntil([&] { return Tiles() == 100; }, 3.0f));
  Run(0.5f);
  Tap(ButtonOf(EView::LEVELS, "Close Button"));
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::MAIN) && !List().gameObject().ActiveSelf(); }));
  OpenFromMain();
  Run(0.5f);
  EXPECT_TRUE(IsOpen(EView::LOADING));
  EXPECT_FALSE(bar->gameObject().ActiveInHierarchy());
  EXPECT_FALSE(caption->gameObject().ActiveInHierarchy());
}

TEST_F(LevelsListTest, ADragScrollsTheListAndItCoastsOnAfterTheRelease) {
  for (int i = kLevels; i < 80; ++i)
    AddLevel({{5, 4, 1}});
  Start();
  OpenFromMain();
  ASSERT_TRUE(RunUntil([&] { return Tiles() == 80 && !IsOpen(EView::LOADING); }, 5.0f));
  Run(0.5f);
  auto* content = Scroll().Content();
  // A long list opens at its top end, (0, 1).
  EXPECT_FLOAT_EQ(Scroll().NormalizedPosition().y, 1.0f);
  engine::Vec2 before = content->AnchoredPosition();
  // A quick flick upwards over the tiles.
  engine::Vec2 from = ScreenOf(TileButton(9));
  Pointer(engine::PointerEvent::Type::Down, from);
  for (int i = 1; i <= 5; ++i)
    Pointer(engine::PointerEvent::Type::Move, from + engine::Vec2{0.0f, -40.0f * i});
  Pointer(engine::PointerEvent::Type::Up, from + engine::Vec2{0.0f, -200.0f});
  float released = content->AnchoredPosition().y;
  EXPECT_GT(released, before.y);
  Run(0.1f);
  float coasted = content->AnchoredPosition().y;
  EXPECT_GT(coasted, released);  // inertia
  Run(6.0f);
  float settled = content->AnchoredPosition().y;
  Run(0.5f);
  EXPECT_FLOAT_EQ(content->AnchoredPosition().y, settled);
  // The drag over tile 9 started no level.
  EXPECT_TRUE(IsOpen(EView::LEVELS));
  EXPECT_FALSE(IsOpen(EView::LOADING));
}

TEST_F(LevelsListTest, TheListSlidesInFromTheRightAndOutToTheRight) {
  Start();
  auto x = [&] { return List().transform().LocalPosition().x; };
  EXPECT_GT(x(), 700.0f);
  OpenFromMain();
  Run(0.15f);
  EXPECT_GT(x(), 0.0f);
  EXPECT_LT(x(), 700.0f);
  ASSERT_TRUE(RunUntil([&] { return !IsOpen(EView::LOADING); }, 3.0f));
  Run(0.4f);
  EXPECT_FLOAT_EQ(x(), 0.0f);
  Tap(ButtonOf(EView::LEVELS, "Close Button"));
  Run(0.15f);
  EXPECT_TRUE(List().gameObject().ActiveSelf());
  EXPECT_GT(x(), 0.0f);
  Run(0.3f);
  EXPECT_FALSE(List().gameObject().ActiveSelf());
  EXPECT_GT(x(), 700.0f);
  EXPECT_TRUE(IsOpen(EView::MAIN));
}

TEST_F(LevelsListTest, EachTileShowsItsOwnThumbnailAndAnEntryWithoutOneShowsNone) {
  auto& entries = resources.content.LevelsConst();
  entries[0].Image = "level_001";
  entries[1].Image = "level_002";
  entries[2].Image = "";
  entries[3].Image = "level_not_built";
  std::vector<std::string> warnings;
  engine::ScopedDiagnosticsSink sink([&](std::string_view line) { warnings.emplace_back(line); });
  Start();
  OpenAndWait();
  const engine::Sprite* first = Tile(1).LevelImage()->GetSprite();
  const engine::Sprite* second = Tile(2).LevelImage()->GetSprite();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_NE(first, second);
  // The shipped 132 x 192 thumbnail, widened to the well's 128 : 176 with its own edge colours.
  EXPECT_EQ(first->pixelSize, engine::Vec2(140.0f, 192.0f));
  EXPECT_TRUE(Tile(1).LevelImage()->IsActiveAndEnabled());
  for (int level : {3, 4}) {
    EXPECT_EQ(Tile(level).LevelImage()->GetSprite(), nullptr) << level;
    EXPECT_FALSE(Tile(level).LevelImage()->IsActiveAndEnabled()) << level;
  }
  // The missing file is said once, by name; the tiles sharing the test picture say it once.
  EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                          [](const std::string& w) {
                            return w.find("level_not_built.png") != std::string::npos;
                          }),
            1);
}

// One design for every tile: a passed tile's thumbnail fills the rounded well exactly, and its
// own corners are cut as round as the well's, so no square corner shows; the well, the frost
// over a closed one and the tile behind them are drawn whole, so their corners scale together.
TEST_F(LevelsListTest, ThumbnailsFillTheRoundedWellAndShowNoSquareCorner) {
  resources.content.LevelsConst()[0].Image = "level_001";
  StartAt(2, {3});
  OpenAndWait();
  LevelItem& passed = Tile(1);
  engine::Image* picture = passed.LevelImage();
  const engine::Sprite* sprite = picture->GetSprite();
  ASSERT_NE(sprite, nullptr);
  engine::GameObject* wellObject = FindChild(passed.gameObject(), "Well");
  ASSERT_NE(wellObject, nullptr);
  engine::Rect well = wellObject->GetComponent<engine::RectTransform>()->CanvasRect();
  engine::Rect shown = picture->gameObject().GetComponent<engine::RectTransform>()->CanvasRect();
  EXPECT_NEAR(shown.width, well.width, 0.5f);
  EXPECT_NEAR(shown.height, well.height, 0.5f);
  EXPECT_NEAR(shown.x, well.x, 0.5f);
  EXPECT_NEAR(shown.y, well.y, 0.5f);
  // Same shape, so the preserved aspect leaves no band beside the picture.
  EXPECT_NEAR(sprite->pixelSize.x / sprite->pixelSize.y, well.width / well.height, 0.01f);

  // Its texels: clear in each corner, opaque along the middle of each side.
  const engine::AtlasPage& page =
      engine->graphics.Atlas().Pages().at(static_cast<size_t>(sprite->page));
  auto alpha = [&](float u, float v) {
    int x = static_cast<int>(sprite->uv.x * static_cast<float>(page.width) +
                             u * (sprite->pixelSize.x - 1.0f));
    int y = static_cast<int>(sprite->uv.y * static_cast<float>(page.height) +
                             v * (sprite->pixelSize.y - 1.0f));
    return page
        .rgba[(static_cast<size_t>(y) * static_cast<size_t>(page.width) + static_cast<size_t>(x)) *
                  4 +
              3];
  };
  for (auto [u, v] : {std::pair{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}})
    EXPECT_EQ(alpha(u, v), 0) << "corner " << u << ", " << v;
  for (auto [u, v] : {std::pair{0.5f, 0.0f}, {0.5f, 1.0f}, {0.0f, 0.5f}, {1.0f, 0.5f}})
    EXPECT_EQ(alpha(u, v), 255) << "side " << u << ", " << v;

  // The well and the frost share one sprite, drawn whole as the tile's background is.
  const engine::Image* wellImage = wellObject->GetComponent<engine::Image>();
  for (int level : {1, 2, 3}) {
    SCOPED_TRACE(level);
    LevelItem& tile = Tile(level);
    EXPECT_EQ(FindChild(tile.gameObject(), "Well")->GetComponent<engine::Image>()->GetSprite(),
              wellImage->GetSprite());
    EXPECT_EQ(tile.LevelImageBlur()->GetSprite(), wellImage->GetSprite());
    EXPECT_EQ(tile.LevelImageBlur()->ImageType(), engine::Image::Type::Simple);
    EXPECT_EQ(tile.BackgroundImage()->ImageType(), engine::Image::Type::Simple);
  }
  EXPECT_EQ(wellImage->ImageType(), engine::Image::Type::Simple);
}

}  // namespace
}  // namespace salvo::testing
