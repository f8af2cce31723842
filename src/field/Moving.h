#pragma once

#include <vector>

#include "content/MovingSource.h"
#include "content/Vec3.h"
#include "engine/scene/Component.h"

namespace salvo {

// Carries a moving brick back and forth along its waypoints (parent coordinates) at a constant
// speed, one physics step at a time; at each end the list is reversed (ping-pong).
class Moving : public engine::Component, public MovingSource {
 public:
  static constexpr float DEFAULT_MOVE_SPEED = 5.0f;
  // Distance at which a waypoint counts as reached.
  static constexpr float REACHED = 0.000001f;

  void SetMovingValue(std::vector<Vec3> waypoints, float moveSpeed, bool freezeX, bool freezeY,
                      bool freezeZ);

  // The path as authored, without the preparation: what a layout carries for the capture.
  void SetPath(std::vector<Vec3> waypoints, float moveSpeed, bool freezeX, bool freezeY,
               bool freezeZ);

  std::vector<Vec3> Waypoints() const override { return _waypoints; }
  float MoveSpeed() const override { return _moveSpeed; }
  bool FreezeX() const override { return _freezeX; }
  bool FreezeY() const override { return _freezeY; }
  bool FreezeZ() const override { return _freezeZ; }
  int CurrentWaypoint() const { return _currentWaypoint; }

  void OnEnable() override;
  void FixedUpdate() override;

 private:
  void InitWaypoints();
  Vec3 LocalPosition3() const;

  std::vector<Vec3> _waypoints;
  float _moveSpeed = DEFAULT_MOVE_SPEED;
  bool _freezeX = false;
  bool _freezeY = false;
  bool _freezeZ = false;
  int _currentWaypoint = 0;
  // The transform is flat; a path may still carry z, which is walked here so the timing of the
  // path stays that of the 3-D distances.
  float _z = 0.0f;
};

}  // namespace salvo
