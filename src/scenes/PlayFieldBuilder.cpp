#include "scenes/PlayFieldBuilder.h"

#include <algorithm>

#include "content/PhysicsLayers.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Physics2DRaycaster.h"
#include "model/FieldGeometry.h"
#include "scenes/BallTemplates.h"
#include "scenes/FloorBuilder.h"
#include "scenes/SceneLimitsBuilder.h"
#include "scenes/TouchZoneTemplate.h"
#include "scenes/WarningZoneBuilder.h"
#include "screens/CameraConstantWidth.h"

namespace salvo {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

// Flat dark palette.
constexpr Color kFieldColor = Color::Hex(0x161b2e);
constexpr Color kMarginColor = Color::Hex(0x0e1120);
constexpr Color kFrameColor = Color::Hex(0x2e3760);
constexpr Color kPillarColor = Color::Hex(0x1d2442);
constexpr float kFrameWidth = 0.025f;

// The bottom line's trigger is deep, so a fast ball cannot step over it in one physics step.
constexpr float kSceneEndDepth = 1.0f;
constexpr float kLossLineHeight = 0.04f;
// The backdrop, walls and frame reach this far below the lowest bottom line, under the floor.
constexpr float kPanelDepth = 1.5f;

engine::SpriteRenderer& Fill(GameObject& object, engine::Graphics& graphics, Vec2 size, Color color,
                             int order) {
  auto& sprite = object.AddComponent<engine::SpriteRenderer>();
  sprite.SetSprite(graphics.GetSprite("white"));
  sprite.SetSize(size);
  sprite.SetColor(color);
  sprite.SetSortingOrder(order);
  return sprite;
}

GameObject& Trigger(engine::Scene& scene, GameObject& parent, const char* name, const char* tag,
                    int layer, Vec2 localCentre, Vec2 size) {
  GameObject& zone = scene.CreateObject(name, &parent.transform());
  zone.SetTag(tag);
  zone.SetLayer(layer);
  zone.transform().SetLocalPosition(localCentre);
  auto& box = zone.AddComponent<engine::BoxCollider2D>();
  box.SetSize(size);
  box.SetIsTrigger(true);
  return zone;
}

// Tilted tiles in the brick palette, as on the menus' backdrop, beyond `fromX` on both sides.
}  // namespace

void PlayFieldBuilder::ConfigurePhysics(engine::Physics2D& physics) {
  physics.IgnoreLayerCollision(PhysicsLayers::BALL, PhysicsLayers::BALL);
  physics.IgnoreLayerCollision(PhysicsLayers::BALL, PhysicsLayers::ZONE);
  for (int layer = 0; layer < PhysicsLayers::COUNT; ++layer)
    physics.IgnoreLayerCollision(PhysicsLayers::UI, layer);
}

void PlayFieldBuilder::InstallWorldPicker(engine::Engine& engine, engine::Camera& camera) {
  // Only the UI layer takes presses: bricks, balls and walls under a finger must not swallow
  // the touch zone's drag. Buttons on the field are drawn over the touch zone and win there.
  engine.input.Events().SetWorldPicker(
      engine::Physics2DRaycaster(engine, camera, 1u << PhysicsLayers::UI));
}

PlayField PlayFieldBuilder::Build(engine::Scene& scene, const Configs& configs,
                                  TouchZoneDatabase& touchZoneDatabase) {
  engine::Engine& engine = scene.engine();
  engine::Graphics& graphics = engine.graphics;
  engine::Scene::ConstructionScope scope(scene);
  ConfigurePhysics(engine.physics);
  PlayField field;
  const FieldGeometry g(configs.BlockSize());

  GameObject& cameraObject = scene.CreateObject("Main Camera");
  cameraObject.transform().SetPosition(FieldGeometry::CAMERA_POSITION);
  field.camera = &cameraObject.AddComponent<engine::Camera>();
  field.camera->SetOrthographicSize(g.CameraSize());
  field.camera->SetBackgroundColor(kMarginColor);
  field.cameraFit = &cameraObject.AddComponent<CameraConstantWidth>();
  field.cameraFit->SetCamera(field.camera);
  field.cameraFit->SetWidthOrHeight(CAMERA_WIDTH_OR_HEIGHT);

  const float innerWidth = 2.0f * g.WallInnerX();
  const float outerWidth = innerWidth + 2.0f * FieldGeometry::WALL_THICKNESS;

  // The field's top panel: the top of the field with its grid of bricks. The screen fitting
  // moves it, so what hangs from it reaches down past the lowest bottom line any fit makes.
  GameObject& top = scene.CreateObject("TopPanel");
  field.topPanel = &top;
  top.transform().SetPosition({0.0f, g.TopInnerY()});
  const float fieldDepth = g.TopInnerY() - g.SceneEndY() + 2.0f * g.FitShiftLimit() + kPanelDepth;

  // The field itself is a shade lighter than the margins around it.
  GameObject& backdrop = scene.CreateObject("Field", &top.transform());
  backdrop.transform().SetLocalPosition({0.0f, -fieldDepth * 0.5f});
  Fill(backdrop, graphics, {innerWidth, fieldDepth}, kFieldColor, BACKDROP_ORDER);

  field.sceneLimits = &SceneLimitsBuilder::Build(scene, g, &top.transform());

  // The side walls drawn as pillars; past them, where a wide screen shows more than the field,
  // the margin's plain navy (the menus' floating tiles belong to the menus).
  const float wallX = g.WallInnerX() + FieldGeometry::WALL_THICKNESS * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& pillar =
        scene.CreateObject(side < 0.0f ? "LeftPillar" : "RightPillar", &top.transform());
    pillar.transform().SetLocalPosition({side * wallX, -fieldDepth * 0.5f});
    Fill(pillar, graphics, {FieldGeometry::WALL_THICKNESS, fieldDepth}, kPillarColor,
         BACKDROP_ORDER);
  }

  // The drawn frame along the inner faces.
  GameObject& limits = scene.CreateObject("Frame", &top.transform());
  field.frame = &limits;
  GameObject& leftEdge = scene.CreateObject("LeftEdge", &limits.transform());
  leftEdge.transform().SetLocalPosition({-g.WallInnerX() - kFrameWidth * 0.5f, -fieldDepth * 0.5f});
  Fill(leftEdge, graphics, {kFrameWidth, fieldDepth}, kFrameColor, FRAME_ORDER);
  GameObject& rightEdge = scene.CreateObject("RightEdge", &limits.transform());
  rightEdge.transform().SetLocalPosition({g.WallInnerX() + kFrameWidth * 0.5f, -fieldDepth * 0.5f});
  Fill(rightEdge, graphics, {kFrameWidth, fieldDepth}, kFrameColor, FRAME_ORDER);
  GameObject& topEdge = scene.CreateObject("TopEdge", &limits.transform());
  topEdge.transform().SetLocalPosition({0.0f, kFrameWidth * 0.5f});
  Fill(topEdge, graphics, {innerWidth + 2.0f * kFrameWidth, kFrameWidth}, kFrameColor, FRAME_ORDER);

  // The bottom panel: everything on it moves up together after each shot.
  GameObject& panel = scene.CreateObject("BottomPanel");
  field.bottomPanel = &panel;
  panel.transform().SetPosition({0.0f, g.SceneEndY()});
  // From the outer face of one wall to the other's: the floor stands between the walls.
  FloorBuilder::Build(scene, graphics, panel, g, outerWidth, PANEL_ORDER);

  field.sceneEnd = &Trigger(scene, panel, "SceneEnd", SCENE_END_TAG, PhysicsLayers::BOTTOM,
                            {0.0f, -kSceneEndDepth * 0.5f}, {innerWidth, kSceneEndDepth});
  field.sceneEndCommon =
      &Trigger(scene, panel, "SceneEndCommon", SCENE_END_COMMON_TAG, PhysicsLayers::ZONE,
               {0.0f, FieldGeometry::SCENE_END_COMMON_OFFSET}, {innerWidth, kLossLineHeight});
  field.warningZones = &WarningZoneBuilder::Build(scene, &panel.transform(), g.SceneEndY(),
                                                  configs.BlockSize(), &graphics);
  GameObject& mover = scene.CreateObject("MoveObjectsController");
  field.moveObjects = &mover.AddComponent<MoveObjectsController>();
  field.moveObjects->SetMovableObjects({&panel.transform()});

  // The grid hangs from the top panel: layouts are placed on it, so bricks follow its fit.
  GameObject& bricks = scene.CreateObject("Bricks", &top.transform());
  bricks.transform().SetPosition({0.0f, 0.0f});
  field.bricks = &bricks;

  GameObject& spawnerObject = scene.CreateObject("BallSpawner");
  SpawnerBallController& spawner = spawnerObject.AddComponent<SpawnerBallController>();
  spawner.SetConfigs(configs);
  spawner.SetCamera(field.camera);
  spawner.SetBallPrefab(BallTemplates::Ball(graphics, configs));
  spawner.SetBurst(configs.BallsPerShot());
  field.ballSpawner = &spawner;

  touchZoneDatabase.SetTouchZoneView(TouchZoneTemplate::Make(graphics, configs));
  GameObject& touchObject = scene.CreateObject("TouchZoneController");
  TouchZoneController& touch = touchObject.AddComponent<TouchZoneController>();
  touch.SetTouchZoneDatabase(&touchZoneDatabase);
  field.touchZoneController = &touch;

  InstallWorldPicker(engine, *field.camera);
  return field;
}

}  // namespace salvo
