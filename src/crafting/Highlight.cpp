#include "crafting/Highlight.h"

std::unique_ptr<engine::Component> Highlight::Clone() const {
  return std::make_unique<Highlight>(*this);
}
