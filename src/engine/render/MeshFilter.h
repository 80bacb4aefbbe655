#pragma once

#include <memory>
#include <utility>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace engine {

// Holds the mesh its object's renderer draws. Meshes are shared assets: copies of the object
// share the mesh, and code that edits a mesh copies it first.
class MeshFilter : public Component {
 public:
  std::unique_ptr<Component> Clone() const override { return std::make_unique<MeshFilter>(*this); }

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

}  // namespace engine
