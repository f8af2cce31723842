#include "field/SpawnerBallController.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/Engine.h"
#include "engine/core/CallbackGuard.h"
#include "engine/scene/GameObject.h"

namespace salvo {

void SpawnerBallController::InitShooting() {
  _stopShooting = false;
  _isAllDestroyed = false;
  if (_ballsToGenerate > 0 || !_cannonCanShoot) return;
  engine().routines.Start(*this, BurstRoutine());
}

engine::Routine SpawnerBallController::BurstRoutine() {
  StopShotTimeLimit();
  if (_isShotTimeLimit) _shotTimeLimit = engine().routines.Start(*this, ShotTimeLimit());
  OnShootingStarted.Invoke();
  _ballsToGenerate = _burst;
  const float period = _configs->GenerationPeriod();
  bool lostBall = false;
  for (;;) {
    if (_ballsToGenerate <= 0 || _stopShooting) {
      OnShootingEnded.Invoke();
      // Not one ball came out (each failed to be made): none will come back to end the shot.
      if (lostBall && _balls.empty() && !_isAllDestroyed) {
        StopShotTimeLimit();
        _isAllDestroyed = true;
        OnAllBallDestroyed.Invoke();
      }
      co_return;
    }
    // A ball that cannot be made (its allocation failed) is left out; the burst goes on, so
    // the shot still ends.
    if (!engine::CallbackGuard::Run({"ball spawn", this}, [this] { SpawnBall(); })) lostBall = true;
    --_ballsToGenerate;
    OnBallSpawn.Invoke(_ballsToGenerate);
    co_await engine::WaitForSeconds{period};
  }
}

void SpawnerBallController::SpawnBall() {
  if (!_ballPrefab) return;
  // Placed before it wakes, so its body starts at the muzzle.
  engine::Vec2 position = _aim ? _aim->Position() : engine::Vec2{};
  float rotation = _cannonTransform ? _cannonTransform->Rotation() : 0.0f;
  engine::GameObject& object = _ballPrefab.Instantiate(scene(), position, rotation);
  Ball* ball = object.GetComponent<Ball>();
  if (!ball) {
    scene().Destroy(&object);
    return;
  }
  try {
    _balls.emplace_back(ball);
    ball->SetBall(_ballType);
    ball->SetTrailRenderer(_isTrailRenderer);
    ball->OnBallHitEndPanel.CopyFrom(OnBallHitEndPanel);
    ball->OnBallDestroyed.Add(this, &SpawnerBallController::BallGone);
    ball->SetSpeed(_configs->BallSpeed());
    ball->SetCannon(_aim);
  } catch (...) {
    // A ball half made would never tell its return: it goes, and the shot waits for none.
    auto it = std::find(_balls.begin(), _balls.end(), engine::Ref<Ball>(ball));
    if (it != _balls.end()) _balls.erase(it);
    scene().Destroy(&object);
    throw;
  }
}

// The ball leaves the list before any event goes out, so listeners reading Balls() no longer find
// it.
void SpawnerBallController::BallGone(Ball& ball) {
  auto it = std::find(_balls.begin(), _balls.end(), engine::Ref<Ball>(&ball));
  if (it != _balls.end()) _balls.erase(it);
  if (_balls.empty() && !_isAllDestroyed) {
    // The shot is over: its limit must not reach into the next one.
    if (_ballsToGenerate <= 0) StopShotTimeLimit();
    OnAllBallDestroyed.Invoke();
    _isAllDestroyed = true;
  }
  OnBallDestroyed.Invoke(ball);
}

namespace {

// The cannon turns by 180/pi rounded to the nearest float. The engine's kRad2Deg, worked out in
// float from a rounded pi, is one float step smaller, and the shot paths of every level (the
// built-in player's results with them) follow that last bit.
constexpr float kCannonDegreesPerRadian = static_cast<float>(180.0 / std::numbers::pi);

}  // namespace

void SpawnerBallController::AlignDirection(const engine::PointerEventData& eventData) {
  if (!_camera || !_cannonTransform) return;
  engine::Vec2 world = _camera->ScreenToWorldPoint(eventData.position);
  engine::Vec2 direction = (world - _cannonTransform->Position()).Normalized();
  float angle = std::atan2(direction.y, direction.x) * kCannonDegreesPerRadian;
  _cannonTransform->SetRotation(angle);
}

// Reaches only balls already in flight; later ones of the same burst start at the configured
// speed.
void SpawnerBallController::SetBallsSpeed(float speed) {
  for (const engine::Ref<Ball>& ball : _balls)
    if (Ball* b = ball.Get()) b->SetSpeed(speed);
}

void SpawnerBallController::OnStopShooting() {
  _stopShooting = true;
  _ballsToGenerate = 0;
  const float timeToDestroy = _configs->TimeToDestroy();
  for (const engine::Ref<Ball>& ball : _balls)
    if (Ball* b = ball.Get()) b->MoveToDestroyPub(timeToDestroy);
  engine().routines.Start(*this, DestroyAfter(timeToDestroy));
}

engine::Routine SpawnerBallController::DestroyAfter(float seconds) {
  co_await engine::WaitForSeconds{seconds};
  DestroyAllBalls();
}

engine::Routine SpawnerBallController::ShotTimeLimit() {
  const float timeToDestroy = _configs->TimeToDestroy();
  co_await engine::WaitForSeconds{std::max(0.0f, MAX_SHOT_TIME - timeToDestroy)};
  _shotTimeLimit = engine::RoutineHandle::None();
  if (!_balls.empty()) OnStopShooting();
}

void SpawnerBallController::StopShotTimeLimit() {
  engine().routines.Stop(_shotTimeLimit);
  _shotTimeLimit = engine::RoutineHandle::None();
}

void SpawnerBallController::DestroyAllBalls() {
  for (const engine::Ref<Ball>& ball : _balls)
    if (Ball* b = ball.Get()) scene().Destroy(&b->gameObject());
  _balls.clear();
}

void SpawnerBallController::Reset() {
  _stopShooting = false;
  _ballsToGenerate = 0;
  StopShotTimeLimit();
  DestroyAllBalls();
}

}  // namespace salvo
