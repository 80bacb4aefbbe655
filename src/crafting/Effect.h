#pragma once

#include <memory>

#include "game/BasicBehaviour.h"

// Particles, sounds and haptic feedback of the game.
class Effect : public BasicBehaviour {
 public:
  std::unique_ptr<engine::Component> Clone() const override;
};
