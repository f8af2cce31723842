#include "flow/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "field/Brick.h"
#include "field/SpawnerBallController.h"
#include "field/SpawnerBrickController.h"
#include "field/TouchZoneController.h"
#include "field/TouchZoneView.h"
#include "flow/GameSceneContext.h"
#include "progress/StorageController.h"
#include "screens/BaseView.h"
#include "screens/FailView.h"
#include "screens/ViewManager.h"
#include "screens/WinView.h"

namespace salvo {

namespace {

constexpr float kPi = 3.14159265f;
// Never aim flatter than this above the horizontal: such shots crawl along the panel.
constexpr float kMinAngle = 12.0f * kPi / 180.0f;
constexpr int kDragSteps = 6;
// A level that makes no progress for this long (game seconds) is given up.
constexpr float kStuckSeconds = 240.0f;

engine::GameObject* FindChild(engine::GameObject& root, const char* name) {
  if (root.Name() == name) return &root;
  for (const auto& child : root.Children())
    if (engine::GameObject* found = FindChild(*child, name)) return found;
  return nullptr;
}

}  // namespace

std::string AutoPlayer::Result::ToJson() const {
  return "{\"level\":" + std::to_string(level) + ",\"result\":\"" + (won ? "won" : "lost") +
         "\",\"shots\":" + std::to_string(shots) + ",\"steps_left\":" + std::to_string(stepsLeft) +
         ",\"stars\":" + std::to_string(stars) + ",\"continues\":" + std::to_string(continues) +
         "}";
}

AutoPlayer::AutoPlayer(const Scene& scene, int levels, std::function<void(const Result&)> report,
                       std::function<void()> finished)
    : _scene(scene),
      _levels(levels),
      _report(std::move(report)),
      _onFinished(std::move(finished)) {}

void AutoPlayer::Start() {
  _scene.views->OnShowView.Add(this, &AutoPlayer::OnShowView);
  _scene.balls->OnShootingStarted.Add(this, &AutoPlayer::OnShootingStarted);
  if (_levels <= 0) Finish();
}

void AutoPlayer::OnDestroy() {
  if (_scene.views && _scene.views->IsAlive())
    _scene.views->OnShowView.Remove(this, &AutoPlayer::OnShowView);
  if (_scene.balls && _scene.balls->IsAlive())
    _scene.balls->OnShootingStarted.Remove(this, &AutoPlayer::OnShootingStarted);
}

void AutoPlayer::OnShowView(EView view) {
  if (view == EView::WIN) _winPending = true;
  if (view == EView::FAIL) _failPending = true;
  _dwell = 0.0f;
}

void AutoPlayer::OnShootingStarted() {
  ++_shots;
  ++_totalShots;
  _idle = 0.0f;
}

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

void AutoPlayer::Push(int waitFrames, engine::PointerEvent::Type type, engine::Vec2 screen) {
  engine::PointerEvent e;
  e.type = type;
  e.position = screen;
  _gesture.push_back({waitFrames, e});
}

bool AutoPlayer::Tap(engine::Button* button) {
  if (!button || !button->gameObject().ActiveInHierarchy()) return false;
  auto* rect = button->gameObject().GetComponent<engine::RectTransform>();
  auto* canvas = button->gameObject().GetComponentInParent<engine::Canvas>();
  if (!rect || !canvas) return false;
  engine::Rect r = rect->CanvasRect();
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
    engine::Vec2 p = brick->transform().Position();
    engine::Vec2 q = best->transform().Position();
    if (p.y < q.y - 0.05f ||
        (std::fabs(p.y - q.y) <= 0.05f && std::fabs(p.x - cannon.x) < std::fabs(q.x - cannon.x)))
      best = brick;
  }
  engine::Vec2 target = best ? best->transform().Position() : engine::Vec2{0.0f, 2.0f};
  static constexpr float kFan[] = {0.0f, 0.12f, -0.12f, 0.24f, -0.24f};
  target.x += kFan[_shots % 5];
  return target;
}

bool AutoPlayer::TryShoot() {
  TouchZoneView* view = _scene.touchZone->View();
  if (!view || view->BlockDragging() || !_scene.balls->CannonCanShoot()) return false;
  if (!_scene.balls->Balls().empty() || _scene.bricks->LevelBricksCount() == 0) return false;
  engine::Transform* cannonTransform = view->CannonTransform();
  if (!cannonTransform) return false;
  engine::Vec2 cannon = cannonTransform->Position();
  engine::Vec2 target = ChooseTarget(cannon);
  engine::Vec2 d = target - cannon;
  float angle = std::atan2(d.y, d.x);
  angle = std::clamp(angle, kMinAngle, kPi - kMinAngle);
  engine::Vec2 dir{std::cos(angle), std::sin(angle)};
  engine::Vec2 start = cannon + dir * 1.2f;
  engine::Vec2 end = cannon + dir * 3.0f;
  engine::Camera& camera = *_scene.camera;
  Push(0, engine::PointerEvent::Type::Down, camera.WorldToScreenPoint(start));
  for (int i = 1; i <= kDragSteps; ++i) {
    float t = static_cast<float>(i) / kDragSteps;
    Push(1, engine::PointerEvent::Type::Move, camera.WorldToScreenPoint(start + (end - start) * t));
  }
  Push(1, engine::PointerEvent::Type::Up, camera.WorldToScreenPoint(end));
  return true;
}

void AutoPlayer::Record(bool won, int level, int stars) {
  Result result;
  result.level = level;
  result.won = won;
  result.shots = _shots;
  result.stepsLeft = _scene.context->TotalSteps() - _scene.context->UsedSteps();
  result.stars = stars;
  result.continues = _continues;
  ++_played;
  _shots = 0;
  _continues = 0;
  _idle = 0.0f;
  if (_report) _report(result);
}

void AutoPlayer::Finish() {
  if (_finishedFlag) return;
  _finishedFlag = true;
  if (_onFinished) _onFinished();
}

void AutoPlayer::Update() {
  if (_finishedFlag) return;
  // A gesture in progress comes first: one step per frame, as a finger would.
  if (!_gesture.empty()) {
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
  _dwell += dt;
  _idle += dt;
  if (IsOpen(EView::LOADING)) return;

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
    if (_continues < MAX_CONTINUES) {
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
  if (IsOpen(EView::MAIN) && !IsOpen(EView::GAME)) {
    if (_dwell >= DWELL) {
      Tap(FindButton(EView::MAIN, "Play Button"));
      _dwell = 0.0f;
    }
    return;
  }
  if (IsOpen(EView::GAME)) {
    if (TryShoot()) return;
    if (_idle > kStuckSeconds) {
      // Nothing moves any more (a ball trapped for good): give the level up as lost.
      _idle = 0.0f;
      Record(false, _scene.context->CurrentLevel(), 0);
      if (_played >= _levels) Finish();
    }
  }
}

}  // namespace salvo
