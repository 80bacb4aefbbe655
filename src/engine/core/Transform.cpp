/*
 * Stores each object's pose relative to its parent and derives the world pose from it on demand.
 * World-space setters convert into the parent's space and end in the local setters, which mark the
 * subtree stale; world-space getters go through Refresh, which rebuilds the cached matrix and
 * rotation. Reparenting moves the owning pointer between sibling lists, so an attached object sits
 * in exactly one list, either its parent's or the scene's roots.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"

namespace engine {

namespace {

// A quaternion too short to give a direction, such as all zeros, becomes the identity instead of
// dividing by nearly nothing.
glm::quat NormalizedOrIdentity(glm::quat q) {
  const float length = glm::length(q);
  return length > 1e-12f ? q / length : glm::identity<glm::quat>();
}

// An axis scaled to zero has no inverse; 0 keeps infinities and NaN out of the pose.
float SafeDivide(float a, float b) {
  return b != 0.0f ? a / b : 0.0f;
}

}  // namespace

// Parent, children and cache keep their default values, so the copy starts detached and stale.
Transform::Transform(const Transform& other)
    : Cloneable(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

// Defined here because destroying children_ needs the complete GameObject type, which the header
// only declares.
Transform::~Transform() = default;

Transform& Transform::root() noexcept {
  Transform* t = this;
  while (t->parent_ != nullptr) {
    t = t->parent_;
  }
  return *t;
}

// The answer depends on parent_, so SetParent calls this once before changing it and once after.
std::vector<std::unique_ptr<GameObject>>& Transform::Siblings() const {
  return parent_ != nullptr ? parent_->children_ : Scene::current().roots_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) {
    return;
  }
  // A cycle would cut the subtree off from the roots and make walks up the parent chain, such as
  // root(), endless.
  if (parent != nullptr && (parent == this || parent->IsChildOf(*this))) {
    Log::Error("SetParent: {} cannot become a child of its own descendant {}", name(),
               parent->name());
    return;
  }
  // The world pose has to be read while the old parent is still in place.
  const glm::vec3 worldPosition = position();
  const glm::quat worldRotation = rotation();
  const glm::vec3 worldScale = lossyScale();

  auto& from = Siblings();
  const auto it = std::find_if(from.begin(), from.end(),
                               [&](const auto& object) { return object.get() == &gameObject(); });
  // Ownership is taken out first, so that erasing the emptied slot does not destroy the object.
  std::unique_ptr<GameObject> moving = std::move(*it);
  from.erase(it);
  parent_ = parent;
  Siblings().push_back(std::move(moving));
  MarkStale();

  if (worldPositionStays) {
    SetPosition(worldPosition);
    SetRotation(worldRotation);
    if (parent_ != nullptr) {
      // World scale 3 under a parent of world scale 2 becomes local scale 1.5.
      const glm::vec3 parentScale = parent_->lossyScale();
      SetLocalScale({SafeDivide(worldScale.x, parentScale.x),
                     SafeDivide(worldScale.y, parentScale.y),
                     SafeDivide(worldScale.z, parentScale.z)});
    } else {
      SetLocalScale(worldScale);
    }
  }
  // Comes last, so that callbacks caused by a change of active state see the final parent and
  // pose.
  detail::Lifecycle::Refresh(gameObject());
}

// The walk starts at this transform itself, so a transform counts as its own child.
bool Transform::IsChildOf(const Transform& ancestor) const noexcept {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &ancestor) {
      return true;
    }
  }
  return false;
}

// An index out of range throws std::out_of_range; a negative one turns into a huge unsigned value
// and throws too.
Transform& Transform::GetChild(int index) const {
  return children_.at(static_cast<std::size_t>(index))->transform();
}

int Transform::GetSiblingIndex() const noexcept {
  const auto& siblings = Siblings();
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == &gameObject()) {
      return static_cast<int>(i);
    }
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = Siblings();
  const auto from = static_cast<std::size_t>(GetSiblingIndex());
  // Clamping lets SetAsLastSibling pass INT32_MAX and land on the last slot.
  const auto to =
      static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size()) - 1));
  // Rotating shifts only the objects between the two slots and keeps their order. In A B C D,
  // moving A to index 2 gives B C A D; moving D to index 1 gives A D B C.
  if (from < to) {
    std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(from),
                siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1,
                siblings.begin() + static_cast<std::ptrdiff_t>(to) + 1);
  } else if (to < from) {
    std::rotate(siblings.begin() + static_cast<std::ptrdiff_t>(to),
                siblings.begin() + static_cast<std::ptrdiff_t>(from),
                siblings.begin() + static_cast<std::ptrdiff_t>(from) + 1);
  }
}

Transform* Transform::Find(std::string_view name) const {
  const std::size_t slash = name.find('/');
  const std::string_view first = name.substr(0, slash);
  for (const auto& child : children_) {
    if (child->name() == first) {
      if (slash == std::string_view::npos) {
        return &child->transform();
      }
      // Siblings may share a name, so a failed branch does not end the search: for "Arm/Hand", a
      // first Arm without a Hand is passed over for the next Arm.
      if (Transform* found = child->transform().Find(name.substr(slash + 1))) {
        return found;
      }
    }
  }
  return nullptr;
}

void Transform::SetLocalPosition(glm::vec3 position) {
  localPosition_ = position;
  MarkStale();
}

void Transform::SetLocalRotation(glm::quat rotation) {
  // Kept at unit length so that the rotation adds no scale to the matrices.
  localRotation_ = NormalizedOrIdentity(rotation);
  MarkStale();
}

void Transform::SetLocalScale(glm::vec3 scale) {
  localScale_ = scale;
  MarkStale();
}

glm::vec3 Transform::localEulerAngles() const {
  return EulerAngles(localRotation_);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
  SetLocalRotation(Euler(degrees));
}

glm::vec3 Transform::position() const {
  Refresh();
  return glm::vec3(world_[3]);
}

void Transform::SetPosition(glm::vec3 position) {
  SetLocalPosition(parent_ != nullptr ? parent_->InverseTransformPoint(position) : position);
}

glm::quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

void Transform::SetRotation(glm::quat rotation) {
  // World rotation is parent times local, so the parent's part is removed from the left. Under a
  // parent turned 90 degrees about y, a world turn of 120 about y is stored as 30.
  SetLocalRotation(parent_ != nullptr ? glm::inverse(parent_->rotation()) * rotation : rotation);
}

glm::vec3 Transform::eulerAngles() const {
  return EulerAngles(rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
  SetRotation(Euler(degrees));
}

glm::vec3 Transform::lossyScale() const {
  Refresh();
  // A root mirrored with scale (-1, 1, 1) reads back with its sign, because the rotation is
  // tracked separately and not extracted from the matrix.
  const glm::mat3 scaleOnly = glm::mat3_cast(glm::inverse(worldRotation_)) * glm::mat3(world_);
  return {scaleOnly[0][0], scaleOnly[1][1], scaleOnly[2][2]};
}

// The reference points at the cache, which a later refresh overwrites; copy the matrix to keep an
// old pose.
const glm::mat4& Transform::localToWorldMatrix() const {
  Refresh();
  return world_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  return glm::inverse(localToWorldMatrix());
}

glm::vec3 Transform::TransformPoint(glm::vec3 point) const {
  return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 point) const {
  // Undone step by step rather than through a matrix inverse, which loses precision when the
  // hierarchy is deep or the scale small.
  const glm::vec3 local = parent_ != nullptr ? parent_->InverseTransformPoint(point) : point;
  // Reverses localMatrix: position, then rotation, then scale. With position (1, 0, 0), no
  // rotation and scale 2, the point (5, 0, 0) gives (2, 0, 0).
  const glm::vec3 unrotated = glm::inverse(localRotation_) * (local - localPosition_);
  return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
          SafeDivide(unrotated.z, localScale_.z)};
}

glm::vec3 Transform::TransformDirection(glm::vec3 direction) const {
  return rotation() * direction;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 direction) const {
  return glm::inverse(rotation()) * direction;
}

glm::vec3 Transform::TransformVector(glm::vec3 vector) const {
  // The 3x3 part leaves the translation out.
  return glm::mat3(localToWorldMatrix()) * vector;
}

glm::vec3 Transform::InverseTransformVector(glm::vec3 vector) const {
  const glm::vec3 local = parent_ != nullptr ? parent_->InverseTransformVector(vector) : vector;
  const glm::vec3 unrotated = glm::inverse(localRotation_) * local;
  return {SafeDivide(unrotated.x, localScale_.x), SafeDivide(unrotated.y, localScale_.y),
          SafeDivide(unrotated.z, localScale_.z)};
}

void Transform::Rotate(glm::vec3 eulers, Space relativeTo) {
  if (relativeTo == Space::Self) {
    SetLocalRotation(localRotation_ * Euler(eulers));
  } else {
    SetRotation(Euler(eulers) * rotation());
  }
}

void Transform::Rotate(glm::vec3 axis, float angle, Space relativeTo) {
  // Turning the axis into world space first lets both modes share the world-side multiplication
  // below.
  const glm::vec3 worldAxis = relativeTo == Space::Self ? TransformDirection(axis) : axis;
  SetRotation(AngleAxis(angle, worldAxis) * rotation());
}

void Transform::Translate(glm::vec3 translation, Space relativeTo) {
  // The offset is rotated but not scaled, so moving by 1 covers one world unit even under a parent
  // of scale 2.
  SetPosition(position() +
              (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

void Transform::LookAt(glm::vec3 worldPosition, glm::vec3 worldUp) {
  const glm::vec3 forward = worldPosition - position();
  // A target at the pivot gives no direction, so the rotation stays as it was.
  if (glm::length(forward) < 1e-6f) {
    return;
  }
  // The left-handed variant matches forward(), which is the positive z axis.
  SetRotation(glm::quatLookAtLH(glm::normalize(forward), worldUp));
}

void Transform::MarkStale() noexcept {
  // Stopping here is correct only while no fresh transform sits below a stale one; Refresh keeps
  // that true by refreshing parents first.
  if (stale_) {
    return;
  }
  stale_ = true;
  for (const auto& child : children_) {
    child->transform().MarkStale();
  }
}

glm::mat4 Transform::localMatrix() const {
  return glm::scale(
      glm::translate(glm::mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_),
      localScale_);
}

// Const reads write the cache here, so threads must not read a stale hierarchy at the same time.
void Transform::Refresh() const {
  if (!stale_) {
    return;
  }
  const glm::mat4 local = localMatrix();
  if (parent_ != nullptr) {
    parent_->Refresh();
    world_ = parent_->world_ * local;
    // Combined from quaternions, because the matrix also carries scale and could not give a pure
    // rotation directly.
    worldRotation_ = parent_->worldRotation_ * localRotation_;
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  stale_ = false;
}

}  // namespace engine
