/*
 * Lists the renderer in the render world while it is enabled and picks a material per sub-mesh.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/RenderWorld.h"

namespace engine {

const Material* MeshRenderer::DrawnMaterial(int subMesh) const {
  const auto all = materials_.all();
  if (all.empty() || subMesh < 0) {
    return nullptr;
  }
  // With 2 materials, sub-mesh 5 uses min(5, 1) = 1.
  return all[std::min(static_cast<std::size_t>(subMesh), all.size() - 1)].get();
}

void MeshRenderer::OnEnable() {
  RenderWorld::Add(this);
}

void MeshRenderer::OnDisable() {
  RenderWorld::Remove(this);
}

}  // namespace engine
