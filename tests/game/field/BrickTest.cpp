/*
 * Drives bricks through ball hits, zone contacts, blasts and early removal in a headless scene,
 * and checks the events, colours, scales and lifetimes that follow. A test makes its bricks with
 * MakeBrick, may subscribe to them with Listen, then steps the engine through HitWithBall, Frame
 * or Run and reads the brick and its views. Bricks listened to in one test share one log, so its
 * entries stand in the order the events were raised. Timings are counted from the hit or the call,
 * and HitWithBall has already run one more frame after the contact when it returns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "field/BaseExplosion.h"
#include "field/BaseParticleView.h"
#include "field/BrickStyleView.h"
#include "field/ExplosionBomb.h"
#include "tests/game/field/FieldFixture.h"

namespace salvo::testing {
namespace {

using engine::Ref;

class BrickTest : public FieldFixture {
 protected:
  // Journals the brick's events in order.
  void Listen(Brick& brick) {
    // The handlers capture the fixture and write to its log, so no brick may raise events after
    // the fixture is gone; TearDown unloads the scene while the log still exists.
    brick.OnBrickDestroyed.Add(engine::HandlerId::Key(this, 1),
                               [this](Brick*) { log.push_back("OnBrickDestroyed"); });
    brick.OnBallHit.Add(engine::HandlerId::Key(this, 2), [this](Brick*, Ball* ball) {
      // A hit reported without a ball gets an entry of its own, so a test that expects plain
      // "OnBallHit" also proves that a ball was passed.
      log.push_back(ball ? "OnBallHit" : "OnBallHit(no ball)");
    });
    brick.OnBrickHitBottom.Add(engine::HandlerId::Key(this, 3), [this](ELostVariant v) {
      log.push_back("OnBrickHitBottom " + std::to_string(static_cast<int>(v)));
    });
    brick.OnChangeWarningDistanceState.Add(engine::HandlerId::Key(this, 4), [this](bool state) {
      log.push_back(std::string("OnChangeWarningDistanceState ") + (state ? "true" : "false"));
    });
  }

  // Asks the brick's own BrickStyleView, so expected colours come from the table the brick itself
  // uses and not from constants repeated here. The result is a reference, so take it while the
  // brick is alive.
  const BrickStyleData& StyleOf(const Brick& brick, int number) {
    return brick.gameObject().GetComponent<BrickStyleView>()->GetBrickStyle(number);
  }

  std::vector<std::string> log;
};

TEST_F(BrickTest, TheBreakingHitReportsTheBreakBeforeTheHitAndRemovesTheBrick) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 1);
  // A Ref turns false once its object is gone, so these two can still be asked after the brick and
  // its text have been destroyed.
  Ref<engine::GameObject> object(brick.gameObject());
  Ref<engine::GameObject> text(brick.Text()->gameObject());
  Listen(brick);

  ASSERT_TRUE(HitWithBall(brick));
  EXPECT_EQ(log, (std::vector<std::string>{"OnBrickDestroyed", "OnBallHit"}));
  EXPECT_EQ(brick.Toughness, 0);
  EXPECT_FALSE(brick.CanDestroy());
  EXPECT_FALSE(text);  // the number went at the end of the hit's frame
  // The object lives on for its particles, but meanwhile it must be neither drawn nor met by
  // another ball.
  EXPECT_FALSE(brick.BrickSprite()->Enabled());
  EXPECT_FALSE(brick.BoxCollider()->InWorld());

  // It waits for its break particles (0.6 s at most) and then goes.
  float wait = brick.ParticleView()->DestroyTime();
  EXPECT_FLOAT_EQ(wait, 0.6f);
  // HitWithBall has used one 0.02 s frame since the hit, so this run ends near 0.52 s and the next
  // near 0.67 s, on either side of the 0.6 s wait.
  Run(wait - 0.1);
  EXPECT_TRUE(object);
  Run(0.15);
  EXPECT_FALSE(object);
}

// A hit squashes the drawn brick for a moment while its collider keeps its size; a break
// swells a pale flash that fades before the brick goes.
TEST_F(BrickTest, AHitSquashesTheDrawnBrickAndABreakFlashes) {
  // Toughness 2 gives one hit that only squashes and a second one that breaks.
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 2);
  BaseParticleView& view = *brick.ParticleView();
  ASSERT_NE(view.HitSquash(), nullptr);
  ASSERT_NE(view.BreakPop(), nullptr);
  // Both are copied before the hit, so that the collider can be compared with its untouched self
  // in the middle of the squash.
  const engine::Vec2 collider = brick.BoxCollider()->Size();
  const engine::Rect bounds = brick.BoxCollider()->Bounds();

  ASSERT_TRUE(HitWithBall(brick));
  // Stops partway through the squash. The later run of a whole SQUASH_TIME passes its end, where
  // the scale must be exactly one again, or repeated hits would leave the brick deformed.
  Run(BaseParticleView::SQUASH_TIME * 0.4);
  EXPECT_LT(view.HitSquash()->LocalScale().y, 0.95f);
  EXPECT_GT(view.HitSquash()->LocalScale().x, 1.0f);
  EXPECT_EQ(brick.BoxCollider()->Size(), collider);
  EXPECT_NEAR(brick.BoxCollider()->Bounds().height, bounds.height, 1e-5f);
  Run(BaseParticleView::SQUASH_TIME);
  EXPECT_EQ(view.HitSquash()->LocalScale(), (engine::Vec2{1.0f, 1.0f}));

  ASSERT_TRUE(HitWithBall(brick));
  ASSERT_EQ(brick.Toughness, 0);
  EXPECT_TRUE(view.BreakPop()->gameObject().ActiveSelf());
  Run(BaseParticleView::POP_TIME * 0.5);
  EXPECT_GT(view.BreakPop()->transform().LocalScale().x, 1.1f);
  EXPECT_LT(view.BreakPop()->Alpha(), 0.7f);
  // Half a POP_TIME and then a whole one take the flash past its end. The brick must still exist
  // at this point, because its view is read right after.
  Run(BaseParticleView::POP_TIME);
  EXPECT_FALSE(view.BreakPop()->gameObject().ActiveSelf());
  EXPECT_EQ(view.HitSquash()->LocalScale(), (engine::Vec2{1.0f, 1.0f}));
}

TEST_F(BrickTest, OnlyBallContactsWhileActiveCount) {
  Brick& idle = MakeBrick(EBrickType::DEFAULT, 3, {-1.0f, 0.0f}, /*active=*/false);
  Brick& counting = MakeBrick(EBrickType::DEFAULT, 3, {1.0f, 0.0f});
  Listen(idle);
  Listen(counting);

  // HitWithBall reports the touch from the ball's side, so true together with an unchanged number
  // means the contact did happen and the brick ignored it.
  ASSERT_TRUE(HitWithBall(idle));
  EXPECT_EQ(idle.Toughness, 3);
  // This object carries a Ball component like the others; only its tag differs, and that is enough
  // for the hit not to count.
  ASSERT_TRUE(HitWithBall(counting, "Untagged"));
  EXPECT_EQ(counting.Toughness, 3);
  EXPECT_TRUE(log.empty());

  ASSERT_TRUE(HitWithBall(counting));
  EXPECT_EQ(counting.Toughness, 2);
  EXPECT_EQ(counting.Text()->Text(), "2");
  EXPECT_EQ(log, (std::vector<std::string>{"OnBallHit"}));

  // Stopping the balls switches counting off again.
  counting.SetIsBricksActive(false);
  ASSERT_TRUE(HitWithBall(counting));
  EXPECT_EQ(counting.Toughness, 2);
  // The log was not cleared, so a size of one means the last hit added nothing to the earlier
  // entry.
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(BrickTest, FallingIntoALowerBandRefreshesTheBodyAndFlashesWithTheNewStyle) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 15);
  // The threshold is the number at which the body next takes a new resting style: 10 for a brick
  // at 15, and 5 once it stands at 10.
  EXPECT_EQ(brick.SpriteChangeThreshold(), 10);
  EXPECT_EQ(brick.BrickSprite()->GetColor(), StyleOf(brick, 15).defaultSprite.color);

  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(HitWithBall(brick));
  ASSERT_EQ(brick.Toughness, 10);
  // The fifth hit reached the threshold: the body rests on the 10..19 style at once.
  EXPECT_EQ(brick.BrickSprite()->GetColor(), StyleOf(brick, 10).defaultSprite.color);
  EXPECT_EQ(brick.SpriteChangeThreshold(), 5);
  EXPECT_EQ(brick.Text()->GetColor(), StyleOf(brick, 10).textColor);

  ASSERT_TRUE(HitWithBall(brick));
  ASSERT_EQ(brick.Toughness, 9);
  const BrickStyleData& nine = StyleOf(brick, 9);
  // Compares addresses, not colours: the style for 9 must be entry 11 of the table itself, not
  // another entry that happens to look alike.
  EXPECT_EQ(&nine, &brick.gameObject().GetComponent<BrickStyleView>()->BrickStyle()[11]);
  // Only one frame has passed since the hit, so the body still shows the flash colour, already
  // that of the new band. The 0.35 s below outlast the flash and leave the resting colour.
  EXPECT_EQ(brick.BrickSprite()->GetColor(), nine.interactionSprite.color);
  EXPECT_EQ(brick.Text()->GetColor(), nine.textColor);
  Run(0.35);
  EXPECT_EQ(brick.BrickSprite()->GetColor(), nine.defaultSprite.color);
}

TEST_F(BrickTest, SmallNumbersFlashAndReturnToTheirRestingLook) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 5);
  // A number counting down to 0 never reaches -1, so at 5 and at 4 no further refresh of the body
  // is due and a hit only flashes.
  EXPECT_EQ(brick.SpriteChangeThreshold(), -1);
  ASSERT_TRUE(HitWithBall(brick));
  EXPECT_EQ(brick.SpriteChangeThreshold(), -1);
  EXPECT_EQ(brick.BrickSprite()->GetColor(), StyleOf(brick, 4).interactionSprite.color);
  // The flash lasts HIT_FLASH_TIME to the frame: it ends on the frame that reaches it.
  const double hit = engine.time.GameTime() - kStep;  // HitWithBall runs a frame past the hit
  // The limit of one second of game time makes a flash that never ends fail the check below
  // instead of hanging the test.
  while (brick.BrickSprite()->GetColor() == StyleOf(brick, 4).interactionSprite.color &&
         engine.time.GameTime() < hit + 1.0)
    engine.Frame(kStep);
  // The tolerance is far smaller than a frame, so this holds only while HIT_FLASH_TIME is a whole
  // number of kStep frames; changing either one can break it.
  EXPECT_NEAR(engine.time.GameTime() - hit, Brick::HIT_FLASH_TIME, 1e-4);
  EXPECT_EQ(brick.BrickSprite()->GetColor(), StyleOf(brick, 4).defaultSprite.color);
}

// The break's particles take the look of the number the brick broke at, not the one it came
// with.
TEST_F(BrickTest, TheBreakParticlesTakeTheLookOfTheLastNumber) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 60);
  const engine::Color broken = StyleOf(brick, 0).material.color;
  // If both numbers had the same colour, the loop below would pass even for particles that kept
  // the look of 60.
  ASSERT_NE(StyleOf(brick, 60).material.color, broken);
  // Written straight to the field, without TryUpdateSprite, so the brick jumps from 60 to its last
  // hit. The particles therefore have to pick up their style at the break itself.
  brick.Toughness = 1;
  ASSERT_TRUE(HitWithBall(brick));
  ASSERT_EQ(brick.Toughness, 0);
  const auto& systems = brick.ParticleView()->ParticleSystemDestroySystems();
  ASSERT_FALSE(systems.empty());
  for (const auto& system : systems) {
    ASSERT_TRUE(system);
    EXPECT_EQ(system->StartColor(), broken);
  }
}

TEST_F(BrickTest, ABrickBlownAwayDuringItsFlashKeepsTheBlownAwayLook) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 9);
  ASSERT_TRUE(HitWithBall(brick));
  // The hit's return to the resting look is still pending here. It must not repaint the brick when
  // it comes due.
  brick.PlayAnimationDestroy(0.5f);
  const engine::Color blown = brick.BrickSprite()->GetColor();
  Run(0.35);  // past the flash, before the brick is gone
  EXPECT_EQ(brick.BrickSprite()->GetColor(), blown);
}

TEST_F(BrickTest, TryUpdateSpriteFollowsANumberChangedFromOutside) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 60);
  EXPECT_EQ(brick.SpriteChangeThreshold(), 50);
  brick.Toughness = 30;  // the halving ability
  // 30 lies below the stored threshold of 50, so the body takes the style for 30 and the threshold
  // moves on to 20.
  brick.TryUpdateSprite();
  EXPECT_EQ(brick.SpriteChangeThreshold(), 20);
  EXPECT_EQ(brick.BrickSprite()->GetColor(), StyleOf(brick, 30).defaultSprite.color);
  brick.Toughness = 25;  // above the new threshold: nothing happens
  brick.TryUpdateSprite();
  EXPECT_EQ(brick.SpriteChangeThreshold(), 20);
}

TEST_F(BrickTest, LossLinesAndZonesRaiseTheirEvents) {
  // The two lists are the whole log expected after the brick enters the zone and after the zone is
  // switched off; an empty list means that no event may be raised.
  struct Case {
    const char* tag;
    std::vector<std::string> onEnter;
    std::vector<std::string> onExit;
  };
  // The 1 after OnBrickHitBottom is the ELostVariant written as an integer by Listen. The
  // "warningBlock" row raises no event, yet it differs from "Untagged" in showing the warning
  // frame.
  const std::vector<Case> cases = {
      {"sceneEnd", {"OnBrickHitBottom 1"}, {}},
      {"sceneEndCommon", {"OnBrickHitBottom 1"}, {}},
      {"distanceZone",
       {"OnChangeWarningDistanceState true"},
       {"OnChangeWarningDistanceState false"}},
      {"warningBlock", {}, {}},
      {"Untagged", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    log.clear();
    Brick& brick = MakeBrick(EBrickType::DEFAULT, 4, {0.0f, 2.0f});
    Listen(brick);
    // The zone spans y from -0.5 to 0.5, so the brick is clear of it at 2 and has its centre
    // inside it at 0.2.
    engine::GameObject& zone = MakeZone(c.tag, {0.0f, 0.0f}, {4.0f, 1.0f});
    engine.Frame(kStep);
    EXPECT_TRUE(log.empty());
    brick.transform().SetPosition({0.0f, 0.2f});  // the panel rose under it
    engine.Frame(kStep);
    EXPECT_EQ(log, c.onEnter);
    const bool warning = std::string(c.tag) == "warningBlock";
    EXPECT_EQ(brick.WarningFrame()->gameObject().ActiveSelf(), warning);
    EXPECT_EQ(brick.IsWarningFramePlaying(), warning);
    log.clear();
    zone.SetActive(false);  // the zones go off while the panel moves
    engine.Frame(kStep);
    // Switching a trigger off has to count as leaving it, or the brick would keep its warning
    // after the zone is gone.
    EXPECT_EQ(log, c.onExit);
    EXPECT_FALSE(brick.WarningFrame()->gameObject().ActiveSelf());
    EXPECT_FALSE(brick.IsWarningFramePlaying());
    // Each row puts its zone in the same place, so this one and its brick must be gone before the
    // next row starts.
    scene.Destroy(&zone);
    scene.Destroy(&brick.gameObject());
    engine.Frame(kStep);
  }
}

TEST_F(BrickTest, TheWarningFramePulsesWhileTheGameIsFrozen) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 4, {0.0f, 0.0f});
  MakeZone("warningBlock", {0.0f, 0.0f}, {2.0f, 2.0f});
  engine.Frame(kStep);
  ASSERT_TRUE(brick.IsWarningFramePlaying());
  engine.time.SetTimeScale(0.0f);
  engine::SpriteRenderer& frame = *brick.WarningFrame();
  // One leg of the pulse lasts 1.2 s, from 1 down to 0.1, and the next climbs back. After 0.6 s of
  // the third leg the alpha is midway, (1 + 0.1) / 2 = 0.55. All of it passes at time scale 0, so
  // the pulse cannot depend on game time.
  Run(1.2);
  EXPECT_NEAR(frame.Alpha(), 0.1f, 0.05f);
  Run(1.2);
  EXPECT_NEAR(frame.Alpha(), 1.0f, 0.05f);
  Run(0.6);  // it loops: half way down again
  EXPECT_NEAR(frame.Alpha(), 0.55f, 0.05f);
}

TEST_F(BrickTest, BlownAwayBricksShrinkTurnRedAndReportOnce) {
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 7);
  Ref<engine::GameObject> object(brick.gameObject());
  Listen(brick);
  brick.PlayAnimationDestroy(0.5f);
  // No frame has run since the call, so the report, the disabled collider and the plain red look
  // must all be in place when PlayAnimationDestroy returns.
  EXPECT_EQ(log, (std::vector<std::string>{"OnBrickDestroyed"}));
  EXPECT_FALSE(brick.BoxCollider()->Enabled());
  EXPECT_EQ(brick.BrickSprite()->GetColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(brick.BrickSprite()->SortingOrder(), 1);
  EXPECT_EQ(brick.BrickSprite()->GetSprite(),
            brick.gameObject().GetComponent<BrickStyleView>()->WhiteSprite().sprite);

  // A second break from a chain of explosions does not report again.
  brick.PlayAnimationDestroy(0.5f);
  brick.PlayDestroy();
  EXPECT_EQ(log.size(), 1u);

  auto* breakSystem = brick.ParticleView()->ParticleSystemDestroySystems().front().Get();
  // The runs add up to 0.2, 0.3, 0.4 and 0.55 s of a 0.5 s animation. The burst is due at 0.25 s,
  // between the first two; at 0.4 s a steady shrink leaves 1 - 0.4 / 0.5 = 0.2 of the size; at
  // 0.55 s the object is gone.
  Run(0.2);
  EXPECT_EQ(breakSystem->ParticleCount(), 0);
  Run(0.1);  // half-way: the break burst
  EXPECT_GT(breakSystem->ParticleCount(), 0);
  Run(0.1);
  ASSERT_TRUE(object);
  EXPECT_NEAR(brick.transform().LocalScale().x, 0.2f, 0.05f);
  Run(0.15);
  EXPECT_FALSE(object);
}

TEST_F(BrickTest, PendingFlashesTimersAndPulsesOutliveNothing) {
  // A flashing, pulsing, breaking brick whose object is taken away early: every delayed call
  // it left behind must find it gone and do nothing.
  Brick& flashing = MakeBrick(EBrickType::DEFAULT, 9, {-1.0f, 0.0f});
  Brick& blown = MakeBrick(EBrickType::EXPLOSION_CIRCLE_R1, 9, {1.0f, 0.0f});
  // Four units wide around the origin, the zone covers both bricks, at -1 and at 1.
  MakeZone("warningBlock", {0.0f, 0.0f}, {4.0f, 2.0f});
  engine.Frame(kStep);
  ASSERT_TRUE(flashing.IsWarningFramePlaying());
  ASSERT_TRUE(HitWithBall(flashing));
  blown.PlayAnimationDestroy(0.5f);
  Ref<engine::GameObject> a(flashing.gameObject()), b(blown.gameObject());
  scene.Destroy(&flashing.gameObject());
  scene.Destroy(&blown.gameObject());
  // The frozen half second gives delays on unscaled time their chance to fire, and the 1.5 s after
  // it do the same for those on game time.
  engine.time.SetTimeScale(0.0f);
  Run(0.5);
  engine.time.SetTimeScale(1.0f);
  Run(1.5);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
  // Tweens are counted for the whole engine, so even one left behind by either brick would show
  // here.
  EXPECT_EQ(engine.tweens.Count(), 0u);
}

TEST_F(BrickTest, WithoutATimerServiceTheBrickHostsItsOwnDelays) {
  // Removed at once and before the brick is made, so the brick never has the service at hand. The
  // fixture's coroutineManager must not be used after this.
  scene.DestroyImmediate(&coroutineManager->gameObject());
  Brick& brick = MakeBrick(EBrickType::DEFAULT, 1);
  Ref<engine::GameObject> object(brick.gameObject());
  brick.PlayDestroy();
  Run(0.7);
  EXPECT_FALSE(object);
}

TEST_F(BrickTest, SpecialBricksShowTheirMarkerAndHideItWhenTheyBreak) {
  Brick& row = MakeBrick(EBrickType::EXPLOSION_HORIZONTAL, 3);
  BaseExplosion* marker = row.Explosion();
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->Type(), EBrickType::EXPLOSION_HORIZONTAL);
  EXPECT_TRUE(marker->IsAnimating());
  EXPECT_TRUE(marker->Icon()->gameObject().ActiveSelf());
  Run(0.5);  // the idle pulse grows the icon towards 1.2
  EXPECT_NEAR(marker->Icon()->transform().LocalScale().x, 1.2f, 0.05f);
  row.PlayDestroy();
  // No frame runs between the break and this check: PlayDestroy itself has to hide the icon.
  EXPECT_FALSE(marker->Icon()->gameObject().ActiveSelf());
  EXPECT_EQ(MakeBrick(EBrickType::DEFAULT, 3).Explosion(), nullptr);
}

TEST_F(BrickTest, TheRadiusBrickBurstsARingThatFadesAfterHalfASecond) {
  Brick& bomb = MakeBrick(EBrickType::EXPLOSION_CIRCLE_R1, 2);
  // The ring is reached through ExplosionBomb, so a null result here means the template gave the
  // brick another kind of marker.
  auto* explosion = dynamic_cast<ExplosionBomb*>(bomb.Explosion());
  ASSERT_NE(explosion, nullptr);
  engine::GameObject& pulse = explosion->Pulse()->gameObject();
  EXPECT_FALSE(pulse.ActiveSelf());
  bomb.PlayDestroy();
  EXPECT_FALSE(explosion->Icon()->gameObject().ActiveSelf());
  EXPECT_TRUE(pulse.ActiveSelf());
  // 0.3 s is inside the ring's half second and the total of 0.55 s is past it. The ring is still
  // read then, so the brick's object has to outlast it.
  Run(0.3);
  EXPECT_TRUE(pulse.ActiveSelf());
  EXPECT_GT(pulse.transform().LocalScale().x, 0.2f);
  Run(0.25);
  EXPECT_FALSE(pulse.ActiveSelf());
}

TEST_F(BrickTest, SpecialBreakParticlesKeepTheirOwnColourHitParticlesTakeTheStyle) {
  Brick& special = MakeBrick(EBrickType::EXPLOSION_VERTICAL, 25);
  BaseParticleView& view = *special.ParticleView();
  engine::ParticleSystem& hit = *view.ParticleSystemHitSystems().front();
  engine::ParticleSystem& shatter = *view.ParticleSystemDestroySystems().front();
  const engine::Color own = shatter.StartColor();
  const Material& style = StyleOf(special, 25).material;
  EXPECT_NE(hit.StartColor(), style.color);  // set up with the template's colours
  special.PlayHit();
  EXPECT_EQ(hit.StartColor(), style.color);
  // With equal colours, the check after PlayDestroy could not tell a colour that was kept from one
  // taken from the style.
  EXPECT_NE(own, style.color);
  special.PlayDestroy();
  EXPECT_EQ(shatter.StartColor(), own);
  EXPECT_GT(shatter.ParticleCount(), 0);

  Brick& plain = MakeBrick(EBrickType::DEFAULT, 25, {1.0f, 0.0f});
  engine::ParticleSystem& plainShatter = *plain.ParticleView()->ParticleSystemDestroySystems()[0];
  // This brick has been neither hit nor broken, so its break particles must have received the
  // style of 25 while it was being made.
  EXPECT_EQ(plainShatter.StartColor(), StyleOf(plain, 25).material.color);
}

TEST_F(BrickTest, EveryKindHasATemplateTheCatalogueCanCapture) {
  std::vector<BrickType> table = bricks.Table();
  ASSERT_EQ(table.size(), 8u);
  for (const BrickType& row : table) {
    SCOPED_TRACE(static_cast<int>(row.brickType));
    engine::GameObject& object = row.brick.Instantiate(scene, engine::Vec2{0.4f, -0.8f}, 0.0f);
    const BrickSource* source = object.GetComponent<BrickSource>();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->BrickType(), row.brickType);
    // The copy comes straight from the template, without MakeBrick, so no number has been set and
    // the default must be read back.
    EXPECT_EQ(source->CapturedToughness(), Brick::DEFAULT_TOUGHNESS);
    EXPECT_EQ(source->CapturedTransform().Position(), (engine::Vec2{0.4f, -0.8f}));
    EXPECT_EQ(source->CapturedMoving() != nullptr, row.brickType == EBrickType::MOVING);
    EXPECT_EQ(object.GetComponent<BrickStyleView>()->BrickStyle().size(), 15u);
    EXPECT_EQ(object.Layer(), PhysicsLayers::BRICK);
    // Relies on the order of EBrickType: a new kind without an explosion has to stand before
    // EXPLOSION_HORIZONTAL, or this check fails for it.
    const bool special = row.brickType >= EBrickType::EXPLOSION_HORIZONTAL;
    EXPECT_EQ(object.GetComponent<Brick>()->Explosion() != nullptr, special);
  }
}

}  // namespace
}  // namespace salvo::testing
