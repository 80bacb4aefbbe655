#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/render/Material.h"

namespace engine {

// The materials of one renderer, one per sub-mesh, with the platform's instancing rule: reading
// material() gives the renderer a copy of its own on first access (named "<name> (Instance)"),
// which from then on is also its shared material; assigning a shared material again ends that.
// Copies of a renderer (Instantiate) share the materials, instances included, as the platform's
// copies do.
class RendererMaterials {
 public:
  const std::shared_ptr<Material>& shared(int index = 0) const;
  void SetShared(std::shared_ptr<Material> material, int index = 0);
  std::span<const std::shared_ptr<Material>> all() const { return materials_; }
  int count() const { return static_cast<int>(materials_.size()); }
  void SetCount(int count);

  // The renderer's own copy of material `index`, made on first access. Null when there is no
  // material to copy.
  const std::shared_ptr<Material>& Instance(int index = 0);

 private:
  std::vector<std::shared_ptr<Material>> materials_{1};
  std::vector<bool> instanced_ = std::vector<bool>(1, false);
};

}  // namespace engine
