#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"

namespace engine {

class Mesh;
class Rigidbody;

// Gives the rigid body on its object (or the nearest one above it) a collision shape: the convex
// hull of the mesh's vertices, placed and scaled by this object's transform. Simulated bodies
// always collide as hulls; convex only records what the content asked for. Meshes are shared
// assets: give the collider a mesh again after editing it so the body rebuilds its shape.
class MeshCollider : public Cloneable<MeshCollider, Behaviour> {
 public:
  const std::shared_ptr<const Mesh>& sharedMesh() const noexcept { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);
  bool convex() const noexcept { return convex_; }
  void SetConvex(bool convex);

  // The rigid body this collider shapes: on this object or the nearest ancestor.
  Rigidbody* attachedRigidbody() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed();

  std::shared_ptr<const Mesh> mesh_;
  bool convex_ = true;
};

}  // namespace engine
