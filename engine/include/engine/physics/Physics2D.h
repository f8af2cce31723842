#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/TriggerPairs.h"

class b2Body;
class b2Fixture;
class b2World;

namespace engine {

class Collider2D;
class HingeJoint2D;
class Rigidbody2D;
class SweptMotion;

// The 2D physics world (Box2D) shared by the engine's scenes. Each step it pushes transforms
// moved by code to their bodies, steps Box2D, writes the poses of moving bodies back, moves
// the swept bodies (balls) by its own exact step against the poses before and after, and
// then delivers the contacts that began or ended to the components of both objects.
class Physics2D {
 public:
  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xffffffffu;

  Physics2D();
  ~Physics2D();
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  void Step(float dt);

  Vec2 Gravity() const;
  void SetGravity(Vec2 gravity);
  // Approach speed below which contacts stop bouncing. Small, so slow balls still bounce.
  float BounceThreshold() const { return bounceThreshold_; }
  void SetBounceThreshold(float speed);

  // Collision matrix of the object layers (0..31). All pairs collide by default.
  void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  bool GetIgnoreLayerCollision(int layerA, int layerB) const;
  // Layers that `layer` collides with, as a bit mask.
  std::uint32_t GetLayerCollisionMask(int layer) const;

  // First collider hit by a circle moving from `origin` along `direction` over `distance`
  // (triggers included). A circle that starts overlapping a collider hits it at distance 0.
  RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                          float distance = std::numeric_limits<float>::infinity(),
                          std::uint32_t layerMask = kAllLayers);
  RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                       float distance = std::numeric_limits<float>::infinity(),
                       std::uint32_t layerMask = kAllLayers);
  // A solid (non-trigger) collider whose real outline overlaps the circle by more than float
  // noise, or null. Swept bodies use it to check that no step leaves them inside a shape.
  Collider2D* OverlapCircle(Vec2 centre, float radius, std::uint32_t layerMask = kAllLayers);
  // The collider under a world point; with several, the one that entered the world last.
  Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
  // Every collider under a world point, in the order they entered the world (the last last).
  void OverlapPointAll(Vec2 point, std::uint32_t layerMask, std::vector<Collider2D*>& out);

  // Escape hatch for tools and benchmarks.
  b2World& World() { return *world_; }
  b2Body* GroundBody() const { return ground_; }

 private:
  template <class T>
  bool Enlist(std::vector<T*>& list, T& item);
  template <class T>
  static void SwapRemove(std::vector<T*>& list, T& item);
  friend class Collider2D;
  friend class HingeJoint2D;
  friend class Rigidbody2D;
  friend class SweptMotion;
  class ContactListener;

  // Something solid appeared, went or was placed: the swept step's shape lists are rebuilt.
  void ShapesChanged();
  void SweptBodiesChanged();

  void AddBody(Rigidbody2D& body);
  void RemoveBody(Rigidbody2D& body);
  void AddCollider(Collider2D& collider);
  // `notify`: deliver the trigger exits it causes (not from a destructor).
  void RemoveCollider(Collider2D& collider, bool notify);
  void AddJoint(HingeJoint2D& joint);
  void RemoveJoint(HingeJoint2D& joint);

  bool LayersCollide(int a, int b) const;
  bool ShouldCollide(const Collider2D& a, const Collider2D& b) const;
  // Finds the trigger overlaps between non-dynamic bodies, which Box2D never pairs.
  void OverlapPass();
  // Ends the trigger contacts of a collider that leaves the world.
  void DropTriggerPairs(Collider2D& collider, bool notify);
  // Delivers the events queued from index `first` on, unless a step is running.
  void DeliverNew(size_t first);
  void Refilter();

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactListener> listener_;
  std::unique_ptr<SweptMotion> swept_;
  b2Body* ground_ = nullptr;
  float bounceThreshold_ = 0.01f;
  std::array<std::uint32_t, kLayerCount> layerMasks_;

  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<HingeJoint2D*> joints_;
  TriggerPairs triggerPairs_;
  ContactQueue events_;
  std::vector<b2Fixture*> queryScratch_;
  std::vector<std::pair<float, b2Fixture*>> castScratch_;  // candidates by entry distance
  std::uint64_t enterCounter_ = 0;
  bool stepping_ = false;
};

}  // namespace engine
