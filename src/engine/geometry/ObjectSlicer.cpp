/*
 * Cuts the mesh an object's MeshFilter holds through MeshSlicer, then pairs both pieces with one
 * shared material list, returning nothing before any material is read if there is no mesh or no
 * cut.
 */
#include "engine/geometry/ObjectSlicer.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

std::optional<ObjectSlices> ObjectSlicer::Slice(const GameObject& object, glm::vec3 worldPoint,
                                                glm::vec3 worldNormal,
                                                std::shared_ptr<Material> capMaterial) {
  const MeshFilter* filter = object.GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh()) {
    return std::nullopt;
  }
  const Mesh& mesh = *filter->sharedMesh();
  std::optional<MeshSlices> meshes =
      MeshSlicer::Slice(mesh, object.transform().localToWorldMatrix(), worldPoint, worldNormal);
  if (!meshes) {
    return std::nullopt;
  }
  ObjectSlices slices{std::move(*meshes), {}};
  if (const MeshRenderer* renderer = object.GetComponent<MeshRenderer>()) {
    const RendererMaterials& materials = renderer->materials();
    // Counts the original's sub-meshes, since each piece has one more, whose material is appended
    // after the loop.
    for (int s = 0; s < mesh.subMeshCount(); ++s) {
      // With 4 sub-meshes and 2 materials, the indices read are 0, 1, 1, 1.
      slices.materials.push_back(materials.shared(std::min(s, materials.count() - 1)));
    }
  }
  slices.materials.push_back(std::move(capMaterial));
  return slices;
}

}  // namespace engine
