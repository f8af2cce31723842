// Where things sit on the real game scene: the balls-left label beside the cannon and the
// ability buttons under the floor line (also after the panel has risen), returning balls
// above the floor line, the speed hint clear of the field, and a dim over the whole field
// behind every modal screen.
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "field/Ball.h"
#include "field/SpriteButton.h"
#include "game/flow/GameSceneFixture.h"
#include "screens/GameView.h"
#include "screens/WinView.h"

namespace salvo::testing {
namespace {

using engine::Rect;
using engine::Vec2;

class FieldLayoutTest : public GameSceneFixture {
 protected:
  // The label's box in the world: a bold digit is at most 0.7 of the line height wide.
  Rect LabelBox() const {
    const engine::TextRenderer& label = *Cannon().BallsCountLabel();
    const Vec2 at = label.transform().Position();
    const float height = label.FontSize();
    const float width = static_cast<float>(label.Text().size()) * height * 0.7f;
    float left = at.x - width * 0.5f;
    if (label.Alignment() == engine::TextAlign::Left) left = at.x;
    if (label.Alignment() == engine::TextAlign::Right) left = at.x - width;
    return {left, at.y - height * 0.5f, width, height};
  }
  std::vector<engine::GameObject*> ShownAbilityButtons() const {
    std::vector<SpriteButton*> buttons;
    game.abilities->gameObject().GetComponentsInChildren(buttons);
    std::vector<engine::GameObject*> shown;
    for (SpriteButton* b : buttons)
      if (b->gameObject().ActiveInHierarchy()) shown.push_back(&b->gameObject());
    return shown;
  }
  // A button's round face in the world, at the scale it rests at when shown.
  static float ButtonRadius(const engine::GameObject& button) {
    return 0.39f * AbilitiesButtonsView::SHOWN_SCALE *
           (button.transform().LocalScale().x > 0.0f ? 1.0f : 0.0f);
  }
  static bool CircleMeetsBox(Vec2 centre, float radius, const Rect& box) {
    const Vec2 nearest{engine::Clamp(centre.x, box.x, box.XMax()),
                       engine::Clamp(centre.y, box.y, box.YMax())};
    return Vec2::Distance(centre, nearest) < radius;
  }
  void ExpectLabelClearOfButtons(const std::string& when) {
    const Rect label = LabelBox();
    EXPECT_GE(label.y, PanelY()) << when << ": the label dips under the floor line";
    const std::vector<engine::GameObject*> buttons = ShownAbilityButtons();
    EXPECT_FALSE(buttons.empty()) << when;
    for (engine::GameObject* button : buttons) {
      const Vec2 at = button->transform().Position();
      EXPECT_FALSE(CircleMeetsBox(at, ButtonRadius(*button), label))
          << when << ": the label at x " << label.x << " meets " << button->Name();
      EXPECT_LE(at.y + ButtonRadius(*button), PanelY() + 1e-3f)
          << when << ": " << button->Name() << " is not under the floor line";
    }
  }
  // Every spot of the screen behind `view` is covered by one of its images at least this
  // opaque, so nothing of the field shows through brightly.
  void ExpectFieldDimmedBehind(EView view, float minimumAlpha) {
    engine::GameObject& root = game.views->GetView<BaseView>(view)->gameObject();
    std::vector<engine::Image*> images;
    root.GetComponentsInChildren(images);
    const engine::Screen& screen = engine->screen;
    bool covered = false;
    for (engine::Image* image : images) {
      if (!image->gameObject().ActiveInHierarchy() || !image->Enabled()) continue;
      if (image->GetColor().a < minimumAlpha) continue;
      const engine::Canvas* canvas = image->gameObject().GetComponentInParent<engine::Canvas>();
      const Rect r = image->rectTransform().CanvasRect();
      const Vec2 a = canvas->CanvasToScreen({r.x, r.y});
      const Vec2 b = canvas->CanvasToScreen({r.XMax(), r.YMax()});
      if (std::min(a.x, b.x) <= 0.5f && std::max(a.x, b.x) >= screen.Width() - 0.5f &&
          std::min(a.y, b.y) <= 0.5f && std::max(a.y, b.y) >= screen.Height() - 0.5f)
        covered = true;
    }
    EXPECT_TRUE(covered) << "nothing at alpha " << minimumAlpha << " covers the field behind view "
                         << static_cast<int>(view);
  }
};

constexpr float kDimAlpha = 0.6f;

TEST_F(FieldLayoutTest, TheBallsLabelRidesBesideTheCannonClearOfTheAbilityButtons) {
  remote->longs[Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY] = 100;  // one cell a shot
  AddLevel({{5, 2, 100000}});
  Start();
  PlayFromMain();
  Run(0.8f);  // the buttons pop in
  const float buttonsOverPanel = ShownAbilityButtons().front()->transform().Position().y - PanelY();
  for (int shot = 0; shot < 3; ++shot) {
    for (float x : {-2.0f, -1.2f, -0.6f, 0.0f, 0.6f, 1.2f, 2.0f}) {
      Cannon().SetBallPosition({x, 0.0f});
      engine->Frame(DT);
      ExpectLabelClearOfButtons("shot " + std::to_string(shot) + ", cannon at " +
                                std::to_string(x));
    }
    Cannon().ResetCannonWrapPosition();
    ShootAndStop();
    Run(0.8f);
  }
  // The panel rose three cells; the buttons went with it.
  EXPECT_NEAR(ShownAbilityButtons().front()->transform().Position().y - PanelY(), buttonsOverPanel,
              1e-3f);
}

// The drawn barrel turns with the drag; aimed at the floor it stays at the nearest angle above
// it instead of pointing down, also once the drag is over.
TEST_F(FieldLayoutTest, TheBarrelTurnsWithTheAimAndNeverPointsIntoTheFloor) {
  AddLevel({{5, 2, 100000}});
  Start();
  PlayFromMain();
  const engine::Transform* barrel = Cannon().Barrel();
  ASSERT_NE(barrel, nullptr);
  engine::Camera& camera = *game.field.camera;
  auto angle = [&] { return std::remainder(barrel->Rotation(), 360.0f); };
  struct Case {
    Vec2 pointer;  // from the cannon
    float barrel;
  };
  const float low = CannonView::BARREL_MIN_ANGLE;
  const std::vector<std::vector<Case>> drags = {
      {{{1.0f, 1.0f}, 45.0f}, {{-1.0f, 1.732f}, 120.0f}, {{1.5f, -1.0f}, low}},
      {{{-1.5f, -0.4f}, 180.0f - low}},
  };
  for (const std::vector<Case>& drag : drags) {
    WaitForAiming();
    const Vec2 cannon = TouchZone().CannonTransform()->Position();
    Pointer(engine::PointerEvent::Type::Down, camera.WorldToScreenPoint(cannon + Vec2{0.0f, 1.5f}));
    for (const Case& c : drag) {
      Pointer(engine::PointerEvent::Type::Move, camera.WorldToScreenPoint(cannon + c.pointer));
      Pointer(engine::PointerEvent::Type::Move, camera.WorldToScreenPoint(cannon + c.pointer));
      EXPECT_NEAR(angle(), c.barrel, 1.0f) << c.pointer.x << ", " << c.pointer.y;
    }
    Pointer(engine::PointerEvent::Type::Up,
            camera.WorldToScreenPoint(cannon + drag.back().pointer));
    Run(0.5f);
    EXPECT_GE(angle(), low - 1e-3f);
    EXPECT_LE(angle(), 180.0f - low + 1e-3f);
  }
}

TEST_F(FieldLayoutTest, ReturningBallsSlideAboveTheFloorLine) {
  AddLevel({{5, 2, 100000}});
  Start();
  PlayFromMain();
  const float radius = resources.configs.BallRadius();
  // Steep shots come down fast and far past the line in one physics step.
  for (Vec2 target : {Vec2{1.2f, 3.0f}, Vec2{-2.0f, 2.0f}}) {
    WaitForAiming();
    Drag(target);
    int returning = 0;
    float lowest = 1e9f;
    ASSERT_TRUE(RunUntil(
        [&] {
          for (const engine::Ref<Ball>& ref : Balls().Balls()) {
            const Ball* ball = ref.Get();
            if (!ball || ball->CanMove() || ball->IsDestroyed()) continue;
            ++returning;
            lowest = std::min(lowest, ball->transform().Position().y - radius - PanelY());
          }
          return Balls().Balls().empty() && Balls().CannonCanShoot();
        },
        40.0f));
    EXPECT_GT(returning, 0);
    EXPECT_GE(lowest, -1e-4f) << "a returning ball was drawn " << -lowest << " into the floor";
  }
}

TEST_F(FieldLayoutTest, TheSpeedHintKeepsClearOfTheFieldsTopRow) {
  AddLevel({{5, 0, 100000}});
  Start();
  PlayFromMain();
  GameView& view = *game.views->GetView<GameView>(EView::GAME);
  view.ShowBoostPopup();
  engine->Frame(DT);
  engine::GameObject* popup = FindChild(view.gameObject(), "Speed Boost Popup");
  ASSERT_NE(popup, nullptr);
  ASSERT_TRUE(popup->ActiveInHierarchy());
  const engine::Canvas* canvas = popup->GetComponentInParent<engine::Canvas>();
  const Rect r = popup->GetComponent<engine::RectTransform>()->CanvasRect();
  const float popupBottom = canvas->CanvasToScreen({r.x, r.y}).y;  // screen y grows downwards
  const FieldGeometry geometry(resources.configs.BlockSize());
  const float fieldTop = game.field.camera->WorldToScreenPoint({0.0f, geometry.TopInnerY()}).y;
  EXPECT_LE(popupBottom, fieldTop)
      << "the hint hangs " << popupBottom - fieldTop << " px over the field";
}

TEST_F(FieldLayoutTest, ThePauseAndWinScreensDimTheWholeField) {
  AddLevel({{5, 2, 1}});
  Start();
  PlayFromMain();
  Tap(ButtonOf(EView::GAME, "Pause Button"));
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::PAUSE); }, 2.0f));
  ExpectFieldDimmedBehind(EView::PAUSE, kDimAlpha);
  Tap(ButtonOf(EView::PAUSE, "Play Button"));
  ASSERT_TRUE(RunUntil([&] { return !IsOpen(EView::PAUSE); }, 2.0f));

  // The only brick breaks at the first ball: the win screen opens over the field.
  Shoot({0.0f, 3.0f});
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
  Run(1.0f);
  ExpectFieldDimmedBehind(EView::WIN, kDimAlpha);
}

// Between two levels the loading overlay slides down over the win screen; the bare field
// behind it (no top bar) never shows, and a second tap meanwhile goes nowhere.
TEST_F(FieldLayoutTest, TheWinScreenStaysUntilTheLoadingOverlayCoversIt) {
  for (int i = 0; i < 3; ++i)  // the second to last level's next goes home instead
    AddLevel({{5, 2, 1}});
  Start();
  PlayFromMain();
  Shoot({0.0f, 3.0f});
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::WIN); }, 20.0f));
  WinView& win = *game.views->GetView<WinView>(EView::WIN);
  ASSERT_TRUE(RunUntil([&] { return !win.IsRevealing(); }, 20.0f));
  engine::Transform& loading = game.views->GetView<BaseView>(EView::LOADING)->transform();
  int nexts = 0;
  win.OnNextLevel.Add(engine::HandlerId::Key(this, 1), [&nexts] { ++nexts; });
  Tap(win.NextLevelButton());
  ASSERT_TRUE(IsOpen(EView::LOADING));
  Tap(win.NextLevelButton());
  int frames = 0;
  while (loading.LocalPosition().y > 0.5f && frames < 120) {
    EXPECT_TRUE(win.gameObject().ActiveInHierarchy() || IsOpen(EView::GAME))
        << "frame " << frames << ": the field shows bare under the overlay at "
        << loading.LocalPosition().y;
    engine->Frame(DT);
    ++frames;
  }
  EXPECT_LT(frames, 120);
  WaitForAiming();
  EXPECT_FALSE(win.gameObject().ActiveInHierarchy());
  EXPECT_EQ(Context().CurrentLevel(), 2);
  EXPECT_EQ(nexts, 1) << "the win screen took a tap while the overlay came down";
}

TEST_F(FieldLayoutTest, TheFailScreenDimsTheWholeField) {
  remote->longs[Remote::FIRST_LEVEL_MOVE_UP_BOTTOM_PERCENT_KEY] = 100;
  AddLevel({{5, 12, 100000}});
  Start();
  PlayFromMain();
  for (int i = 0; i < 10 && !IsOpen(EView::FAIL); ++i)
    ShootAndStop();
  ASSERT_TRUE(RunUntil([&] { return IsOpen(EView::FAIL); }, 2.0f));
  Run(0.5f);
  ExpectFieldDimmedBehind(EView::FAIL, kDimAlpha);
}

}  // namespace
}  // namespace salvo::testing
