/*
 * Draws a subtree of 3D objects into the pixels of a UI rectangle. Submit turns the rectangle into
 * a viewport, places a camera and opens one view on the renderer, then starts DrawTree at the
 * element's children. DrawTree carries each node's matrix relative to the element down the
 * recursion and submits meshes directly, while particle systems go through DrawParticles, which
 * first converts their world-space vertices. The Pass holds the renderer, the view and the
 * world-to-element matrix that the whole walk shares.
 */
#include "engine/ui/ModelView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void ModelView::Submit(UiDrawContext& context) {
  // The rectangle's pixels: the bounds of its corners as the canvas places and scales them.
  const glm::mat4 toPixels = context.canvasToPixels * drawToCanvas();
  const Rect& rect = frame().rect;
  glm::vec2 low(INFINITY);
  glm::vec2 high(-INFINITY);
  for (const glm::vec2 corner :
       {rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max, glm::vec2(rect.min.x, rect.max.y)}) {
    const glm::vec2 p(toPixels * glm::vec4(corner, 0.0f, 1.0f));
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  // Rounded outwards so partly covered pixels are included: x from 10.2 to 20.1 gives origin 10
  // and width 21 - 10 = 11.
  const glm::ivec4 viewport(static_cast<int>(std::floor(low.x)),
                            static_cast<int>(std::floor(low.y)),
                            static_cast<int>(std::ceil(high.x) - std::floor(low.x)),
                            static_cast<int>(std::ceil(high.y) - std::floor(low.y)));
  CameraView camera;
  camera.fieldOfView = fieldOfView;
  // A rectangle collapsed to nothing still gets one pixel here, which keeps the aspect ratio
  // finite and above zero.
  camera.pixelWidth = static_cast<float>(std::max(viewport.z, 1));
  camera.pixelHeight = static_cast<float>(std::max(viewport.w, 1));
  // Far enough that `extent` reaches the nearer edge: the vertical one, or the side ones when
  // the rectangle is narrower than tall.
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  // With extent 1 and 20 degrees, halfHeight is about 0.176 and the distance about 5.7; an aspect
  // of 0.5 doubles it to about 11.3.
  const float distance = extent / (halfHeight * std::min(camera.aspect(), 1.0f));
  camera.rotation = Euler(angles);
  camera.position = camera.rotation * glm::vec3(0.0f, 0.0f, -distance);
  camera.nearClipPlane = distance * 0.1f;
  camera.farClipPlane = distance * 2.0f;
  const Transform& self = transform();
  Pass pass{*context.renderer, context.renderer->AddView(camera, viewport, context.sortingOrder),
            self.worldToLocalMatrix()};
  for (int i = 0; i < self.childCount(); ++i) {
    DrawTree(pass, self.GetChild(i), glm::mat4(1.0f));
  }
}

// Walks the active descendants with the matrix from each one's parent to the element; every
// renderer and particle system found is claimed, drawn or not, so none shows in the world instead.
void ModelView::DrawTree(Pass& pass, const Transform& node, const glm::mat4& toView) {
  if (!node.gameObject().activeSelf()) {
    return;
  }
  const glm::mat4 world = toView * node.localMatrix();
  if (auto* meshRenderer = node.GetComponent<MeshRenderer>();
      meshRenderer != nullptr && meshRenderer->enabled()) {
    // Claimed before the mesh and materials are looked up, so a renderer with nothing to draw is
    // claimed as well.
    meshRenderer->ClaimForView();
    const MeshFilter* filter = node.GetComponent<MeshFilter>();
    if (const std::shared_ptr<const Mesh> mesh = filter ? filter->sharedMesh() : nullptr) {
      for (int i = 0; i < mesh->subMeshCount(); ++i) {
        if (const Material* material = meshRenderer->DrawnMaterial(i)) {
          pass.renderer.DrawInView(pass.view, mesh, i, *material, world);
        }
      }
    }
  }
  if (auto* system = node.GetComponent<ParticleSystem>(); system != nullptr && system->enabled()) {
    system->ClaimForView();
    DrawParticles(pass, *system);
  }
  for (int i = 0; i < node.childCount(); ++i) {
    DrawTree(pass, node.GetChild(i), world);
  }
}

void ModelView::DrawParticles(Pass& pass, ParticleSystem& system) {
  const auto* look = system.GetComponent<ParticleSystemRenderer>();
  if (pass.view == 0 || look == nullptr || !look->sharedMaterial() || system.particleCount() == 0) {
    return;
  }
  const std::span<const ParticleVertex> world = system.BuildVertices();
  // Length of the matrix's x column: an element scaled to 0.5 in the world gives 2, so a corner
  // offset of 0.1 becomes 0.2.
  const float scale = glm::length(glm::vec3(pass.worldToView[0]));
  particles_.assign(world.begin(), world.end());
  for (ParticleVertex& v : particles_) {
    v.center = glm::vec3(pass.worldToView * glm::vec4(v.center, 1.0f));
    v.corner *= scale;
  }
  pass.renderer.DrawParticlesInView(pass.view, particles_, *look->sharedMaterial());
}

}  // namespace engine
