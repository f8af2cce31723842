// The brick field: spawning a level's bricks and obstacles from its records at their pace, and
// the row, column and radius rules, run as the scene mediator runs them.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "content/GameDatabaseController.h"
#include "content/LevelBricksMapper.h"
#include "content/LevelsPrefabsDatabase.h"
#include "engine/Engine.h"
#include "field/Brick.h"
#include "field/BricksController.h"
#include "field/DynamicObject.h"
#include "field/Moving.h"
#include "field/SpawnerBrickController.h"
#include "scenes/BrickTemplates.h"
#include "scenes/ObstacleTemplates.h"
#include "services/RemoteConfigsManager.h"
#include "services/RemoteServiceManager.h"
#include "support/FakeRemoteConfigService.h"
#include "util/CoroutineManager.h"

namespace salvo {
namespace {

// The side of one field cell in world units. The templates are built with it and the rule handler
// passes it on as the cell size, so positions given in multiples of it sit exactly one cell apart.
constexpr float BLOCK = 0.432f;
constexpr float TIME_TO_SPAWN = 0.015f;
// One millisecond per frame, well below the 0.015 s spawn interval, so a test can stop between two
// placements and count the bricks there.
constexpr float DT = 0.001f;

BrickInStorage Record(EBrickType type, float x, float y, int toughness = 5) {
  return BrickInStorage(type, {x, y, 0.0f}, Quat(), toughness);
}

// A field wired as the game scene wires it, with the real brick and obstacle templates, and a
// stand-in for the mediator's part: remove a broken brick from the live list, then apply its
// rule.
class BrickFieldTest : public ::testing::Test {
 protected:
  // Wires the parts to each other, then subscribes to the spawner. The subscriptions have to be in
  // place before any level is spawned, because the start event and the first brick come inside
  // UpdateLevelBricks itself.
  BrickFieldTest() {
    database.SetBrickTypes(brickTemplates.Table());
    database.SetDynamicObjectTypes(obstacleTemplates.Table());
    mapper.SetGameDatabaseController(&catalogue);
    catalogue.Setup(&prefabs, &database, &content, &mapper, nullptr);
    remoteConfigs.SetRemoteServiceManager(&remoteService);
    spawner.Setup(&catalogue, &remoteConfigs, &coroutines, &bricksParent.transform());
    // Runs once for each reported break and can re-enter itself: the rule may break further
    // bricks, whose events arrive here before the outer call returns. The brick is therefore
    // counted and put in the order list before the rule runs, so the order shows when each break
    // began, not when its chain ended.
    spawner.OnBrickDestroyed.Add(engine::HandlerId::Key(this), [this](Brick* brick) {
      ++destroyed[brick];
      order.push_back(brick);
      // The brick leaves the live list first, so the rule looks only at the others. In a chain, a
      // nested break shortens this same list while an outer rule is still at work.
      std::erase_if(spawner.LevelBricks(),
                    [brick](const engine::Ref<Brick>& live) { return live == brick; });
      rules.OnBrickDestroy(spawner.LevelBricks(), brick, BLOCK);
    });
    spawner.OnStartSpawnedBricks.Add(engine::HandlerId::Key(this, 1), [this] { ++started; });
    spawner.OnFinishSpawnedBricks.Add(engine::HandlerId::Key(this, 2), [this] {
      ++finished;
      // Game time rather than a frame count, so it can be compared with the spawn schedule in
      // seconds.
      finishedAt = static_cast<float>(engine.time.GameTime());
    });
  }

  // Levels are numbered from 1 in the order they are added: the first call makes level 1, the
  // second level 2. A test that depends on a level's number must add the levels before it. Without
  // obstacles the shorter record constructor is used.
  void AddLevel(std::vector<BrickInStorage> bricks, std::vector<DynamicInStorage> obstacles = {}) {
    const int id = static_cast<int>(database.Levels().size()) + 1;
    if (obstacles.empty())
      database.AddLevel(LevelBricksInStorage(id, std::move(bricks)));
    else
      database.AddLevel(LevelBricksInStorage(id, std::move(bricks), std::move(obstacles)));
  }

  // Spawns level `level` and lets it finish.
  void Spawn(int level = 1) {
    spawner.UpdateLevelBricks(level, TIME_TO_SPAWN);
    // Two seconds cover the spawn and the one-second wait after the last brick. At 0.015 s a brick
    // that is enough for 67 bricks (the last at 0.99 s, finished at 1.99 s); a larger level needs
    // a longer advance.
    engine.Advance(2.0, DT);
  }

  // Finds a live brick by its place, or null if there is none. The tolerance of 0.0001 is far
  // below the closest spacing used here, 0.0099, so neighbours are not mixed up. Broken bricks
  // have left the list, so look them up before the break.
  Brick* At(float x, float y) {
    for (const auto& brick : spawner.LevelBricks())
      if (brick && engine::Vec2::Distance(brick->transform().Position(), {x, y}) < 1e-4f)
        return brick.Get();
    return nullptr;
  }

  // Members are built in the order they are declared: the engine comes first because the scene,
  // the templates and the components on the host object all need it, and it is destroyed after the
  // members below it.
  engine::Engine engine;
  engine::Scene& scene = engine.CreateScene("game");
  engine::GameObject& host = scene.CreateObject("field");
  engine::GameObject& bricksParent = scene.CreateObject("Bricks");
  BrickTemplates brickTemplates{engine.graphics, BLOCK};
  ObstacleTemplates obstacleTemplates{engine.graphics, BLOCK};
  LevelsPrefabsDatabase prefabs;
  LevelsBricksDatabase database;
  LevelsContentDatabase content;
  // The test keeps its own share of the fake service, so it can change a remote value after the
  // manager has been given it.
  std::shared_ptr<testing::FakeRemoteConfigService> service =
      std::make_shared<testing::FakeRemoteConfigService>();
  RemoteServiceManager& remoteService = host.AddComponent<RemoteServiceManager>(service);
  RemoteConfigsManager& remoteConfigs = host.AddComponent<RemoteConfigsManager>();
  CoroutineManager& coroutines = host.AddComponent<CoroutineManager>();
  LevelBricksMapper& mapper = host.AddComponent<LevelBricksMapper>();
  GameDatabaseController& catalogue = host.AddComponent<GameDatabaseController>();
  SpawnerBrickController& spawner = host.AddComponent<SpawnerBrickController>();
  BricksController& rules = host.AddComponent<BricksController>();
  // Breaks reported per brick. Indexing with [] adds a zero entry for an unknown brick, so checks
  // that a brick did not break use count() and leave the map's size meaningful.
  std::map<Brick*, int> destroyed;
  std::vector<Brick*> order;  // breaks as reported
  int started = 0;
  int finished = 0;
  // Stays negative until the finish event fires, which no real game time can be.
  float finishedAt = -1.0f;
};

TEST_F(BrickFieldTest, FortyBricksAppearEveryIntervalAndFinishOneSecondAfterTheLast) {
  std::vector<BrickInStorage> bricks;
  for (int i = 0; i < 40; ++i)
    bricks.push_back(Record(EBrickType::DEFAULT, (i % 10 - 5) * BLOCK, (i / 10) * BLOCK, i + 1));
  AddLevel(bricks);

  // The checks below run before any frame, so they see only what this call does by itself.
  spawner.UpdateLevelBricks(1, TIME_TO_SPAWN);
  // The first brick is placed at once, brick k at k x 0.015 s: the last at 0.585 s.
  EXPECT_EQ(started, 1);
  EXPECT_EQ(spawner.LevelBricksCount(), 1);
  // Stops between the last two placements: brick 38 came at 0.570 s and brick 39 is due at 0.585
  // s, so 39 are live. The next 0.003 s reach 0.5865 s and bring the fortieth.
  engine.Advance(0.5835, DT);
  EXPECT_EQ(spawner.LevelBricksCount(), 39);
  engine.Advance(0.003, DT);
  EXPECT_EQ(spawner.LevelBricksCount(), 40);
  // Finished one second after the last brick, when every brick has settled at rest size.
  engine.Advance(0.996, DT);
  // The clock is at 1.5825 s, just short of the 1.585 s due; the next 0.004 s carry it to 1.5865
  // s, past it.
  EXPECT_EQ(finished, 0);
  engine.Advance(0.004, DT);
  EXPECT_EQ(finished, 1);
  EXPECT_NEAR(finishedAt, 1.585f, 0.002f);
  for (const auto& brick : spawner.LevelBricks()) {
    EXPECT_NEAR(brick->transform().LocalScale().x, SpawnerBrickController::REST_SCALE, 1e-4f);
    EXPECT_FALSE(brick->IsBricksActive()) << "contacts count only once a shot starts";
  }
  // Records are placed in list order with their numbers.
  EXPECT_EQ(spawner.LevelBricks().front()->Toughness, 1);
  EXPECT_EQ(spawner.LevelBricks().back()->Toughness, 40);
  // A further second shows that the finish event does not repeat.
  engine.Advance(1.0, DT);
  EXPECT_EQ(finished, 1);
}

TEST_F(BrickFieldTest, ANewBrickStartsSmallWithItsNumberUprightAndHearsOnlyEarlierSubscribers) {
  BrickInStorage turned(EBrickType::DEFAULT, {0.0f, 0.0f, 0.0f}, Quat::FromZDegrees(45.0f), 9);
  AddLevel({turned, Record(EBrickType::DEFAULT, BLOCK, 0.0f)});
  int early = 0, late = 0;
  spawner.OnBallHit.Add(engine::HandlerId::Key(&early), [&](Brick*, Ball*) { ++early; });
  // The first brick is placed inside this call, between the two subscriptions. It is given the
  // handlers known at that moment, so the early one hears its hits and the late one does not.
  spawner.UpdateLevelBricks(1, TIME_TO_SPAWN);
  spawner.OnBallHit.Add(engine::HandlerId::Key(&late), [&](Brick*, Ball*) { ++late; });

  Brick* first = spawner.LevelBricks()[0].Get();
  EXPECT_FLOAT_EQ(first->transform().LocalScale().x, SpawnerBrickController::START_SCALE);
  EXPECT_NEAR(first->transform().Rotation(), 45.0f, 1e-3f);
  ASSERT_TRUE(first->Text());
  // The brick is turned by 45 degrees while its number stays at 0, so the number can be read on a
  // turned brick.
  EXPECT_NEAR(first->Text()->transform().Rotation(), 0.0f, 1e-3f);
  EXPECT_EQ(first->transform().Parent(), &bricksParent.transform());
  // The brick's own event is raised by hand, without a ball; both handlers ignore their arguments,
  // so the null is never used.
  first->OnBallHit.Invoke(first, nullptr);
  EXPECT_EQ(early, 1);
  EXPECT_EQ(late, 0);
}

// With a single brick, placed at 0 s, the spawn finishes at 1.0 s. The checks at 0.9 s and 1.1 s
// lie on either side of that: until then the mover has no waypoints and stands still.
TEST_F(BrickFieldTest, MovingBricksStartOnlyWhenTheSpawnFinishes) {
  BrickInStorage mover = Record(EBrickType::MOVING, 0.0f, 0.0f);
  mover.SetMovingValue({{0.0f, 0.0f, 0.0f}, {2.0f * BLOCK, 0.0f, 0.0f}}, 2.0f, false, true, false);
  AddLevel({mover});
  spawner.UpdateLevelBricks(1, TIME_TO_SPAWN);
  Brick* brick = spawner.LevelBricks()[0].Get();
  ASSERT_TRUE(brick->Moving());
  engine.Advance(0.9, DT);
  EXPECT_TRUE(brick->Moving()->Waypoints().empty());
  EXPECT_FLOAT_EQ(brick->transform().Position().x, 0.0f);
  engine.Advance(0.2, DT);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(brick->Moving()->Waypoints().size(), 2u);
  EXPECT_FLOAT_EQ(brick->Moving()->MoveSpeed(), 2.0f);
  engine.Advance(0.2, DT);
  EXPECT_GT(brick->transform().Position().x, 0.1f);
  // The record keeps its own path for the next play.
  EXPECT_EQ(database.GetLevel(1)->bricks[0].waypoints->size(), 2u);
}

TEST_F(BrickFieldTest, ObstaclesArePlacedAlongsideExceptOnLevelTwoWithoutMills) {
  const DynamicInStorage mill(EDynamicType::MILL, 60.0f, false, {BLOCK, BLOCK, 0.0f},
                              Quat::FromZDegrees(30.0f));
  const DynamicInStorage spinner(EDynamicType::SPINNER, 40.0f, true, {-BLOCK, BLOCK, 0.0f}, Quat());
  AddLevel({Record(EBrickType::DEFAULT, 0, 0)}, {mill, spinner});
  AddLevel({Record(EBrickType::DEFAULT, 0, 0)}, {mill});

  // Obstacles follow the same pace as bricks: the first is placed at once and the second after
  // 0.015 s, so it is there when 0.02 s have passed.
  spawner.UpdateLevelBricks(1, TIME_TO_SPAWN);
  EXPECT_EQ(spawner.DynamicObjects().size(), 1u);
  engine.Advance(0.02, DT);
  ASSERT_EQ(spawner.DynamicObjects().size(), 2u);
  DynamicObject* first = spawner.DynamicObjects()[0].Get();
  EXPECT_EQ(first->DynamicType(), EDynamicType::MILL);
  EXPECT_FLOAT_EQ(first->Speed(), 60.0f);
  EXPECT_FALSE(first->Right());
  EXPECT_NEAR(first->transform().Position().x, BLOCK, 1e-5f);
  EXPECT_EQ(first->transform().Parent(), &bricksParent.transform());

  // Level 2 has its mills only while the remote switch is on.
  for (bool millsOn : {false, true}) {
    // The fake's value is changed first and then read into the manager by SetupRemoteValues, so
    // the spawn that follows sees the new setting.
    service->booleans[RemoteConfigsManager::IS_MILLS_LEVEL_2_KEY] = millsOn;
    remoteConfigs.SetupRemoteValues();
    // Empties the live lists before the next spawn, so the counts below belong to this pass alone
    // and not to level 1 or the pass before.
    rules.DestroyPrevLevelObjects(spawner.LevelBricks(), spawner.DynamicObjects());
    spawner.UpdateLevelBricks(2, TIME_TO_SPAWN);
    EXPECT_EQ(spawner.DynamicObjects().size(), millsOn ? 1u : 0u) << "mills on: " << millsOn;
    EXPECT_EQ(spawner.LevelBricksCount(), 1);
  }
}

TEST_F(BrickFieldTest, StoppingHalfWayLeavesWhatIsPlacedAndNeverFinishes) {
  std::vector<BrickInStorage> bricks;
  for (int i = 0; i < 10; ++i)
    bricks.push_back(Record(EBrickType::DEFAULT, (i - 5) * BLOCK, 0.0f));
  AddLevel(bricks);
  spawner.UpdateLevelBricks(1, TIME_TO_SPAWN);
  // Placements fall at 0, 0.015, 0.030 and 0.045 s, so four bricks stand when the spawn is
  // stopped. Left running, all ten would be placed by 0.135 s and the level finished at 1.135 s,
  // well within the two seconds that follow.
  engine.Advance(0.0455, DT);
  spawner.StopSpawnPrevLevelObjects();
  engine.Advance(2.0, DT);
  EXPECT_EQ(spawner.LevelBricksCount(), 4);
  EXPECT_EQ(finished, 0);
  // Clearing destroys what was placed, at the end of the frame, without a break event.
  rules.DestroyPrevLevelObjects(spawner.LevelBricks(), spawner.DynamicObjects());
  EXPECT_EQ(spawner.LevelBricksCount(), 0);
  // The list is empty straight after the call, but the objects remain children of the parent until
  // a frame has run.
  engine.Frame(DT);
  EXPECT_EQ(bricksParent.transform().ChildCount(), 0);
  EXPECT_TRUE(destroyed.empty());
}

// The start event still fires, but there is no last brick for the finish to follow. Spawn waits
// two seconds, twice the usual delay, so the finish is absent and not merely late.
TEST_F(BrickFieldTest, ALevelWithoutBricksNeverFinishes) {
  AddLevel({});
  Spawn();
  EXPECT_EQ(started, 1);
  EXPECT_EQ(finished, 0);
}

TEST_F(BrickFieldTest, CollidersCountContactsOnlyWhileActive) {
  AddLevel({Record(EBrickType::DEFAULT, 0, 0), Record(EBrickType::DEFAULT, BLOCK, 0)});
  Spawn();
  spawner.ActiveBricksCollider();
  for (const auto& brick : spawner.LevelBricks())
    EXPECT_TRUE(brick->IsBricksActive());
  spawner.DisableBricksCollider();
  for (const auto& brick : spawner.LevelBricks())
    EXPECT_FALSE(brick->IsBricksActive());
}

// Which of the bricks around a breaking special brick go with it.
struct RuleCase {
  const char* name;
  EBrickType kind;
  std::vector<engine::Vec2> broken;  // besides the centre at (0, 3)
  std::vector<engine::Vec2> spared;
};

// gtest finds this function through the namespace of RuleCase, so the two must stay in the same
// one.
void PrintTo(const RuleCase& c, std::ostream* os) {
  *os << c.name;
}

// The fixture already derives from gtest's Test, so only the parameter interface is added; that is
// what provides GetParam.
class NeighbourRuleTest : public BrickFieldTest, public ::testing::WithParamInterface<RuleCase> {};

// Spawns the special brick at (0, 3) with plain bricks around it, breaks it and compares the
// reports with the two lists. The brick pointers are collected beforehand, since At searches only
// the live list.
TEST_P(NeighbourRuleTest, BreaksExactlyItsNeighbours) {
  const RuleCase& rule = GetParam();
  std::vector<BrickInStorage> bricks{Record(rule.kind, 0.0f, 3.0f)};
  for (engine::Vec2 p : rule.broken)
    bricks.push_back(Record(EBrickType::DEFAULT, p.x, p.y));
  for (engine::Vec2 p : rule.spared)
    bricks.push_back(Record(EBrickType::DEFAULT, p.x, p.y));
  AddLevel(bricks);
  Spawn();
  ASSERT_EQ(spawner.LevelBricksCount(), static_cast<int>(bricks.size()));
  Brick* center = At(0.0f, 3.0f);
  std::vector<Brick*> expectBroken, expectSpared;
  for (engine::Vec2 p : rule.broken)
    expectBroken.push_back(At(p.x, p.y));
  for (engine::Vec2 p : rule.spared)
    expectSpared.push_back(At(p.x, p.y));

  // The break is reported and its rule applied within this call, so the results are checked
  // without running a frame.
  center->PlayDestroy();
  EXPECT_EQ(destroyed[center], 1);
  for (Brick* brick : expectBroken)
    EXPECT_EQ(destroyed[brick], 1) << "brick at " << brick->transform().Position().x << ", "
                                   << brick->transform().Position().y;
  for (Brick* brick : expectSpared) {
    EXPECT_EQ(destroyed.count(brick), 0u) << "brick at " << brick->transform().Position().x << ", "
                                          << brick->transform().Position().y;
    EXPECT_TRUE(brick->CanDestroy());
  }
  // The centre and its broken neighbours have left the list, so only the spared bricks remain.
  EXPECT_EQ(spawner.LevelBricksCount(), static_cast<int>(rule.spared.size()));
}

const float DIAGONAL = BLOCK;  // one cell along both axes: about 0.611 away
// The positions sit close to each limit on both sides. In a row, a brick 0.1 off breaks and one
// 0.11 off is spared, however far along the row it is. For the radius the limit is 0.432 + 0.01 =
// 0.442: 0.4419 breaks, while 0.4421 and the diagonal at 0.611 are spared. Case names become part
// of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Kinds, NeighbourRuleTest,
    ::testing::Values(
        // The row tolerance is 0.1 world units, inclusive.
        RuleCase{"Row",
                 EBrickType::EXPLOSION_HORIZONTAL,
                 {{-1.0f, 2.95f}, {2.0f, 3.05f}, {1.0f, 3.1f}},
                 {{1.5f, 3.11f}, {0.0f, 2.5f}}},
        RuleCase{"Column",
                 EBrickType::EXPLOSION_VERTICAL,
                 {{0.05f, 1.0f}, {-0.1f, 4.0f}},
                 {{0.11f, 2.0f}, {1.0f, 3.0f}}},
        RuleCase{"RowAndColumn",
                 EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL,
                 {{1.0f, 3.0f}, {0.0f, 1.0f}},
                 {{1.0f, 1.0f}}},
        // One cell: the four direct neighbours, not the diagonals; OVERSIGHT widens the reach.
        RuleCase{"Radius",
                 EBrickType::EXPLOSION_CIRCLE_R1,
                 {{BLOCK, 3.0f},
                  {-BLOCK, 3.0f},
                  {0.0f, 3.0f + BLOCK},
                  {0.0f, 3.0f - BLOCK},
                  {0.0f, 3.0f + BLOCK + 0.0099f}},
                 {{DIAGONAL, 3.0f + DIAGONAL}, {0.0f, 3.0f - BLOCK - 0.0101f}}},
        RuleCase{"Plain", EBrickType::DEFAULT, {}, {{BLOCK, 3.0f}, {0.0f, 3.0f + BLOCK}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(BrickFieldTest, ABombBreaksEverythingWithinThreeCellsAndTheOversight) {
  const float reach = 3.0f * BLOCK + BricksController::OVERSIGHT;  // 1.306
  AddLevel({Record(EBrickType::DEFAULT, reach - 0.001f, 0.0f),
            Record(EBrickType::DEFAULT, 0.0f, -(reach - 0.001f)),
            Record(EBrickType::DEFAULT, reach + 0.002f, 0.0f)});
  Spawn();
  // Left at the origin, so each brick's distance from the ball is simply its one non-zero
  // coordinate.
  engine::GameObject& ball = scene.CreateObject("ball");
  // The radius passed is three cells, 1.296, without the oversight, which the rule adds itself:
  // the bricks at 1.305 break and the one at 1.308 stays.
  rules.DestroyBricksInRadius(spawner.LevelBricks(), ball.transform(), 3.0f * BLOCK);
  EXPECT_EQ(destroyed.size(), 2u);
  EXPECT_EQ(spawner.LevelBricksCount(), 1);
  EXPECT_NEAR(spawner.LevelBricks()[0]->transform().Position().x, reach + 0.002f, 1e-5f);
}

TEST_F(BrickFieldTest, TwoRowBricksChainDepthFirstAndEveryBrickReportsOnce) {
  // Row y = 0: a row brick, a plain brick, a second row brick; the second one's row is the
  // same, so its rule runs inside the first loop and meets bricks that are already breaking.
  // A column brick in the row carries the chain up its column.
  const std::vector<BrickInStorage> bricks{
      Record(EBrickType::EXPLOSION_HORIZONTAL, 0.0f, 0.0f),
      Record(EBrickType::DEFAULT, BLOCK, 0.0f),
      Record(EBrickType::EXPLOSION_HORIZONTAL, 2.0f * BLOCK, 0.0f),
      Record(EBrickType::EXPLOSION_VERTICAL, 3.0f * BLOCK, 0.0f),
      Record(EBrickType::DEFAULT, 3.0f * BLOCK, 4.0f * BLOCK),
      Record(EBrickType::DEFAULT, 0.0f, BLOCK),
  };
  AddLevel(bricks);
  Spawn();
  Brick* first = At(0.0f, 0.0f);
  Brick* plain = At(BLOCK, 0.0f);
  Brick* second = At(2.0f * BLOCK, 0.0f);
  Brick* column = At(3.0f * BLOCK, 0.0f);
  Brick* top = At(3.0f * BLOCK, 4.0f * BLOCK);
  // One cell above the row, 0.432 against a tolerance of 0.1, so the row rule misses it. It shares
  // a column with the first brick, but that one clears only its row.
  Brick* spared = At(0.0f, BLOCK);

  first->PlayDestroy();

  EXPECT_EQ(destroyed.size(), 5u);
  for (const auto& [brick, times] : destroyed)
    EXPECT_EQ(times, 1) << "a brick reported " << times << " breaks";
  EXPECT_EQ(destroyed.count(spared), 0u);
  // Depth first: the second row brick's row (which holds the column brick, whose column holds
  // the top brick) is done before the first loop moves on.
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0], first);
  EXPECT_EQ(order[1], plain);
  EXPECT_EQ(order[2], second);
  EXPECT_EQ(order[3], column);
  EXPECT_EQ(order[4], top);
  EXPECT_EQ(spawner.LevelBricksCount(), 1);
}

// The list of kinds needs no scene or wiring, so a bare controller is enough. Comparing vectors
// checks the order as well as the contents, so reordering the kinds fails here.
TEST(BricksController, ExplosionKindsInTheirOrder) {
  BricksController rules;
  EXPECT_EQ(rules.ExplosionBrickTypes(),
            (std::vector<EBrickType>{
                EBrickType::EXPLOSION_HORIZONTAL_AND_VERTICAL, EBrickType::EXPLOSION_VERTICAL,
                EBrickType::EXPLOSION_HORIZONTAL, EBrickType::EXPLOSION_CIRCLE_R1}));
}

}  // namespace
}  // namespace salvo
