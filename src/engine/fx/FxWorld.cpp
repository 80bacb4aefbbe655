/*
 * Holds two program-wide lists of raw pointers, one of particle systems and one of trails, and
 * turns them into draw calls in Submit. The lists own nothing, so an object has to be removed
 * before it is destroyed. Submit handles the systems first and then the trails, each in the order
 * they were added.
 */
#include "engine/fx/FxWorld.h"

#include <algorithm>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ParticleSystemRenderer.h"
#include "engine/fx/Trail.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderWorld.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

struct Lists {
  std::vector<ParticleSystem*> systems;
  std::vector<Trail*> trails;
};

// The static is built on the first call, so the lists exist whenever the first component
// registers.
Lists& lists() {
  static Lists instance;
  return instance;
}

template <class T>
void Erase(std::vector<T*>& list, T* item) {
  // Keeps enabling order, which is the draw order among equal sorting orders.
  if (auto it = std::find(list.begin(), list.end(), item); it != list.end()) {
    list.erase(it);
  }
}

}  // namespace

void FxWorld::Add(ParticleSystem* system) {
  lists().systems.push_back(system);
}
void FxWorld::Remove(ParticleSystem* system) {
  Erase(lists().systems, system);
}
void FxWorld::Add(Trail* trail) {
  lists().trails.push_back(trail);
}
void FxWorld::Remove(Trail* trail) {
  Erase(lists().trails, trail);
}

std::span<ParticleSystem* const> FxWorld::systems() {
  return lists().systems;
}
std::span<Trail* const> FxWorld::trails() {
  return lists().trails;
}

void FxWorld::Submit(Renderer& renderer) {
  Camera* camera = Camera::main();
  if (camera == nullptr && !RenderWorld::cameras().empty()) {
    camera = RenderWorld::cameras().front();
  }
  const glm::vec3 viewer = camera != nullptr ? camera->transform().position() : glm::vec3(0.0f);
  for (ParticleSystem* system : lists().systems) {
    const auto* look = system->GetComponent<ParticleSystemRenderer>();
    // The claim is tested first because reading it also resets it. Behind another test it could be
    // skipped, and a stale claim would then hide the system in a later frame.
    if (system->TakeViewClaim() || look == nullptr || !look->sharedMaterial() ||
        system->particleCount() == 0) {
      continue;
    }
    renderer.DrawParticles(system->BuildVertices(), *look->sharedMaterial(), look->sortingOrder);
  }
  for (Trail* trail : lists().trails) {
    const auto vertices = trail->BuildVertices(viewer);
    if (vertices.empty()) {
      continue;
    }
    // Unlike a particle system, a trail without a material is still drawn, just with no texture.
    const auto& material = trail->sharedMaterial();
    renderer.DrawQuads(vertices, material ? material->mainTexture() : nullptr, glm::mat4(1.0f),
                       trail->layer, trail->sortingOrder);
  }
}

}  // namespace engine
