#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/geometry/MeshSlicer.h"

namespace engine {

class GameObject;
class Material;

// A scene object's cut pieces, ready to show: both meshes and the materials a renderer showing
// either needs, one per sub-mesh.
struct ObjectSlices {
  MeshSlices meshes;
  // The object's renderer's materials for its sub-meshes (the last one repeated where the renderer
  // lists fewer, none without a renderer), then the cut-face material.
  std::vector<std::shared_ptr<Material>> materials;
};

// The scene-level form of the slicer: the plane is in world space and the object's own placement
// brings it into the mesh's space.
class ObjectSlicer {
 public:
  // Nothing when the object shows no mesh or the plane misses it.
  static std::optional<ObjectSlices> Slice(const GameObject& object, glm::vec3 worldPoint,
                                           glm::vec3 worldNormal,
                                           std::shared_ptr<Material> capMaterial);
};

}  // namespace engine
