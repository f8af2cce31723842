// A level starts clean whatever the player left behind: a restart from the pause screen in the
// middle of a burst, from the win screen or from the fail screen; the next level after a win;
// the level after the last one. Through the real scene, by taps and drags.
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "field/BaseParticleView.h"
#include "field/Brick.h"
#include "field/BrickStyleData.h"
#include "field/BrickStyleView.h"
#include "field/StopBallsHintView.h"
#include "game/flow/GameSceneFixture.h"
#include "presentation/BackgroundManager.h"
#include "presentation/BackgroundView.h"
#include "presentation/ImageView.h"
#include "screens/GameProgressBar.h"
#include "screens/GameView.h"

namespace salvo::testing {
namespace {

// One brick straight above the cannon: the first ball breaks it.
const std::vector<TestBrick> kEasy = {{5, 4, 1}};
// Far too strong to break, out of the way of a shot straight up.
const std::vector<TestBrick> kHard = {{1, 2, 100000}};

class LevelStartTest : public GameSceneFixture {
 protected:
  GameView& Game() const { return *game.views->GetView<GameView>(EView::GAME); }
  std::string LevelLabel() const {
    engine::GameObject* label = FindChild(Game().gameObject(), "Level Number");
    return label ? label->GetComponent<engine::Label>()->Text() : std::string();
  }
  engine::GameObject* Picture() const {
    ImageView* image = game.background->BackgroundView()->ImageBackground();
    return image ? &image->gameObject() : nullptr;
  }
  bool WarningZonesOn() const {
    for (const auto& root : game.scene->Roots())
      if (engine::GameObject* zone = FindChild(*root, "WarningZone")) return zone->ActiveSelf();
    return false;
  }
  // The steps bar: full at the start of an attempt.
  float StepsBar() const {
    for (const auto& root : game.scene->Roots()) {
      std::vector<GameProgressBar*> bars;
      root->GetComponentsInChildren(bars, true);
      if (!bars.empty())
        if (auto* slider = bars[0]->gameObject().GetComponentInChildren<engine::Slider>(true))
          return slider->Value();
    }
    return -1.0f;
  }
  bool StopBallsShown() const {
    engine::GameObject* stop = game.abilities->StopBallsGameObject();
    return stop && stop->ActiveInHierarchy();
  }
  // Fires straight up and leaves the balls flying.
  void FireUp() {
    WaitForAiming();
    int before = Context().UsedSteps();
    Drag(Cell(5, 8));
    ASSERT_GT(Context().UsedSteps(), before);
    Run(0.3f);
  }
  engine::Vec2 Cell(float column, float row) const {
    return FieldGeometry(resources.configs.BlockSize()).CellCentre(column, row);
  }
};

enum class From { PAUSE_IN_A_BURST, WIN, FAIL };

void PrintTo(From from, std::ostream* os) {
  *os << (from == From::PAUSE_IN_A_BURST ? "PauseInABurst" : from == From::WIN ? "Win" : "Fail");
}

class RestartFrom : public LevelStartTest, public ::testing::WithParamInterface<From> {};

TEST_P(RestartFrom, ClearsTheFieldAndTheScreensAndStartsAgain) {
  const From from = GetParam();
  SetSettings({{"_steps", from == From::FAIL ? 1 : 25}});
  AddLevel(from == From::WIN ? kEasy : kHard);
  Start();
  PlayFromMain();
  ASSERT_TRUE(RunUntil([&] { return Picture() && Picture()->ActiveSelf(); }, 3.0f));

  engine::Button* restart = nullptr;
  EView screen = EView::PAUSE;
  if (from == From::PAUSE_IN_A_BURST) {
    // The steps bar shows the steps before the running burst: one shot done, then another.
    Shoot(Cell(5, 8));
    FireUp();
    ASSERT_FALSE(Balls().Balls().empty());
    ASSERT_TRUE(StopBallsShown());
    Tap(ButtonOf(EView::GAME, "Pause Button"));
    ASSERT_TRUE(IsOpen(EView::PAUSE));
    Run(0.4f);
    restart = ButtonOf(EView::PAUSE, "Restart Button");
  } else if (from == From::WIN) {
    Shoot(Cell(5, 4));
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
    WinView* win = game.views->GetView<WinView>(EView::WIN);
    ASSERT_TRUE(RunUntil([&] { return !win->IsRevealing(); }, 20.0f));
    Run(0.5f);
    screen = EView::WIN;
    restart = win->RestartButton();
  } else {
    Shoot(Cell(5, 8));
    ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::FAIL); }, 5.0f));
    Run(0.5f);
    screen = EView::FAIL;
    restart = game.views->GetView<FailView>(EView::FAIL)->RestartButton();
  }

  Tap(restart);
  // Behind the overlay the old field is gone: no ball flies on, the picture is down.
  Run(0.1f);
  EXPECT_TRUE(Balls().Balls().empty()) << "balls of the left attempt fly on";
  EXPECT_FALSE(Picture()->ActiveSelf()) << "the old picture stays up behind the overlay";
  WaitForAiming();
  EXPECT_FALSE(IsOpen(screen)) << "the screen of the restart stays open";
  EXPECT_TRUE(IsOpen(EView::GAME));
  EXPECT_FALSE(StopBallsShown());
  EXPECT_TRUE(WarningZonesOn());
  EXPECT_EQ(Context().UsedSteps(), 0);
  EXPECT_NEAR(StepsBar(), 1.0f, 1e-4f) << "the steps bar kept the left attempt's steps";
  EXPECT_EQ(Game().StepsNumberLabel()->Text(), from == From::FAIL ? "1" : "25");
  EXPECT_EQ(Bricks().LevelBricksCount(), 1);
  Shoot(Cell(5, 8));  // and it plays
  EXPECT_EQ(Context().UsedSteps(), 1);
}

INSTANTIATE_TEST_SUITE_P(Screens, RestartFrom,
                         ::testing::Values(From::PAUSE_IN_A_BURST, From::WIN, From::FAIL),
                         [](const ::testing::TestParamInfo<From>& p) {
                           std::ostringstream name;
                           PrintTo(p.param, &name);
                           return name.str();
                         });

// The restarted level has its own obstacle and nothing of the one before.
// Once the bricks are in, before any shot, each one shows its own number in its number's
// colours, on the body of its number's style, and an ordinary one with its particles ready in
// that style.
TEST_F(LevelStartTest, EveryBrickShowsItsOwnNumberAndLookBeforeTheFirstHit) {
  AddLevel({{1, 2, 7},
            {3, 2, 15},
            {5, 2, 140},
            {7, 2, 9999},
            {9, 2, 3, EBrickType::EXPLOSION_CIRCLE_R1}});
  Start();
  PlayFromMain();
  ASSERT_EQ(Bricks().LevelBricks().size(), 5u);
  for (const engine::Ref<Brick>& ref : Bricks().LevelBricks()) {
    ASSERT_TRUE(ref);
    const Brick& brick = *ref;
    SCOPED_TRACE(brick.Toughness);
    const BrickStyleData& style =
        brick.gameObject().GetComponent<BrickStyleView>()->GetBrickStyle(brick.Toughness);
    ASSERT_NE(brick.Text(), nullptr);
    EXPECT_EQ(brick.Text()->Text(), std::to_string(brick.Toughness));
    EXPECT_EQ(brick.Text()->GetColor(), style.textColor);
    EXPECT_EQ(brick.BrickSprite()->GetColor(), style.defaultSprite.color);
    // An exploding brick's particles keep their own look.
    if (brick.BrickType() != EBrickType::DEFAULT) continue;
    for (const auto& system : brick.ParticleView()->ParticleSystemHitSystems()) {
      ASSERT_TRUE(system);
      EXPECT_EQ(system->StartColor(), style.material.color);
    }
  }
}

TEST_F(LevelStartTest, ARestartLeavesOnlyTheNewAttemptsObstacles) {
  engine::Vec2 at = Cell(8, 6);
  resources.levels.AddLevel(LevelBricksInStorage(
      1,
      {BrickInStorage(EBrickType::DEFAULT, Vec3{Cell(1, 2).x, Cell(1, 2).y, 0.0f}, Quat(), 100000)},
      {DynamicInStorage(EDynamicType::MILL, 60.0f, false, Vec3{at.x, at.y, 0.0f}, Quat())}));
  LevelConst entry;
  entry.Id = 1;
  entry.Image = "level_test";
  entry.BackgroundImage = "bg_test";
  resources.content.LevelsConst().push_back(entry);
  Start();
  PlayFromMain();
  ASSERT_EQ(Bricks().DynamicObjects().size(), 1u);
  Shoot(Cell(5, 8));
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  Run(0.4f);
  Tap(ButtonOf(EView::PAUSE, "Restart Button"));
  WaitForAiming();
  ASSERT_EQ(Bricks().DynamicObjects().size(), 1u);
  EXPECT_TRUE(Bricks().DynamicObjects()[0]);
}

TEST_F(LevelStartTest, TheNextLevelShowsItsNumberAndTellsTheBackendItStarted) {
  AddLevel(kEasy);
  AddLevel(kHard);
  AddLevel(kHard);
  Start();
  PlayFromMain();
  EXPECT_EQ(LevelLabel(), "Level 1");
  EXPECT_EQ(ApiCalls("SendStartLvl", {"1"}), 1);
  Shoot(Cell(5, 4));
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
  WinView* win = game.views->GetView<WinView>(EView::WIN);
  ASSERT_TRUE(RunUntil([&] { return !win->IsRevealing(); }, 20.0f));
  Run(0.5f);
  Tap(win->NextLevelButton());
  WaitForAiming();
  EXPECT_EQ(LevelLabel(), "Level 2");
  EXPECT_EQ(ApiCalls("SendStartLvl", {"2"}), 1);
  EXPECT_TRUE(HasEvent("start_lvl_2"));
}

}  // namespace
}  // namespace salvo::testing
