#include "engine/ui/Text.h"

namespace engine {

std::unique_ptr<Component> Text::Clone() const {
  return std::make_unique<Text>(*this);
}

}  // namespace engine
