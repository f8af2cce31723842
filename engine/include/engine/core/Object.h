#pragma once

#include <memory>

namespace engine {

// Shared with every Ref to an object so that a Ref can tell when its object is gone.
struct LifeToken {
  bool alive = true;
};

// Base of everything the scene owns: game objects and components.
class Object {
 public:
  Object() : life_(std::make_shared<LifeToken>()) {}
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() { life_->alive = false; }

  bool IsAlive() const { return life_->alive; }
  const std::shared_ptr<LifeToken>& Life() const { return life_; }

 protected:
  void MarkDead() { life_->alive = false; }

 private:
  std::shared_ptr<LifeToken> life_;
};

}  // namespace engine
