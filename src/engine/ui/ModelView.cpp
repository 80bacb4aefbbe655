#include "engine/ui/ModelView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  return glm::scale(
      glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()),
      t.localScale());
}

}  // namespace

void ModelView::Submit(UiDrawContext& context) {
  // The rectangle's pixels: the bounds of its corners as the canvas places and scales them.
  const glm::mat4 toPixels = context.canvasToPixels * frame().toCanvas;
  const Rect& rect = frame().rect;
  glm::vec2 low(INFINITY);
  glm::vec2 high(-INFINITY);
  for (const glm::vec2 corner :
       {rect.min, glm::vec2(rect.max.x, rect.min.y), rect.max, glm::vec2(rect.min.x, rect.max.y)}) {
    const glm::vec2 p(toPixels * glm::vec4(corner, 0.0f, 1.0f));
    low = glm::min(low, p);
    high = glm::max(high, p);
  }
  const glm::ivec4 viewport(static_cast<int>(std::floor(low.x)),
                            static_cast<int>(std::floor(low.y)),
                            static_cast<int>(std::ceil(high.x) - std::floor(low.x)),
                            static_cast<int>(std::ceil(high.y) - std::floor(low.y)));
  CameraView camera;
  camera.fieldOfView = fieldOfView;
  camera.pixelWidth = static_cast<float>(std::max(viewport.z, 1));
  camera.pixelHeight = static_cast<float>(std::max(viewport.w, 1));
  // Far enough that `extent` reaches the nearer edge: the vertical one, or the side ones when
  // the rectangle is narrower than tall.
  const float halfHeight = std::tan(glm::radians(fieldOfView) * 0.5f);
  const float distance = extent / (halfHeight * std::min(camera.aspect(), 1.0f));
  camera.rotation = Euler(angles);
  camera.position = camera.rotation * glm::vec3(0.0f, 0.0f, -distance);
  camera.nearClipPlane = distance * 0.1f;
  camera.farClipPlane = distance * 2.0f;
  const std::uint32_t view = context.renderer->AddView(camera, viewport, context.sortingOrder);
  const Transform& self = transform();
  for (int i = 0; i < self.childCount(); ++i) {
    DrawTree(*context.renderer, view, self.GetChild(i), glm::mat4(1.0f));
  }
}

// Walks the active descendants with the matrix from each one's parent to the element; every
// renderer found is claimed, drawn or not, so none shows in the world instead.
void ModelView::DrawTree(Renderer& renderer, std::uint32_t view, const Transform& node,
                         const glm::mat4& toView) const {
  if (!node.gameObject().activeSelf()) {
    return;
  }
  const glm::mat4 world = toView * LocalMatrix(node);
  if (auto* meshRenderer = node.GetComponent<MeshRenderer>();
      meshRenderer != nullptr && meshRenderer->enabled()) {
    meshRenderer->ClaimForView();
    const MeshFilter* filter = node.GetComponent<MeshFilter>();
    if (const std::shared_ptr<const Mesh> mesh = filter ? filter->sharedMesh() : nullptr) {
      for (int i = 0; i < mesh->subMeshCount(); ++i) {
        if (const Material* material = meshRenderer->DrawnMaterial(i)) {
          renderer.DrawInView(view, mesh, i, *material, world);
        }
      }
    }
  }
  for (int i = 0; i < node.childCount(); ++i) {
    DrawTree(renderer, view, node.GetChild(i), world);
  }
}

}  // namespace engine
