#pragma once

#include <array>
#include <vector>

#include "content/Configs.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "field/BaseBall.h"

namespace salvo {

// The aim preview: one circle cast from the muzzle to the first contact, a short reflected
// stretch beyond it, both drawn as dots taken in order from a pool that only ever grows.
// Once the pool is big enough a redraw allocates nothing.
class PathRaycaster : public engine::Component {
 public:
  static constexpr const char* SCENE_END_TAG = "sceneEnd";
  // Length of the drawn stretch after the reflection, world units.
  static constexpr float REFLECTED_LENGTH = 2.0f;

  // The preview's first contact is the bottom line.
  engine::Event<> OnAimOnBottom;

  void Show();
  void Hide();
  void Reset() { _usedAimParticles = 0; }
  void UpdateAim();
  void RaycastPath();
  void RedrawBallRay();
  void SetEBall(EBall type) { _eBall = type; }
  EBall GetEBall() const { return _eBall; }

  // Template set-up.
  void SetConfigs(const Configs* configs) { _configs = configs; }
  void SetPathParticle(engine::Template particle) { _pathParticle = std::move(particle); }
  void SetCenterPathParticle(engine::Template particle) {
    _centerPathParticle = std::move(particle);
  }
  void SetAimParticlesParent(engine::GameObject* parent) { _aimParticlesParent = parent; }
  void SetAim(engine::Transform* aim) { _aim = aim; }
  void SetRaySource(engine::Transform* raySource) { _raySource = raySource; }

  // What the last computation found, for tests and tools.
  const std::array<engine::Vec2, 3>& Segments() const { return _segments; }
  int SegmentsTraversed() const { return _segmentsTraversed; }
  int UsedAimParticles() const { return _usedAimParticles; }
  const std::vector<BaseBall*>& AimParticlesPool() const { return _aimParticlesPool; }
  BaseBall* CenterAimParticle() const { return _centerAnimParticle; }
  engine::GameObject* AimParticlesParent() const { return _aimParticlesParent; }
  bool AimOnBottomUsed() const { return _aimOnBottomUsed; }
  // The next cast at the floor raises `OnAimOnBottom` again (a new drag begins).
  void ForgetAimOnBottom() { _aimOnBottomUsed = false; }

 private:
  void DrawBallLine(engine::Vec2 start, engine::Vec2 end, bool ignoreFirst);
  BaseBall* NextAimParticle();
  BaseBall* CenterParticle();
  BaseBall* MakeParticle(const engine::Template& particle);

  const Configs* _configs = nullptr;
  engine::Template _pathParticle;
  engine::Template _centerPathParticle;
  engine::GameObject* _aimParticlesParent = nullptr;
  engine::Transform* _aim = nullptr;
  engine::Transform* _raySource = nullptr;
  std::vector<BaseBall*> _aimParticlesPool;  // children of `_aimParticlesParent`, never destroyed
  std::array<engine::Vec2, 3> _segments{};
  int _segmentsTraversed = 2;
  EBall _eBall = EBall::DEFAULT;
  int _usedAimParticles = 0;
  BaseBall* _centerAnimParticle = nullptr;
  bool _aimOnBottomUsed = false;
};

}  // namespace salvo
