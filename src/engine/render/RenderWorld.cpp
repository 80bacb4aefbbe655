/*
 * Keeps process-wide lists of cameras, lights and mesh renderers and turns them into one frame.
 * Render picks the camera and light, lets the overlay submit its draws, submits the unclaimed
 * renderers one sub-mesh at a time, and then has the renderer draw the lot. The lists hold plain
 * pointers and own nothing, so an object must be removed before it is destroyed.
 */
#include "engine/render/RenderWorld.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct Lists {
  std::vector<Camera*> cameras;
  std::vector<Light*> lights;
  std::vector<MeshRenderer*> renderers;
};

// A function-local static is built on first use, so registering does not depend on the
// initialisation order of other globals.
Lists& lists() {
  static Lists instance;
  return instance;
}

// Removing an item that is not listed does nothing.
template <class T>
void Erase(std::vector<T*>& list, T* item) {
  // Order matters (the first camera or light wins), so no swap-with-last.
  if (auto it = std::find(list.begin(), list.end(), item); it != list.end())
    list.erase(it);
}

}  // namespace

void RenderWorld::Add(Camera* camera) {
  lists().cameras.push_back(camera);
}
void RenderWorld::Remove(Camera* camera) {
  Erase(lists().cameras, camera);
}
void RenderWorld::Add(Light* light) {
  lists().lights.push_back(light);
}
void RenderWorld::Remove(Light* light) {
  Erase(lists().lights, light);
}
void RenderWorld::Add(MeshRenderer* renderer) {
  lists().renderers.push_back(renderer);
}
void RenderWorld::Remove(MeshRenderer* renderer) {
  Erase(lists().renderers, renderer);
}

// The span views the live list; adding or removing a camera can invalidate it.
std::span<Camera* const> RenderWorld::cameras() {
  return lists().cameras;
}
std::span<MeshRenderer* const> RenderWorld::renderers() {
  return lists().renderers;
}

void RenderWorld::Render(Renderer& renderer, int pixelWidth, int pixelHeight,
                         const RenderTexture* target, Overlay overlay) {
  const Lists& all = lists();
  Camera* camera = Camera::main();
  if (camera == nullptr && !all.cameras.empty())
    camera = all.cameras.front();
  if (camera == nullptr || !renderer.active()) {
    return;
  }
  // Done before the overlay runs and before view() is read for the final draw.
  camera->SetPixelSize({static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)});
  if (!all.lights.empty()) {
    const Light& light = *all.lights.front();
    renderer.SetLight({light.transform().forward(), light.color, light.intensity});
  }
  // The overlay goes first to claim the renderers it draws itself; the list is sorted by layer
  // before drawing, so the order of submission between the two does not show.
  if (overlay != nullptr)
    overlay(renderer);
  for (MeshRenderer* meshRenderer : all.renderers) {
    // Taking the claim also clears it, so this test comes before the other reasons to skip a
    // renderer; otherwise a claim could linger into a later frame.
    if (meshRenderer->TakeViewClaim())
      continue;
    const MeshFilter* filter = meshRenderer->GetComponent<MeshFilter>();
    if (filter == nullptr || !filter->sharedMesh())
      continue;
    // Converted to a pointer to const once here, so that Draw, which takes that type by reference,
    // needs no temporary for each sub-mesh.
    const std::shared_ptr<const Mesh> mesh = filter->sharedMesh();
    const glm::mat4& world = meshRenderer->transform().localToWorldMatrix();
    for (int i = 0; i < mesh->subMeshCount(); ++i) {
      // A sub-mesh without a material is left out.
      if (const Material* material = meshRenderer->DrawnMaterial(i))
        renderer.Draw(mesh, i, *material, world, meshRenderer->sortingOrder);
    }
  }
  renderer.Render(camera->view(), camera->backgroundColor, target);
}

}  // namespace engine
