#pragma once

#include <memory>
#include <utility>

#include "engine/core/Cloneable.h"
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh its object's renderer draws. Meshes are shared assets: copies of the object
// share the mesh, and code that edits a mesh copies it first, which mesh() does for it.
class MeshFilter : public Cloneable<MeshFilter, Component> {
 public:
  MeshFilter() = default;
  // The copy shares whatever mesh this filter shows, its private copy included, and makes a
  // private copy of its own on its first mesh().
  MeshFilter(const MeshFilter& other) : Cloneable(other), mesh_(other.mesh_) {}

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  // Drops a private copy made by mesh(); the next mesh() copies the new mesh.
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    mesh_ = std::move(mesh);
    ownsMesh_ = false;
  }

  // The mesh this filter alone shows. The first call replaces the shared mesh by a copy of it
  // (named "<name> Instance"), so edits never reach other holders of the shared mesh; later calls
  // return that copy. Without a mesh, an empty one is made.
  const std::shared_ptr<Mesh>& mesh();

 private:
  std::shared_ptr<Mesh> mesh_;
  bool ownsMesh_ = false;
};

}  // namespace engine
