/*
 * Works out the aim path and lays dots along it. UpdateAim first runs RaycastPath, which fills
 * _segments with the aim's position, the end of the straight stretch and the tip of the reflected
 * one, and then RedrawBallRay, which reads them. Each redraw counts used dots from zero, takes
 * them from the pool in order and switches off the rest.
 */
#include "field/PathRaycaster.h"

#include <cmath>

#include "content/Configs.h"
#include "engine/Engine.h"
#include "engine/physics/Collider2D.h"

namespace salvo {

namespace {

// Without settings the preview uses the settings' defaults.
const Configs& DefaultConfigs() {
  static const Configs defaults;
  return defaults;
}
// Dots made up front, so the first drags allocate as little as the later ones.
constexpr size_t kPoolReserve = 128;

}  // namespace

void PathRaycaster::Show() {
  if (_aimParticlesParent) _aimParticlesParent->SetActive(true);
}

void PathRaycaster::Hide() {
  if (_aimParticlesParent) _aimParticlesParent->SetActive(false);
}

void PathRaycaster::UpdateAim() {
  RaycastPath();
  RedrawBallRay();
}

void PathRaycaster::RaycastPath() {
  if (!_aim || !_raySource) return;
  const Configs& settings = _configs ? *_configs : DefaultConfigs();
  const float radius = settings.BallRadius();
  const float maxDistance = settings.MaxCastDistance();
  const auto mask = _configs ? static_cast<std::uint32_t>(_configs->TrajectoryMask())
                             : engine::Physics2D::kAllLayers;

  _segments[0] = _aim->Position();
  engine::RaycastHit2D hit = engine().physics.CircleCast(_raySource->Position(), radius,
                                                         _raySource->Up(), maxDistance, mask);
  float bestDistance = 2.0f * maxDistance;
  bool kept = false;
  if (hit && hit.distance < bestDistance) {
    bestDistance = hit.distance;
    kept = true;
  }
  if (kept && hit.collider->gameObject().CompareTag(SCENE_END_TAG) && !_aimOnBottomUsed) {
    _aimOnBottomUsed = true;
    OnAimOnBottom.Invoke();
    return;
  }
  _aimOnBottomUsed = false;
  if (!kept || bestDistance > maxDistance) {
    // Two points mean a straight line with no reflection; _segments[2] keeps its old value and is
    // not drawn.
    _segmentsTraversed = 2;
    _segments[1] = _aim->Position() + _aim->Up() * maxDistance;
    return;
  }
  _segmentsTraversed = 3;
  // The ball's centre stops one radius short of the surface: contact (0, 5), normal (0, -1) and
  // radius 0.2 give (0, 4.8).
  _segments[1] = hit.point + hit.normal * radius;
  _segments[2] = hit.point + engine::Vec2::Reflect(_aim->Up(), hit.normal) * REFLECTED_LENGTH;
}

void PathRaycaster::RedrawBallRay() {
  _usedAimParticles = 0;
  // Drawn from the contact end with dot 0 left out, because the reflected line starts at the same
  // point and puts the centre particle there.
  DrawBallLine(_segments[1], _segments[0], true);
  if (_segmentsTraversed > 2) DrawBallLine(_segments[1], _segments[2], false);
  for (size_t i = static_cast<size_t>(_usedAimParticles); i < _aimParticlesPool.size(); ++i)
    _aimParticlesPool[i]->gameObject().SetActive(false);
}

void PathRaycaster::DrawBallLine(engine::Vec2 start, engine::Vec2 end, bool ignoreFirst) {
  const float spacing = (_configs ? *_configs : DefaultConfigs()).DistanceBetweenAimBalls();
  // Written as a negation so that NaN is refused along with zero and negative spacing.
  if (!(spacing > 0.0f)) return;
  const float length = (start - end).Length();
  if (!std::isfinite(length)) return;
  // Length 1.1 at spacing 0.25 gives n = 4, with dots at 0, 1/4, 2/4 and 3/4 of the way, so the
  // far end gets none. When n is 0 the loop does not run, so the division by n is never reached.
  const int n = static_cast<int>(std::floor(length / spacing));
  for (int i = ignoreFirst ? 1 : 0; i < n; ++i) {
    BaseBall* dot = i == 0 ? CenterParticle() : NextAimParticle();
    if (!dot) return;
    engine::GameObject& object = dot->gameObject();
    if (!object.ActiveSelf()) object.SetActive(true);
    object.transform().SetPosition(start + (end - start) * (static_cast<float>(i) / n));
  }
}

BaseBall* PathRaycaster::NextAimParticle() {
  const size_t index = static_cast<size_t>(_usedAimParticles);
  // The used count never passes the pool size, so one new dot is enough; if it can't be made, the
  // count stays unchanged.
  if (index >= _aimParticlesPool.size()) {
    BaseBall* made = MakeParticle(_pathParticle);
    if (!made) return nullptr;
    if (_aimParticlesPool.capacity() == 0) _aimParticlesPool.reserve(kPoolReserve);
    _aimParticlesPool.push_back(made);
  }
  ++_usedAimParticles;
  return _aimParticlesPool[index];
}

BaseBall* PathRaycaster::CenterParticle() {
  if (!_centerAnimParticle) _centerAnimParticle = MakeParticle(_centerPathParticle);
  return _centerAnimParticle;
}

BaseBall* PathRaycaster::MakeParticle(const engine::Template& particle) {
  if (!particle || !_aimParticlesParent) return nullptr;
  engine::GameObject& object = particle.Instantiate(scene(), &_aimParticlesParent->transform());
  BaseBall* dot = object.GetComponent<BaseBall>();
  if (!dot) {
    // An instance without a BaseBall is removed at once, otherwise each failed attempt would leave
    // a stray child under the parent.
    scene().DestroyImmediate(&object);
    return nullptr;
  }
  dot->SetBall(_eBall);
  return dot;
}

}  // namespace salvo
