#include "progression/Badges.h"

std::unique_ptr<engine::Component> Badges::Clone() const {
  return std::make_unique<Badges>(*this);
}

Badge* Badges::GetBadge(int) const {
  return nullptr;
}
