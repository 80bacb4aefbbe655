#pragma once

#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Cloneable.h"
#include "engine/ui/Graphic.h"

namespace engine {

class ParticleSystem;
class Transform;

// A 3D model shown inside a UI rectangle: the mesh renderers and particle systems among its
// object's descendants are drawn in its place in the UI order, through a perspective camera of its
// own that looks along the element's local +z at its origin, clipped to the rectangle's pixels. The
// model keeps depth among its own faces and shows whole over the UI drawn before it. Renderers
// drawn here are left out of the world's passes, so a model parented under a UI element appears
// only in it.
//
// The camera frames `extent` model units around the origin (in the element's local space, before
// its canvas scale) within the nearer edge of the rectangle, from the side that `angles` (Euler
// degrees) turn it to about the origin; scaling or moving the rectangle, or any element above it,
// scales or moves the model with it.
class ModelView final : public Cloneable<ModelView, Graphic> {
 public:
  ModelView() { raycastTarget = false; }

  float extent = 1.0f;
  float fieldOfView = 20.0f;  // vertical, degrees
  glm::vec3 angles{0.0f};

 protected:
  void Submit(UiDrawContext& context) override;

 private:
  struct Pass {
    Renderer& renderer;
    std::uint32_t view;
    glm::mat4 worldToView;  // particles are simulated in the world
  };
  void DrawTree(Pass& pass, const Transform& node, const glm::mat4& toView);
  void DrawParticles(Pass& pass, ParticleSystem& system);

  // The particles moved into the view's space; kept, so a steady frame allocates nothing.
  std::vector<ParticleVertex> particles_;
};

}  // namespace engine
