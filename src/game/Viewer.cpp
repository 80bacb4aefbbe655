#include "game/Viewer.h"

std::unique_ptr<engine::Component> Viewer::Clone() const {
  return std::make_unique<Viewer>(*this);
}
