/*
 * Steps the local position toward the current waypoint once per physics step and turns the path
 * round at its end. SetMovingValue stores the path through SetPath and then levels the frozen
 * axes. The transform holds x and y while _z holds the depth.
 */
#include "field/Moving.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"

namespace salvo {

void Moving::SetMovingValue(std::vector<Vec3> waypoints, float moveSpeed, bool freezeX,
                            bool freezeY, bool freezeZ) {
  SetPath(std::move(waypoints), moveSpeed, freezeX, freezeY, freezeZ);
  InitWaypoints();
}

void Moving::SetPath(std::vector<Vec3> waypoints, float moveSpeed, bool freezeX, bool freezeY,
                     bool freezeZ) {
  _waypoints = std::move(waypoints);
  _moveSpeed = moveSpeed;
  _freezeX = freezeX;
  _freezeY = freezeY;
  _freezeZ = freezeZ;
  _currentWaypoint = 0;
}

Vec3 Moving::LocalPosition3() const {
  engine::Vec2 p = transform().LocalPosition();
  return {p.x, p.y, _z};
}

void Moving::InitWaypoints() {
  // Frozen axes take the position held right now, so the object must be in place before
  // SetMovingValue: at y = 3 with y frozen, waypoint (1, 5) becomes (1, 3).
  Vec3 own = LocalPosition3();
  for (Vec3& waypoint : _waypoints) {
    if (_freezeX) waypoint.x = own.x;
    if (_freezeY) waypoint.y = own.y;
    if (_freezeZ) waypoint.z = own.z;
  }
}

void Moving::OnEnable() {
  if (!_waypoints.empty()) _currentWaypoint = 0;
}

void Moving::FixedUpdate() {
  if (_waypoints.empty()) return;
  if (_currentWaypoint < 0 || _currentWaypoint >= static_cast<int>(_waypoints.size()))
    _currentWaypoint = 0;
  const Vec3 target = _waypoints[static_cast<size_t>(_currentWaypoint)];
  const Vec3 from = LocalPosition3();
  const float dx = target.x - from.x, dy = target.y - from.y, dz = target.z - from.z;
  const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float maxStep = _moveSpeed * engine().time.FixedDeltaTime();
  Vec3 next = target;
  // At speed 5 and a 0.02 second step the limit is 0.1: from 0.4 away k is 0.25, from 0.04 away it
  // lands on the target without overshooting.
  if (distance > maxStep && distance > 0.0f) {
    const float k = maxStep / distance;
    next = {from.x + dx * k, from.y + dy * k, from.z + dz * k};
  }
  transform().SetLocalPosition({next.x, next.y});
  _z = next.z;

  const Vec3 now = LocalPosition3();
  const float rx = target.x - now.x, ry = target.y - now.y, rz = target.z - now.z;
  if (std::sqrt(rx * rx + ry * ry + rz * rz) <= REACHED) ++_currentWaypoint;
  if (_currentWaypoint == static_cast<int>(_waypoints.size())) {
    // After the reversal index 0 is the waypoint just reached, so the next step only advances the
    // index.
    std::reverse(_waypoints.begin(), _waypoints.end());
    _currentWaypoint = 0;
  }
}

}  // namespace salvo
