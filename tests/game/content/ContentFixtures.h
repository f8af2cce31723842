#pragma once

#include <string>
#include <utility>
#include <vector>

#include "content/BrickSource.h"
#include "content/DynamicSource.h"
#include "content/GameDatabaseController.h"
#include "content/LayoutPlacer.h"
#include "content/LevelBricksMapper.h"
#include "content/LevelRemoteValues.h"
#include "content/LevelsBricksDatabase.h"
#include "content/LevelsContentDatabase.h"
#include "content/LevelsPrefabsDatabase.h"
#include "engine/Engine.h"
#include "engine/scene/Template.h"

namespace salvo::testing {

// A layout brick as the field's Brick will present itself to the capture.
class FakeBrick : public engine::Component, public BrickSource, public MovingSource {
 public:
  EBrickType type = EBrickType::DEFAULT;
  int toughness = 1;
  bool hasMoving = false;
  std::vector<Vec3> waypoints;
  float moveSpeed = 5.0f;
  bool freezeX = false, freezeY = false, freezeZ = false;

  EBrickType BrickType() const override { return type; }
  int CapturedToughness() const override { return toughness; }
  const engine::Transform& CapturedTransform() const override { return transform(); }
  // The brick is its own moving source. Null means it stands still, and then its waypoints and
  // speed are not visible through this call.
  const MovingSource* CapturedMoving() const override { return hasMoving ? this : nullptr; }

  std::vector<Vec3> Waypoints() const override { return waypoints; }
  float MoveSpeed() const override { return moveSpeed; }
  bool FreezeX() const override { return freezeX; }
  bool FreezeY() const override { return freezeY; }
  bool FreezeZ() const override { return freezeZ; }
};

class FakeObstacle : public engine::Component, public DynamicSource {
 public:
  EDynamicType type = EDynamicType::MILL;
  float speed = 5.0f;
  bool right = true;

  EDynamicType DynamicType() const override { return type; }
  float Speed() const override { return speed; }
  bool Right() const override { return right; }
  const engine::Transform& CapturedTransform() const override { return transform(); }
};

// Places layout pieces as the fake bricks and obstacles of the content tests, so the build can
// be checked without the field's templates.
class FakePlacer : public LayoutPlacer {
 public:
  void PlaceBrick(engine::GameObject& root, const LayoutBrick& piece) const override {
    engine::GameObject& child = root.scene().CreateObject("brick", &root.transform());
    // An engine position is two-dimensional, so only x and y of the piece are used.
    child.transform().SetPosition({piece.position.x, piece.position.y});
    child.transform().SetRotation(piece.rotation);
    FakeBrick& brick = child.AddComponent<FakeBrick>();
    brick.type = piece.kind;
    brick.toughness = piece.number;
    // Moving follows from the kind alone. Path, speed and freeze flags are copied for any kind,
    // but CapturedMoving() hides them unless this is true.
    brick.hasMoving = piece.kind == EBrickType::MOVING;
    brick.waypoints = piece.path;
    brick.moveSpeed = piece.speed;
    brick.freezeX = piece.freezeX;
    brick.freezeY = piece.freezeY;
    brick.freezeZ = piece.freezeZ;
  }
  void PlaceObstacle(engine::GameObject& root, const LayoutObstacle& piece) const override {
    engine::GameObject& child = root.scene().CreateObject("obstacle", &root.transform());
    child.transform().SetPosition({piece.position.x, piece.position.y});
    child.transform().SetRotation(piece.rotation);
    FakeObstacle& obstacle = child.AddComponent<FakeObstacle>();
    obstacle.type = piece.kind;
    obstacle.speed = piece.speed;
    obstacle.right = piece.right;
  }
};

struct FixedRemoteValues : LevelRemoteValues {
  bool isNewLevels = false;
  bool isNewLevels10_21 = false;
  int firstLevelBricksVariant = 0;

  bool IsNewLevels() const override { return isNewLevels; }
  bool IsNewLevels10_21() const override { return isNewLevels10_21; }
  int FirstLevelBricksVariant() const override { return firstLevelBricksVariant; }
};

// One child of a test layout.
struct Piece {
  engine::Vec2 at;
  int toughness = 1;
  EBrickType type = EBrickType::DEFAULT;
  float rotation = 0.0f;
};

inline engine::Template LayoutOf(std::vector<Piece> pieces) {
  // The template owns the pieces, so it can be built after the caller's list is gone, and the
  // lambda cannot change them, so each build gives the same children. hasMoving is left false, so
  // a piece of type MOVING still reports no moving source.
  return engine::Template("layout", [pieces = std::move(pieces)](engine::GameObject& root) {
    for (const Piece& piece : pieces) {
      engine::GameObject& child = root.scene().CreateObject("brick", &root.transform());
      child.transform().SetPosition(piece.at);
      child.transform().SetRotation(piece.rotation);
      FakeBrick& brick = child.AddComponent<FakeBrick>();
      brick.type = piece.type;
      brick.toughness = piece.toughness;
    }
  });
}

// Marks the template a table row hands out, so views can be checked for the right one.
inline engine::Template Named(std::string name) {
  // The builder adds nothing; the name is what a test compares.
  return engine::Template(std::move(name), [](engine::GameObject&) {});
}

// A catalogue wired as the game scene wires it, with one template row per kind.
class CatalogueFixture {
 public:
  CatalogueFixture() {
    std::vector<BrickType> bricks;
    // Covers the values 0 to 7, so the row for value 3 hands out a template called "brick3".
    for (int t = 0; t <= 7; ++t)
      bricks.push_back({static_cast<EBrickType>(t), Named("brick" + std::to_string(t))});
    bricksDatabase.SetBrickTypes(std::move(bricks));
    std::vector<DynamicObjectType> obstacles;
    // Starts at 1, so value 0 has no obstacle row.
    for (int t = 1; t <= 5; ++t)
      obstacles.push_back({static_cast<EDynamicType>(t), Named("obstacle" + std::to_string(t))});
    bricksDatabase.SetDynamicObjectTypes(std::move(obstacles));
    mapper.SetGameDatabaseController(&controller);
    // The controller receives the addresses of members, so the fixture has to outlive its use of
    // them.
    controller.Setup(&prefabsDatabase, &bricksDatabase, &contentDatabase, &mapper, &remote);
  }

  engine::Engine engine;
  // Members are built in the order they are declared: the scene needs the engine, the host needs
  // the scene, and the two components need the host. Moving one above what it uses would read a
  // member not yet built.
  engine::Scene& scene = engine.CreateScene("content");
  engine::GameObject& host = scene.CreateObject("catalogue");
  FixedRemoteValues remote;
  LevelsPrefabsDatabase prefabsDatabase;
  LevelsBricksDatabase bricksDatabase;
  LevelsContentDatabase contentDatabase;
  LevelBricksMapper& mapper = host.AddComponent<LevelBricksMapper>();
  GameDatabaseController& controller = host.AddComponent<GameDatabaseController>();
};

}  // namespace salvo::testing
