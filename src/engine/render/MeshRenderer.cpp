#include "engine/render/MeshRenderer.h"

#include "engine/render/RenderWorld.h"

namespace engine {

void MeshRenderer::OnEnable() {
  RenderWorld::Add(this);
}

void MeshRenderer::OnDisable() {
  RenderWorld::Remove(this);
}

}  // namespace engine
