#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// A pencil set on the shelf.
class Set : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;
};
