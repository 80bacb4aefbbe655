#include "crafting/Pencil.h"

std::unique_ptr<engine::Component> Pencil::Clone() const {
  return std::make_unique<Pencil>(*this);
}
