/*
 * Keeps the material pointers and, in a parallel list, a flag for each slot that holds a private
 * copy. SetCount resizes both lists together, so one index fits both. SetShared stores a pointer
 * and clears the flag, while Instance swaps in a copy and sets it, so later calls return that same
 * copy.
 */
#include "engine/render/RendererMaterials.h"

#include "engine/core/Assert.h"

namespace engine {

const std::shared_ptr<Material>& RendererMaterials::shared(int index) const {
  static const std::shared_ptr<Material> none;
  return index >= 0 && index < count() ? materials_[static_cast<std::size_t>(index)] : none;
}

void RendererMaterials::SetShared(std::shared_ptr<Material> material, int index) {
  ENGINE_ASSERT(index >= 0, "RendererMaterials::SetShared: negative material index");
  // Growing leaves null in between: setting index 2 when the count is 1 makes it 3, with slot 1
  // empty.
  if (index >= count())
    SetCount(index + 1);
  materials_[static_cast<std::size_t>(index)] = std::move(material);
  instanced_[static_cast<std::size_t>(index)] = false;
}

void RendererMaterials::SetCount(int count) {
  materials_.resize(static_cast<std::size_t>(count));
  instanced_.resize(static_cast<std::size_t>(count), false);
}

const std::shared_ptr<Material>& RendererMaterials::Instance(int index) {
  ENGINE_ASSERT(index >= 0 && index < count(), "RendererMaterials::Instance: no material there");
  auto& material = materials_[static_cast<std::size_t>(index)];
  if (material && !instanced_[static_cast<std::size_t>(index)]) {
    auto copy = std::make_shared<Material>(*material);
    copy->name = material->name + " (Instance)";
    material = std::move(copy);
    instanced_[static_cast<std::size_t>(index)] = true;
  }
  return material;
}

}  // namespace engine
