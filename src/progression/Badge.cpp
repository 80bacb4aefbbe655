#include "progression/Badge.h"

std::unique_ptr<engine::Component> Badge::Clone() const {
  return std::make_unique<Badge>(*this);
}

void Badge::SetMaterial(int) {}
