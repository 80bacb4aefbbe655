#pragma once

#include <memory>
#include <utility>

#include "engine/core/Cloneable.h"
#include "engine/core/Component.h"

namespace engine {

class Material;

// How its object's ParticleSystem is drawn: the material (a "Particles" shader tints and
// textures each quad) and the sorting order among transparent draws.
class ParticleSystemRenderer : public Cloneable<ParticleSystemRenderer, Component> {
 public:
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  void SetSharedMaterial(std::shared_ptr<Material> material) { material_ = std::move(material); }

  int sortingOrder = 0;

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace engine
