/*
 * Places an object relative to its parent and works out world values on demand. Only the local
 * position, rotation and scale are kept, so a world read climbs the parent chain and a moved
 * parent carries its children along with nothing to refresh. World setters convert back through
 * the parent into local values. The owner's siblings sit in their parent's child list or in the
 * scene's roots; these lists own the objects, so reparenting and reordering move the owning
 * pointer.
 */
#include "engine/scene/Transform.h"

#include <cstring>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {
// Dividing by a zero or nearly zero scale gives 0, so a flattened axis yields no infinity.
float SafeDiv(float a, float b) {
  return std::fabs(b) > 1e-12f ? a / b : 0.0f;
}
}  // namespace

void Transform::SetLocalPosition(Vec2 p) {
  localPosition_ = p;
}
void Transform::SetLocalRotation(float degrees) {
  localRotation_ = degrees;
}
void Transform::SetLocalScale(Vec2 s) {
  localScale_ = s;
}

Transform* Transform::Parent() const {
  GameObject* p = owner_.Parent();
  return p ? &p->transform() : nullptr;
}

Vec2 Transform::Position() const {
  const Transform* parent = Parent();
  return parent ? parent->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec2 world) {
  const Transform* parent = Parent();
  localPosition_ = parent ? parent->InverseTransformPoint(world) : world;
}

float Transform::Rotation() const {
  const Transform* parent = Parent();
  return parent ? parent->Rotation() + localRotation_ : localRotation_;
}

// Angles add up and are not wrapped: under a parent at 300, a world angle of 400 stores 100.
void Transform::SetRotation(float worldDegrees) {
  const Transform* parent = Parent();
  localRotation_ = parent ? worldDegrees - parent->Rotation() : worldDegrees;
}

Vec2 Transform::LossyScale() const {
  const Transform* parent = Parent();
  return parent ? Vec2::Scale(parent->LossyScale(), localScale_) : localScale_;
}

Vec2 Transform::Right() const {
  return Vec2{1.0f, 0.0f}.Rotated(Rotation());
}
Vec2 Transform::Up() const {
  return Vec2{0.0f, 1.0f}.Rotated(Rotation());
}

// Scales, then rotates, then moves: at (10, 0) with scale 2 and a half turn, (1, 0) becomes (2,
// 0), (-2, 0) and at last (8, 0).
Vec2 Transform::TransformPoint(Vec2 local) const {
  return Position() + Vec2::Scale(LossyScale(), local).Rotated(Rotation());
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  Vec2 v = (world - Position()).Rotated(-Rotation());
  Vec2 s = LossyScale();
  return {SafeDiv(v.x, s.x), SafeDiv(v.y, s.y)};
}

Vec2 Transform::TransformDirection(Vec2 local) const {
  return local.Rotated(Rotation());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject* newParent = parent ? &parent->gameObject() : nullptr;
  if (newParent == owner_.Parent()) return;
  // Refuse cycles: a parent cannot become its own descendant.
  for (GameObject* p = newParent; p; p = p->Parent())
    if (p == &owner_) return;

  // Read before the move: afterwards they would be worked out through the new parent.
  Vec2 worldPos = Position();
  float worldRot = Rotation();
  Vec2 worldScale = LossyScale();

  Scene& scene = owner_.scene();
  auto& from = scene.SiblingsOf(owner_);
  std::unique_ptr<GameObject> self;
  for (auto it = from.begin(); it != from.end(); ++it) {
    if (it->get() == &owner_) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  }
  if (!self) return;
  owner_.parent_ = newParent;
  auto& to = newParent ? newParent->children_ : scene.roots_;
  to.push_back(std::move(self));

  // The new parent is already in place, so the world setters convert through it. Otherwise the
  // local values stay as they were and are read against the new parent.
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
    Vec2 ps = parent ? parent->LossyScale() : Vec2{1.0f, 1.0f};
    localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y)};
  }
  owner_.RefreshActivation(newParent ? newParent->ActiveInHierarchy() : true);
}

int Transform::ChildCount() const {
  return static_cast<int>(owner_.children_.size());
}

// A bad index throws from at(); a negative one turns into a huge size_t and throws too.
Transform& Transform::GetChild(int index) const {
  return owner_.children_.at(static_cast<size_t>(index))->transform();
}

int Transform::GetSiblingIndex() const {
  const auto& sibs = owner_.scene().SiblingsOf(owner_);
  for (size_t i = 0; i < sibs.size(); ++i)
    if (sibs[i].get() == &owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& sibs = owner_.scene().SiblingsOf(owner_);
  int current = GetSiblingIndex();
  if (current < 0) return;
  // In [A, B, C], moving A to 2 goes through [B, C] to [B, C, A].
  index = std::clamp(index, 0, static_cast<int>(sibs.size()) - 1);
  auto self = std::move(sibs[static_cast<size_t>(current)]);
  sibs.erase(sibs.begin() + current);
  sibs.insert(sibs.begin() + index, std::move(self));
}

void Transform::SetAsLastSibling() {
  SetSiblingIndex(1 << 30);
}

Transform* Transform::Find(const char* path) const {
  const char* slash = std::strchr(path, '/');
  size_t len = slash ? static_cast<size_t>(slash - path) : std::strlen(path);
  for (const auto& child : owner_.children_) {
    if (child->Name().size() == len && child->Name().compare(0, len, path, len) == 0) {
      if (!slash) return &child->transform();
      // When the rest of the path is not found below this child, a later sibling of the same name
      // is tried.
      if (Transform* t = child->transform().Find(slash + 1)) return t;
    }
  }
  return nullptr;
}

}  // namespace engine
