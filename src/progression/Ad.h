#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// The game's ad policy and its offers.
class Ad : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;
};
