#pragma once

#include <memory>
#include <span>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/Cloneable.h"
#include "engine/render/RendererMaterials.h"

namespace engine {

class Material;

// Draws its object's MeshFilter mesh, sub-mesh i with material i (the last material serves
// sub-meshes beyond the list). Enabled and active renderers are known to the render world.
class MeshRenderer : public Cloneable<MeshRenderer, Behaviour> {
 public:
  const std::shared_ptr<Material>& sharedMaterial() const { return materials_.shared(0); }
  void SetSharedMaterial(std::shared_ptr<Material> material) {
    materials_.SetShared(std::move(material), 0);
  }
  // This renderer's own copy, made on first access; from then on also its shared material.
  const std::shared_ptr<Material>& material() { return materials_.Instance(0); }
  RendererMaterials& materials() { return materials_; }
  const RendererMaterials& materials() const { return materials_; }
  // What sub-mesh i is drawn with; null when the renderer has no material for it.
  const Material* DrawnMaterial(int subMesh) const;

  int sortingOrder = 0;

  // A model view (a UI element) that drew it this frame claims it, so that the world's pass,
  // which runs after the UI's, leaves it out; the claim lasts until that pass.
  void ClaimForView() { claimedByView_ = true; }
  bool TakeViewClaim() { return std::exchange(claimedByView_, false); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  RendererMaterials materials_;
  bool claimedByView_ = false;
};

}  // namespace engine
