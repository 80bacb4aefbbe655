#include "progression/PencilStage.h"

#include "crafting/Pencil.h"

std::unique_ptr<engine::Component> PencilStage::Clone() const {
  return std::make_unique<PencilStage>(*this);
}
