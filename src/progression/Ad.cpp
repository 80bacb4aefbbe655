#include "progression/Ad.h"

std::unique_ptr<engine::Component> Ad::Clone() const {
  return std::make_unique<Ad>(*this);
}
