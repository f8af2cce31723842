/*
 * Plays levels by itself through synthetic pointer events, so its input takes the same road as a
 * finger's. Scene events only set flags and counters; Update reads them, decides on one tap or
 * drag for the open screen and queues it as a gesture, which later Updates send step by step
 * before anything new is decided. A normal shot aims at the lowest brick, a STRONG one at the
 * angle with the best predicted result. Each finished level is reported, and the player stops
 * after the requested number. Start must run first, since it makes the subscriptions.
 */
#include "flow/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/core/Math.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "field/AbilitiesButtonsView.h"
#include "field/Brick.h"
#include "field/DynamicObject.h"
#include "field/MoveObjectsController.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/SpriteButton.h"
#include "field/TouchZoneController.h"
#include "field/TouchZoneView.h"
#include "flow/GameSceneContext.h"
#include "flow/ShotPredictor.h"
#include "model/FieldGeometry.h"
#include "progress/StorageController.h"
#include "screens/BaseView.h"
#include "screens/FailView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"
#include "services/AdsManager.h"

namespace salvo {

namespace {

using engine::kPi;
// Never aim flatter than this above the horizontal: such shots crawl along the panel.
constexpr float kMinAngle = 12.0f * kPi / 180.0f;
// With the press and the release a drag is eight events. The press waits no frame and the other
// seven wait one each, so it takes 15 Updates to send.
constexpr int kDragSteps = 6;
// A level that makes no progress for this long (game seconds) is given up.
constexpr float kStuckSeconds = 240.0f;
// STRONG: the aims it tries (degrees), the game seconds of each predicted shot, and what a
// predicted result is worth.
constexpr float kLowestAim = 8.0f;
// From 8 to 172 degrees in steps of 4 there are 42 coarse aims, each costing one predicted shot.
constexpr float kHighestAim = 172.0f;
constexpr float kCoarseStep = 4.0f;
constexpr float kFineSteps[] = {-2.0f, -1.0f, 1.0f, 2.0f};
// How many of the best coarse aims are refined: 3 aims x 4 fine steps add 12 predictions to the 42
// coarse ones.
constexpr int kRefined = 3;
constexpr float kHorizon = 6.0f;
// The predicted seconds are taken off this, so of two shots that clear the field the quicker wins:
// 1e7 - 3 beats 1e7 - 5.
constexpr double kClearedScore = 1e7;
// Added to a shot's ordinary worth rather than replacing it, so that when every aim loses, the one
// that does the most damage is still chosen.
constexpr double kLossScore = -1e6;
// Blade thickness and hub of the obstacles, in cells, as the templates draw them.
constexpr float kBladeThickness = 0.2f;
constexpr float kLongBlade = 2.6f;
constexpr float kShortBlade = 1.7f;

// Depth-first search that starts with the root itself. Where a name occurs twice, the first in
// child order is returned; null when there is none.
engine::GameObject* FindChild(engine::GameObject& root, const char* name) {
  if (root.Name() == name) return &root;
  for (const auto& child : root.Children())
    if (engine::GameObject* found = FindChild(*child, name)) return found;
  return nullptr;
}

}  // namespace

AutoPlayer::AutoPlayer(const Scene& scene, int levels,
                       std::function<void(const LevelReport&)> report,
                       std::function<void()> finished)
    : AutoPlayer(scene, levels, Options{}, std::move(report), std::move(finished)) {}

// The random source is seeded from the options, so the same seed gives the same sequence of aim
// offsets.
AutoPlayer::AutoPlayer(const Scene& scene, int levels, const Options& options,
                       std::function<void(const LevelReport&)> report,
                       std::function<void()> finished)
    : _scene(scene),
      _levels(levels),
      _options(options),
      _random(options.seed),
      _report(std::move(report)),
      _onFinished(std::move(finished)) {}

// Without these subscriptions no result screen would be noticed and no shot counted. Asking for
// zero or fewer levels finishes here, before any play.
void AutoPlayer::Start() {
  _scene.views->OnShowView.Add(this, &AutoPlayer::OnShowView);
  _scene.balls->OnShootingStarted.Add(this, &AutoPlayer::OnShootingStarted);
  _scene.balls->OnAllBallDestroyed.Add(this, &AutoPlayer::OnAllBallDestroyed);
  if (_levels <= 0) Finish();
}

// The views and the balls may be destroyed before this component, so each is checked for being
// alive before its event is touched.
void AutoPlayer::OnDestroy() {
  if (_scene.views && _scene.views->IsAlive())
    _scene.views->OnShowView.Remove(this, &AutoPlayer::OnShowView);
  if (_scene.balls && _scene.balls->IsAlive()) {
    _scene.balls->OnShootingStarted.Remove(this, &AutoPlayer::OnShootingStarted);
    _scene.balls->OnAllBallDestroyed.Remove(this, &AutoPlayer::OnAllBallDestroyed);
  }
}

// Only notes the result; Update acts on it once the screen is open and has been looked at for
// DWELL. Any view that appears restarts that pause.
void AutoPlayer::OnShowView(EView view) {
  if (view == EView::WIN) _winPending = true;
  if (view == EView::FAIL) _failPending = true;
  _dwell = 0.0f;
}

// Runs when the game really fires, not when a drag is queued, so a drag that releases nothing
// counts as no shot and leaves _idle running.
void AutoPlayer::OnShootingStarted() {
  ++_shots;
  ++_totalShots;
  _idle = 0.0f;
  _shotStart = engine().time.GameTime();
  _quiet = 0.0f;
  // VisibleNumbers is never negative, so -1 makes the first TryRecall of the shot see a change and
  // start its quiet time from zero.
  _numbersSeen = -1;
}

void AutoPlayer::OnAllBallDestroyed() {
  // A negative start means that no shot is being timed. Record sets it too, so balls that vanish
  // after a level was reported are not charged to the next one.
  if (_shotStart < 0.0) return;
  _longestShot = std::max(_longestShot, engine().time.GameTime() - _shotStart);
  _shotStart = -1.0;
}

// A screen that is closing counts as not open, so its buttons are not tapped while it goes away.
bool AutoPlayer::IsOpen(EView view) const {
  auto* screen = _scene.views->GetView<BaseView>(view);
  return screen && screen->gameObject().ActiveInHierarchy() && !screen->IsClosing();
}

engine::Button* AutoPlayer::FindButton(EView view, const char* name) const {
  auto* screen = _scene.views->GetView<BaseView>(view);
  if (!screen) return nullptr;
  engine::GameObject* object = FindChild(screen->gameObject(), name);
  return object ? object->GetComponent<engine::Button>() : nullptr;
}

// A wait of n lets n Updates pass before the one that sends the event: 0 goes out on the next
// Update that handles the queue, 2 on the third.
void AutoPlayer::Push(int waitFrames, engine::PointerEvent::Type type, engine::Vec2 screen) {
  engine::PointerEvent e;
  e.type = type;
  e.position = screen;
  _gesture.push_back({waitFrames, e});
}

// Queues a press and release at the centre of the button and returns true. False means that
// nothing was queued, which lets the caller keep its pending flag and try again.
bool AutoPlayer::Tap(engine::Button* button) {
  if (!button || !button->gameObject().ActiveInHierarchy()) return false;
  auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
  auto* canvas = button->gameObject().GetComponentInParent<engine::Canvas>();
  if (!rect || !canvas) return false;
  engine::Rect r = rect->CanvasRect();
  // The rectangle is in canvas units while pointer events carry screen positions, hence the
  // conversion.
  engine::Vec2 at = canvas->CanvasToScreen({r.x + r.width * 0.5f, r.y + r.height * 0.5f});
  Push(0, engine::PointerEvent::Type::Down, at);
  Push(2, engine::PointerEvent::Type::Up, at);
  return true;
}

engine::Vec2 AutoPlayer::ChooseTarget(engine::Vec2 cannon) const {
  // The lowest row is the danger: aim at its brick nearest the cannon; later shots of the same
  // level fan out a little so that a stuck angle does not repeat.
  const Brick* best = nullptr;
  for (const engine::Ref<Brick>& ref : _scene.bricks->LevelBricks()) {
    const Brick* brick = ref.Get();
    if (!brick || brick->Toughness <= 0) continue;
    if (!best) {
      best = brick;
      continue;
    }
    // Heights within 0.05 count as one row, so bricks at 1.00 and 1.03 are compared by their
    // sideways distance to the cannon instead of by height.
    engine::Vec2 p = brick->transform().Position();
    engine::Vec2 q = best->transform().Position();
    if (p.y < q.y - 0.05f ||
        (std::fabs(p.y - q.y) <= 0.05f && std::fabs(p.x - cannon.x) < std::fabs(q.x - cannon.x)))
      best = brick;
  }
  // The fixed point is used when the list holds no brick with a number left; TryShoot turns back
  // only when the list itself is empty.
  engine::Vec2 target = best ? best->transform().Position() : engine::Vec2{0.0f, 2.0f};
  static constexpr float kFan[] = {0.0f, 0.12f, -0.12f, 0.24f, -0.24f};
  // Shots 0 to 4 of a level shift the aim by 0, 0.12, -0.12, 0.24 and -0.24, then the cycle starts
  // again. Record sets _shots back to 0 for the next level.
  target.x += kFan[_shots % 5];
  return target;
}

void AutoPlayer::Drag(engine::Vec2 cannon, float angle) {
  // The cannon turns toward the finger, wherever along the line it is: the finger stays on
  // the field, away from the walls, and starts above the cannon, under the field's top (above
  // it the top bar takes the press, so a high panel leaves only a little room).
  engine::Vec2 dir{std::cos(angle), std::sin(angle)};
  const float blockSize = _scene.configs ? _scene.configs->BlockSize() : Configs().BlockSize();
  const FieldGeometry geometry(blockSize);
  const float wall = geometry.WallInnerX() - 0.1f;
  float reach = 3.0f;
  // Shortens the drag to where the line meets the side wall it heads for: with 2.4 of room and a
  // cosine of 0.866 it is 2.4 / 0.866 = 2.77. Nearly vertical aims skip both divisions, which
  // would blow up, and keep 3.0.
  if (dir.x > 1e-4f) reach = std::min(reach, (wall - cannon.x) / dir.x);
  if (dir.x < -1e-4f) reach = std::min(reach, (-wall - cannon.x) / dir.x);
  // A cannon close to the wall would leave almost no drag, or a negative one that points the other
  // way.
  reach = std::max(reach, 0.3f);
  // Room of 2.0 above the cannon is cut to 1.2, and room of 0.1 is raised to 0.25 so that the
  // press does not land on the cannon itself.
  const float above = std::clamp(geometry.TopInnerY() - 0.1f - cannon.y, 0.25f, 1.2f);
  engine::Vec2 start = cannon + engine::Vec2{0.0f, above};
  engine::Vec2 end = cannon + dir * reach;
  engine::Camera& camera = *_scene.camera;
  Push(0, engine::PointerEvent::Type::Down, camera.WorldToScreenPoint(start));
  for (int i = 1; i <= kDragSteps; ++i) {
    float t = static_cast<float>(i) / kDragSteps;
    Push(1, engine::PointerEvent::Type::Move, camera.WorldToScreenPoint(start + (end - start) * t));
  }
  // The last move (t = 1) was already at this point, so the cannon has its final direction before
  // the finger lifts and fires.
  Push(1, engine::PointerEvent::Type::Up, camera.WorldToScreenPoint(end));
}

// True means that this frame is used up: a drag or an ability tap was queued, or the ability
// buttons are still popping in. False leaves Update free to try a recall.
bool AutoPlayer::TryShoot() {
  TouchZoneView* view = _scene.touchZone->View();
  if (!view || view->BlockDragging() || !_scene.balls->CannonCanShoot()) return false;
  // One shot at a time: the next waits until the balls of the last one are gone.
  if (!_scene.balls->Balls().empty() || _scene.bricks->LevelBricksCount() == 0) return false;
  engine::Transform* cannonTransform = view->CannonTransform();
  if (!cannonTransform) return false;
  engine::Vec2 cannon = cannonTransform->Position();
  if (_options.strength == Strength::STRONG) {
    // A first start ends with the first drag, as a new player's does: abilities come after.
    const bool firstEntrance = _scene.storage && _scene.storage->IsFirstEntrance();
    if (!firstEntrance && TryAbility()) return true;
    Drag(cannon, ChooseAngle(cannon) * kPi / 180.0f);
    return true;
  }
  engine::Vec2 target = ChooseTarget(cannon);
  engine::Vec2 d = target - cannon;
  float angle = std::atan2(d.y, d.x);
  // A brick 2 to the left and 0.1 above the cannon lies at about 177 degrees; the shot is brought
  // back to 168.
  angle = std::clamp(angle, kMinAngle, kPi - kMinAngle);
  Drag(cannon, angle);
  return true;
}

// Copies what the predictor needs out of the live scene, so that many aims can be tried on one
// snapshot without touching the game. ChooseAngle matches the predicted numbers to these bricks by
// index, so their order must not change in between.
ShotField AutoPlayer::SeenField() const {
  ShotField field;
  const Configs& configs = *_scene.configs;
  const float cell = configs.BlockSize();
  field.blockSize = cell;
  field.ballRadius = configs.BallRadius();
  field.ballSpeed = configs.BallSpeed();
  field.period = configs.GenerationPeriod();
  field.balls = _scene.balls->Burst();
  const FieldGeometry geometry(cell);
  field.wallX = geometry.WallInnerX();
  field.topY = geometry.TopInnerY();
  // The line is the top edge of the bottom's trigger, which reaches down from it.
  if (_scene.sceneEnd) {
    field.bottomY = _scene.sceneEnd->transform().Position().y;
    if (engine::BoxCollider2D* box = _scene.sceneEnd->GetComponent<engine::BoxCollider2D>())
      field.bottomY += box->Size().y * 0.5f;
  }
  for (const engine::Ref<Brick>& ref : _scene.bricks->LevelBricks()) {
    const Brick* brick = ref.Get();
    if (!brick || brick->Toughness <= 0) continue;
    ShotField::Block block;
    block.centre = brick->transform().Position();
    // Stands in for the size of a brick that has no collider: slightly less than a cell.
    engine::Vec2 size{cell * 0.92f, cell * 0.92f};
    if (engine::BoxCollider2D* box = brick->BoxCollider()) size = box->Size();
    block.half = size * 0.5f;
    block.angle = brick->transform().Rotation();
    block.number = brick->Toughness;
    block.type = brick->BrickType();
    field.bricks.push_back(block);
  }
  for (const engine::Ref<DynamicObject>& ref : _scene.bricks->DynamicObjects()) {
    const DynamicObject* obstacle = ref.Get();
    if (!obstacle || !obstacle->gameObject().ActiveInHierarchy()) continue;
    const EDynamicType type = obstacle->DynamicType();
    const bool small =
        type == EDynamicType::SMALL_MILL || type == EDynamicType::SMALL_PHYSIC_SPINNER;
    const bool cross = type == EDynamicType::MILL || type == EDynamicType::SMALL_MILL;
    const float length = (small ? kShortBlade : kLongBlade) * cell;
    const float thickness = kBladeThickness * cell;
    // It turns as fast as it is seen to turn; a physic spinner stands until a ball knocks it.
    const float turn = obstacle->Speed() > 0.0f
                           ? (obstacle->Right() ? obstacle->Speed() : -obstacle->Speed())
                           : 0.0f;
    ShotField::Blade blade;
    blade.centre = obstacle->transform().Position();
    blade.half = {length * 0.5f, thickness * 0.5f};
    blade.angle = obstacle->transform().Rotation();
    blade.turn = turn;
    field.blades.push_back(blade);
    // A cross is two blades with the same centre, angle and turn. The second swaps the half sizes:
    // a long one with a cell of 1 gives (1.3, 0.1) and then (0.1, 1.3).
    if (cross) {
      blade.half = {thickness * 0.5f, length * 0.5f};
      field.blades.push_back(blade);
    }
  }
  return field;
}

// How many more rises fit between a brick's bottom edge and the loss line: a bottom at 1.0, a line
// at -1.5 and a rise of 0.5 give 5. A negative result means the edge is already past the line; 1e6
// stands for never, when there is no line or no rise.
float AutoPlayer::RisesLeft(float brickBottom) const {
  const float move = _scene.context->GetMoveUpValue(_scene.context->CurrentLevel());
  // The higher of the two lines a brick must not touch: the top edge of its trigger.
  engine::GameObject* lossLine = _scene.sceneEndCommon ? _scene.sceneEndCommon : _scene.sceneEnd;
  if (!lossLine) return 1e6f;
  float line = lossLine->transform().Position().y;
  if (engine::BoxCollider2D* box = lossLine->GetComponent<engine::BoxCollider2D>())
    line += box->Size().y * 0.5f;
  if (move <= 0.0f) return 1e6f;
  return (brickBottom - line) / move;
}

// Predicts a coarse sweep of aims, then tries small steps around the best few, and returns the
// best angle in degrees. TryShoot converts it to radians for Drag.
float AutoPlayer::ChooseAngle(engine::Vec2 cannon) {
  const ShotField field = SeenField();
  TouchZoneView* view = _scene.touchZone->View();
  // The balls start at the aim point, which swings round with the cannon. Its distance is taken
  // once, and the muzzle is then worked out anew for every angle tried.
  float muzzleOffset = 0.0f;
  if (view && view->Aim() && view->CannonTransform())
    muzzleOffset = engine::Vec2::Distance(view->Aim()->Position(), cannon);
  // The shot being chosen is already taken off: with 20 steps in total and 19 used this is 0, and
  // any aim that does not clear the field is scored as a loss.
  const int stepsAfter = _scene.context->TotalSteps() - _scene.context->UsedSteps() - 1;
  // What each brick's contacts are worth: the nearer the loss line, the more.
  std::vector<double> weight(field.bricks.size(), 1.0);
  std::vector<float> rises(field.bricks.size(), 0.0f);
  for (size_t i = 0; i < field.bricks.size(); ++i) {
    const ShotField::Block& b = field.bricks[i];
    // The larger half size is used, so a brick given a quarter turn is not taken to end higher
    // than it does.
    const float bottom = b.centre.y - std::max(b.half.x, b.half.y);
    rises[i] = RisesLeft(bottom) - 1.0f;  // after this shot's rise
    const float left = std::max(0.0f, rises[i]);
    // A brick with no rise left after this shot weighs 1 + 6 / 1 = 7, with one left 4, with five
    // left 2. Negative values were raised to 0 first, which also keeps the divisor from reaching
    // zero.
    weight[i] = 1.0 + 6.0 / (1.0 + left);
  }
  auto score = [&](float degrees) {
    const float a = degrees * kPi / 180.0f;
    const engine::Vec2 muzzle = cannon + engine::Vec2{std::cos(a), std::sin(a)} * muzzleOffset;
    ShotOutcome out = PredictShot(field, muzzle, degrees, kHorizon);
    if (out.cleared) return kClearedScore - out.seconds;
    double value = 0.0;
    int lowest = 0;
    for (size_t i = 0; i < field.bricks.size(); ++i) {
      const int before = field.bricks[i].number;
      const int after = out.numbers[i];
      // Each point taken off a brick earns its weight, and breaking it earns two weights more: at
      // weight 4, going from 3 to 1 is worth 8 and from 3 to 0 is worth 12 + 8 = 20.
      value += weight[i] * (before - after);
      if (after <= 0) value += 2.0 * weight[i];
      if (after > 0 && rises[i] < 0.0f) ++lowest;
    }
    // A brick left on the line loses the level; no steps left loses it anyway.
    if (lowest > 0 || stepsAfter <= 0) value += kLossScore;
    return value;
  };
  std::uniform_real_distribution<float> jitter(-0.5f * kCoarseStep, 0.5f * kCoarseStep);
  std::vector<std::pair<double, float>> tried;
  // One random shift of up to 2 degrees moves the whole sweep, so a second shot at an unchanged
  // field does not try exactly the same aims. The clamp below keeps the ends within 8 and 172.
  const float offset = jitter(_random);
  for (float aim = kLowestAim; aim <= kHighestAim + 1e-3f; aim += kCoarseStep) {
    const float degrees = std::clamp(aim + offset, kLowestAim, kHighestAim);
    tried.push_back({score(degrees), degrees});
  }
  std::sort(tried.begin(), tried.end(),
            [](const auto& a, const auto& b) { return a.first > b.first; });
  std::vector<std::pair<double, float>> best(
      tried.begin(), tried.begin() + std::min<size_t>(kRefined, tried.size()));
  // The count is fixed before the loop because the loop appends to the same vector; otherwise the
  // refined aims would be refined in turn. Indexing also stays valid when the vector grows and
  // moves.
  for (size_t i = 0, n = best.size(); i < n; ++i)
    for (float fine : kFineSteps) {
      const float degrees = std::clamp(best[i].second + fine, kLowestAim, kHighestAim);
      best.push_back({score(degrees), degrees});
    }
  // The coarse aims are still in the list, so refining can only keep or raise the best score.
  float chosen = std::max_element(best.begin(), best.end(), [](const auto& a, const auto& b) {
                   return a.first < b.first;
                 })->second;
  return chosen;
}

// Like Tap, but for buttons that stand on the field: the position comes through the camera, not
// through a canvas. False again means that nothing was queued.
bool AutoPlayer::TapWorld(SpriteButton* button) {
  if (!button || !button->gameObject().ActiveInHierarchy()) return false;
  // Pressable once it has popped in far enough to be seen.
  if (button->transform().LocalScale().x < 0.5f * AbilitiesButtonsView::SHOWN_SCALE) return false;
  engine::Vec2 at = _scene.camera->WorldToScreenPoint(button->transform().Position());
  Push(0, engine::PointerEvent::Type::Down, at);
  Push(2, engine::PointerEvent::Type::Up, at);
  // Then let its press play out before anything else.
  Push(30, engine::PointerEvent::Type::Move, at);
  return true;
}

// True tells TryShoot to hold the shot, because a button was tapped or is still popping in. At
// most one ability is pressed per call; the next is considered once that gesture has been sent, in
// the order line down, halving, bigger burst.
bool AutoPlayer::TryAbility() {
  AbilitiesButtonsView* abilities = _scene.abilities;
  if (!abilities || abilities->IsPressPlaying()) return false;
  const std::vector<SpriteButton*>& buttons = abilities->AbilitiesButtons();
  auto button = [&](EAbility ability) -> SpriteButton* {
    // The buttons are looked up by the ability's enum value; a list too short for it means that
    // the ability is not offered.
    const size_t index = static_cast<size_t>(ability);
    return index < buttons.size() ? buttons[index] : nullptr;
  };
  auto offered = [&](EAbility ability) {
    SpriteButton* b = button(ability);
    return b && b->gameObject().ActiveInHierarchy();
  };
  // This button speaks for the whole set: while it is hidden, no other ability is tried either.
  if (!offered(EAbility::INCREASE_BALLS_PLUS_50)) return false;
  // Wait for the buttons to pop in rather than shoot past them.
  if (button(EAbility::INCREASE_BALLS_PLUS_50)->transform().LocalScale().x <
      0.5f * AbilitiesButtonsView::SHOWN_SCALE)
    return true;
  // The panel back down when a brick would touch the line after the next rise.
  float lowest = 1e6f;
  bool plain = false;
  for (const engine::Ref<Brick>& ref : _scene.bricks->LevelBricks()) {
    const Brick* brick = ref.Get();
    if (!brick || brick->Toughness <= 0) continue;
    lowest = std::min(
        lowest, RisesLeft(brick->transform().Position().y - 0.5f * _scene.configs->BlockSize()));
    if (brick->BrickType() == EBrickType::DEFAULT || brick->BrickType() == EBrickType::MOVING)
      plain = true;
  }
  if (lowest < 2.0f && _scene.mover && _scene.mover->MoveDownTimes() >= 1 &&
      offered(EAbility::LINE_DOWN))
    return TapWorld(button(EAbility::LINE_DOWN));
  // Halving is free: until the plain bricks are gone.
  if (plain && offered(EAbility::DEVIDE_NUMBER_TWICE))
    return TapWorld(button(EAbility::DEVIDE_NUMBER_TWICE));
  // And the double burst for the shot itself.
  if (_scene.balls->Burst() <= GameSceneContext::NORMAL_BURST)
    return TapWorld(button(EAbility::INCREASE_BALLS_PLUS_50));
  return false;
}

// TryRecall compares this sum between frames as its sign of progress. Negative numbers count as 0,
// so a brick hit below zero does not hide another's change.
int AutoPlayer::VisibleNumbers() const {
  int sum = 0;
  for (const engine::Ref<Brick>& ref : _scene.bricks->LevelBricks())
    if (const Brick* brick = ref.Get()) sum += std::max(0, brick->Toughness);
  return sum;
}

// Presses the stop button once the balls have flown for RECALL_AFTER without changing any brick's
// number, which spares waiting out a shot that does nothing more.
bool AutoPlayer::TryRecall() {
  if (_shotStart < 0.0 || !_scene.abilities || _scene.balls->Balls().empty()) return false;
  const int numbers = VisibleNumbers();
  // Any change in the sum restarts the quiet time, and so does a burst still releasing, so the
  // time runs only once the last ball is out.
  if (numbers != _numbersSeen || _scene.balls->BallsToGenerate() > 0) {
    _numbersSeen = numbers;
    _quiet = 0.0f;
    return false;
  }
  _quiet += engine().time.DeltaTime();
  if (_quiet < RECALL_AFTER) return false;
  SpriteButton* stop = _scene.abilities->StopBallsButton();
  if (!stop || !stop->gameObject().ActiveInHierarchy()) return false;
  // Starts the wait again, so the button is not pressed a second time right after this gesture.
  _quiet = 0.0f;
  engine::Vec2 at = _scene.camera->WorldToScreenPoint(stop->transform().Position());
  Push(0, engine::PointerEvent::Type::Down, at);
  Push(2, engine::PointerEvent::Type::Up, at);
  return true;
}

// Builds the report of one level, won or lost, and clears the per-level counters for the next.
void AutoPlayer::Record(bool won, int level, int stars) {
  LevelReport result;
  result.level = level;
  result.won = won;
  result.shots = _shots;
  result.stepsLeft = _scene.context->TotalSteps() - _scene.context->UsedSteps();
  result.stars = stars;
  result.continues = _continues;
  // A shot still flying when the level ends counts with the time it has had so far.
  if (_shotStart >= 0.0)
    _longestShot = std::max(_longestShot, engine().time.GameTime() - _shotStart);
  result.seconds = _seconds;
  result.longestShot = _longestShot;
  ++_played;
  _shots = 0;
  _continues = 0;
  _seconds = 0.0;
  _longestShot = 0.0;
  _shotStart = -1.0;
  _idle = 0.0f;
  // Called last, when the counters are already reset, so the callback finds the player ready for
  // the next level.
  if (_report) _report(result);
}

// True while an ad is showing, which keeps Update from acting on the screens behind it. The ad's
// time does not count toward giving the level up either.
bool AutoPlayer::SitThroughAd() {
  if (!_scene.ads || !_scene.ads->IsShowingAd()) return false;
  _idle = 0.0f;
  engine::Button* close = _scene.ads->AdCloseButton();
  // Holding the pause at zero until the close button exists makes DWELL run from the moment it
  // appears.
  if (!close) {
    _dwell = 0.0f;  // the countdown runs; a person looks at the ad
    return true;
  }
  if (_dwell >= DWELL) {
    Tap(close);
    _dwell = 0.0f;
  }
  return true;
}

void AutoPlayer::Finish() {
  if (_finishedFlag) return;
  // Set before the callback, so the end is announced once even if the callback leads back here.
  _finishedFlag = true;
  if (_onFinished) _onFinished();
}

void AutoPlayer::Update() {
  if (_finishedFlag) return;
  // Time without a shot counts during gestures too: drags that never fire are no progress.
  _idle += engine().time.DeltaTime();
  // A gesture in progress comes first: one step per frame, as a finger would.
  if (!_gesture.empty()) {
    // The wait is counted down in Updates, not seconds, so a gesture keeps its shape at any frame
    // rate.
    Step& step = _gesture.front();
    if (step.waitFrames > 0) {
      --step.waitFrames;
      return;
    }
    engine().input.Push(step.event);
    _gesture.pop_front();
    return;
  }
  float dt = engine().time.DeltaTime();
  // Grows only in frames without a gesture, so a tap's own frames do not use up the pause before
  // the next one.
  _dwell += dt;
  if (SitThroughAd()) return;
  if (IsOpen(EView::LOADING)) return;

  // The flag is needed besides the open screen: it is cleared before the result is recorded, so a
  // win screen that stays up for some frames after the tap is not counted as another level.
  if (_winPending && IsOpen(EView::WIN)) {
    auto* win = _scene.views->GetView<WinView>(EView::WIN);
    if (_dwell < DWELL || (win && win->IsRevealing())) return;
    int stepsLeft = _scene.context->TotalSteps() - _scene.context->UsedSteps();
    _winPending = false;
    Record(true, _scene.context->LastPassedLevel(), win ? win->GetLevelStars(stepsLeft) : 0);
    if (_played >= _levels) {
      Finish();
      return;
    }
    if (!Tap(win ? win->NextLevelButton() : nullptr)) _winPending = true;
    _dwell = 0.0f;
    return;
  }
  if (_failPending && IsOpen(EView::FAIL)) {
    if (_dwell < DWELL) return;
    auto* fail = _scene.views->GetView<FailView>(EView::FAIL);
    _failPending = false;
    const int most = _options.strength == Strength::STRONG ? MAX_STRONG_CONTINUES : MAX_CONTINUES;
    // Continues belong to one level and are not reported on their own. Only when they are used up
    // is the level recorded as lost and restarted.
    if (_continues < most) {
      ++_continues;
      if (!Tap(fail ? fail->FreeContinueButton() : nullptr)) _failPending = true;
    } else {
      Record(false, _scene.context->CurrentLevel(), 0);
      if (_played >= _levels) {
        Finish();
        return;
      }
      if (!Tap(fail ? fail->RestartButton() : nullptr)) _failPending = true;
    }
    _dwell = 0.0f;
    return;
  }
  if (IsOpen(EView::RATE)) {
    if (_dwell >= DWELL) {
      Tap(FindButton(EView::RATE, "Later Button"));
      _dwell = 0.0f;
    }
    return;
  }
  // The main screen is acted on only while the game screen is not open, so Play is not tapped
  // during a level.
  if (IsOpen(EView::MAIN) && !IsOpen(EView::GAME)) {
    if (_dwell >= DWELL) {
      Tap(FindButton(EView::MAIN, "Play Button"));
      _dwell = 0.0f;
    }
    return;
  }
  if (IsOpen(EView::GAME)) {
    // Only frames spent here are added, so menus, ads and the frames that send a gesture are not
    // part of the reported seconds.
    _seconds += dt;
    if (_idle > kStuckSeconds) {
      // No shot for that long: a ball trapped for good, or drags that never fire. Give the
      // level up as lost rather than play on for ever.
      _idle = 0.0f;
      Record(false, _scene.context->CurrentLevel(), 0);
      if (_played >= _levels) Finish();
      return;
    }
    // The shot is tried first and refused while balls are out, which is just when a recall has
    // something to do.
    if (TryShoot()) return;
    if (_options.strength == Strength::STRONG && TryRecall()) return;
  }
}

}  // namespace salvo
