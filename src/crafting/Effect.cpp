#include "crafting/Effect.h"

std::unique_ptr<engine::Component> Effect::Clone() const {
  return std::make_unique<Effect>(*this);
}
