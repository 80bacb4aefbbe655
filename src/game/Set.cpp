#include "game/Set.h"

std::unique_ptr<engine::Component> Set::Clone() const {
  return std::make_unique<Set>(*this);
}
