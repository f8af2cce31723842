/*
 * Drives aiming through made-up pointer events and checks what comes of it: where the preview dots
 * stand, how the cannon turns and slides, and when a release fires. The order of begin, drag and
 * end matters: a drag first turns the cannon and then casts and draws from there, and an end fires
 * only when a begun drag is still alive. The preview is read as three points, the start, the
 * contact and the end of the reflected stretch, plus a pool of dots that is kept between redraws.
 */
#include <cmath>

#include "game/field/FieldTestKit.h"

namespace fieldtest {
namespace {

using salvo::CannonView;

// The contact centre 1.1 units straight above the muzzle, head-on.
class HeadOnAimTest : public FieldSceneTest {
 protected:
  // The line follows the ball's centre, which stops one radius short of the brick. Adding the
  // radius to the brick's height therefore puts the contact centre, not the brick's face, at 1.1.
  void SetUp() override {
    Block(Muzzle().x, Muzzle().y + 1.1f + configs.BallRadius());
    engine.Frame(kFrame);
    AimAndDraw(90.0f);
  }
};

TEST_F(HeadOnAimTest, DotsOfTheIncomingLineAndTheReflectedStretch) {
  // Three points make two stretches: seg[0] to seg[1] is the incoming line, seg[1] to seg[2] the
  // reflected one.
  ASSERT_EQ(raycaster->SegmentsTraversed(), 3);
  const auto& seg = raycaster->Segments();
  const Vec2 muzzle = Muzzle();
  ASSERT_NEAR(Vec2::Distance(seg[1], muzzle), 1.1f, 1e-3);
  // Head-on: the ray turns straight back, 2 units from the contact point.
  EXPECT_NEAR(seg[2].x, muzzle.x, 1e-4);
  // The 2 units run from the brick's face, while seg[1] is the ball's centre one radius below it,
  // so the stretch between the two points is shorter by that radius.
  EXPECT_NEAR(Vec2::Distance(seg[1], seg[2]), 2.0f - configs.BallRadius(), 1e-3);

  // floor(1.1 / 0.2) = 5 steps: 4 dots; floor(1.944 / 0.2) = 9 steps: the reflection dot + 8.
  EXPECT_EQ(raycaster->UsedAimParticles(), 12);
  // The dot at the reflection is an object of its own and is not counted here: 4 incoming and 8
  // reflected dots make 12.
  EXPECT_EQ(ActiveDots(), 12);
  ASSERT_NE(raycaster->CenterAimParticle(), nullptr);
  Vec2 centre = raycaster->CenterAimParticle()->transform().Position();
  EXPECT_NEAR(centre.x, seg[1].x, 1e-5);
  EXPECT_NEAR(centre.y, seg[1].y, 1e-5);

  const auto& pool = raycaster->AimParticlesPool();
  for (int i = 1; i <= 4; ++i) {
    // Dots are numbered from the contact back towards the muzzle. The steps share the whole length
    // evenly, so the gap is 1.1 / 5 = 0.22 and not exactly 0.2.
    Vec2 expected = Vec2::Lerp(seg[1], seg[0], i / 5.0f);
    Vec2 got = pool[static_cast<size_t>(i - 1)]->transform().Position();
    EXPECT_NEAR(got.x, expected.x, 1e-4) << "incoming dot " << i;
    EXPECT_NEAR(got.y, expected.y, 1e-4) << "incoming dot " << i;
  }
  for (int i = 1; i <= 8; ++i) {
    Vec2 expected = Vec2::Lerp(seg[1], seg[2], i / 9.0f);
    // The reflected dots follow the 4 incoming ones in the pool, so i = 1 is entry 4 and i = 8 is
    // entry 11.
    Vec2 got = pool[static_cast<size_t>(3 + i)]->transform().Position();
    EXPECT_NEAR(got.y, expected.y, 1e-4) << "reflected dot " << i;
  }
}

// SetUp has already drawn the short aim, so the test goes short, long, short, long. The pool may
// grow for the first long aim, but after that its size must stay put: spare dots are switched off
// and later switched on again.
TEST_F(HeadOnAimTest, ShorterAimHidesTheSpareDotsAndALongerOneReusesThem) {
  const size_t pool = raycaster->AimParticlesPool().size();
  // The open field: the first contact is far up the field.
  AimAndDraw(60.0f);
  const int longAim = raycaster->UsedAimParticles();
  ASSERT_GT(longAim, 12);
  const size_t grown = raycaster->AimParticlesPool().size();
  EXPECT_GE(grown, pool);

  AimAndDraw(90.0f);
  EXPECT_EQ(raycaster->UsedAimParticles(), 12);
  EXPECT_EQ(ActiveDots(), 12);
  EXPECT_EQ(raycaster->AimParticlesPool().size(), grown);

  AimAndDraw(60.0f);
  EXPECT_EQ(raycaster->UsedAimParticles(), longAim);
  EXPECT_EQ(ActiveDots(), longAim);
  EXPECT_EQ(raycaster->AimParticlesPool().size(), grown);
}

TEST_F(FieldSceneTest, ObliqueContactReflectsOnceAndNeedsNoSecondCast) {
  // Towards the right wall at 30 degrees: one reflection, the stretch heads back left.
  AimAndDraw(30.0f);
  ASSERT_EQ(raycaster->SegmentsTraversed(), 3);
  const auto& seg = raycaster->Segments();
  // The contact is where the ball's centre is when its edge touches the wall, one radius inside
  // it.
  EXPECT_NEAR(seg[1].x,
              salvo::FieldGeometry(configs.BlockSize()).WallInnerX() - configs.BallRadius(), 2e-3);
  // The side wall turns only the horizontal direction round: the stretch runs back left and keeps
  // climbing.
  EXPECT_LT(seg[2].x, seg[1].x);
  EXPECT_GT(seg[2].y, seg[1].y);
}

TEST_F(FieldSceneTest, DragTurnsTheCannonThenRedrawsFromThere) {
  engine::PointerEventData data = Toward(60.0f);
  view->OnBeginDrag(data);
  EXPECT_TRUE(raycaster->AimParticlesParent()->ActiveSelf());
  view->OnDrag(data);
  // Turned first, then drawn along the new direction, on the same event.
  EXPECT_NEAR(view->CannonTransform()->Rotation(), 60.0f, 0.05f);
  // The cannon starts at 90 degrees, where the contact would lie straight above the muzzle. An
  // offset of more than 1 shows that the line was cast after the turn.
  EXPECT_GT(raycaster->Segments()[1].x, Muzzle().x + 1.0f);
  view->OnEndDrag(data);
  EXPECT_FALSE(raycaster->AimParticlesParent()->ActiveSelf());
  EXPECT_EQ(releases, 1);
  EXPECT_FALSE(view->DragBegun());
}

// An end without a begin must not fire. With dragging blocked before the begin, the whole gesture
// is ignored, so the cannon keeps its starting 90 degrees.
TEST_F(FieldSceneTest, BlockedOrUnstartedDragsAreDropped) {
  engine::PointerEventData data = Toward(45.0f);
  view->OnEndDrag(data);  // no begin
  EXPECT_EQ(releases, 0);
  field.touchZoneController->BlockDrag();
  view->OnBeginDrag(data);
  view->OnDrag(data);
  view->OnEndDrag(data);
  EXPECT_FALSE(view->DragBegun());
  EXPECT_EQ(releases, 0);
  EXPECT_NEAR(view->CannonTransform()->Rotation(), 90.0f, 1e-3);
}

TEST_F(FieldSceneTest, AimingAtTheBottomDropsTheDragOnTheMoveThatAimsThere) {
  engine::PointerEventData up = Toward(100.0f);
  engine::PointerEventData down = Toward(-20.0f);
  view->OnBeginDrag(up);
  view->OnDrag(up);
  EXPECT_EQ(aimOnBottom, 0);
  view->OnDrag(down);  // turned down, and the cast finds the bottom line at once
  EXPECT_EQ(aimOnBottom, 1);
  EXPECT_FALSE(raycaster->AimParticlesParent()->ActiveSelf());
  EXPECT_FALSE(view->DragBegun());
  view->OnEndDrag(down);
  EXPECT_EQ(releases, 0);  // the dropped drag fires nothing

  // A new drag with the cannon still pointing down is judged by where it points: upwards it
  // draws, downwards it is dropped again on its first move.
  view->OnBeginDrag(up);
  view->OnDrag(up);
  EXPECT_EQ(aimOnBottom, 1);
  EXPECT_TRUE(view->DragBegun());
  EXPECT_GT(raycaster->UsedAimParticles(), 0);
  view->OnEndDrag(up);
  EXPECT_EQ(releases, 1);
  field.ballSpawner->Reset();
  view->OnBeginDrag(down);
  view->OnDrag(down);
  EXPECT_EQ(aimOnBottom, 2);
  EXPECT_FALSE(view->DragBegun());
  // The drag before this one was dropped without an end event, and a new begin is still accepted;
  // each dropped drag is reported once.
  view->OnBeginDrag(down);
  view->OnDrag(down);
  EXPECT_EQ(aimOnBottom, 3);
  view->OnEndDrag(down);
  EXPECT_EQ(releases, 1);
}

// SetActive takes effect only while the state is true; with the state false, the view stays as it
// was, whether on or off. The four steps try both requests under both states.
TEST_F(FieldSceneTest, TouchZoneSwitches) {
  salvo::TouchZoneController& touch = *field.touchZoneController;
  touch.SetState(false);
  touch.SetActive(false);
  EXPECT_TRUE(view->gameObject().ActiveSelf());
  touch.SetState(true);
  touch.SetActive(false);
  EXPECT_FALSE(view->gameObject().ActiveSelf());
  touch.SetState(false);
  touch.SetActive(true);
  EXPECT_FALSE(view->gameObject().ActiveSelf());
  touch.SetState(true);
  touch.SetActive(true);
  EXPECT_TRUE(view->gameObject().ActiveSelf());

  touch.BlockDrag();
  EXPECT_TRUE(view->BlockDragging());
  touch.Reset();
  EXPECT_FALSE(view->BlockDragging());
  // No remote values: the classic look.
  EXPECT_EQ(raycaster->GetEBall(), salvo::EBall::DEFAULT);
  EXPECT_TRUE(touch.IsView());
}

TEST_F(FieldSceneTest, CannonFollowsTheFirstBallWithinItsRange) {
  CannonView& cannon = *view->Cannon();
  engine::Transform& wrap = cannon.CannonWrap()->transform();
  const float y = wrap.Position().y;
  struct Case {
    float x, expected;
  };
  // The range is -2 to 2: 3.5 is held at 2 and -9 at -2, while -0.7 passes unchanged. The ball's
  // height is ignored. The case that ends at 2 has to stay last, because the muzzle check after
  // the loop relies on it.
  for (Case c : {Case{3.5f, 2.0f}, Case{-0.7f, -0.7f}, Case{-9.0f, -2.0f}, Case{2.0f, 2.0f}}) {
    cannon.SetBallPosition({c.x, -1.0f});
    EXPECT_FLOAT_EQ(wrap.Position().x, c.expected) << c.x;
    EXPECT_FLOAT_EQ(wrap.Position().y, y);
  }
  // The muzzle went along: the next shot starts there.
  EXPECT_FLOAT_EQ(Muzzle().x, 2.0f);
  cannon.ResetCannonWrapPosition();
  EXPECT_FLOAT_EQ(wrap.LocalPosition().x, 0.0f);
  EXPECT_FLOAT_EQ(wrap.Position().y, y);
}

TEST_F(FieldSceneTest, CannonTypesAndTheBallsLabel) {
  CannonView& cannon = *view->Cannon();
  cannon.SetBallsCount(50);
  EXPECT_EQ(cannon.BallsCountLabel()->Text(), "X50");
  cannon.SetCannon(salvo::ECannon::BOMB);
  EXPECT_EQ(cannon.Type(), salvo::ECannon::BOMB);
  // The child is looked up before its object is taken, so a missing one fails the assertion below
  // instead of crashing. The same pointer serves both scale checks, which shows that switching
  // types rescales the body and returns it to exactly 1.
  engine::GameObject* body = view->CannonTransform()->Find("Cannon")
                                 ? &view->CannonTransform()->Find("Cannon")->gameObject()
                                 : nullptr;
  ASSERT_NE(body, nullptr);
  EXPECT_GT(body->transform().LocalScale().x, 1.0f);
  cannon.SetCannon(salvo::ECannon::DEFAULT);
  EXPECT_FLOAT_EQ(body->transform().LocalScale().x, 1.0f);
  ASSERT_NE(cannon.BallsCount(), nullptr);
}

TEST_F(FieldSceneTest, ReleaseFiresAlongTheCannonAndTheBallsComeBack) {
  field.ballSpawner->SetBurst(5);
  engine::PointerEventData data = Toward(70.0f);
  view->OnBeginDrag(data);
  view->OnDrag(data);
  view->OnEndDrag(data);
  ASSERT_EQ(releases, 1);
  // Only one ball of the burst of five is out when the release returns.
  ASSERT_EQ(field.ballSpawner->Balls().size(), 1u);
  engine.Advance(12.0, kFrame);
  // The return is reported once for the whole burst, not once per ball.
  EXPECT_EQ(allGone, 1);
  EXPECT_TRUE(field.ballSpawner->Balls().empty());
}

}  // namespace
}  // namespace fieldtest
