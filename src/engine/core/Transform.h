#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/core/Component.h"

namespace engine {

class GameObject;
namespace detail {
class Lifecycle;
}

enum class Space { Self, World };

// Position, rotation and scale relative to the parent, and the hierarchy: a transform owns the
// game objects of its children, in sibling order.
//
// The world matrix and world rotation are cached. Invariant: a transform whose cache is stale has
// only descendants whose caches are stale too, so a local change marks the subtree stale and stops
// at the first transform that already was; a read refreshes from the nearest fresh ancestor down.
class Transform final : public Cloneable<Transform, Component> {
 public:
  Transform() = default;
  // A copy takes the local pose only; Instantiate rebuilds the children.
  Transform(const Transform& other);
  ~Transform() override;

  Transform* parent() const noexcept { return parent_; }
  Transform& root() noexcept;
  // Keeping the world pose recomputes the local one under the new parent (scale as far as a
  // per-axis scale can express it); otherwise the local values stay and the world pose moves.
  // Moving under an inactive parent deactivates the object in the hierarchy, and the reverse.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  bool IsChildOf(const Transform& ancestor) const noexcept;

  int childCount() const noexcept { return static_cast<int>(children_.size()); }
  Transform& GetChild(int index) const;
  int GetSiblingIndex() const noexcept;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(INT32_MAX); }
  // A direct child by name, or a path of names separated by '/'; null when there is none.
  Transform* Find(std::string_view name) const;

  glm::vec3 localPosition() const noexcept { return localPosition_; }
  void SetLocalPosition(glm::vec3 position);
  glm::quat localRotation() const noexcept { return localRotation_; }
  void SetLocalRotation(glm::quat rotation);
  glm::vec3 localScale() const noexcept { return localScale_; }
  void SetLocalScale(glm::vec3 scale);
  glm::vec3 localEulerAngles() const;
  void SetLocalEulerAngles(glm::vec3 degrees);

  glm::vec3 position() const;
  void SetPosition(glm::vec3 position);
  glm::quat rotation() const;
  void SetRotation(glm::quat rotation);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(glm::vec3 degrees);
  // The world scale along the object's own axes: the diagonal of the world rotation-scale matrix
  // with the world rotation taken out; inexact under a rotated, non-uniformly scaled parent.
  glm::vec3 lossyScale() const;

  // Position, rotation and scale relative to the parent as one matrix.
  glm::mat4 localMatrix() const;
  const glm::mat4& localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;

  glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
  glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }

  // Points go through position, rotation and scale; directions through rotation only; vectors
  // through rotation and scale.
  glm::vec3 TransformPoint(glm::vec3 point) const;
  glm::vec3 InverseTransformPoint(glm::vec3 point) const;
  glm::vec3 TransformDirection(glm::vec3 direction) const;
  glm::vec3 InverseTransformDirection(glm::vec3 direction) const;
  glm::vec3 TransformVector(glm::vec3 vector) const;
  glm::vec3 InverseTransformVector(glm::vec3 vector) const;

  // Self: localRotation * Euler(eulers); World: Euler(eulers) * rotation.
  void Rotate(glm::vec3 eulers, Space relativeTo = Space::Self);
  // About the axis (in own axes for Self, world axes for World) through the pivot; degrees.
  void Rotate(glm::vec3 axis, float angle, Space relativeTo = Space::Self);
  void Translate(glm::vec3 translation, Space relativeTo = Space::Self);
  // Turns forward towards the point, up as close to worldUp as possible.
  void LookAt(glm::vec3 worldPosition, glm::vec3 worldUp = glm::vec3(0, 1, 0));

 private:
  friend class GameObject;
  friend class Scene;
  friend class detail::Lifecycle;

  void MarkStale() noexcept;
  void Refresh() const;
  std::vector<std::unique_ptr<GameObject>>& Siblings() const;

  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_ = glm::identity<glm::quat>();
  glm::vec3 localScale_{1.0f};

  Transform* parent_ = nullptr;
  std::vector<std::unique_ptr<GameObject>> children_;

  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_ = glm::identity<glm::quat>();
  mutable bool stale_ = true;
};

}  // namespace engine
