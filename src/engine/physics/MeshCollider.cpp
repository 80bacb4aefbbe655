/*
 * Reports each change of mesh, convex flag or enabled state to the rigid body found at that
 * moment, through Changed.
 */
#include "engine/physics/MeshCollider.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Mesh.h"

namespace engine {

void MeshCollider::SetSharedMesh(std::shared_ptr<const Mesh> mesh) {
  mesh_ = std::move(mesh);
  Changed();
}

void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  Changed();
}

Rigidbody* MeshCollider::attachedRigidbody() const {
  // A detached collider yields null, so its setters store their value and Changed notifies nobody.
  return attached() ? gameObject().GetComponentInParent<Rigidbody>() : nullptr;
}

void MeshCollider::OnEnable() {
  Changed();
}
void MeshCollider::OnDisable() {
  Changed();
}

void MeshCollider::Changed() {
  if (Rigidbody* body = attachedRigidbody()) {
    body->CollidersChanged();
  }
}

}  // namespace engine
